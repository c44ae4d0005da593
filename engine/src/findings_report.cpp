// The words of the findings of the depth stepping: the warning and error
// blocks of the report and the run notes, and the one-line messages of the
// results.
#include <cmath>
#include <string>

#include "analysis.h"
#include "findings.h"
#include "format.h"
#include "results_collect.h"
#include "units.h"

namespace korven {

namespace {

using fmt::X;
using S = RunMessage::Severity;

const char* const kUnitWeightError =
    "\n\n*********************ERROR**********************\n"
    "PLEASE INPUT THE TOTAL UNIT WEIGHT FOR THE SOIL.  THE PROGRAM\n"
    "WILL CONSIDER THE SUBMERGED UNIT WEIGHT INTERNALLY IF THE SOIL\n"
    "IS BELOW THE WATER TABLE WHICH SHOULD BE ENTERED BY THE USER\n\n\n";

const char* const kSandInputError =
    "\n\n*********************ERROR**********************\n"
    "PLEASE INPUT EITHER THE N-VALUE FROM STANDARD PENETRATION TESTS\n"
    "OR THE INTERNAL FRICTION ANGLE FOR SAND LAYERS\n\n\n";

const char* const kClayFromBlowCountWarning =
    "\n\n*********************WARNING**********************\n"
    "THE PREDICTED LOAD TRANSFER IN CLAY BASED ON THE N-VALUE\n"
    "FROM STANDARD PENETRATION TESTS IS NOT RECOMMENDED FOR\n"
    "THE FINAL DESIGN.  PLEASE INPUT THE UNDRAIDED SHEAR\n"
    "STRENGTH FOR CLAY LAYERS IN THE FINAL DESIGN.\n\n\n";

std::string sandTipWarning(float n) {
  return "                 WARNING MESSAGE                \n  " + std::string(60, '-') +
         "\n                BLOWS PER FOOT IS = " + fmt::FE(n, 8, 2) +
         "\n  UNIT TIP RESISTANCE IS LIMITED TO 30 TSF IF SPT-N IS OVER 50."
         "\n  LOADING TEST IS RECOMMENDED FOR USING HIGHER VALUE.\n\n\n";
}

std::string gravelBlowCountWarning() {
  return "\n\n*****************WARNING*********************\n" + X(7) +
         "Blow counts should be greater than 25 for this criterion.\n" + X(7) +
         "Select other soil criteria and do not use this output data.\n\n";
}

std::string rockTipWarning(const char* cause, float depthFt, bool si) {
  const float depth = si ? depthFt / kFeetPerMetre : depthFt;
  return std::string("\n\n*********************WARNING**********************\n") + cause + "\n" +
         "NO TIP RESISTANCE IS GIVEN BY THE ROCK AT DEPTH =" + fmt::F(depth, 8, 1) + (si ? " M" : " FT") +
         "\n\n\n";
}

// The value of a weak-rock check in F9.2, or in exponent form when it is too
// large for that; a ratio whose denominator vanished (no rock modulus) has
// no value and says so.
std::string validityValue(float value) {
  if (std::isnan(value)) return "UNDEFINED";
  if (std::isinf(value)) return "UNBOUNDED";
  return fmt::FE(value, 9, 2);
}

// The message of a weak-rock check: its heading, its value line and advice,
// then the line that says where it held: the layer, the depths of the first
// and the last step, the number of steps and, when the value varied, its
// range.
std::string weakRockMessage(const Finding& f, bool si) {
  struct Text {
    int indent;
    const char* label;
    const char* advice[2];
  };
  static const Text kTexts[] = {
      {16, "SOCKET LENGTH/SOCKET DIAMETER =", {"L/D SHOULD BE GREATER THAN 2.0 AND LESS THAN 20.0", nullptr}},
      {16, "SOCKET LENGTH/SOCKET DIAMETER =", {"L/D SHOULD BE GREATER THAN 2.0 AND LESS THAN 20.0", nullptr}},
      {25, "Ec/Em =", {"Ec/Em SHOULD BE GREATER THAN 10.0 AND LESS THAN 500.0", nullptr}},
      {25, "Diameter (FT) =", {"SOCKET DIAMETER SHOULD BE GREATER THAN 0.5 m or 1.64 ft", "AND LESS THAN 1.53 m or 5 ft."}},
  };
  const Text& text =
      kTexts[static_cast<int>(f.kind) - static_cast<int>(FindingKind::WeakRockShortSocket)];
  const float first = f.values[0], low = f.values[1], high = f.values[2];
  std::string s = X(21) + "ERROR MESSAGE" + X(16) + "\n" + X(3) + std::string(60, '-') + "\n" + X(text.indent) +
                  text.label + validityValue(first) + "\n";
  for (const char* line : text.advice)
    if (line) s += X(5) + line + "\n";
  const float length = si ? kFeetPerMetre : 1.0f;
  s += X(5) + "LAYER" + fmt::I(f.layer, 3) + ", DEPTH" + fmt::F(f.depth / length, 8, 1) + " TO" +
       fmt::F(f.depthTo / length, 8, 1) + (si ? " M, " : " FT, ") + std::to_string(f.steps) +
       (f.steps == 1 ? " STEP" : " STEPS");
  if (low != high) s += ", VALUES" + validityValue(low) + " TO" + validityValue(high);
  s += "\n\n\n";
  return s;
}

// How a finding is told: its block in the report and in the run notes (empty:
// none there), its message in the results, and its lines on the console.
struct Wording {
  std::string report, notes;
  S severity;
  const char* code;
  const char* message;
  std::string console = {};
};

Wording wordingOf(const Finding& f, bool si) {
  switch (f.kind) {
    case FindingKind::GravelBlowCount: {
      const std::string block = gravelBlowCountWarning();
      return {block, block, S::Warning, "gravel-blow-count",
              "blow count 25 or less: the gravel beta rule should not be used"};
    }
    case FindingKind::SandWithoutStrength:
      return {{}, kSandInputError, S::Error, "sand-input", "sand without a blow count or a friction angle"};
    case FindingKind::UnitWeightTooLow:
      return {{}, kUnitWeightError, S::Error, "unit-weight", "total unit weight below 50 lb/ft^3 (7.85 kN/m^3)"};
    case FindingKind::ClayFromBlowCount:
      return {kClayFromBlowCountWarning, {}, S::Warning, "clay-from-blow-count",
              "clay strength taken from the blow count: not for the final design"};
    case FindingKind::SandTipBlowCount:
      return {sandTipWarning(f.values[0]), {}, S::Warning, "sand-tip-blow-count",
              "blow count above 50: the unit tip resistance is held at 30 tsf"};
    case FindingKind::RockTipNoSocket:
      return {{}, rockTipWarning("THE DIAMETER OF THE ROCK SOCKET IS ZERO.", f.depth, si), S::Warning,
              "rock-tip-no-socket", "no tip resistance from the rock: the socket diameter is zero"};
    case FindingKind::RockTipNoSpacing:
      return {{}, rockTipWarning("THE SPACING OF DISCONTINUITIES IN THE ROCK IS ZERO.", f.depth, si), S::Warning,
              "rock-tip-no-spacing", "no tip resistance from the rock: the spacing of discontinuities is zero"};
    case FindingKind::WeakRockShortSocket:
      return {weakRockMessage(f, si), weakRockMessage(f, si), S::Warning, "weak-rock-short-socket",
              "weak rock: design socket length / diameter at most 2 (the method needs 2 to 20)"};
    case FindingKind::WeakRockSlenderSocket:
      return {weakRockMessage(f, si), weakRockMessage(f, si), S::Warning, "weak-rock-slender-socket",
              "weak rock: socket length / diameter above 20 (the method needs 2 to 20)"};
    case FindingKind::WeakRockModulusRatio:
      return {weakRockMessage(f, si), weakRockMessage(f, si), S::Warning, "weak-rock-modulus-ratio",
              "weak rock: Ec/Em outside 10 to 500"};
    case FindingKind::WeakRockSocketDiameter:
      return {weakRockMessage(f, si), weakRockMessage(f, si), S::Warning, "weak-rock-socket-diameter",
              "weak rock: socket diameter outside 1.64 to 5 ft (0.5 to 1.53 m)"};
    case FindingKind::NoRoomForTipZone:
      return {{},
              "\n" + X(7) + "INCREASE THE SOIL DEPTH TO GIVE ENOUGH LENGTH FOR\n" + X(7) +
                  "COMPUTING THE BASE RESISTANCE- AT LEAST TWO DIAMETER\n",
              S::Warning, "no-capacity-row",
              "the profile is too short for the tip zone of this diameter: no capacity row"};
    case FindingKind::NeedAnotherLayer: {
      const std::string block = "\n   *********** NEED ANOTHER SOIL LAYER ************\n";
      return {block, block, S::Error, "need-another-layer",
              "the design load is not reached within the profile: NEED ANOTHER SOIL LAYER", block};
    }
  }
  return {{}, {}, S::Warning, "finding", "finding"};
}

}  // namespace

void record(Analysis& run, const Finding& finding) {
  run.findings.push_back(finding);
  const Wording w = wordingOf(finding, run.project.si);
  run.console << w.console;
  run.notes << w.notes;
  run.report << w.report;
  // The weak-rock checks are gathered over the steps of a layer; the others
  // belong to one step (a run of them down the steps makes one message) or
  // to the pass.
  if (finding.kind >= FindingKind::WeakRockShortSocket && finding.kind <= FindingKind::WeakRockSocketDiameter)
    raiseRange(run, w.severity, w.code, w.message, finding.layer, finding.depth, finding.depthTo, finding.steps);
  else
    raise(run, w.severity, w.code, w.message, finding.layer, finding.depth);
}

}  // namespace korven
