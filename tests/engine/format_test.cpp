#include "format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "decimal.h"

namespace {

using namespace korven::fmt;

struct Case {
  const char* kind;
  double value;
  int w, d;
  const char* expected;
};

TEST(ReportFields, FixedExponentAndIntegerFields) {
  const Case cases[] = {
      {"F", 1234.5, 10, 1, "    1234.5"},
      {"F", 0.5, 6, 3, " 0.500"},
      {"F", 0.5, 4, 3, ".500"},            // leading zero dropped only to fit
      {"F", -0.5, 5, 3, "-.500"},
      {"F", -0.04, 5, 1, "  0.0"},         // negative rounding to zero: no sign
      {"F", 2.675, 9, 2, "     2.67"},     // rounding of the binary value
      {"F", 123456.0, 5, 1, "*****"},      // overflow
      {"F", 12.0, 5, 0, "  12."},
      {"E", 1234.5, 10, 3, " 0.123E+04"},
      {"E", -0.045, 10, 3, "-0.450E-01"},
      {"E", 0.0, 10, 3, " 0.000E+00"},
      {"E", 999.6, 10, 3, " 0.100E+04"},   // rounding carries into the exponent
      {"E", 1e10, 10, 3, " 0.100E+11"},
      {"E", 1.0, 17, 4, "       0.1000E+01"},
      {"E", -0.045, 9, 3, "-.450E-01"},
      {"E", -0.045, 8, 3, "********"},
      {"E", 1e-120, 10, 3, " 0.100-119"},  // three-digit exponents drop the letter E
      {"E", -2.5e200, 8, 2, "-.25+201"},
  };
  for (const Case& c : cases) {
    std::string got = c.kind[0] == 'F' ? F(c.value, c.w, c.d) : E(c.value, c.w, c.d);
    EXPECT_EQ(got, c.expected) << c.kind << c.w << "." << c.d << " of " << c.value;
  }
  EXPECT_EQ(E(1.0, 130, 4), std::string(120, ' ') + "0.1000E+01");  // wider than any report column
  EXPECT_EQ(I(42, 5), "   42");
  EXPECT_EQ(I(-7, 2), "-7");
  EXPECT_EQ(I(123, 2), "**");
  EXPECT_EQ(X(3), "   ");
  EXPECT_EQ(X(0), "");
}

// Message figures that may lie far outside their field, and the count of
// faulty fields a run checks before it writes anything.
TEST(ReportFields, MessageFiguresAndFieldFaults) {
  fieldFaults() = FieldFaults{};
  EXPECT_EQ(FE(12.5, 9, 2), "    12.50");
  EXPECT_EQ(FE(1.0e17, 9, 2), "0.100E+18");     // exponent form in the same width
  EXPECT_EQ(FE(-3.0e12, 9, 2), "-.300E+13");
  EXPECT_EQ(Fgrow(8.5, 7, 2), "   8.50");
  EXPECT_EQ(Fgrow(13090.25, 7, 2), "13090.25");  // widened, never asterisks
  EXPECT_TRUE(fitsF(999999.99, 9, 2));
  EXPECT_FALSE(fitsF(999999.996, 9, 2));
  EXPECT_FALSE(fitsF(std::nan(""), 9, 2));
  EXPECT_EQ(fieldFaults().count, 0);

  F(123456.0, 5, 1);
  E(std::numeric_limits<double>::infinity(), 10, 3);
  I(123, 2);
  EXPECT_EQ(fieldFaults().count, 3);
  EXPECT_EQ(fieldFaults().firstValue, 123456.0);
  EXPECT_EQ(fieldFaults().width, 5);
  fieldFaults() = FieldFaults{};
}

// The digits behind every field: correctly rounded, ties to even, as the C
// library's printf rounds, for single-precision figures (the integer fast
// path), long double-precision mantissas and extreme magnitudes (the
// fallback), exact halves and roundings that carry into a new digit.
TEST(ReportFields, DigitsAgreeWithPrintf) {
  std::vector<double> values = {0.0,   -0.0,   0.5,    1.5,   2.5,    -2.5,  0.125, 0.375, 2.675,
                                9.995, 999.6,  99.95,  1e10,  1e-320, 5e-324, 0.05, 1e22,  1.7976931348623157e308,
                                0.0005, 1e-5f, 3.6e6f, 12.01f, 0.1f};
  std::mt19937_64 random(7);
  for (int i = 0; i < 1500; ++i) {
    std::uint32_t bits = static_cast<std::uint32_t>(random());
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) values.push_back(f);
    const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-12, 14)(random));
    values.push_back(magnitude);
    values.push_back(-static_cast<float>(magnitude));
    // Exact halves of the last decimal kept: k / 2^j.
    values.push_back(static_cast<double>(random() % 100000) / static_cast<double>(1u << (random() % 12)));
  }
  for (double v : values) {
    for (int d = 0; d <= 12; ++d) {
      char expected[512], got[512];
      std::snprintf(expected, sizeof expected, "%.*f", d, v);
      char* end = korven::fmt::toFixed(got, got + sizeof got, v, d);
      ASSERT_NE(end, nullptr) << v;
      ASSERT_EQ(std::string(got, end), expected) << "fixed, " << d << " decimals";
    }
    if (v == 0) continue;
    for (int d = 1; d <= 20; ++d) {
      char expected[64], digits[64];
      std::snprintf(expected, sizeof expected, "%.*e", d - 1, std::fabs(v));
      std::string mantissa;
      const char* p = expected;
      for (; *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
      const int exponent = korven::fmt::toSignificant(std::fabs(v), d, digits);
      ASSERT_EQ(std::string(digits, static_cast<size_t>(d)), mantissa) << v << ", " << d << " digits";
      ASSERT_EQ(exponent, std::atoi(p + 1) + 1) << v << ", " << d << " digits";
    }
  }
  char small[4];
  EXPECT_EQ(korven::fmt::toFixed(small, small + sizeof small, 12345.0, 1), nullptr);  // no room
}

// The appending writers give the same fields as the string ones, faults
// included.
TEST(ReportFields, AppendedFieldsMatch) {
  fieldFaults() = FieldFaults{};
  std::string line;
  appendX(line, 2);
  appendI(line, 42, 4);
  appendF(line, -0.04, 5, 1);
  appendE(line, 1234.5, 10, 3);
  appendF(line, 123456.0, 5, 1);
  appendE(line, std::nan(""), 6, 2);
  EXPECT_EQ(line, X(2) + I(42, 4) + F(-0.04, 5, 1) + E(1234.5, 10, 3) + "*****" + "   NaN");
  EXPECT_EQ(fieldFaults().count, 2);
  fieldFaults() = FieldFaults{};
}

}  // namespace
