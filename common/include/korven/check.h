// Checking a project: every value against the limits of the field
// catalogue (korven/fields.h), the codes against their choices, and what
// concerns several values (the layer bottoms, a bell without an angle).
//
// The analysis refuses a project with an error and names every warning in
// its run notes, in these words; the application marks the same values as
// they are typed. One function, one set of limits.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "korven/fields.h"
#include "korven/project.h"

namespace korven {

// The most a number of a data file may be in magnitude, whatever its field:
// far beyond any physical value in either unit system, and small enough
// that the products of the analysis stay finite in single precision. It is
// checked on the value as given, before it becomes single precision.
inline constexpr double kLargestInputValue = 1.0e9;

struct Problem {
  FieldId field;  // the value concerned (for a problem of several, the one to change)
  Severity severity = Severity::Error;
  // What kind of problem, a short stable name: "limit" (a value outside a
  // limit of its field), "too-large" (beyond kLargestInputValue),
  // "not-finite", "not-whole" (a fraction in an integer field), "choice" (a
  // code outside its choices), "layers" (no layer or more than 20),
  // "layer-order" (a layer bottom above its top), "bell-angle" (a bell
  // without an angle), "negative-coefficient", "one-diameter" (DIALIM
  // below DSTART), "ratio-below-one" (a straight shaft by its ratio),
  // "shallow-profile" (a proposed shaft reaching below the profile), "file"
  // (a note of the data file's reader).
  std::string kind;
  // In the engine's words, as the run notes print it ("THE MAXIMUM SHAFT
  // DIAMETER DIALIM (40) MUST BE AT MOST 30 FT."); may hold line breaks.
  std::string message;
  double value = std::numeric_limits<double>::quiet_NaN();  // the value concerned, as given
  // The limit it breaks, in the units of the project (infinite for no
  // bound); for a code, its smallest and largest choice.
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool lowIncluded = false, highIncluded = false;
};

// Every problem of a project: first those of lines 1 to 5 in file order,
// then each layer's (its layer line, its top and bottom rows, its
// coefficients), then those of several values. Errors and warnings are
// mixed in that order. Never throws for any values, NaN and infinities
// included.
std::vector<Problem> check(const Project& project);

// The first error of a list, or nullptr.
const Problem* firstError(const std::vector<Problem>& problems);

}  // namespace korven
