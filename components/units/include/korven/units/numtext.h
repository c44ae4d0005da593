// Text form of real numbers, independent of the process locale.
//
// The general format is the shortest text with at most `precision`
// significant digits: fixed notation when the magnitude (after rounding) is
// at least 0.0001 and has at most `precision` digits before the decimal
// point, otherwise a mantissa, the letter E and the decimal exponent (a minus
// sign for a negative exponent, no plus sign, no leading zeros). Trailing
// zeros and a trailing decimal point are dropped: 2.5, 1, 1E-5, 1.2345679E8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korven {

// General format with at most `precision` (1 to 21) significant digits.
// Zero is written "0"; NaN and infinities as "NAN", "INF" and "-INF".
std::string FormatGeneral(long double value, int precision, char decimalSeparator = '.');

// Reads a whole text as a real number: an optional sign, digits with at most
// one decimal separator (at least one digit), and an optional exponent made
// of E or e, an optional sign and digits. No blanks, no "inf" or "nan", no
// hexadecimal. A magnitude beyond the extended range fails; one too small to
// represent reads as zero.
std::optional<long double> ParseReal(std::string_view text, char decimalSeparator = '.');

// The decimal separator of the user's regional settings, used for numbers
// the user types or reads on screen (entries, grid cells). Files shared with
// the engine never use it: they always use ".". Default ".".
char UserDecimalSeparator();
void SetUserDecimalSeparator(char separator);

}  // namespace korven
