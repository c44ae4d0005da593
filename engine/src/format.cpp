#include "format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "decimal.h"

namespace korven::fmt {

namespace {

thread_local FieldFaults faults;

void fault(double value, int w) {
  if (faults.count++ == 0) {
    faults.firstValue = value;
    faults.width = w;
  }
}

// Appends `len` characters of `text` right-aligned in a field of w, or a
// field of asterisks when they do not fit. `out` may be null: nothing is
// appended. A field is put together first and appended at once.
void fit(std::string* out, const char* text, size_t len, int w) {
  if (!out || w <= 0) return;
  const size_t width = static_cast<size_t>(w);
  char field[64];
  if (width > sizeof field) {
    if (len > width) {
      out->append(width, '*');
    } else {
      out->append(width - len, ' ');
      out->append(text, len);
    }
    return;
  }
  if (len > width) {
    out->append(width, '*');
    return;
  }
  std::memset(field, ' ', sizeof field);
  std::memcpy(field + (width - len), text, len);
  out->append(field, width);
}

void notFinite(std::string& out, double value, int w) {
  fault(value, w);
  const char* text = std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  fit(&out, text, std::strlen(text), w);
}

// Appends the Fw.d field of a finite value to `out` (when not null);
// returns whether it came out as asterisks.
bool fixedField(std::string* out, double value, int w, int d) {
  if (d < 0) d = 0;
  // Room for the sign, 309 integer digits of a double, the point and d decimals.
  char buf[400];
  if (d > 60) d = 60;
  char* end = toFixed(buf + 1, buf + sizeof buf - 1, value, d);
  if (!end) {
    if (out && w > 0) out->append(static_cast<size_t>(w), '*');
    return true;
  }
  char* begin = buf + 1;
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
  fit(out, begin, len, w);
  return static_cast<int>(len) > w;
}

// Appends the Ew.d field of a finite value; returns whether it came out as
// asterisks.
bool exponentField(std::string& out, double value, int w, int d) {
  if (d < 1) d = 1;
  if (d > 40) d = 40;
  // Mantissa digits and decimal exponent of the form 0.ddd x 10^exponent.
  char digits[48];
  int exponent = 0;
  const bool negative = value < 0;
  if (value == 0.0)
    std::memset(digits, '0', static_cast<size_t>(d));
  else
    exponent = toSignificant(std::fabs(value), d, digits);

  // "E+dd"; three-digit exponents drop the letter E: "+ddd".
  char tail[8];
  int tailLength = 0;
  const int aexp = std::abs(exponent);
  if (aexp <= 99) {
    tail[tailLength++] = 'E';
    tail[tailLength++] = exponent < 0 ? '-' : '+';
    tail[tailLength++] = static_cast<char>('0' + aexp / 10);
    tail[tailLength++] = static_cast<char>('0' + aexp % 10);
  } else {
    tail[tailLength++] = exponent < 0 ? '-' : '+';
    tailLength = static_cast<int>(std::to_chars(tail + tailLength, tail + sizeof tail, aexp).ptr - tail);
  }
  // The leading zero is dropped only when that makes the value fit.
  int len = (negative ? 1 : 0) + 2 + d + tailLength;
  const bool dropZero = len > w;
  if (dropZero) --len;
  if (len > w) {
    if (w > 0) out.append(static_cast<size_t>(w), '*');
    return true;
  }
  // The field is put together right-aligned and appended at once.
  char field[128];
  char* p = field;
  const bool wide = w > static_cast<int>(sizeof field);
  if (wide) {
    out.append(static_cast<size_t>(w - len), ' ');
  } else {
    std::memset(field, ' ', sizeof field);
    p = field + (w - len);
  }
  if (negative) *p++ = '-';
  if (!dropZero) *p++ = '0';
  *p++ = '.';
  for (int i = 0; i < d; ++i) *p++ = digits[i];
  for (int i = 0; i < tailLength; ++i) *p++ = tail[i];
  out.append(field, static_cast<size_t>(wide ? len : w));
  return false;
}

}  // namespace

FieldFaults& fieldFaults() { return faults; }

void appendX(std::string& out, int n) {
  if (n > 0) out.append(static_cast<size_t>(n), ' ');
}

void appendI(std::string& out, long long value, int w) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  const size_t len = static_cast<size_t>(res.ptr - buf);
  if (w > 0 && len > static_cast<size_t>(w)) fault(static_cast<double>(value), w);
  fit(&out, buf, len, w);
}

void appendF(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) return notFinite(out, value, w);
  if (fixedField(&out, value, w, d)) fault(value, w);
}

void appendE(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) return notFinite(out, value, w);
  if (exponentField(out, value, w, d)) fault(value, w);
}

std::string X(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string I(long long value, int w) {
  std::string s;
  appendI(s, value, w);
  return s;
}

std::string F(double value, int w, int d) {
  std::string s;
  appendF(s, value, w, d);
  return s;
}

std::string E(double value, int w, int d) {
  std::string s;
  appendE(s, value, w, d);
  return s;
}

std::string FE(double value, int w, int d) {
  std::string s;
  if (!std::isfinite(value)) {
    notFinite(s, value, w);
    return s;
  }
  if (!fixedField(&s, value, w, d)) return s;
  s.clear();
  if (exponentField(s, value, w, std::max(1, w - 6))) fault(value, w);
  return s;
}

bool fitsF(double value, int w, int d) {
  if (!std::isfinite(value)) return false;
  // Whole digits that fit beside a sign, the point and d decimals: a value
  // short of the next power of ten by more than its rounding fits for sure.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  const int wholeDigits = w - std::max(d, 0) - 2;
  if (wholeDigits >= 1 && wholeDigits <= 12 && std::fabs(value) < kPowers[wholeDigits] - 1.0) return true;
  return !fixedField(nullptr, value, w, d);
}

std::string Fgrow(double value, int w, int d) {
  std::string s;
  if (!std::isfinite(value)) {
    notFinite(s, value, w);
    return s;
  }
  if (!fixedField(&s, value, w, d)) return s;
  s.clear();
  // Too wide for w: the whole figure, as wide as it needs.
  fixedField(&s, value, 400, d);
  return s.substr(s.find_first_not_of(' '));
}

}  // namespace korven::fmt
