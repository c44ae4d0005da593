// Fixed-layout report fields: nX, Iw, Fw.d, Ew.d.
//
// Every figure the engine prints goes through these functions so that the
// report, the console and the plot data file share one set of rules:
// fields are right-aligned, and a value that does not fit its width is shown
// as a field of asterisks, as an engineer reading a fixed-column report
// expects. All conversions are locale independent ("." decimal point).
#pragma once

#include <string>

namespace korven::fmt {

// n blanks.
std::string X(int n);

// Integer right-aligned in w characters.
std::string I(long long value, int w);

// Fixed-point value with d decimals right-aligned in w characters.
// A leading zero before the decimal point is dropped when only that makes
// the value fit; a negative value that rounds to zero prints without sign.
std::string F(double value, int w, int d);

// Exponent form with d mantissa digits, "0.ddddE+xx", right-aligned in w
// characters (E10.3 of 1234.5 is " 0.123E+04").
std::string E(double value, int w, int d);

}  // namespace korven::fmt
