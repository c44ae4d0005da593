#include "format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

}  // namespace
