// The results of a run written as data: a JSON document and two CSV tables.
#pragma once

#include <filesystem>
#include <string>

#include "korven/results.h"

namespace korven::cli {

// Layout version of the JSON document: its "format" member. A change that
// removes or renames a member, or changes a unit, raises it.
inline constexpr int kJsonFormat = 1;

// What the document says about the run besides its results.
struct RunHeading {
  std::string program;   // e.g. "korven 2012.7.17"
  std::string dataFile;  // the data file as given
  std::string status;    // the status in words, as the runner prints it
};

// The JSON document of a run: the input summary with units, every capacity
// row of every diameter, the design and the most efficient shafts, the
// load-settlement curves, the warnings and errors, and the status. Numbers
// carry the full precision the engine computed them in; units are named.
// Text that is not valid UTF-8 is written with replacement characters.
std::string resultsJson(const RunResults& results, const RunHeading& heading);

// NAME-capacity.csv: one line per capacity row of every diameter.
std::string capacityCsv(const RunResults& results);
// NAME-settlement.csv: one line per point of every load-settlement curve.
std::string settlementCsv(const RunResults& results);

}  // namespace korven::cli
