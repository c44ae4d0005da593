// Decimal digits of binary floating-point values, correctly rounded.
//
// The report fields print single-precision figures with a few decimals or a
// few significant digits. The exact decimal value of such a figure is a small
// integer times a power of two, so the rounded digits follow from 64-bit
// integer arithmetic: the value times a power of ten, rounded to the nearest
// integer, ties to even, exactly as printf and std::to_chars round. Values
// whose digits do not fit 64 bits (long double-precision mantissas, very
// large or very small magnitudes) go to std::to_chars; the text is the same
// either way.
#pragma once

#include <cstddef>

namespace korven::fmt {

// The text std::to_chars(first, last, value, std::chars_format::fixed, d)
// writes for a finite value: an optional "-" (also for a negative value that
// rounds to zero, and for -0), the integer digits, and "." with d decimals
// when d > 0. Returns the end of the text, or nullptr when it does not fit
// between first and last.
char* toFixed(char* first, char* last, double value, int d);

// The d significant digits (1 <= d <= 40) of a finite, positive value,
// correctly rounded, written to digits[0..d-1]; returns the decimal exponent
// x for which the value rounds to 0.d1d2...dd x 10^x.
int toSignificant(double value, int d, char* digits);

}  // namespace korven::fmt
