#include "format.h"

#include <gtest/gtest.h>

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
  };
  for (const Case& c : cases) {
    std::string got = c.kind[0] == 'F' ? F(c.value, c.w, c.d) : E(c.value, c.w, c.d);
    EXPECT_EQ(got, c.expected) << c.kind << c.w << "." << c.d << " of " << c.value;
  }
  EXPECT_EQ(I(42, 5), "   42");
  EXPECT_EQ(I(-7, 2), "-7");
  EXPECT_EQ(I(123, 2), "**");
  EXPECT_EQ(X(3), "   ");
  EXPECT_EQ(X(0), "");
}

}  // namespace
