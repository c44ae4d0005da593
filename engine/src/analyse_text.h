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
  // TZDATA.DAT, the curves of the latest t-z call, when the run made one
  // (listingMade); written with the other outputs.
  std::string listing;
  bool listingMade = false;
  RunOutcome outcome;  // outputsWritten stays false: nothing was written
};

// The paths of `files` are shown in the report header only: nothing is
// read or written.
RunTexts analyseText(std::string_view dataFile, const RunFiles& files, const RunOptions& options = {});

}  // namespace korven
