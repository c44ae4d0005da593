#include "format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace korven::fmt {

namespace {

thread_local FieldFaults faults;

void fault(double value, int w) {
  if (faults.count++ == 0) {
    faults.firstValue = value;
    faults.width = w;
  }
}

// Right-aligns `len` characters of `text` in a field of w, or fills the
// field with asterisks when they do not fit. One allocation at most (none
// for fields that fit the small-string buffer).
std::string fit(const char* text, size_t len, int w) {
  if (w <= 0) return {};
  const size_t width = static_cast<size_t>(w);
  if (len > width) return std::string(width, '*');
  std::string out(width, ' ');
  std::memcpy(out.data() + (width - len), text, len);
  return out;
}

std::string notFinite(double value, int w) {
  fault(value, w);
  const char* text = std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  return fit(text, std::strlen(text), w);
}

}  // namespace

FieldFaults& fieldFaults() { return faults; }

std::string X(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string I(long long value, int w) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  const size_t len = static_cast<size_t>(res.ptr - buf);
  if (w > 0 && len > static_cast<size_t>(w)) fault(static_cast<double>(value), w);
  return fit(buf, len, w);
}

namespace {

// The Fw.d field of a finite value; `overflow` tells whether it came out as
// asterisks.
std::string fixedField(double value, int w, int d, bool& overflow) {
  overflow = false;
  if (d < 0) d = 0;
  // Room for the sign, 309 integer digits of a double, the point and d decimals.
  char buf[400];
  if (d > 60) d = 60;
  auto res = std::to_chars(buf + 1, buf + sizeof buf - 1, value, std::chars_format::fixed, d);
  if (res.ec != std::errc()) {
    overflow = true;
    return std::string(static_cast<size_t>(w > 0 ? w : 0), '*');
  }
  char* begin = buf + 1;
  char* end = res.ptr;
  if (d == 0) *end++ = '.';  // the decimal point is always shown
  bool negative = *begin == '-';
  char* digits = negative ? begin + 1 : begin;
  // A negative value that rounds to zero prints as zero.
  if (negative) {
    bool allZero = true;
    for (char* c = digits; c < end; ++c)
      if (*c != '0' && *c != '.') allZero = false;
    if (allZero) {
      negative = false;
      begin = digits;
    }
  }
  size_t len = static_cast<size_t>(end - begin);
  // Drop the leading zero of "0.5" only when that makes the value fit.
  if (static_cast<int>(len) > w && end - digits > 1 && digits[0] == '0' && digits[1] == '.') {
    if (negative) {
      digits[0] = '-';
      begin = digits;
    } else {
      begin = digits + 1;
    }
    len = static_cast<size_t>(end - begin);
  }
  overflow = static_cast<int>(len) > w;
  return fit(begin, len, w);
}

// The Ew.d field of a finite value; `overflow` as above.
std::string exponentField(double value, int w, int d, bool& overflow) {
  if (d < 1) d = 1;
  if (d > 40) d = 40;
  // Mantissa digits and decimal exponent of the form 0.ddd x 10^exponent.
  char digits[48];
  int exponent = 0;
  const bool negative = value < 0;
  if (value == 0.0) {
    std::memset(digits, '0', static_cast<size_t>(d));
  } else {
    // d significant digits, correctly rounded: "1.23e+03" -> "123", exponent 4.
    char sci[96];
    auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, d - 1);
    int n = 0;
    const char* p = sci;
    for (; p < res.ptr && *p != 'e'; ++p)
      if (*p != '.') digits[n++] = *p;
    ++p;  // past 'e'
    bool expNegative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int e10 = 0;
    std::from_chars(p, res.ptr, e10);
    exponent = (expNegative ? -e10 : e10) + 1;
  }

  char out[80];
  size_t len = 0;
  if (negative) out[len++] = '-';
  const size_t zeroAt = len;
  out[len++] = '0';
  out[len++] = '.';
  std::memcpy(out + len, digits, static_cast<size_t>(d));
  len += static_cast<size_t>(d);
  const int aexp = std::abs(exponent);
  if (aexp <= 99) {
    out[len++] = 'E';
    out[len++] = exponent < 0 ? '-' : '+';
    out[len++] = static_cast<char>('0' + aexp / 10);
    out[len++] = static_cast<char>('0' + aexp % 10);
  } else {
    // Three-digit exponents drop the letter E.
    out[len++] = exponent < 0 ? '-' : '+';
    auto res = std::to_chars(out + len, out + sizeof out, aexp);
    len = static_cast<size_t>(res.ptr - out);
  }
  // Drop the leading zero only when that makes the value fit.
  if (static_cast<int>(len) > w) {
    std::memmove(out + zeroAt, out + zeroAt + 1, len - zeroAt - 1);
    --len;
  }
  overflow = static_cast<int>(len) > w;
  return fit(out, len, w);
}

}  // namespace

std::string F(double value, int w, int d) {
  if (!std::isfinite(value)) return notFinite(value, w);
  bool overflow = false;
  std::string s = fixedField(value, w, d, overflow);
  if (overflow) fault(value, w);
  return s;
}

std::string E(double value, int w, int d) {
  if (!std::isfinite(value)) return notFinite(value, w);
  bool overflow = false;
  std::string s = exponentField(value, w, d, overflow);
  if (overflow) fault(value, w);
  return s;
}

std::string FE(double value, int w, int d) {
  if (!std::isfinite(value)) return notFinite(value, w);
  bool overflow = false;
  std::string s = fixedField(value, w, d, overflow);
  if (!overflow) return s;
  s = exponentField(value, w, std::max(1, w - 6), overflow);
  if (overflow) fault(value, w);
  return s;
}

bool fitsF(double value, int w, int d) {
  if (!std::isfinite(value)) return false;
  bool overflow = false;
  fixedField(value, w, d, overflow);
  return !overflow;
}

std::string Fgrow(double value, int w, int d) {
  if (!std::isfinite(value)) return notFinite(value, w);
  bool overflow = false;
  std::string s = fixedField(value, w, d, overflow);
  if (!overflow) return s;
  // Too wide for w: the whole figure, as wide as it needs.
  s = fixedField(value, 400, d, overflow);
  return s.substr(s.find_first_not_of(' '));
}

}  // namespace korven::fmt
