/*
 * Checks EvaluateEntry, which turns an entry string into a long double using a given decimal
 * separator. It is tested against a table of expected results, against its rounding of
 * intermediate values through eighteen-digit text, and against the exact wording of each
 * AssignmentError message it raises. ErrorOf runs one entry and returns the message, so the
 * message tables compare plain strings. Results in the main table are compared within a tolerance
 * scaled by the expected magnitude, while the separator and text-rounding tests compare exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "korven/input/assignerror.h"
#include "korven/input/evaluator.h"
#include "korven/units/numtext.h"

namespace korven {
namespace {

// Written to long double precision, so "pi" and "e" are checked against the closest value rather
// than a double literal.
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kE = 2.718281828459045235360287471352662498L;

// Returns the what() text of the AssignmentError thrown by EvaluateEntry, or "(no error)" when
// evaluation succeeds, so a missing error shows up as a string mismatch instead of an uncaught
// exception; any other exception type still escapes and fails the test.
std::string ErrorOf(const std::string& entry, char separator = '.') {
  try {
    EvaluateEntry(entry, separator);
  } catch (const AssignmentError& e) {
    return e.what();
  }
  return "(no error)";
}

// Each case pairs an entry with the value EvaluateEntry must return using '.' as the separator;
// the trailing comments record the parsing rule the case pins down.
TEST(EvaluateEntry, GivesTheListedResults) {
  const struct {
    const char* entry;
    long double result;
  } cases[] = {
      {"2+3*4", 14},
      {"(2+3)*4", 20},
      {"2^3^2", 64},  // left to right
      {"-2^2", 4},    // the sign belongs to the operand 2
      {"5-(2-7)", 10},
      {"-(2-7)", 5},  // the double minus cancels
      {"1e-3*2", 0.002L},
      {"7%3", 1},
      {"-7%3", -1},
      {"7.9%2.9", 1},  // both sides truncated first
      {"2(3)", 23},    // the value of a group replaces it as text
      {"sqrt(16)", 4},
      {"4!", 24},
      {"-3!", -6},
      {"3!!", 720},
      {"0!", 1},
      {"$FF", 255},
      {"$1F", 31},
      {"$FFFFFFFF", -1},
      {"1=1", 1},
      {"1=2", 0},
      {"0|3", 1},
      {"0|0", 0},
      {"2&0", 0},
      {"2&3", 1},
      {"sqrt16+9", 13},  // a function binds to the operand text after it
      {"sqrt(16+9)", 5},
      {"12*2.5", 30},
      {" 2 *\t3 ", 6},
      {"---5", -5},
      {"2^-1", 0.5L},
      {"2*-3", -6},
      {"abs-4", 4},
      {"int-2.7", -2},
      {"floor-2.1", -3},
      {"ceil2.1", 3},
      {"round2.5", 2},  // halves to even
      {"round3.5", 4},
      {"round-2.5", -2},
      {"log1000", 3},
      {"ln(e)", 1},
      {"pi", kPi},
      {"-pi", -kPi},
      {"-e", -kE},
      {"PI*2", 2 * kPi},
      {"1e+3", 1000},     // a plus after an exponent belongs to the number
      {"e-1", kE - 1},    // the constant e, then a subtraction
      {"2*abs(-3)", 6},   // a sign after a function name inside an expression
      {"2*sqrt(16)", 8},
  };
  // SCOPED_TRACE tags any failure with the entry, since the loop itself gives no other clue which
  // case failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // Both sides are narrowed to double, and the allowed error is 1e-15 times (1 + |result|): for
    // "$FFFFFFFF" giving -1 that is 2e-15, and for "1e-3*2" it is effectively an absolute 1e-15.
    EXPECT_NEAR(static_cast<double>(EvaluateEntry(c.entry, '.')), static_cast<double>(c.result),
                1e-15 * (1 + std::fabs(static_cast<double>(c.result))));
  }
}

// Trigonometric arguments are in radians, and cosec, csc, sec and cotan are compared against the
// reciprocal of the matching std function; both cosec and csc are accepted spellings.
TEST(EvaluateEntry, FunctionsUseRadiansAndReciprocals) {
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("cosec(0.5)", '.')), 1 / std::sin(0.5), 1e-15);
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("csc0.5", '.')), 1 / std::sin(0.5), 1e-15);
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("sec0.5", '.')), 1 / std::cos(0.5), 1e-15);
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("cotan0.5", '.')), 1 / std::tan(0.5), 1e-15);
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("sin0.5*2", '.')), std::sin(0.5) * 2, 1e-15);
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("arctanh0.5", '.')), std::atanh(0.5), 1e-15);
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("arccosh2", '.')), std::acosh(2.0), 1e-15);
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("arcsinh2", '.')), std::asinh(2.0), 1e-15);
  // The fractional part keeps the sign of its argument: -2.75 gives -0.75, not 0.25.
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("Frac(-2.75)", '.')), -0.75, 1e-15);
  // The tolerance is ten times looser here because two separately rounded values are multiplied.
  EXPECT_NEAR(static_cast<double>(EvaluateEntry("sqrt(2)*pi", '.')),
              std::sqrt(2.0) * 3.14159265358979323846, 1e-14);
}

// Exact equality with the parsed eighteen nines shows that 1/3 is rounded to text before the
// multiplication, whether or not it is parenthesised; the inequality with 1.0 guards against a
// precision that would hide this.
TEST(EvaluateEntry, IntermediateValuesPassThroughEighteenDigitText) {
  // 1/3 is written back as 0.333333333333333333, so the product is not 1.
  EXPECT_EQ(EvaluateEntry("1/3*3", '.'), *ParseReal("0.999999999999999999"));
  EXPECT_EQ(EvaluateEntry("(1/3)*3", '.'), *ParseReal("0.999999999999999999"));
  EXPECT_NE(EvaluateEntry("1/3*3", '.'), 1.0L);
}

// The separator applies both to reading the entry and to writing intermediate values back as text;
// with ',' the '.' character is rejected.
TEST(EvaluateEntry, ReadsAndWritesWithTheGivenSeparator) {
  EXPECT_EQ(EvaluateEntry("2,5*2", ','), 5.0L);
  EXPECT_EQ(EvaluateEntry("(1/4)+1", ','), 1.25L);  // "0,25" is read back
  EXPECT_EQ(ErrorOf("2.5", ','), "Entry could not be evaluated:\rinvalid character(s) in expression");
}

// Every message starts with "Entry could not be evaluated:" and a carriage return, then the
// reason. Empty parentheses count as a blank entry, while an entry of only spaces or a tab is an
// invalid expression, not a blank one.
TEST(EvaluateEntry, ReportsTheSixMessagesVerbatim) {
  const std::string blank = "Entry could not be evaluated:\rentry cannot be blank";
  const std::string parens = "Entry could not be evaluated:\r() (parentheses) do not match";
  const std::string expression = "Entry could not be evaluated:\rinvalid expression";
  const std::string characters = "Entry could not be evaluated:\rinvalid character(s) in expression";
  const std::string hex = "Entry could not be evaluated:\rinvalid use of $ (hex function)";
  const std::string factorial =
      "Entry could not be evaluated:\r! (factoral) applicable to integers only";
  const struct {
    const char* entry;
    // Held by reference to the local message strings declared above, which outlive the array.
    const std::string& message;
  } cases[] = {
      {"", blank},           {"()", blank},          {"2*()", blank},
      {")", parens},         {"2)+(3", parens},      {"   ", expression},
      {"\t", expression},    {"3+", characters},     {"+3", characters},
      {"(3", characters},    {"abc", characters},    {"2**3", characters},
      {"1e5000", characters}, {"1,5", characters},   {"-sqrt4", characters},
      {"$G", hex},           {"$", hex},             {"$123456789", hex},
      {"2.5!", factorial},   {"(-0.5)!", factorial},
  };
  // The entry is streamed in quotes so blank and whitespace-only entries are visible in the
  // failure output.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.entry), c.message) << '"' << c.entry << '"';
}

// Arithmetic faults surface as the same AssignmentError type with floating point wording; the
// integer remainder by zero has its own message without "floating point" and is checked separately
// after the table.
TEST(EvaluateEntry, FloatingPointFaultsAreAssignmentErrors) {
  const std::string divide = "Entry could not be evaluated:\rfloating point division by zero";
  const std::string invalid = "Entry could not be evaluated:\rinvalid floating point operation";
  const std::string overflow = "Entry could not be evaluated:\rfloating point overflow";
  const struct {
    const char* entry;
    const std::string& message;
  } cases[] = {
      {"sqrt-4", invalid},  // the minus is a sign: the root of -4
      {"1/0", divide},
      {"0/0", invalid},
      {"ln0", divide},
      {"log0", divide},
      {"ln-1", invalid},
      {"cotan0", divide},
      {"cosec0", divide},
      {"arcsin2", invalid},
      {"0^-1", divide},
      {"(-8)^(1/3)", invalid},
      {"10^5000", overflow},
      {"1e4900*1e4900", overflow},
      {"2000!", overflow},
      {"1e30!", overflow},
      {"cosh20000", overflow},
      {"ceil3e9", overflow},  // ceil and floor give 32-bit integers
      {"1e4900+1e4932*11", overflow},
      {"1e20%3", invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.entry), c.message) << c.entry;
  EXPECT_EQ(ErrorOf("7%0"), "Entry could not be evaluated:\rdivision by zero");
}

}  // namespace
}  // namespace korven
