#include "format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace korven::fmt {

namespace {

std::string fit(std::string text, int w) {
  if (w <= 0) return {};
  if (static_cast<int>(text.size()) > w) return std::string(static_cast<size_t>(w), '*');
  return std::string(static_cast<size_t>(w) - text.size(), ' ') + text;
}

}  // namespace

std::string X(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string I(long long value, int w) { return fit(std::to_string(value), w); }

std::string F(double value, int w, int d) {
  if (std::isnan(value) || std::isinf(value)) return fit(std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf"), w);
  if (d < 0) d = 0;
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, d);
  if (res.ec != std::errc()) return std::string(static_cast<size_t>(w > 0 ? w : 0), '*');
  std::string text(buf, res.ptr);
  if (d == 0) text += '.';  // the decimal point is always shown
  bool negative = !text.empty() && text[0] == '-';
  std::string digits = negative ? text.substr(1) : text;
  // A negative value that rounds to zero prints as zero.
  if (negative && digits.find_first_not_of("0.") == std::string::npos) negative = false;
  std::string full = (negative ? "-" : "") + digits;
  if (static_cast<int>(full.size()) > w && digits.size() > 1 && digits[0] == '0' && digits[1] == '.') {
    full = (negative ? "-" : "") + digits.substr(1);
  }
  return fit(full, w);
}

std::string E(double value, int w, int d) {
  if (std::isnan(value) || std::isinf(value)) return fit(std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf"), w);
  if (d < 1) d = 1;
  std::string mantissa;
  int exponent = 0;
  bool negative = std::signbit(value) && value != 0.0;
  if (value == 0.0) {
    mantissa.assign(static_cast<size_t>(d), '0');
  } else {
    // d significant digits, correctly rounded: "1.23e+03" -> digits "123", exponent 4.
    char buf[128];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, d - 1);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    size_t epos = s.find('e');
    for (char c : s.substr(0, epos))
      if (c != '.') mantissa.push_back(c);
    int e10 = 0;
    std::string_view es = s.substr(epos + 1);
    if (!es.empty() && es[0] == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), e10);
    exponent = e10 + 1;
  }
  std::string exp;
  int aexp = std::abs(exponent);
  if (aexp <= 99) {
    exp = std::string("E") + (exponent < 0 ? '-' : '+') + (aexp < 10 ? "0" : "") + std::to_string(aexp);
  } else {
    exp = std::string(exponent < 0 ? "-" : "+") + std::to_string(aexp);
  }
  std::string sign = negative ? "-" : "";
  std::string full = sign + "0." + mantissa + exp;
  if (static_cast<int>(full.size()) > w) full = sign + "." + mantissa + exp;
  return fit(full, w);
}

}  // namespace korven::fmt
