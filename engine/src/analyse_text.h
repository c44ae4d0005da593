// One analysis of a data file held in memory, with its outputs kept in
// memory: what analyse() writes into the three run files. The fuzz targets
// and the tests use it to run many analyses without touching the outputs.
#pragma once

#include <string>
#include <string_view>

#include "korven/engine.h"

namespace korven {

struct RunTexts {
  std::string report, plot, notes;
  RunOutcome outcome;  // outputsWritten stays false: nothing was written
};

// The paths of `files` are shown in the report header only; the listing
// TZDATA.DAT is still written into files.tzFolder once the analysis ends,
// unless `writeListing` is false (nothing at all is written then).
RunTexts analyseText(std::string_view dataFile, const RunFiles& files, const RunOptions& options = {},
                     bool writeListing = true);

}  // namespace korven
