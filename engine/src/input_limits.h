// Values of a data file that read correctly but that no analysis can use:
// sizes outside what the data-entry dialogs accept, physically meaningless
// values, and values so large that single-precision arithmetic would
// overflow on them.
#pragma once

#include <string>
#include <vector>

#include "datafile.h"

namespace korven {

// Largest magnitude of any real of the data file (in its own units) that has
// no narrower limit. Far beyond any physical value in either unit system, and
// small enough that the products of the analysis stay finite in single
// precision.
inline constexpr float kLargestInputValue = 1.0e9f;

// The first value outside its limits, as the reason written to the run notes
// and the report ("THE MAXIMUM SHAFT DIAMETER DIALIM (40) MUST BE AT MOST 30
// FT (9.1 M)."); empty when every value is within its limits.
std::string inputLimitReason(const ProjectInput& in);

// Warnings about values that the analysis takes but that may not be what was
// meant, and those of the reader: one text per warning.
std::vector<std::string> inputWarnings(const ProjectInput& in);

}  // namespace korven
