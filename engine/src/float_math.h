// The elementary functions the engine applies to its single-precision
// figures. Each is evaluated in double precision and rounded once to single:
// the single-precision functions of the C libraries differ in their last bit
// from one system to the next (Windows' powf is not glibc's), and a run must
// give the same figures, to the last digit of its outputs, wherever it runs.
// The double-precision functions are accurate to well within a single-
// precision step, so the rounded results agree.
#pragma once

#include <cmath>

namespace korven::fmath {

inline float pow(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
inline float exp(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
inline float log(float x) { return static_cast<float>(std::log(static_cast<double>(x))); }
inline float log10(float x) { return static_cast<float>(std::log10(static_cast<double>(x))); }
inline float sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
inline float tanh(float x) { return static_cast<float>(std::tanh(static_cast<double>(x))); }
inline float cosh(float x) { return static_cast<float>(std::cosh(static_cast<double>(x))); }

}  // namespace korven::fmath
