// A measured load-settlement curve (a static or bi-directional load test)
// read from a CSV file, to be compared with the predicted curves of a
// load-settlement graph.
//
// The file: a header row naming the two columns with their units, such as
// load_kN,settlement_mm or load_tons,settlement_in (also "load (kN)" or
// "load [kN]"), then one row per reading. Fields are separated by commas,
// or by semicolons, in which case a decimal comma is accepted too. The
// columns may come in either order; blank lines are skipped. The values are
// converted to the units of the graph's axes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "korven/plot/graphplot.h"

namespace korven {

struct TMeasuredCurve {
  std::string Name;                 // the file's name without folder and extension
  std::vector<TFloatPoint> Points;  // X load, Y settlement, in the graph's units
};

// Units a load test may be given in (case is ignored).
inline constexpr const char* kMeasuredUnitsHint =
    "Loads: N, kN, MN, lbs, kips, tons (2000 lb), tonnes; settlements: mm, cm, m, in, ft.";
// More readings than this are refused as not being a load test.
inline constexpr int kMaxMeasuredPoints = 100000;

// Reads the CSV `text` of the file `fileName` for the graph `plot` (its x
// axis a load, its y axis a settlement). On success fills `curve` and
// returns true; otherwise `error` names the file and the line at fault and
// nothing else changes.
bool ReadMeasuredCurve(std::string_view text, const std::filesystem::path& fileName, const TGraphPlot& plot,
                       TMeasuredCurve& curve, std::string& error);
// The same, reading the file.
bool LoadMeasuredCurve(const std::filesystem::path& fileName, const TGraphPlot& plot, TMeasuredCurve& curve,
                       std::string& error);

// The legend text of a load test starts with this, its file's name follows.
inline constexpr const char* kMeasuredPrefix = "Measured: ";

// Appends the curve to the plot's result curves, named "Measured: " and its
// file's name, drawn as markers without a line.
void AddMeasuredCurve(TGraphPlot& plot, const TMeasuredCurve& curve);

}  // namespace korven
