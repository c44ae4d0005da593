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

// Limits of the shaft values in the units of the file, as the drilled-shaft
// dialog takes them (its maxima are plain numbers, whatever the units).
inline constexpr float kLargestDiameter = 30.0f;       // DSTART, DIALIM: ft or m
inline constexpr float kLargestRatio = 10.0f;          // RATIO
inline constexpr float kLargestBottomLength = 100.0f;  // BS: ft or m
// The report prints the top exclusion in a field of nine characters with
// three decimals, and the design load, the proposed length and the water
// depth in fields of ten with one decimal.
inline constexpr float kLargestTopLength = 100000.0f;      // TOPLENG: below it
inline constexpr float kLargestLoadOrLength = 1.0e7f;      // P, DGH
inline constexpr float kLargestWaterDepth = 9999999.0f;    // WTD, either sign

// The first value outside its limits, as the reason written to the run notes
// and the report ("THE MAXIMUM SHAFT DIAMETER DIALIM (40) MUST BE AT MOST 30
// FT."); empty when every value is within its limits.
std::string inputLimitReason(const ProjectInput& in);

// A ratio above 0 and below 1: the shaft is straight (the integer part of
// the ratio is 0), and the run notes get one line that says so.
bool straightByRatio(const ProjectInput& in);
std::string straightShaftNote(const ProjectInput& in);

// Warnings about values that the analysis takes but that may not be what was
// meant, and those of the reader: one text per warning.
std::vector<std::string> inputWarnings(const ProjectInput& in);

}  // namespace korven
