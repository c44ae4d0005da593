// The results of a run as data: the input summary, the capacity rows and
// design shaft of every diameter, the load-settlement curves, the most
// efficient shaft and the warnings with their depths.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "capacity.h"
#include "results_collect.h"
#include "text.h"

namespace korven {

namespace {

// Maps a layer type code to the name shown in the input summary; any code outside these nine gives
// an empty name rather than an error.
const char* typeName(int type) {
  switch (type) {
    case kSand: return "sand";
    case kClay: return "clay";
    case kClayShale: return "clay shale";
    case kStrongRock: return "strong rock (side friction or end bearing)";
    case kDecomposedRock: return "decomposed rock";
    case kWeakRock: return "weak rock";
    case kStrongRockBoth: return "strong rock (side friction plus end bearing)";
    case kGravellySand: return "gravelly sand";
    case kGravel: return "gravel";
    default: return "";
  }
}

// A value of the project as the analysis takes it: codes and counts as
// they are, reals in single precision.
double analysedValue(const Project& p, const FieldId& id) {
  // Real fields are narrowed to single precision so that the summary shows exactly what the
  // analysis computes with; every other field is read through number().
  if (const Real* r = p.real(id)) return r->single();
  return p.number(id);
}

// The layer number is 1-based (index layer - 1), and the layer's soil type chooses which fields
// are listed, so layers of different types give different value lists.
std::vector<InputValue> rowValues(const Project& p, int layer, Place place, bool si) {
  std::vector<InputValue> out;
  const int type = p.layers[static_cast<size_t>(layer - 1)].SOIL;
  for (const FieldSpec& f : rowFields(type))
    out.push_back(InputValue{f.name(), analysedValue(p, {place, layer, f.key}), resultUnitName(f.unit, si)});
  return out;
}

// Lengths are held in feet throughout the analysis and are converted only on the way into the
// results, so that they match the report of an SI run.
float lengthInReport(float ft, bool si) { return si ? ft / kFeetPerMetre : ft; }

}  // namespace

ResultUnits resultUnits(bool si) {
  if (si) return ResultUnits{"m", "kN", "m^3", "m", "kN/m^3"};
  return ResultUnits{"ft", "tons", "cu yd", "in", "tons/cu yd"};
}

// A linear search by field name; NaN when the key was not collected, for example P when the shaft
// length was given (collectInput skips it).
double InputSummary::value(Key key) const {
  for (const InputValue& v : values)
    if (v.name == keyName(key)) return v.value;
  return std::numeric_limits<double>::quiet_NaN();
}

int countMessages(const RunResults& results, RunMessage::Severity severity) {
  int n = 0;
  for (const RunMessage& m : results.messages)
    if (m.severity == severity) ++n;
  return n;
}

// Sets inputRead and the unit names before anything else, so that readers of the results can tell
// a summary that was filled from one that was never reached.
void collectInput(RunResults& results, const Project& in) {
  results.inputRead = true;
  const bool si = in.si();
  results.units = resultUnits(si);
  InputSummary& s = results.input;
  s.title = std::string(firstCharacters(in.TITLE, kTitleCharacters));
  s.si = si;
  s.shaftLengthGiven = !in.designLoadGiven();
  s.uplift = in.uplift();
  s.lrfd = in.lrfd();
  for (const FieldSpec& f : projectFields()) {
    if (f.kind == ValueKind::Text) continue;
    // Line 5 holds the one of P and DGH that the computation mode uses.
    if ((f.key == Key::P && !in.designLoadGiven()) || (f.key == Key::DGH && in.designLoadGiven())) continue;
    s.values.push_back(InputValue{f.name(), analysedValue(in, {Place::Project, 0, f.key}), resultUnitName(f.unit, si)});
  }

  // Each layer's top is the previous layer's bottom depth, starting at 0: bottoms of 10 and 25
  // give layers 0 to 10 and 10 to 25.
  float top = 0;
  for (size_t i = 0; i < in.layers.size(); ++i) {
    const Layer& layer = in.layers[i];
    const int number = static_cast<int>(i) + 1;
    LayerInputSummary l;
    l.number = number;
    l.type = layer.SOIL;
    l.typeName = typeName(layer.SOIL);
    l.top = top;
    l.bottom = layer.DEPTH.single();
    top = layer.DEPTH.single();
    l.atTop = rowValues(in, number, Place::Top, si);
    l.atBottom = rowValues(in, number, Place::Bottom, si);
    if (layer.SOIL == kSand) {
      // SANDOPT 0 or 1 labels the coefficients K_TOP and K_BOTTOM, and 2 or more labels them
      // BETA_*; clay and clay shale get ALPHA_*, and other types get no coefficients.
      const std::string which = layer.SANDOPT < 2 ? "K" : "BETA";
      l.coefficients = {{"SANDOPT", static_cast<double>(layer.SANDOPT), ""},
                        {which + "_TOP", layer.top.COEF.single(), ""},
                        {which + "_BOTTOM", layer.bottom.COEF.single(), ""}};
    } else if (layer.SOIL == kClay || layer.SOIL == kClayShale) {
      l.coefficients = {{"ALPHA_TOP", layer.top.COEF.single(), ""}, {"ALPHA_BOTTOM", layer.bottom.COEF.single(), ""}};
    }
    s.layers.push_back(std::move(l));
  }
}

void raise(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text, int layer,
           float depthFt) {
  if (!run.results) return;
  const bool si = run.project.si;
  std::vector<RunMessage>& messages = run.results->messages;
  // A negative depth marks a message without a step: it carries no depth and is never merged with
  // another.
  const bool step = depthFt >= 0.0f;
  const double depth = lengthInReport(depthFt, si);
  if (step) {
    // Extend the latest message of this code when it is the step just above.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
      if (it->code != code) continue;
      // The gap is taken back into feet so that one rule serves both unit systems: a message
      // ending at 12 ft is extended by a step at 13 ft (gap 1), but a step at 14.5 ft (gap 2.5)
      // starts a new message.
      const double gapFt = (depth - it->depthTo) * (si ? kFeetPerMetre : 1.0f);
      if (it->diameterIndex == run.pass && it->layer == layer && it->hasDepth && gapFt >= 0.0 && gapFt <= 1.01) {
        it->depthTo = depth;
        it->count += 1;
        return;
      }
      break;
    }
  }
  RunMessage m;
  m.severity = severity;
  m.code = code;
  m.text = text;
  m.diameterIndex = run.pass;
  m.diameter = lengthInReport(run.geom.D, si);
  m.layer = layer;
  m.hasDepth = step;
  m.depthFrom = m.depthTo = step ? depth : 0.0;
  messages.push_back(std::move(m));
}

// Creates the message through raise at the first depth, then sets the end depth (converted to
// report units) and the step count on the newest message.
void raiseRange(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text, int layer,
                float fromFt, float toFt, int count) {
  if (!run.results) return;
  raise(run, severity, code, text, layer, fromFt);
  RunMessage& m = run.results->messages.back();
  m.depthTo = lengthInReport(toFt, run.project.si);
  m.count = count;
}

void raiseForRun(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text,
                 std::optional<FieldId> field) {
  // Messages of the whole run have no diameter and no depth; a layer is recorded only when the
  // field belongs to a layer (layer above 0).
  if (!run.results) return;
  RunMessage m;
  m.severity = severity;
  m.code = code;
  m.text = text;
  m.field = field;
  if (field && field->layer > 0) m.layer = field->layer;
  run.results->messages.push_back(std::move(m));
}

// Appends one DiameterResult per call, so the diameters of the results follow the order of the
// passes.
void collectPass(Analysis& run) {
  if (!run.results) return;
  const CapacityProject& p = run.project;
  const bool si = p.si;
  DiameterResult d;
  d.stemDiameter = lengthInReport(run.geom.D, si);
  d.baseDiameter = lengthInReport(run.geom.Bb, si);
  // A row in report units as data.
  const auto rowResult = [&p](const CapacityRow& r) {
    const ReducedValues reduced = reducedValues(r, p);
    CapacityRowResult row;
    row.length = r.Lr;
    row.volume = r.V;
    row.side = r.QS;
    row.tip = r.QB;
    row.total = r.QU;
    row.sideReduced = reduced.side;
    row.tipReduced = reduced.tip;
    row.totalReduced = reduced.total;
    // LRFD runs have no base-factor total, so it is set to 0 there.
    row.totalBaseFactor = p.lrfd ? 0.0f : r.QBD;
    row.totalPerVolume = r.QUV;
    return row;
  };
  for (size_t i = 0; i < run.rowTable.size(); ++i) {
    d.rows.push_back(rowResult(run.rowTable[i]));
    // rows and rowTable are indexed in parallel; the design row is the one whose k matches the
    // design's, and the last match wins.
    if (run.haveDesign && run.rows[i].k == run.design.k) d.designRow = static_cast<int>(i);
  }
  for (const CapacityRow& r : run.reportTable) d.reportRows.push_back(rowResult(r));
  if (run.haveDesign) {
    d.tipLayer = run.designTipLayer;
    // The tip layer's type chooses the settlement method; weak rock and decomposed rock give
    // curves without tip load or tip movement (left at 0).
    const int tipType = p.layers[static_cast<size_t>(run.designTipLayer)].type;
    switch (tipType) {
      case kStrongRock:
      case kStrongRockBoth: d.settlementMethod = "rock socket"; break;
      case kWeakRock: d.settlementMethod = "weak rock"; break;
      case kDecomposedRock: d.settlementMethod = "decomposed rock"; break;
      default: d.settlementMethod = "t-z"; break;
    }
    d.tipColumns = tipType != kWeakRock && tipType != kDecomposedRock;
    if (run.settlementCurve) {
      const bool tz = d.settlementMethod == "t-z";
      static const char* const kNames[] = {"trend", "upper bound", "lower bound"};
      // The t-z method gives three curves (trend and the two bounds) from LSCURVE.curve[0..2];
      // every other method uses only curve 0, named after the method.
      const int curves = tz ? 3 : 1;
      for (int c = 0; c < curves; ++c) {
        SettlementCurveResult curve;
        curve.name = tz ? kNames[c] : d.settlementMethod;
        for (const SettlementPoint& pt : run.LSCURVE.curve[static_cast<size_t>(c)]) {
          SettlementPointResult q{pt.topLoad, pt.topMovement, 0, 0};
          if (d.tipColumns) {
            q.tipLoad = pt.tipLoad;
            q.tipMovement = pt.tipMovement;
          }
          curve.points.push_back(q);
        }
        d.curves.push_back(std::move(curve));
      }
    }
  }
  run.results->diameters.push_back(std::move(d));
}

void collectRunEnd(Analysis& run) {
  if (!run.results) return;
  // The status is copied on every call, even when no most efficient shaft was found.
  run.results->status = run.status;
  const BestShaft& b = run.best;
  if (!b.found) return;
  const bool si = run.project.si;
  MostEfficientShaft m;
  m.stemDiameter = lengthInReport(b.D, si);
  m.baseDiameter = lengthInReport(b.Bb, si);
  m.length = lengthInReport(b.length, si);
  // The best shaft's volume, capacity and capacity per volume are held in English units, and each
  // is divided by its own conversion constant in an SI run.
  m.volume = si ? b.V / kCubicYardsPerCubicMetre : b.V;
  m.total = si ? b.QU / kTonsPerKilonewton : b.QU;
  m.totalPerVolume = si ? b.QUV / kTonsPerCubicYardPerKnPerCubicMetre : b.QUV;
  run.results->mostEfficient = m;
}

}  // namespace korven
