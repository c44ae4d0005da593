#include "decimal.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korven::fmt {

namespace {

using u64 = std::uint64_t;

constexpr int kLargestPow5 = 27;  // 5^27 < 2^63
constexpr int kLargestPow10 = 19;  // 10^19 < 2^64

constexpr std::array<u64, kLargestPow5 + 1> kPow5 = [] {
  std::array<u64, kLargestPow5 + 1> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

constexpr std::array<u64, kLargestPow10 + 1> kPow10 = [] {
  std::array<u64, kLargestPow10 + 1> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

constexpr u64 kMax = ~u64{0};

// The largest mantissa that 5^s may multiply without leaving 64 bits.
constexpr std::array<u64, kLargestPow5 + 1> kMaxFactor = [] {
  std::array<u64, kLargestPow5 + 1> m{};
  for (size_t i = 0; i < m.size(); ++i) m[i] = kMax / kPow5[i];
  return m;
}();

// A finite, non-negative double as m x 2^e with m odd (m = 0 for zero).
struct Binary {
  u64 m = 0;
  int e = 0;
};

Binary decompose(double value) {
  const u64 bits = std::bit_cast<u64>(value) & ~(u64{1} << 63);
  const int biased = static_cast<int>(bits >> 52);
  u64 m = bits & ((u64{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= u64{1} << 52;
    e = biased - 1075;
  }
  if (m == 0) return {};
  const int zeros = std::countr_zero(m);
  return {m >> zeros, e + zeros};
}

// m x 2^e x 10^s rounded to the nearest integer, ties to even, into `out`;
// false when the exact arithmetic would not fit 64 bits.
bool roundScaled(Binary b, int s, u64& out) {
  const int a = b.e + s;  // 10^s = 5^s x 2^s
  if (s >= 0) {
    if (s > kLargestPow5 || b.m > kMaxFactor[static_cast<size_t>(s)]) return false;
    const u64 num = b.m * kPow5[static_cast<size_t>(s)];
    if (a >= 0) {
      if (a >= 64 || num > (kMax >> a)) return false;
      out = num << a;
      return true;
    }
    const int k = -a;
    if (k > 64) {  // below one half
      out = 0;
      return true;
    }
    if (k == 64) {  // below one; exactly one half rounds to the even 0
      out = num > (u64{1} << 63) ? 1 : 0;
      return true;
    }
    u64 q = num >> k;
    const u64 r = num & ((u64{1} << k) - 1);
    const u64 half = u64{1} << (k - 1);
    if (r > half || (r == half && (q & 1))) ++q;
    out = q;
    return true;
  }
  const int t = -s;
  if (t > kLargestPow5) return false;
  u64 num = b.m;
  u64 den = kPow5[static_cast<size_t>(t)];
  if (a >= 0) {
    if (a >= 64 || num > (kMax >> a)) return false;
    num <<= a;
  } else {
    // den stays below 2^63, so twice the remainder fits.
    const int k = -a;
    if (k >= 63 || den > (kMax >> (k + 1))) return false;
    den <<= k;
  }
  u64 q = num / den;
  const u64 r2 = 2 * (num % den);
  if (r2 > den || (r2 == den && (q & 1))) ++q;
  out = q;
  return true;
}

// floor(e x log10(2)) for |e| up to 1650.
int floorLog10Pow2(int e) { return (e * 78913) >> 18; }

}  // namespace

char* toFixed(char* first, char* last, double value, int d) {
  u64 n = 0;
  if (d >= 0 && d <= kLargestPow10 && roundScaled(decompose(std::fabs(value)), d, n)) {
    // The digits from the last decimal up, the point after d of them, and
    // at least one whole digit.
    char reversed[48];
    size_t count = 0;
    for (int i = 0; i < d; ++i) {
      reversed[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    if (d > 0) reversed[count++] = '.';
    do {
      reversed[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    char text[48];
    size_t len = 0;
    if (std::signbit(value)) text[len++] = '-';
    while (count > 0) text[len++] = reversed[--count];
    if (len > static_cast<size_t>(last - first)) return nullptr;
    std::memcpy(first, text, len);
    return first + len;
  }
  const auto res = std::to_chars(first, last, value, std::chars_format::fixed, d);
  return res.ec == std::errc() ? res.ptr : nullptr;
}

int toSignificant(double value, int d, char* digits) {
  if (d <= kLargestPow10) {
    const Binary b = decompose(value);
    // value lies in [2^e2, 2^(e2+1)); the estimate of its decimal exponent
    // is never too large and at most one too small.
    const int e2 = b.e + 63 - std::countl_zero(b.m);
    int k = floorLog10Pow2(e2);
    for (int attempt = 0; attempt < 3; ++attempt) {
      u64 n = 0;
      if (!roundScaled(b, d - 1 - k, n)) break;
      if (n >= kPow10[static_cast<size_t>(d)]) {  // one digit too many, or rounded up to the next power
        ++k;
        continue;
      }
      if (n < kPow10[static_cast<size_t>(d - 1)]) {
        --k;
        continue;
      }
      for (int i = d - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + n % 10);
        n /= 10;
      }
      return k + 1;
    }
  }
  // "1.23e+03" -> "123", exponent 4.
  char sci[96];
  const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, d - 1);
  int n = 0;
  const char* p = sci;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  ++p;  // past 'e'
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int e10 = 0;
  std::from_chars(p, res.ptr, e10);
  return (negative ? -e10 : e10) + 1;
}

}  // namespace korven::fmt
