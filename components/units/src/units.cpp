/*
 * Turns unit strings into labels and conversion factors through a fixed table of tokens, each with
 * an English, an SI and a dimension label. The label functions copy the string and replace tokens
 * in place. Two-character tokens are replaced before the F or L they begin with, so that F2 is not
 * read as F followed by 2. UnitsFactor splits the string at "/" and gets each side's
 * English-per-SI factor from TermFactor, a force term then a length term, each raised to a power
 * digit. It inverts the ratio when converting English to SI.
 */
#include "korven/units/units.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace korven {

namespace {

struct Token {
  std::string_view text;
  std::string_view english;
  std::string_view si;
  std::string_view dimension;
};

constexpr Token kF{"F", "lbs", "kN", "F"};
constexpr Token kF1{"F1", "kips", "kN", "F"};
constexpr Token kF2{"F2", "tons", "kN", "F"};
constexpr Token kF4{"F4", "lb-sec2/in", "Mg", "M"};
constexpr Token kF5{"F5", "sec", "sec", "T"};
constexpr Token kF6{"F6", "slug", "Mg", "F"};
constexpr Token kL{"L", "in", "m", "L"};
constexpr Token kL1{"L1", "in", "mm", "L"};
constexpr Token kL2{"L2", "ft", "m", "L"};
constexpr Token kL3{"L3", "rad", "rad", "L"};

std::string_view LabelOf(const Token& token, int system) {
  switch (system) {
    case kEnglishUnits: return token.english;
    case kSIUnits: return token.si;
    // Any system other than 1 or 2, clamped or not, gets the dimension letter.
    default: return token.dimension;
  }
}

// Replaces every occurrence of `token`, scanning left to right and going on
// after the inserted text, so that an inserted label is never scanned again.
void ReplaceAll(std::string& text, std::string_view token, std::string_view label) {
  std::size_t pos = 0;
  while ((pos = text.find(token, pos)) != std::string::npos) {
    text.replace(pos, token.size(), label);
    // Skipping past the inserted text keeps a label that contains its own token from looping
    // forever; in system 3, L is replaced by "L".
    pos += label.size();
  }
}

bool Contains(std::string_view text, std::string_view token) {
  return text.find(token) != std::string_view::npos;
}

// Replaces all occurrences of the first token of `candidates` that occurs in
// the text, or else every bare `fallback` letter.
void ReplaceFirstKind(std::string& text, const Token* const* candidates, std::size_t count,
                      const Token& fallback, int system) {
  for (std::size_t i = 0; i < count; ++i) {
    if (Contains(text, candidates[i]->text)) {
      ReplaceAll(text, candidates[i]->text, LabelOf(*candidates[i], system));
      return;
    }
  }
  ReplaceAll(text, fallback.text, LabelOf(fallback, system));
}

// Character at `i`, or the null character beyond the end of the text.
char At(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

long double Power(long double base, int exponent) {
  long double result = 1.0L;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// A power digit; anything else (outside the unit string grammar) counts as 1.
int PowerDigit(char c) { return (c >= '0' && c <= '9') ? c - '0' : 1; }

}  // namespace

int ClampUnits(int system) {
  if (system <= 0) return 1;
  if (system > 3) return 3;
  return system;
}

std::string ColumnUnitsLabel(std::string_view unitString, int system) {
  // For "F/L2^2" in system 1, F gives "lbs/L2^2" and then L2 gives "lbs/ft^2". Taking F first
  // would turn "F2" into "lbs2".
  static constexpr std::array<const Token*, 10> kOrder{&kF2, &kF1, &kF4, &kF5, &kF6,
                                                       &kF,  &kL3, &kL2, &kL1, &kL};
  std::string text(unitString);
  for (const Token* token : kOrder) ReplaceAll(text, token->text, LabelOf(*token, system));
  return text;
}

std::string EditUnitsLabel(std::string_view unitString, int system) {
  std::string text(unitString);
  if (system == kDimensionUnits) return text;
  // Only the first force token found is replaced, and a bare F only when none is found. "F1/L2" in
  // system 2 becomes "kN/L2" and then "kN/m".
  static constexpr const Token* kForce[] = {&kF6, &kF5, &kF4, &kF2, &kF1};
  static constexpr const Token* kLength[] = {&kL2, &kL1, &kL3};
  ReplaceFirstKind(text, kForce, std::size(kForce), kF, system);
  ReplaceFirstKind(text, kLength, std::size(kLength), kL, system);
  return text;
}

std::string AxisUnitsLabel(std::string_view unitString, int system) {
  std::string text(unitString);
  if (system == kDimensionUnits) return text;
  static constexpr const Token* kForce[] = {&kF2, &kF1};
  static constexpr const Token* kLength[] = {&kL2, &kL1};
  ReplaceFirstKind(text, kForce, std::size(kForce), kF, system);
  ReplaceFirstKind(text, kLength, std::size(kLength), kL, system);
  return text;
}

long double TermFactor(std::string_view side) {
  std::string rest(side);

  long double forceFactor = 1.0L;
  int forcePower = 0;
  if (At(rest, 0) == 'F') {
    char digit = At(rest, 1);
    // Anything after F that is not a force token digit, such as "^" or the end, makes the term the
    // bare token F0.
    if (digit != '0' && digit != '1' && digit != '2' && digit != '4' && digit != '5' &&
        digit != '6') {
      rest.insert(1, "0");  // a bare F is the token F0
      digit = '0';
    }
    switch (digit) {
      case '0': forceFactor = kFactorF; break;
      case '1': forceFactor = kFactorF1; break;
      case '2': forceFactor = kFactorF2; break;
      case '4': forceFactor = kFactorF4; break;
      case '5': forceFactor = kFactorF5; break;
      default: forceFactor = kFactorF6; break;
    }
    // The character after the token, or after its power, is dropped with it as a separator, so the
    // length term starts right after it. "F0^2" sets power 2 and drops 5 characters.
    std::size_t consumed = 3;  // token and separator
    forcePower = 1;
    if (At(rest, 2) == '^') {
      forcePower = PowerDigit(At(rest, 3));
      consumed = 5;  // token, "^", power and separator
    }
    rest.erase(0, std::min(consumed, rest.size()));
  }

  long double lengthFactor = 1.0L;
  int lengthPower = 0;
  if (At(rest, 0) == 'L') {
    char digit = At(rest, 1);
    if (digit < '0' || digit > '3') {
      rest.insert(1, "0");  // a bare L is the token L0
      digit = '0';
    }
    switch (digit) {
      case '0': lengthFactor = kFactorL; break;
      case '1': lengthFactor = kFactorL1; break;
      case '2': lengthFactor = kFactorL2; break;
      default: lengthFactor = kFactorL3; break;
    }
    // The power digit is read at index 3 whenever there are at least three characters: "L2^2"
    // gives 2, "L2" gives 1. A missing term keeps power 0, which Power turns into factor 1.
    lengthPower = rest.size() >= 3 ? PowerDigit(At(rest, 3)) : 1;
  }

  return Power(forceFactor, forcePower) * Power(lengthFactor, lengthPower);
}

long double UnitsFactor(int from, int to, std::string_view unitString) {
  int exponent = 0;
  if (from == kEnglishUnits && to == kSIUnits) exponent = -1;
  if (from == kSIUnits && to == kEnglishUnits) exponent = 1;
  // Only the pairs 1 to 2 and 2 to 1 convert; the same system or any pair involving system 3 gives
  // 1.
  if (exponent == 0) return 1.0L;

  std::string_view numerator = unitString;
  std::string_view denominator;
  if (auto slash = unitString.find('/'); slash != std::string_view::npos) {
    numerator = unitString.substr(0, slash);
    denominator = unitString.substr(slash + 1);
  }
  // An empty side has factor 1. For "F/L2^2", 224.8089237 / 3.280839895^2 is about 20.885 lbs/ft^2
  // per kN/m^2.
  const long double ratio = TermFactor(numerator) / TermFactor(denominator);
  return exponent > 0 ? ratio : 1.0L / ratio;
}

}  // namespace korven
