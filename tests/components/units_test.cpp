/*
 * Checks the unit helpers. Three label functions turn a unit code such as "F/L2^2" into text for a
 * unit system. UnitsFactor converts between systems by combining the factors of each token,
 * TermFactor reads a single term, and ClampUnits forces a system number into 1 to 3. The cases
 * show that system 3 is never converted, that only the column label rewrites tokens into letters
 * in system 3, and that converting there and back returns the value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "korven/units/units.h"

namespace korven {
namespace {

// One row of expected labels for a unit code in one system; the three texts differ only where a
// label function treats a token differently.
struct LabelCase {
  const char* unit;
  int system;
  const char* column;
  const char* edit;
  const char* axis;
};

TEST(UnitsLabels, EachOperationGivesItsLabel) {
  const LabelCase cases[] = {
      {"", 1, "", "", ""},
      {"", 2, "", "", ""},
      {"", 3, "", "", ""},
      {"F2", 1, "tons", "tons", "tons"},
      {"F2", 2, "kN", "kN", "kN"},
      {"L", 1, "in", "in", "in"},
      {"L", 2, "m", "m", "m"},
      {"L1", 1, "in", "in", "in"},
      {"L1", 2, "mm", "mm", "mm"},
      {"L2", 1, "ft", "ft", "ft"},
      {"L2", 2, "m", "m", "m"},
      {"F/L2^2", 1, "lbs/ft^2", "lbs/ft^2", "lbs/ft^2"},
      {"F/L2^2", 2, "kN/m^2", "kN/m^2", "kN/m^2"},
      {"F/L2^3", 1, "lbs/ft^3", "lbs/ft^3", "lbs/ft^3"},
      {"F/L2^3", 2, "kN/m^3", "kN/m^3", "kN/m^3"},
      {"F/L^2", 1, "lbs/in^2", "lbs/in^2", "lbs/in^2"},
      {"F/L^2", 2, "kN/m^2", "kN/m^2", "kN/m^2"},
      // System 3: only the column label turns tokens into dimension letters.
      {"F/L2^2", 3, "F/L^2", "F/L2^2", "F/L2^2"},
      // The axis labels know no F4: its F is a bare force followed by a 4.
      {"F4", 1, "lb-sec2/in", "lb-sec2/in", "lbs4"},
      {"F6", 2, "Mg", "Mg", "kN6"},
      {"L3", 1, "rad", "rad", "in3"},
      // A moment: force term, separator, length term.
      {"F1-L2", 1, "kips-ft", "kips-ft", "kips-ft"},
      // The edit and axis labels replace one force kind only.
      {"F2/F", 1, "tons/lbs", "tons/F", "tons/F"},
  };
  // SCOPED_TRACE names the unit and system in every failure inside the loop, since three checks
  // share each row.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " in system " + std::to_string(c.system));
    EXPECT_EQ(ColumnUnitsLabel(c.unit, c.system), c.column);
    EXPECT_EQ(EditUnitsLabel(c.unit, c.system), c.edit);
    EXPECT_EQ(AxisUnitsLabel(c.unit, c.system), c.axis);
  }
}

// The factor must be exactly 1, not merely close, when the systems match, when system 3 is on
// either side, or when the code is empty.
TEST(UnitsFactor, IsExactlyOneWithoutConversion) {
  const char* units[] = {"", "L2", "F/L2^2", "F2"};
  for (const char* u : units) {
    SCOPED_TRACE(u);
    EXPECT_EQ(UnitsFactor(1, 1, u), 1.0L);
    EXPECT_EQ(UnitsFactor(2, 2, u), 1.0L);
    EXPECT_EQ(UnitsFactor(3, 1, u), 1.0L);
    EXPECT_EQ(UnitsFactor(2, 3, u), 1.0L);
  }
  EXPECT_EQ(UnitsFactor(1, 2, ""), 1.0L);
  EXPECT_EQ(UnitsFactor(2, 1, ""), 1.0L);
}

// From system 2 to system 1 the factor multiplies the numerator's token factors and divides by
// each denominator token raised to its power; the reverse direction gives the reciprocal.
TEST(UnitsFactor, SiToEnglishUsesTheTokenFactors) {
  EXPECT_EQ(UnitsFactor(2, 1, "L2"), kFactorL2);
  EXPECT_EQ(UnitsFactor(2, 1, "F2"), kFactorF2);
  EXPECT_EQ(UnitsFactor(2, 1, "F/L2^2"), kFactorF / (kFactorL2 * kFactorL2));
  EXPECT_EQ(UnitsFactor(2, 1, "F/L2^3"), kFactorF / (kFactorL2 * kFactorL2 * kFactorL2));
  EXPECT_EQ(UnitsFactor(2, 1, "F/L^2"), kFactorF / (kFactorL * kFactorL));
  EXPECT_NEAR(static_cast<double>(UnitsFactor(2, 1, "F/L2^3")), 6.366, 0.001);
  EXPECT_NEAR(static_cast<double>(UnitsFactor(2, 1, "F/L^2")), 0.14504, 0.00001);
  // 10 kN/m^2 is about 208.85 lbs/ft^2.
  EXPECT_NEAR(static_cast<double>(10 * UnitsFactor(2, 1, "F/L2^2")), 208.85, 0.01);
  EXPECT_EQ(UnitsFactor(1, 2, "L2"), 1.0L / kFactorL2);
}

// The tolerance of 1e-17 on the relative error is finer than double precision, so the product of
// the two factors has to hold in long double.
TEST(UnitsFactor, RoundTripReproducesTheValue) {
  const char* units[] = {"L", "L1", "L2", "F2", "F/L2^2", "F/L2^3", "F/L^2", "F1-L2", "F6/L3"};
  for (const char* u : units) {
    SCOPED_TRACE(u);
    const long double value = 1234.5678L;
    const long double back = value * UnitsFactor(1, 2, u) * UnitsFactor(2, 1, u);
    EXPECT_NEAR(static_cast<double>(back / value - 1), 0.0, 1e-17);
  }
}

// A bare letter and the same letter with digit 0 share one factor, a caret power repeats the
// factor, and a dash multiplies two terms together.
TEST(TermFactor, ReadsTokensPowersAndTheBareLetters) {
  EXPECT_EQ(TermFactor(""), 1.0L);
  EXPECT_EQ(TermFactor("F"), kFactorF);
  EXPECT_EQ(TermFactor("F0"), kFactorF);
  EXPECT_EQ(TermFactor("F6"), 68.364249L);
  EXPECT_EQ(TermFactor("F^2"), kFactorF * kFactorF);
  EXPECT_EQ(TermFactor("F2^3"), kFactorF2 * kFactorF2 * kFactorF2);
  EXPECT_EQ(TermFactor("L"), kFactorL);
  EXPECT_EQ(TermFactor("L0"), kFactorL);
  EXPECT_EQ(TermFactor("L1^2"), kFactorL1 * kFactorL1);
  EXPECT_EQ(TermFactor("F1-L2"), kFactorF1 * kFactorL2);
  EXPECT_EQ(TermFactor("F-L2^2"), kFactorF * kFactorL2 * kFactorL2);
}

// Values below 1 become 1, and values above 3 become 3.
TEST(ClampUnits, KeepsTheThreeSystems) {
  EXPECT_EQ(ClampUnits(-1), 1);
  EXPECT_EQ(ClampUnits(0), 1);
  EXPECT_EQ(ClampUnits(2), 2);
  EXPECT_EQ(ClampUnits(3), 3);
  EXPECT_EQ(ClampUnits(7), 3);
}

}  // namespace
}  // namespace korven
