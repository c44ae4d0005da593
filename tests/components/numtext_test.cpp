/*
 * Checks FormatGeneral, which writes a long double with a given number of significant digits and
 * an optional decimal separator. It also checks ParseReal, which reads back only a plain decimal
 * number and gives an empty optional for anything else. Each case pairs an input with the exact
 * text expected, so a change to rounding, to the switch into exponent form or to separator
 * handling fails as a named case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "korven/units/numtext.h"

namespace korven {
namespace {

// With 8 digits, fixed notation holds from 1E-4 up to the largest value that still has 8 integer
// digits after rounding, with trailing zeros dropped. Beyond that an E form without a plus sign or
// leading zeros is used, as when 99999999.6 rounds to 100000000 and becomes 1E8.
TEST(FormatGeneral, EightDigitsAsInTheDataFile) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {1, "1"},
      {2.5L, "2.5"},
      {-2.5L, "-2.5"},
      {0.45L, "0.45"},
      {0.1L, "0.1"},
      {0.0001L, "0.0001"},
      {0.00001L, "1E-5"},
      {0.000001L, "1E-6"},
      {-0.00012345678L, "-0.00012345678"},
      {12345.6789L, "12345.679"},
      {99999999, "99999999"},
      {99999999.6L, "1E8"},
      {123456789, "1.2345679E8"},
      {25000000, "25000000"},
      {1e20L, "1E20"},
      {1.0L / 3, "0.33333333"},
      {2.0L / 3 * 1e-7L, "6.6666667E-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value, 8), c.text) << c.text;
}

// At 18 digits 1e17 still has 18 integer digits and stays fixed, while 1e18 needs 19 and takes an
// exponent. The separator argument replaces the point in both notations.
TEST(FormatGeneral, OtherPrecisionsSeparatorsAndSpecialValues) {
  EXPECT_EQ(FormatGeneral(1.0L / 3, 18), "0.333333333333333333");
  EXPECT_EQ(FormatGeneral(1e17L, 18), "100000000000000000");
  EXPECT_EQ(FormatGeneral(1e18L, 18), "1E18");
  EXPECT_EQ(FormatGeneral(2.5L, 8, ','), "2,5");
  EXPECT_EQ(FormatGeneral(1.5e-7L, 8, ','), "1,5E-7");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::infinity(), 8), "INF");
  EXPECT_EQ(FormatGeneral(-std::numeric_limits<long double>::infinity(), 8), "-INF");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::quiet_NaN(), 8), "NAN");
}

// Signs, a missing digit on either side of the point and an exponent are accepted. Blanks around
// the number, hex, words such as inf and an exponent that overflows all give no value.
TEST(ParseReal, AcceptsPlainNumbersOnly) {
  EXPECT_EQ(ParseReal("1.5"), 1.5L);
  EXPECT_EQ(ParseReal("-3"), -3.0L);
  EXPECT_EQ(ParseReal("+3"), 3.0L);
  EXPECT_EQ(ParseReal(".5"), 0.5L);
  EXPECT_EQ(ParseReal("5."), 5.0L);
  EXPECT_EQ(ParseReal("1E5"), 1e5L);
  EXPECT_EQ(ParseReal("1e-3"), 1e-3L);
  EXPECT_EQ(ParseReal("2.5e+2"), 250.0L);
  EXPECT_EQ(ParseReal("1e-5000"), 0.0L);  // too small: zero
  for (const char* bad : {"", "-", ".", "1,5", "inf", "nan", "1e", "1e+", "0x10", "1.5.2",
                          " 1", "1 ", "1e5000", "$10", "e5"})
    EXPECT_FALSE(ParseReal(bad).has_value()) << bad;
}

TEST(ParseReal, UsesTheGivenSeparator) {
  EXPECT_EQ(ParseReal("1,5", ','), 1.5L);
  EXPECT_FALSE(ParseReal("1.5", ',').has_value());
}

}  // namespace
}  // namespace korven
