/*
 * Formats and reads real numbers without the process locale, using to_chars and from_chars with
 * the separator passed in. FormatGeneral takes the rounded digits and exponent from scientific
 * to_chars, then lays them out in fixed or E notation. ParseReal checks the grammar itself while
 * rewriting the text into a plain form for from_chars.
 */
#include "korven/units/numtext.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace korven {

namespace {

// Atomic so that threads reading and setting the separator do not race.
std::atomic<char> gUserDecimalSeparator{'.'};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char UserDecimalSeparator() { return gUserDecimalSeparator.load(); }
void SetUserDecimalSeparator(char separator) { gUserDecimalSeparator.store(separator); }

std::string FormatGeneral(long double value, int precision, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  precision = std::clamp(precision, 1, 21);

  // Round to `precision` significant digits in scientific form: d.ddddde±x.
  char buffer[64];
  // precision-1 fractional digits give exactly `precision` significant digits, already rounded:
  // 123456 with precision 3 gives "1.23e+05", hence digits "123" and exponent 5.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, precision - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t ePos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, ePos))
    if (IsDigit(c)) digits += c;
  int exponent = 0;
  // A leading plus is skipped because from_chars does not accept it; a minus is parsed.
  std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0),
                  text.data() + text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  // With precision 3, exponent 5 gives "1.23E5"; with precision 6, the same number is fixed
  // "123456". Exponent -4 (0.00012) stays fixed, while -5 gives "1E-5".
  if (exponent >= -4 && exponent < precision) {
    if (exponent >= 0) {
      const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, intDigits);
        out += decimalSeparator;
        out += digits.substr(intDigits);
      }
    } else {
      // Exponent -3 with digits "25" gives "0." followed by two zeros and then 25, that is 0.0025.
      out += '0';
      out += decimalSeparator;
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += decimalSeparator;
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
  }
  return out;
}

std::optional<long double> ParseReal(std::string_view text, char decimalSeparator) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::string normal;  // the number rewritten with "." and without sign
  int mantissaDigits = 0;
  int magnitude = 0;        // decimal exponent of the leading significant digit, roughly
  bool significant = false;
  bool afterPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      ++mantissaDigits;
      if (c != '0') significant = true;
      // magnitude ends one above the decimal exponent of the leading nonzero digit. "123.4" gives
      // 3, and "0.005" gives -2, one step down for each zero after the point.
      if (!afterPoint && significant) ++magnitude;
      if (afterPoint && !significant) --magnitude;
      normal += c;
    } else if (c == decimalSeparator && !afterPoint) {
      afterPoint = true;
      normal += '.';
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;

  long exponentValue = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      if (negativeExponent) normal += '-';
      ++i;
    }
    const std::size_t start = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      normal += text[i];
      // The exponent value stops growing past 100000 so that it cannot overflow, while normal
      // keeps every digit for from_chars.
      if (exponentValue < 100000) exponentValue = exponentValue * 10 + (text[i] - '0');
    }
    if (i == start) return std::nullopt;
    if (negativeExponent) exponentValue = -exponentValue;
  }
  if (i != text.size()) return std::nullopt;

  long double value = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // magnitude plus exponent at most zero means a value below 1, so an out-of-range result is an
    // underflow. It reads as a zero of the text's sign, as does an all-zero mantissa.
    if (!significant || magnitude + exponentValue <= 0) return negative ? -0.0L : 0.0L;
    return std::nullopt;  // beyond the largest extended value
  }
  if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace korven
