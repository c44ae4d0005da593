// The application's side of the data file (.kvd): writing a project and
// reading one back. The layout is fixed by line positions and value counts
// and shared with the engine's reader:
//
//   title / IUNIT / IDES IUPL RUPL DZ IEBS ILRFD / the seven shaft values /
//   NL WTD P-or-DGH FST FSB / per layer: SOIL DEPTH, a top and a bottom
//   property row, and for sand the SANDOPT line and a coefficient pair, for
//   clay and shale an alpha pair.
//
// Lines end with CR LF; numbers always use "." whatever the locale.
#pragma once

#include <functional>
#include <string>

#include "korven/app/programdata.h"
#include "korven/input/gridtable.h"
#include "korven/input/wordreader.h"

namespace korven::app {

// Current files, or files of the previous program version (line 3 with four
// or five values, property rows without the resistance factors). The mode is
// chosen by the user when opening, never detected.
enum class ReadMode { Current, OlderVersion };

// A real as written in the data file: the shortest general form with at most
// 8 significant digits (0.0001, 1E-5, 12345.679, 1.2345679E8).
std::string DataFileReal(long double value);

// Number of values in a property row of a soil type; 0 for an unknown type.
int RowLength(int soilType);

// The data file text of a project. Before writing, IDES is derived from the
// shaft length (2 when DGH > 0, else 1) and the value the mode does not use
// is cleared; writing a rock layer (types 4 to 7) sets SettlementBounds to 0.
std::string ComposeDataFile(TProgramData& data, const TGridTable& layers);

// Reads a data file into a fresh project whose tables have no rows.
// `setUnitSystem` applies IUNIT before any value is stored. Throws InOutError
// at the first missing or malformed word; what was read before stays.
void ReadDataFile(TWordReader& reader, ReadMode mode, TProgramData& data, TGridTable& layers,
                  const std::function<void(int)>& setUnitSystem);

}  // namespace korven::app
