/*
 * Converts computed reals to int, by truncation or by rounding, and throws AnalysisStopped naming
 * the quantity and its value when no int can hold the result.
 */
#include "stop.h"

#include <cmath>

#include "format.h"

namespace korven {

namespace {

// Floats strictly inside (-2^31, 2^31) convert to int without overflow.
constexpr float kIntLimit = 2147483648.0f;

[[noreturn]] void noWholeNumber(float x, const char* what) {
  throw AnalysisStopped(std::string(what) + " (" + fmt::FE(x, 11, 4) +
                        ") HAS NO WHOLE-NUMBER VALUE: THE INPUT VALUES LIE OUTSIDE WHAT THE ANALYSIS CAN HANDLE.");
}

}  // namespace

int truncatedInt(float x, const char* what) {
  const float t = std::trunc(x);
  // The negated test also rejects NaN, whose comparisons are all false; both ends of the range are
  // excluded.
  if (!(t > -kIntLimit && t < kIntLimit)) noWholeNumber(x, what);
  return static_cast<int>(t);
}

int nearestInt(float x, const char* what) {
  const float r = std::round(x);  // halves away from zero
  if (!(r > -kIntLimit && r < kIntLimit)) noWholeNumber(x, what);
  return static_cast<int>(r);
}

}  // namespace korven
