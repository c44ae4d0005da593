// The method notes of a calculation report: which rule gave the side and the
// tip resistance in each layer of the profile, and which method gave the
// load-settlement curves of each trial diameter, in a few sentences each.
// Plain text (UTF-8), made from the results of the run.
#pragma once

#include <string>
#include <vector>

#include "korven/results.h"

namespace korven::report {

struct TMethodNote {
  std::string Heading;                  // "Layer 2: sand, 15.00 to 40.00 ft"
  std::vector<std::string> Paragraphs;  // one or two sentences each
};

// Notes that hold for the whole shaft (tip zone, ignored portions, uplift).
std::vector<std::string> GeneralNotes(const RunResults& results);
// One note per layer of the profile, top down.
std::vector<TMethodNote> LayerNotes(const RunResults& results);
// One note per load-settlement method used, naming the diameters it served.
std::vector<TMethodNote> SettlementNotes(const RunResults& results);

// A value of a layer's property rows or coefficients by its data-file name
// (0 when the layer has no such value).
double LayerValue(const std::vector<InputValue>& values, const std::string& name);
// A value of the run's input by its data-file name (0 when absent).
double InputValueOf(const RunResults& results, const std::string& name);
// "1.25" style figure with `decimals` decimals, locale-independent.
std::string Fixed(double value, int decimals);

}  // namespace korven::report
