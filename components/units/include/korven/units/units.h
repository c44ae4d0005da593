// Units of measure: unit strings such as "L2" or "F/L2^2" name the dimension
// of a value; these functions turn them into labels for the current unit
// system and into conversion factors between the English and SI systems.
//
// Unit systems: 1 English (lbs, in, ft), 2 SI (kN, m), 3 dimension symbols
// (no conversion; labels are dimension letters or the raw unit string).
#pragma once

#include <string>
#include <string_view>

namespace korven {

inline constexpr int kEnglishUnits = 1;
inline constexpr int kSIUnits = 2;
inline constexpr int kDimensionUnits = 3;

// English units in one SI unit, per unit token.
inline constexpr long double kFactorF = 224.8089237L;    // lbs per kN
inline constexpr long double kFactorF1 = 0.2248089237L;  // kips per kN
inline constexpr long double kFactorF2 = 0.1124044745L;  // tons per kN
inline constexpr long double kFactorF4 = 5.7101483L;     // lb-sec2/in per Mg
inline constexpr long double kFactorF5 = 1.0L;           // sec per sec
inline constexpr long double kFactorF6 = 68.364249L;     // slug per Mg
inline constexpr long double kFactorL = 39.37007874L;    // in per m
inline constexpr long double kFactorL1 = 0.03937007874L; // in per mm
inline constexpr long double kFactorL2 = 3.280839895L;   // ft per m
inline constexpr long double kFactorL3 = 1.0L;           // rad per rad

// Clamps a unit system assigned to a component that holds one (numeric edit,
// graph plot): 0 or less gives 1, more than 3 gives 3.
int ClampUnits(int system);

// Label for grid-table column headers: every token is replaced, two-character
// tokens first, so "F/L2^2" reads lbs/ft^2, kN/m^2 or F/L^2 (system 3).
std::string ColumnUnitsLabel(std::string_view unitString, int system);

// Label beside numeric edits: one force token kind and one length token kind
// are replaced; system 3 returns the unit string unchanged.
std::string EditUnitsLabel(std::string_view unitString, int system);

// Label of graph axis titles: like EditUnitsLabel but knowing only the
// tokens F, F1, F2, L, L1, L2.
std::string AxisUnitsLabel(std::string_view unitString, int system);

// English-per-SI factor of one side of a unit string (the text before or
// after the "/").
long double TermFactor(std::string_view side);

// Multiplier that converts a value with the given unit string from the unit
// system `from` into the system `to`. Exactly 1 for the same system, for any
// call involving system 3 and for an empty unit string.
long double UnitsFactor(int from, int to, std::string_view unitString);

}  // namespace korven
