// Results of one analysis as data: what the report shows, in numbers.
//
// runAnalysis fills a RunResults when RunOptions::results points to one. All
// figures are in the units of the report: English runs ft, tons, cu yd and
// in. (movements); SI runs m, kN, cu m and m. The input summary is in the
// units of the data file, which are the same.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "korven/fields.h"

namespace korven {

// Unit names of the figures of a run.
struct ResultUnits {
  std::string length;     // depths, lengths, diameters: "ft" or "m"
  std::string load;       // "tons" or "kN"
  std::string volume;     // "cu yd" or "m^3"
  std::string movement;   // settlements: "in" or "m"
  std::string perVolume;  // QU per volume of concrete: "tons/cu yd" or "kN/m^3"
};

// One value of the data file with its name there and its unit ("" for
// factors, codes, angles and counts), as the analysis takes it (single
// precision). The names, their order and their units are those of the field
// catalogue (korven/fields.h).
struct InputValue {
  std::string name;
  double value = 0;
  std::string unit;
};

struct LayerInputSummary {
  int number = 0;        // 1 = top layer
  int type = 0;          // layer type code 1..9
  std::string typeName;  // "sand", "clay", ...
  double top = 0;        // depth of the top of the layer
  double bottom = 0;     // depth of the bottom
  std::vector<InputValue> atTop, atBottom;  // the property rows, in file order
  std::vector<InputValue> coefficients;     // sand: SANDOPT and the pair; clay and shale: alpha
};

struct InputSummary {
  std::string title;  // as the report prints it: the first 72 characters
  bool si = false;
  bool shaftLengthGiven = false;  // IDES 2: the proposed length is analysed; else the length for P is sought
  bool uplift = false;            // IUPL 2
  bool lrfd = false;              // ILRFD 1
  std::vector<InputValue> values;  // lines 2 to 5 of the data file, in file order
  std::vector<LayerInputSummary> layers;

  // A value of lines 2 to 5 by its key (Key::RUPL); NaN when the run has
  // none (P in shaft-length mode, DGH in design-load mode).
  double value(Key key) const;
};

// A capacity row: a shaft ending at `length`.
struct CapacityRowResult {
  double length = 0;  // shaft length
  double volume = 0;  // concrete volume
  double side = 0;    // QS, ultimate side resistance
  double tip = 0;     // QB, ultimate base resistance; in uplift WT, the effective weight of the shaft
  double total = 0;   // QU = QS + QB
  // Reduced resistances, as in the plot data file: ASD QS/FST, QB/FSB and
  // QDN (= QB/FSB + QS/FST); LRFD the factored side and base resistances and
  // their sum.
  double sideReduced = 0;
  double tipReduced = 0;
  double totalReduced = 0;
  double totalBaseFactor = 0;  // ASD only: QBD = QB/FSB + QS (0 in LRFD runs)
  double totalPerVolume = 0;   // QU per volume of concrete
};

struct SettlementPointResult {
  double topLoad = 0, topMovement = 0;
  double tipLoad = 0, tipMovement = 0;
};

struct SettlementCurveResult {
  std::string name;  // "trend", "upper bound", "lower bound", or the method's single curve
  std::vector<SettlementPointResult> points;
};

// One trial diameter.
struct DiameterResult {
  double stemDiameter = 0;
  double baseDiameter = 0;  // the bell, or the rock socket when the tip is in strong rock
  // The capacity rows at every foot of shaft length, down to the design
  // shaft (or to the last row when the diameter has none).
  std::vector<CapacityRowResult> rows;
  int designRow = -1;  // index in rows of the design shaft; -1 when the diameter has none
  // The capacity table of the diameter as the report prints it, row by row:
  // in design-load mode the rows above down to the design shaft, followed,
  // when the design load is not reached, by the table at regular depths; in
  // shaft-length mode the table at every depth increment DZ, interpolated
  // between the rows above.
  std::vector<CapacityRowResult> reportRows;
  int tipLayer = 0;    // layer number holding the design shaft's tip (0: none)
  // How the load-settlement curves were found: "t-z" (tip in soil: trend,
  // upper and lower bound), "rock socket", "weak rock", "decomposed rock";
  // empty when the diameter has no design shaft.
  std::string settlementMethod;
  // The curves, empty when none could be computed. Weak and decomposed rock
  // give the top load and movement only (tipColumns false).
  std::vector<SettlementCurveResult> curves;
  bool tipColumns = true;
};

struct MostEfficientShaft {
  double stemDiameter = 0, baseDiameter = 0, length = 0, volume = 0, total = 0, totalPerVolume = 0;
};

// A warning or error of the run. Step warnings repeated at consecutive depth
// steps of one layer and diameter are merged into one message with the depth
// range and the number of steps.
struct RunMessage {
  enum class Severity { Warning, Error };
  Severity severity = Severity::Warning;
  std::string code;  // short stable name, e.g. "unit-weight", "weak-rock-diameter"
  std::string text;  // one line saying what was found
  int diameterIndex = -1;  // index in RunResults::diameters; -1 when it concerns the whole run
  double diameter = 0;     // that stem diameter
  int layer = 0;           // layer number; 0 when it concerns no one layer
  bool hasDepth = false;
  double depthFrom = 0, depthTo = 0;  // depths of the steps concerned
  int count = 1;                      // steps (or occurrences) merged into the message
  // The input value the message concerns (a value outside a limit, a code
  // outside its choices), when it concerns one.
  std::optional<FieldId> field;
};

struct RunResults {
  int status = 0;          // the run status (korven::RunStatus)
  bool inputRead = false;  // the data file was read; `input` holds it
  ResultUnits units;
  InputSummary input;
  std::vector<DiameterResult> diameters;
  std::optional<MostEfficientShaft> mostEfficient;
  std::vector<RunMessage> messages;
};

// Count of messages of one severity: the number of warnings (errors) of a
// run, wherever it is shown (RunOutcome, the JSON's status, the runner's
// status line, the calculation report).
int countMessages(const RunResults& results, RunMessage::Severity severity);

}  // namespace korven
