// Ending an analysis that cannot go on, and whole numbers of computed reals.
#pragma once

#include <stdexcept>
#include <string>

namespace korven {

// Thrown inside a diameter pass when a value cannot be carried further (a
// figure that is not a finite number, or too large for the report). The
// driver catches it, writes the reason as an error block to the run notes,
// the report and the console, keeps the plot blocks of the finished passes
// and ends the run with kStatusInputRejected. The first line of the reason
// is the one the command-line runner shows.
class AnalysisStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whole numbers of computed reals. A real that is not a number, or lies
// beyond the range of an int, has no whole-number value: the conversion
// throws AnalysisStopped naming the quantity (`what`) instead of giving an
// undefined result.
int truncatedInt(float x, const char* what);  // toward zero
int nearestInt(float x, const char* what);    // halves away from zero

}  // namespace korven
