// The field catalogue: the layouts of the data file, written once.
#include "korven/fields.h"

#include <algorithm>
#include <limits>

namespace korven {

namespace {

// An open end of a limit: with that bound excluded, every finite value passes on that side, and
// the checker names a value that is not finite before it looks at any limit.
constexpr double kInf = std::numeric_limits<double>::infinity();
using Grid = FieldSpec::Grid;

// ---- Builders of catalogue entries ------------------------------------------

constexpr Limit range(double low, bool lowIncluded, double high, bool highIncluded, const char* message,
                      Applies when = Applies::Always, Severity severity = Severity::Error) {
  // The SI bounds repeat the given ones, so the limit holds the same numbers in either unit
  // system; with no SI message the checker shows this one message for an SI file too.
  return Limit{low, high, lowIncluded, highIncluded, low, high, when, severity, false, message, nullptr};
}
// A limit whose bounds are numbers of the file's own length unit.
constexpr Limit lengthRange(double low, bool lowIncluded, double high, bool highIncluded, double lowSI,
                            double highSI, const char* message, const char* messageSI,
                            Applies when = Applies::Always) {
  // Always an error. The checker takes lowSI, highSI and messageSI when IUNIT is 2: a minimum
  // shaft diameter of 0.05 fails the English lower bound of 0.1 but passes the SI bound of 0.03.
  return Limit{low, high, lowIncluded, highIncluded, lowSI, highSI, when, Severity::Error, false, message, messageSI};
}
// The checker judges a layer-wide limit only on the bottom row, the row the analysis takes RFS and
// RFB from, and names the value "OF LAYER n" without the row's place.
constexpr Limit layerWide(Limit limit) {
  limit.layerWide = true;
  return limit;
}

// The base of every entry: no limits, no choices, no grid and column -1. The builders below take
// an entry by value and set only their own members, so they nest in any order.
constexpr FieldSpec field(Key key, const char* description, const char* caption, const char* unit, ValueKind kind,
                          FileLine line, int position) {
  return FieldSpec{key,  description, caption, unit, kind, line, position, false, 0.0, {}, Severity::Warning,
                   nullptr, nullptr, {}, Grid::None, -1};
}
constexpr FieldSpec real(Key key, const char* description, const char* caption, const char* unit, FileLine line,
                         int position) {
  return field(key, description, caption, unit, ValueKind::Real, line, position);
}
constexpr FieldSpec integer(Key key, const char* description, const char* caption, FileLine line, int position) {
  return field(key, description, caption, "", ValueKind::Integer, line, position);
}
// The span points into an array at namespace scope, so it stays valid for the life of the program;
// the checker walks the limits in this order and stops at the first error it finds.
constexpr FieldSpec limited(FieldSpec f, std::span<const Limit> limits) {
  f.limits = limits;
  return f;
}
// With no readAbove, one text serves both sides. The checker names readBelow for a value under the
// first choice and readAbove otherwise: SANDOPT 0 reads as "1: ... K", SANDOPT 3 as "2: ... BETA".
// With an Error outside, the texts are not used and the message lists the choices instead.
constexpr FieldSpec code(FieldSpec f, std::span<const Choice> choices, Severity outside, const char* readBelow,
                         const char* readAbove = nullptr) {
  f.choices = choices;
  f.outside = outside;
  f.readBelow = readBelow;
  f.readAbove = readAbove ? readAbove : readBelow;
  return f;
}
constexpr FieldSpec shown(FieldSpec f, Grid grid, int column, double defaultValue = 0.0) {
  f.grid = grid;
  f.column = column;
  f.defaultValue = defaultValue;
  return f;
}
// The writer puts the text "0.0" in a filler place. A filler has no limits, so the checker tests
// it only for a finite number and the general bound of 1E+09.
constexpr FieldSpec filler(FieldSpec f) {
  f.filler = true;
  return f;
}

// ---- Choices ---------------------------------------------------------------

constexpr Choice kUnitChoices[] = {{1, "English"}, {2, "SI"}};
constexpr Choice kModeChoices[] = {{1, "design load given"}, {2, "shaft length given"}};
constexpr Choice kLoadingChoices[] = {{1, "compression"}, {2, "uplift"}};
// 0 comes first, so the choice list reads "0 OR 1", and a value outside on either side, 5 or -1,
// gets the one warning text "0: FULL END BEARING AT EVERY DEPTH".
constexpr Choice kEndBearingChoices[] = {
    {0, "Use maximum values at any depth"},
    {1, "Use linear interpolation from zero at ground to maximum values at 10 pile diameters."}};
constexpr Choice kMethodChoices[] = {{1, "LRFD"}, {2, "ASD"}};
constexpr Choice kSandOptionChoices[] = {{1, "Ko given"}, {2, "Beta given"}};
// The checker prints a run of more than four consecutive codes as "first TO last", so that form of
// its message depends on this order following the code values.
constexpr Choice kSoilChoices[] = {
    {kSand, "sand (FHWA Spec.)"},
    {kClay, "clay (FHWA Spec.)"},
    {kClayShale, "shale (Reese &Aurora)"},
    {kStrongRock, "strong rock (FHWA - use either side friction or end bearing)"},
    {kDecomposedRock, "decomposed rock/gravel (FHWA Spec.)"},
    {kWeakRock, "weak rock (FHWA Spec.)"},
    {kStrongRockBoth, "strong rock (side friction+end bearing)"},
    {kGravellySand, "gravelly sand (Rollins et al)"},
    {kGravel, "gravel (Rollins et al)"},
};
// Four codes, too few for the "TO" form: an interface condition of 5 is refused as "MUST BE 1, 2,
// 3 OR 4".
constexpr Choice kInterfaceChoices[] = {
    {1, "Rough Surface w/closed joints"},
    {2, "Smooth Surface w/closed joints"},
    {3, "Rough Surface w/open joints"},
    {4, "Smooth Surface w/open joints"},
};

// ---- Limits ----------------------------------------------------------------

constexpr Limit kRuplLimits[] = {range(0, true, 1, true, "THE {what} ({value}) MUST BE FROM 0 TO 1.", Applies::Uplift)};
// Judged only when IDES is 2; in the design-load mode DZ gets no lower bound. With IDES 2 a DZ of
// 0.005 is refused.
constexpr Limit kDzLimits[] = {
    range(0.01, true, kInf, false,
          "THE OUTPUT DEPTH INCREMENT (DZ) MUST BE AT LEAST 0.01 WHEN THE SHAFT LENGTH IS GIVEN.",
          Applies::ShaftLengthGiven)};
// The shaft, as the drilled-shaft dialog takes it: its maxima are plain
// numbers, so they hold in the units of the file (30 ft in an English file,
// 30 m in an SI one). Below about an inch no drilled shaft exists.
constexpr Limit kDstartLimits[] = {
    lengthRange(0.1, true, kInf, false, 0.03, kInf, "THE {what} ({value}) MUST BE AT LEAST 0.1 FT.",
                "THE {what} ({value}) MUST BE AT LEAST 0.03 M.", Applies::AboveZero),
    lengthRange(-kInf, false, 30, true, -kInf, 30, "THE {what} ({value}) MUST BE AT MOST 30 FT.",
                "THE {what} ({value}) MUST BE AT MOST 30 M."),
    range(0, false, kInf, false, "THE SHAFT DIAMETER (DSTART) MUST BE GREATER THAN ZERO."),
};
// No lower bound here: a DIALIM of 0 passes, and a non-zero one below DSTART is only a warning of
// the checker's own, after which one diameter is analysed.
constexpr Limit kDialimLimits[] = {lengthRange(-kInf, false, 30, true, -kInf, 30,
                                               "THE {what} ({value}) MUST BE AT MOST 30 FT.",
                                               "THE {what} ({value}) MUST BE AT MOST 30 M.")};
// A ratio below 1 is a straight shaft (its integer part is 0); a negative
// one describes no base at all.
constexpr Limit kRatioLimits[] = {range(0, true, 10, true, "THE {what} ({value}) MUST BE FROM 0 TO 10.")};
// 0 degrees passes this range; a belled shaft with such an angle is refused by a separate check
// that looks at RATIO and BELANGL together.
constexpr Limit kBellAngleLimits[] = {range(0, true, 90, true, "THE {what} ({value}) MUST BE FROM 0 TO 90 DEGREES.")};
// The report prints the top exclusion in a field of nine characters with
// three decimals.
constexpr Limit kTopLengthLimits[] = {
    lengthRange(-kInf, false, 100000, false, -kInf, 100000, "THE {what} ({value}) MUST BE LESS THAN 100000 FT.",
                "THE {what} ({value}) MUST BE LESS THAN 100000 M."),
    range(0, true, kInf, false, "THE IGNORED TOP PORTION (TOPLENG) MUST NOT BE NEGATIVE."),
};
// Order matters: 150 fails the first limit, an error, so the second is skipped; -5 passes the
// first and fails the second, getting the message about a negative length.
constexpr Limit kBottomLengthLimits[] = {
    lengthRange(-kInf, false, 100, true, -kInf, 100, "THE {what} ({value}) MUST BE AT MOST 100 FT.",
                "THE {what} ({value}) MUST BE AT MOST 100 M."),
    range(0, true, kInf, false, "THE IGNORED BOTTOM PORTION (BS) MUST NOT BE NEGATIVE."),
};
// The same numbers in both unit systems, well under the general bound of 1E+09.
constexpr Limit kModulusLimits[] = {range(0, true, 3.0e8, true, "THE {what} ({value}) MUST BE FROM 0 TO 300000000.")};
// The report prints the design load, the proposed length and the water
// depth in fields of ten characters with one decimal. A water table below
// the profile means no water; one above the ground surface makes the whole
// profile buoyant.
constexpr Limit kWaterLimits[] = {
    range(-9999999, true, 9999999, true, "THE {what} ({value}) MUST BE FROM -9999999 TO 9999999.")};
// Judged only with IDES other than 2; otherwise the checker skips P altogether. A P of 0 fails the
// first limit and, being an error, stops there; 2E+07 passes it and fails the second.
constexpr Limit kLoadLimits[] = {
    range(0, false, kInf, false, "THE {what} ({value}) MUST BE GREATER THAN 0 WHEN THE SHAFT LENGTH IS SOUGHT.",
          Applies::DesignLoadGiven),
    range(-kInf, false, 1.0e7, true, "THE {what} ({value}) MUST BE AT MOST 10000000.", Applies::DesignLoadGiven),
};
// One range covers both ends: 0 and 10000001 each get the same message.
constexpr Limit kLengthLimits[] = {
    range(0, false, 1.0e7, true,
          "THE {what} ({value}) MUST BE GREATER THAN 0 AND AT MOST 10000000 WHEN THE SHAFT LENGTH IS GIVEN.",
          Applies::ShaftLengthGiven)};
// Only in ASD (ILRFD not 1). A factor of 0 passes the first range, whose low end is included, and
// fails the second; 100 fails the first and stops there.
constexpr Limit kSafetyLimits[] = {
    range(0, true, 99.99, true, "THE {what} ({value}) MUST BE GREATER THAN 0 AND AT MOST 99.99.", Applies::Asd),
    range(0, false, kInf, false, "THE FACTORS OF SAFETY (FST, FSB) MUST BE GREATER THAN ZERO.", Applies::Asd),
};

// Shared by most rock properties and by cohesion; a value of exactly 0 passes.
constexpr Limit kNotNegative[] = {range(0, true, kInf, false, "THE {what} ({value}) MUST NOT BE NEGATIVE.")};
// Blow counts: the layer tables take 0 to 100 for sand, clay, clay shale and
// decomposed rock; no count is negative.
constexpr Limit kBlowLimits[] = {range(0, true, 100, true, "THE {what} ({value}) MUST BE 0 TO 100.")};
// 90 is refused and 89.9 passes; used for the friction angle of a sand and the interface friction
// angle of a weak rock.
constexpr Limit kAngleLimits[] = {
    range(0, true, 90, false, "THE {what} ({value}) MUST BE AT LEAST 0 AND BELOW 90 DEGREES.")};
// A resistance factor reduces a resistance: above 1 it has no meaning in
// LRFD, but it is analysed as given and named.
constexpr Limit kFactorLimits[] = {
    layerWide(range(0, true, kInf, false, "THE {what} ({value}) MUST NOT BE NEGATIVE.", Applies::Lrfd)),
    layerWide(range(-kInf, false, 1, true,
                    "THE {what} ({value}) IS ABOVE 1;\nTHE FACTORED RESISTANCE OF THE LAYER EXCEEDS ITS ULTIMATE "
                    "RESISTANCE. IT IS ANALYSED AS GIVEN.",
                    Applies::Lrfd, Severity::Warning)),
};

// ---- Lines 1 to 5 ----------------------------------------------------------

using L = FileLine;

constexpr FieldSpec kProjectFields[] = {
    field(Key::TITLE, "TITLE", "Project Title", "", ValueKind::Text, L::Title, 1),
    code(shown(integer(Key::IUNIT, "UNIT SYSTEM", "Unit System", L::Units, 1), Grid::None, -1, 1), kUnitChoices,
         Severity::Warning, "1: THE FILE IS READ IN ENGLISH UNITS"),
    code(shown(integer(Key::IDES, "COMPUTATION MODE", "Computation Mode", L::Options, 1), Grid::None, -1, 2),
         kModeChoices, Severity::Warning, "1: THE LENGTH FOR THE DESIGN LOAD IS SOUGHT"),
    code(shown(integer(Key::IUPL, "LOADING", "Type of Loading", L::Options, 2), Grid::None, -1, 1), kLoadingChoices,
         Severity::Warning, "1: COMPRESSION"),
    shown(limited(real(Key::RUPL, "REDUCTION FACTOR FOR UPLIFT", "Reduction factor for uplift loading", "",
                       L::Options, 3),
                  kRuplLimits),
          Grid::None, -1, 1),
    shown(limited(real(Key::DZ, "OUTPUT DEPTH INCREMENT", "Output Increment", "L2", L::Options, 4), kDzLimits),
          Grid::None, -1, 1),
    code(shown(integer(Key::IEBS, "END BEARING IN SAND", "End Bearing in Sands", L::Options, 5), Grid::None, -1, 1),
         kEndBearingChoices, Severity::Warning, "0: FULL END BEARING AT EVERY DEPTH"),
    code(shown(integer(Key::ILRFD, "DESIGN METHOD", "Design Method", L::Options, 6), Grid::None, -1, 2),
         kMethodChoices, Severity::Warning, "2: ALLOWABLE STRESS DESIGN"),
    limited(real(Key::DSTART, "MINIMUM SHAFT DIAMETER", "Minimum Shaft Diameter, B, to be Considered", "L2", L::Shaft, 1),
            kDstartLimits),
    limited(real(Key::DIALIM, "MAXIMUM SHAFT DIAMETER", "Maximum Shaft Diameter, B, to be Considered", "L2", L::Shaft, 2),
            kDialimLimits),
    limited(real(Key::RATIO, "RATIO OF BASE TO SHAFT DIAMETER", "Ratio of Base Diameter to Shaft Diameter,  Bb/B", "",
                 L::Shaft, 3),
            kRatioLimits),
    limited(real(Key::BELANGL, "ANGLE OF THE BELL", "Angle of Bell with Respect to Vertical,  Ang", "", L::Shaft, 4),
            kBellAngleLimits),
    limited(real(Key::TOPLENG, "IGNORED TOP PORTION", "Length of Upper Exclusion Zone without Skin Friction, Lue",
                 "L2", L::Shaft, 5),
            kTopLengthLimits),
    limited(real(Key::BS, "LENGTH OF THE BOTTOM PORTION WITHOUT SIDE FRICTION",
                 "Lenght of Bottom Portion of Shaft without Skin Friction, Lle", "L2", L::Shaft, 6),
            kBottomLengthLimits),
    limited(real(Key::Ec, "MODULUS OF ELASTICITY OF THE SHAFT", "Modulus of Elasticity of Drilled Shaft", "F/L^2",
                 L::Shaft, 7),
            kModulusLimits),
    integer(Key::NL, "NUMBER OF LAYERS", "Number of Layers", L::Profile, 1),
    limited(real(Key::WTD, "WATER TABLE DEPTH", "Depth of water table", "L2", L::Profile, 2), kWaterLimits),
    limited(real(Key::P, "DESIGN LOAD", "Design load", "F2", L::Profile, 3), kLoadLimits),
    limited(real(Key::DGH, "PROPOSED SHAFT LENGTH", "Proposed length", "L2", L::Profile, 3), kLengthLimits),
    shown(limited(real(Key::FST, "FACTOR OF SAFETY", "The F.S. applied to the ultimate side friction", "",
                       L::Profile, 4),
                  kSafetyLimits),
          Grid::None, -1, 2.5),
    shown(limited(real(Key::FSB, "FACTOR OF SAFETY", "The F.S. applied to the ultimate base capacity", "",
                       L::Profile, 5),
                  kSafetyLimits),
          Grid::None, -1, 3.0),
};

// ---- The layer line --------------------------------------------------------

constexpr FieldSpec kLayerFields[] = {
    code(shown(integer(Key::SOIL, "LAYER TYPE", "          Soil Type          ", L::Layer, 1), Grid::LayerGrid, 0,
               kSand),
         kSoilChoices, Severity::Error, nullptr),
    shown(real(Key::DEPTH, "", "Depth at Bottom \nof each Layer", "L2", L::Layer, 2), Grid::LayerGrid, 1),
    code(integer(Key::SANDOPT, "SAND OPTION", "Sand Option", L::SandOption, 1), kSandOptionChoices, Severity::Warning,
         "1: THE COEFFICIENTS OF THE LAYER ARE K", "2: THE COEFFICIENTS OF THE LAYER ARE BETA"),
};

// ---- Property rows ---------------------------------------------------------

// The four values of every row, held per layer by the application (its
// layer grid); the analysis takes TRANLM and QBMAX from each row and RFS
// and RFB from the bottom row.
constexpr FieldSpec sideLimit(int position) {
  // Every material has this entry, at a different position of its row; it has no limits, and in
  // the layer grid it is column 3.
  return shown(real(Key::TRANLM, "MAXIMUM SIDE FRICTION", "Max. Side \nFriction", "F/L2^2", L::Row, position),
               Grid::LayerGrid, 3);
}
// As the side limit, at column 4 of the layer grid.
constexpr FieldSpec tipLimit(int position) {
  return shown(real(Key::QBMAX, "MAXIMUM END BEARING", "Max. End \nBearing", "F/L2^2", L::Row, position),
               Grid::LayerGrid, 4);
}
// Its default of 1 matches Row's RFS; its limits, both layer-wide, apply only in LRFD and only to
// the bottom row, and a value above 1 is a warning.
constexpr FieldSpec sideFactor(int position) {
  return shown(limited(real(Key::RFS, "LRFD RESISTANCE FACTOR", "LRFD Resistance Factor\n(Side Friction)", "", L::Row,
                            position),
                       kFactorLimits),
               Grid::LayerGrid, 5, 1.0);
}
constexpr FieldSpec tipFactor(int position) {
  return shown(limited(real(Key::RFB, "LRFD RESISTANCE FACTOR", "LRFD Resistance Factor\n(End Bearing)", "", L::Row,
                            position),
                       kFactorLimits),
               Grid::LayerGrid, 6, 1.0);
}
// An entry of the properties grid; propertyColumns orders those by this column.
constexpr FieldSpec properties(FieldSpec f, int column, double defaultValue = 0.0) {
  return shown(f, Grid::Properties, column, defaultValue);
}
// An integer entry: the checker refuses a count such as 12.5 as not whole before it reaches the
// limits.
constexpr FieldSpec blows(int position, const char* caption, std::span<const Limit> limits, int column) {
  return properties(limited(integer(Key::BLOWS, "BLOW COUNT", caption, L::Row, position), limits), column);
}

// Nine places; NC and CU are fillers, so a sand row still carries them at positions 1 and 4.
constexpr FieldSpec kSandRow[] = {
    filler(real(Key::NC, "BEARING CAPACITY FACTOR", "", "", L::Row, 1)),
    properties(real(Key::GAMMA, "TOTAL UNIT WEIGHT", "Total Unit Weight", "F/L2^3", L::Row, 2), 0),
    properties(limited(real(Key::PHI, "FRICTION ANGLE", "Friction Angle", "", L::Row, 3), kAngleLimits), 1),
    filler(real(Key::CU, "COHESION", "", "F/L2^2", L::Row, 4)),
    blows(5, "Blow Counts -Optional-", kBlowLimits, 2),
    sideLimit(6), tipLimit(7), sideFactor(8), tipFactor(9),
};
// Shared by clay and clay shale; the friction angle is the filler here. NC sits at column 4, after
// the alpha column 3 of the coefficient line.
constexpr FieldSpec kClayRow[] = {
    properties(real(Key::NC, "BEARING CAPACITY FACTOR", "Bearing Capacity Coefficient, Nc", "", L::Row, 1), 4),
    properties(real(Key::GAMMA, "TOTAL UNIT WEIGHT", "Total Unit Weight", "F/L2^3", L::Row, 2), 0),
    filler(real(Key::PHI, "FRICTION ANGLE", "", "", L::Row, 3)),
    properties(limited(real(Key::CU, "COHESION", "Cohesion", "F/L2^2", L::Row, 4), kNotNegative), 1),
    blows(5, "Blow Counts -Optional-", kBlowLimits, 2),
    sideLimit(6), tipLimit(7), sideFactor(8), tipFactor(9),
};

// Strong rock, types 4 and 7: the same row, two spellings of two captions.
constexpr FieldSpec strongRockRow(int position, const char* thickness, const char* rqd) {
  // One entry per position 1 to 11; every other position falls to the default, the tip factor at
  // position 11. Positions 6 and 9 hold the side and tip limits, which other rows keep at 6 and 7.
  switch (position) {
    case 1:
      return properties(limited(real(Key::QUR, "ROCK COMPRESSIVE STRENGTH", "Rock Compressive Strength", "F/L2^2",
                                     L::Row, 1),
                                kNotNegative),
                        0);
    case 2:
      return properties(limited(real(Key::QUCON, "CONCRETE COMPRESSIVE STRENGTH", "Concrete Compressive Strength",
                                     "F/L2^2", L::Row, 2),
                                kNotNegative),
                        1);
    case 3:
      return properties(
          limited(real(Key::CS, "DISCONTINUITY SPACING", "Discontinuity Spacing", "L2", L::Row, 3), kNotNegative), 2);
    case 4:
      return properties(limited(real(Key::DISCT, "DISCONTINUITY THICKNESS", thickness, "L2", L::Row, 4), kNotNegative),
                        3);
    case 5:
      return properties(limited(real(Key::BDS, "SOCKET DIAMETER", "Socket Diameter", "L2", L::Row, 5), kNotNegative),
                        4);
    case 6: return sideLimit(6);
    case 7:
      return properties(
          limited(real(Key::EL, "ELASTIC MODULUS", "Elastic Modulus", "F/L^2", L::Row, 7), kNotNegative), 5);
    case 8: return properties(real(Key::RQD, "ROCK QUALITY DESIGNATION", rqd, "", L::Row, 8), 6);
    case 9: return tipLimit(9);
    case 10: return sideFactor(10);
    default: return tipFactor(11);
  }
}
// Eleven calls, so both strong-rock rows are built from the one function and differ only in the
// two captions passed in.
#define KORVEN_STRONG_ROCK_ROW(thickness, rqd)                                                             \
  {                                                                                                       \
    strongRockRow(1, thickness, rqd), strongRockRow(2, thickness, rqd), strongRockRow(3, thickness, rqd), \
        strongRockRow(4, thickness, rqd), strongRockRow(5, thickness, rqd), strongRockRow(6, thickness, rqd), \
        strongRockRow(7, thickness, rqd), strongRockRow(8, thickness, rqd), strongRockRow(9, thickness, rqd), \
        strongRockRow(10, thickness, rqd), strongRockRow(11, thickness, rqd)                              \
  }
// Strong rock, type 4.
constexpr FieldSpec kStrongRockRow[] = KORVEN_STRONG_ROCK_ROW("Dicontinuity Thickness", "RQD, %");
// Strong rock with side friction and end bearing, type 7: the same row with the other two
// captions.
constexpr FieldSpec kStrongRockBothRow[] = KORVEN_STRONG_ROCK_ROW("Discontinuity Thickness", "RQD,%");
#undef KORVEN_STRONG_ROCK_ROW

// The interface condition is a code refused outside 1 to 4, and its column default of 1 matches
// the weak-rock layer a new Layer builds. The slump's unit "L" is inches in an English file.
constexpr FieldSpec kWeakRockRow[] = {
    properties(limited(real(Key::QUR, "ROCK COMPRESSIVE STRENGTH", "Rock Compressive Strength", "F/L2^2", L::Row, 1),
                       kNotNegative),
               0),
    properties(code(integer(Key::IFACE, "INTERFACE CONDITION", "Interface Condition", L::Row, 2), kInterfaceChoices,
                    Severity::Error, nullptr),
               1, 1),
    properties(limited(real(Key::SLUMP, "CONCRETE SLUMP", "Concrete Slump", "L", L::Row, 3), kNotNegative), 2),
    properties(limited(real(Key::DELTA, "INTERFACE FRICTION ANGLE", "Interface Friction Angle, Deg.", "", L::Row, 4),
                       kAngleLimits),
               3),
    properties(limited(real(Key::BDS, "SOCKET DIAMETER", "Socket Diameter", "L2", L::Row, 5), kNotNegative), 4),
    sideLimit(6),
    properties(
        limited(real(Key::EL, "ELASTIC MODULUS", "Elastic Modulus of Rock Core", "F/L^2", L::Row, 7), kNotNegative),
        5),
    properties(real(Key::RQD, "ROCK QUALITY DESIGNATION", "RQD (%)", "", L::Row, 8), 6),
    tipLimit(9), sideFactor(10), tipFactor(11),
};

// Nine places, the unit weight first; the Young's modulus and Poisson's ratio take no limits
// beyond the general bound except the modulus, which may not be negative.
constexpr FieldSpec kDecomposedRow[] = {
    properties(real(Key::GAMMA, "TOTAL UNIT WEIGHT", "Total Unit Weight,", "F/L2^3", L::Row, 1), 0),
    blows(2, "Blow Counts (SPT Test)", kBlowLimits, 1),
    properties(real(Key::NU, "POISSON'S RATIO", "Poisson's Ratio", "", L::Row, 3), 2),
    properties(limited(real(Key::EL, "YOUNG'S MODULUS", "Young's Modulus -optional-", "F/L^2", L::Row, 4),
                       kNotNegative),
               3),
    properties(limited(real(Key::BDS, "SOCKET DIAMETER", "Socket Diameter", "L2", L::Row, 5), kNotNegative), 4),
    sideLimit(6), tipLimit(7), sideFactor(8), tipFactor(9),
};

// Gravelly sand and gravel: the gravel tables take any whole number of
// blows; a negative count is refused all the same.
constexpr FieldSpec kGravelRow[] = {
    properties(real(Key::GAMMA, "TOTAL UNIT WEIGHT", "Total Unit Weight", "F/L2^3", L::Row, 1), 0),
    blows(2, "Blow Counts", kNotNegative, 1),
    properties(real(Key::COEF, "SKIN-FRICTION COEFFICIENT BETA", "Beta (optional)", "", L::Row, 3), 2),
    sideLimit(4), tipLimit(5), sideFactor(6), tipFactor(7),
};

// ---- Coefficient lines -----------------------------------------------------

constexpr FieldSpec kSandKo[] = {
    properties(real(Key::COEF, "EARTH-PRESSURE COEFFICIENT K", "Ko", "", L::Coefficients, 1), 3)};
// At column 4, beside the Ko column 3, since a sand shows both columns whatever its SANDOPT.
constexpr FieldSpec kSandBeta[] = {
    properties(real(Key::COEF, "SKIN-FRICTION COEFFICIENT BETA", "Beta", "", L::Coefficients, 1), 4)};
// The one coefficient entry of a clay or clay shale, written top and bottom like the others.
constexpr FieldSpec kAlpha[] = {
    properties(real(Key::COEF, "SIDE-RESISTANCE FACTOR ALPHA", "Alpha Factor", "", L::Coefficients, 1), 3)};

// material() searches this table by type; a type not in it gives nullptr.
constexpr Material kMaterials[] = {
    {kSand, "Sand Layer Data", 1, true},
    {kClay, "Clay Layer Data", 2, true},
    {kClayShale, "Shale Layer Data", 3, true},
    {kStrongRock, "Strong Rock Layer Data", 4, true},
    {kDecomposedRock, "Decomposed Geo. Layer Data", 5, true},
    {kWeakRock, "Weak Rock Layer Data", 6, true},
    {kStrongRockBoth, "Strong Rock Layer Data", 7, true},
    {kGravellySand, "Gravelly Sand Layer Data", 31, false},
    {kGravel, "Gravel Layer Data", 32, false},
};

// Indexed by the integer value of Key, so the order must match the enumeration; an array of
// kKeyCount with fewer names would hold null pointers at its end.
constexpr const char* kKeyNames[kKeyCount] = {
    "TITLE", "IUNIT", "IDES",  "IUPL",   "RUPL",  "DZ",   "IEBS",   "ILRFD", "DSTART", "DIALIM", "RATIO",
    "BELANGL", "TOPLENG", "BS", "Ec",   "NL",    "WTD",  "P",      "DGH",   "FST",    "FSB",    "SOIL",
    "DEPTH", "SANDOPT", "NC",  "GAMMA",  "PHI",   "CU",   "BLOWS",  "TRANLM", "QBMAX", "RFS",    "RFB",
    "QUR",   "QUCON",  "CS",   "DISCT",  "BDS",   "EL",   "RQD",    "IFACE", "SLUMP",  "DELTA",  "NU",
    "COEF"};

}  // namespace

// A key outside 0 to kKeyCount - 1 gives the empty name rather than reading past the array.
const char* keyName(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kKeyNames[i] : "";
}

// {Place::Top, 3, GAMMA} gives "layer 3 top GAMMA", {Place::Layer, 2, DEPTH} "layer 2 DEPTH", and
// a project field its name alone.
std::string fieldText(const FieldId& field) {
  std::string text;
  if (field.place != Place::Project) text = "layer " + std::to_string(field.layer) + " ";
  if (field.place == Place::Top) text += "top ";
  if (field.place == Place::Bottom) text += "bottom ";
  return text + keyName(field.key);
}

std::span<const FieldSpec> projectFields() { return kProjectFields; }
// The order SOIL, DEPTH, SANDOPT matters: the checker takes the sand option as element 2.
std::span<const FieldSpec> layerFields() { return kLayerFields; }

// An unknown type gives an empty span, so no row value of such a layer is checked or written, and
// its rowLength is 0.
std::span<const FieldSpec> rowFields(int soilType) {
  switch (soilType) {
    case kSand: return kSandRow;
    case kClay:
    case kClayShale: return kClayRow;
    case kStrongRock: return kStrongRockRow;
    case kStrongRockBoth: return kStrongRockBothRow;
    case kWeakRock: return kWeakRockRow;
    case kDecomposedRock: return kDecomposedRow;
    case kGravellySand:
    case kGravel: return kGravelRow;
    default: return {};
  }
}

// A sand option below 2 (0, negative or 1) selects K, any other selects beta, matching the
// checker's choice of name for a negative coefficient. Every type but sand, clay and clay shale
// has no coefficient line.
std::span<const FieldSpec> coefficientFields(int soilType, int sandOption) {
  switch (soilType) {
    case kSand: return sandOption < 2 ? std::span<const FieldSpec>(kSandKo) : std::span<const FieldSpec>(kSandBeta);
    case kClay:
    case kClayShale: return kAlpha;
    default: return {};
  }
}

// Sand 9, strong and weak rock 11, gravel 7.
int rowLength(int soilType) { return static_cast<int>(rowFields(soilType).size()); }

// True for the units, layer, row and sand-option lines, and for a coefficient line only in a sand
// layer; false for the other header lines.
bool lineEndsWithBlank(FileLine line, int soilType) {
  switch (line) {
    case FileLine::Units:
    case FileLine::Layer:
    case FileLine::Row:
    case FileLine::SandOption: return true;
    case FileLine::Coefficients: return soilType == kSand;
    default: return false;
  }
}

// A row key is sought in the material's row first and then its coefficient line, so a gravel's
// COEF comes from its row and a sand's from the line its sand option selects. A key the layout
// lacks, QUR of a sand, gives nullptr.
const FieldSpec* findField(const FieldId& field, int soilType, int sandOption) {
  const auto find = [&](std::span<const FieldSpec> fields) -> const FieldSpec* {
    for (const FieldSpec& f : fields)
      if (f.key == field.key) return &f;
    return nullptr;
  };
  switch (field.place) {
    case Place::Project: return find(projectFields());
    case Place::Layer:
      if (field.key == Key::SANDOPT && soilType != kSand) return nullptr;
      return find(layerFields());
    case Place::Top:
    case Place::Bottom:
      if (const FieldSpec* f = find(rowFields(soilType))) return f;
      return find(coefficientFields(soilType, sandOption));
  }
  // Reached only for a place outside the enumeration.
  return nullptr;
}

const Material* material(int soilType) {
  for (const Material& m : kMaterials)
    if (m.type == soilType) return &m;
  return nullptr;
}

// A sand gets both coefficient columns; for a clay the sand option passed does not matter. Fillers
// and layer-grid entries are left out. Clay sorts to GAMMA 0, CU 1, BLOWS 2, alpha 3, NC 4; the
// stable sort keeps the row order for equal columns.
std::vector<const FieldSpec*> propertyColumns(int soilType) {
  std::vector<const FieldSpec*> columns;
  const auto add = [&](std::span<const FieldSpec> fields) {
    for (const FieldSpec& f : fields)
      if (f.grid == Grid::Properties) columns.push_back(&f);
  };
  add(rowFields(soilType));
  add(coefficientFields(soilType, 1));
  if (soilType == kSand) add(coefficientFields(soilType, 2));
  std::stable_sort(columns.begin(), columns.end(),
                   [](const FieldSpec* a, const FieldSpec* b) { return a->column < b->column; });
  return columns;
}

// Taken from the layer line and the sand row, since every row has the same four layer-grid
// entries: SOIL 0, DEPTH 1, then the side and tip limits and factors at 3 to 6.
std::vector<const FieldSpec*> layerGridColumns() {
  std::vector<const FieldSpec*> columns;
  for (const FieldSpec& f : kLayerFields)
    if (f.grid == Grid::LayerGrid) columns.push_back(&f);
  for (const FieldSpec& f : kSandRow)
    if (f.grid == Grid::LayerGrid) columns.push_back(&f);
  return columns;
}

std::span<const Choice> interfaceChoices() { return kInterfaceChoices; }
std::span<const Choice> soilChoices() { return kSoilChoices; }

// "L2" is ft or m, "L" in or m, "F2" tons or kN; a null, empty or other unit string gives the
// empty name.
std::string resultUnitName(const char* unitString, bool si) {
  const std::string u = unitString ? unitString : "";
  if (u == "L2") return si ? "m" : "ft";
  if (u == "L") return si ? "m" : "in";
  if (u == "F2") return si ? "kN" : "tons";
  if (u == "F/L2^2") return si ? "kN/m^2" : "lb/ft^2";
  if (u == "F/L2^3") return si ? "kN/m^3" : "lb/ft^3";
  if (u == "F/L^2") return si ? "kN/m^2" : "lb/in^2";
  return "";
}

}  // namespace korven
