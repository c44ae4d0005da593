// The findings of the depth stepping and the capacity rows, as the report
// code words them: the block each one puts in the report, the run notes and
// the console (depths in ft, or in m for an SI run) and the message it adds
// to the results.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "analysis.h"
#include "findings.h"

namespace {

using korven::Finding;
using korven::FindingKind;
using korven::RunMessage;

// Members are built in declaration order, so the four streams and `results` exist before `run`
// takes references to them. The constructor then sets the unit system and points the run at
// `results`, where `record` adds its messages.
struct Recorded {
  std::ostringstream report, plot, notes, console;
  korven::RunResults results;
  korven::Analysis run{report, plot, notes, console};
  explicit Recorded(bool si) {
    run.project.si = si;
    run.results = &results;
  }
};

// Builds a finding that spans a depth range: `depth` and `depthTo` bound it, `steps` counts the
// depth steps, and `values` holds the first, lowest and highest value. For example, layer 2 from
// 11 to 30 ft over 20 steps with all values 1.5 is worded "LAYER  2, DEPTH    11.0 TO    30.0 FT,
// 20 STEPS", with no VALUES part because low equals high.
Finding range(FindingKind kind, int layer, float from, float to, int steps, float first, float low, float high) {
  Finding f;
  f.kind = kind;
  f.layer = layer;
  f.depth = from;
  f.depthTo = to;
  f.steps = steps;
  f.values = {first, low, high};
  return f;
}

// Records each kind of finding once into a fresh run and compares every stream byte for byte. It
// also checks the single message that the finding adds to the results.
TEST(AnalysisFindings, ReportAndNotesBlocksAndResultMessages) {
  const std::string tipWarning = "\n\n*********************WARNING**********************\n";
  const std::string diameterMessage =
      "                     ERROR MESSAGE                \n"
      "   ------------------------------------------------------------\n"
      "                         Diameter (FT) =     1.50\n"
      "     SOCKET DIAMETER SHOULD BE GREATER THAN 0.5 m or 1.64 ft\n"
      "     AND LESS THAN 1.53 m or 5 ft.\n"
      "     LAYER  2, DEPTH    11.0 TO    30.0 FT, 20 STEPS\n"
      "\n\n";
  // An empty `report` or `notes` string means that stream must stay empty. `console` defaults to
  // empty, and only the need-another-layer case expects console output.
  struct Case {
    const char* what;
    bool si;
    Finding finding;
    std::string report, notes;  // the blocks written
    const char* code;
    RunMessage::Severity severity;
    std::string console = {};
  };
  // Depths are given in ft and converted for an SI run: 22.9659 ft × 0.3048 gives the "7.0 M"
  // expected in the rock-socket case. The tip-zone case is expected under the code
  // "no-capacity-row" rather than a code spelled from its kind.
  const Case cases[] = {
      {"sand tip held at 30 tsf", false, korven::stepFinding(FindingKind::SandTipBlowCount, 1, 12, 62.5f),
       "                 WARNING MESSAGE                \n  " + std::string(60, '-') +
           "\n                BLOWS PER FOOT IS =    62.50"
           "\n  UNIT TIP RESISTANCE IS LIMITED TO 30 TSF IF SPT-N IS OVER 50."
           "\n  LOADING TEST IS RECOMMENDED FOR USING HIGHER VALUE.\n\n\n",
       "", "sand-tip-blow-count", RunMessage::Severity::Warning},
      {"gravel rule at a low blow count", false, korven::stepFinding(FindingKind::GravelBlowCount, 3, 40),
       "\n\n*****************WARNING*********************\n"
       "       Blow counts should be greater than 25 for this criterion.\n"
       "       Select other soil criteria and do not use this output data.\n\n",
       "\n\n*****************WARNING*********************\n"
       "       Blow counts should be greater than 25 for this criterion.\n"
       "       Select other soil criteria and do not use this output data.\n\n",
       "gravel-blow-count", RunMessage::Severity::Warning},
      {"sand without strength", false, korven::stepFinding(FindingKind::SandWithoutStrength, 1, 3), "",
       "\n\n*********************ERROR**********************\n"
       "PLEASE INPUT EITHER THE N-VALUE FROM STANDARD PENETRATION TESTS\n"
       "OR THE INTERNAL FRICTION ANGLE FOR SAND LAYERS\n\n\n",
       "sand-input", RunMessage::Severity::Error},
      {"unit weight", false, korven::stepFinding(FindingKind::UnitWeightTooLow, 2, 5), "",
       "\n\n*********************ERROR**********************\n"
       "PLEASE INPUT THE TOTAL UNIT WEIGHT FOR THE SOIL.  THE PROGRAM\n"
       "WILL CONSIDER THE SUBMERGED UNIT WEIGHT INTERNALLY IF THE SOIL\n"
       "IS BELOW THE WATER TABLE WHICH SHOULD BE ENTERED BY THE USER\n\n\n",
       "unit-weight", RunMessage::Severity::Error},
      {"clay from the blow count", false, korven::stepFinding(FindingKind::ClayFromBlowCount, 2, 5),
       "\n\n*********************WARNING**********************\n"
       "THE PREDICTED LOAD TRANSFER IN CLAY BASED ON THE N-VALUE\n"
       "FROM STANDARD PENETRATION TESTS IS NOT RECOMMENDED FOR\n"
       "THE FINAL DESIGN.  PLEASE INPUT THE UNDRAIDED SHEAR\n"
       "STRENGTH FOR CLAY LAYERS IN THE FINAL DESIGN.\n\n\n",
       "", "clay-from-blow-count", RunMessage::Severity::Warning},
      {"rock without spacing", false, korven::stepFinding(FindingKind::RockTipNoSpacing, 4, 23), "",
       tipWarning + "THE SPACING OF DISCONTINUITIES IN THE ROCK IS ZERO.\n"
                    "NO TIP RESISTANCE IS GIVEN BY THE ROCK AT DEPTH =    23.0 FT\n\n\n",
       "rock-tip-no-spacing", RunMessage::Severity::Warning},
      {"rock without socket, SI", true, korven::stepFinding(FindingKind::RockTipNoSocket, 4, 22.9659f), "",
       tipWarning + "THE DIAMETER OF THE ROCK SOCKET IS ZERO.\n"
                    "NO TIP RESISTANCE IS GIVEN BY THE ROCK AT DEPTH =     7.0 M\n\n\n",
       "rock-tip-no-socket", RunMessage::Severity::Warning},
      {"weak rock diameter over a layer", false,
       range(FindingKind::WeakRockSocketDiameter, 2, 11, 30, 20, 1.5f, 1.5f, 1.5f), diameterMessage,
       diameterMessage, "weak-rock-socket-diameter", RunMessage::Severity::Warning},
      {"profile too short for the tip zone", false, korven::passFinding(FindingKind::NoRoomForTipZone), "",
       "\n       INCREASE THE SOIL DEPTH TO GIVE ENOUGH LENGTH FOR\n"
       "       COMPUTING THE BASE RESISTANCE- AT LEAST TWO DIAMETER\n",
       "no-capacity-row", RunMessage::Severity::Warning},
      {"design load not reached", false, korven::passFinding(FindingKind::NeedAnotherLayer),
       "\n   *********** NEED ANOTHER SOIL LAYER ************\n",
       "\n   *********** NEED ANOTHER SOIL LAYER ************\n", "need-another-layer",
       RunMessage::Severity::Error, "\n   *********** NEED ANOTHER SOIL LAYER ************\n"},
  };
  // A new `Recorded` per case keeps streams, findings and messages from leaking between cases.
  for (const Case& c : cases) {
    Recorded r(c.si);
    korven::record(r.run, c.finding);
    EXPECT_EQ(r.report.str(), c.report) << c.what;
    EXPECT_EQ(r.notes.str(), c.notes) << c.what;
    EXPECT_EQ(r.console.str(), c.console) << c.what;
    // One `record` call must give exactly one stored finding and one result message. Later checks
    // read `front()`, so these asserts stop the case before an out-of-range read.
    ASSERT_EQ(r.run.findings.size(), 1u) << c.what;
    ASSERT_EQ(r.results.messages.size(), 1u) << c.what;
    const RunMessage& m = r.results.messages.front();
    EXPECT_EQ(m.code, c.code) << c.what;
    EXPECT_EQ(m.severity, c.severity) << c.what;
    EXPECT_EQ(m.layer, c.finding.layer) << c.what;
    // The message carries a depth only when the finding's depth is not negative.
    EXPECT_EQ(m.hasDepth, c.finding.depth >= 0) << c.what;
  }
}

// A weak-rock value that varied over the layer shows its range; SI depths
// in m; a ratio without a bound says so instead of a field of asterisks. A
// step finding repeated one step further down extends its message.
TEST(AnalysisFindings, RangesAndRepeats) {
  // An SI run with a range: 32.808 ft and 36.0888 ft convert to 10.0 and 11.0 m. Because low 21.11
  // differs from high 24.50, the notes add a VALUES range, and the two steps become the message
  // count.
  Recorded si(true);
  korven::record(si.run, range(FindingKind::WeakRockSlenderSocket, 3, 32.808f, 36.0888f, 2, 21.11f, 21.11f, 24.5f));
  EXPECT_NE(si.notes.str().find("SOCKET LENGTH/SOCKET DIAMETER =    21.11\n"), std::string::npos) << si.notes.str();
  EXPECT_NE(si.notes.str().find("     LAYER  3, DEPTH    10.0 TO    11.0 M, 2 STEPS, VALUES    21.11 TO    24.50\n"),
            std::string::npos)
      << si.notes.str();
  // The count comes from the finding's `steps`, here 2.
  EXPECT_EQ(si.results.messages.front().count, 2);

  // An infinite ratio in all three values must be worded UNBOUNDED. A fixed-width field would
  // otherwise fill with asterisks.
  Recorded unbounded(false);
  const float inf = std::numeric_limits<float>::infinity();
  korven::record(unbounded.run, range(FindingKind::WeakRockModulusRatio, 2, 15, 15, 1, inf, inf, inf));
  EXPECT_NE(unbounded.notes.str().find("                         Ec/Em =UNBOUNDED\n"), std::string::npos)
      << unbounded.notes.str();

  // Three findings of one kind in one layer, each a step of 1 ft below the last.
  Recorded steps(false);
  for (float z : {12.0f, 13.0f, 14.0f}) korven::record(steps.run, korven::stepFinding(FindingKind::SandTipBlowCount, 1, z, 60));
  // Each call is kept as its own finding, so the report repeats the block once per step.
  EXPECT_EQ(steps.run.findings.size(), 3u);  // every step's block is in the report
  // The repeats merge into one message whose count rises to 3 and whose `depthTo` moves to the
  // last depth, 14.
  ASSERT_EQ(steps.results.messages.size(), 1u);
  EXPECT_EQ(steps.results.messages.front().count, 3);
  EXPECT_EQ(steps.results.messages.front().depthTo, 14.0);
}

}  // namespace
