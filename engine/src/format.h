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

// Figures of messages, where the value shown may be far outside the range
// its fixed field was made for:
// FE - Fw.d when the value fits, otherwise the exponent form in the same
//      width (as many mantissa digits as fit, at least one);
// Fgrow - Fw.d, the field widened as far as the value needs.
// A value that is not a finite number is shown as "NaN", "Inf" or "-Inf" and
// counts as a field fault (below).
std::string FE(double value, int w, int d);
// Whether value prints in Fw.d: a finite number that fits the width.
bool fitsF(double value, int w, int d);
std::string Fgrow(double value, int w, int d);

// The same fields appended to `out`: the report writers build their lines
// in one buffer without a string per field.
void appendX(std::string& out, int n);
void appendI(std::string& out, long long value, int w);
void appendF(std::string& out, double value, int w, int d);
void appendE(std::string& out, double value, int w, int d);

// Field faults of the calling thread: fields of X, I, F, E that came out as
// asterisks (the value did not fit) or as NaN/Inf (not a finite number). A
// run resets them at its start and checks them at its end: a run file must
// never hold such a field, and one that would is not written.
struct FieldFaults {
  int count = 0;
  double firstValue = 0;  // value of the first faulty field
  int width = 0;          // its width
};
FieldFaults& fieldFaults();

}  // namespace korven::fmt
