// The results of a run as data: the input summary, the capacity rows and
// design shaft of every diameter, the load-settlement curves, the most
// efficient shaft and the warnings with their depths.
#include <cmath>
#include <string>
#include <vector>

#include "capacity.h"
#include "results_collect.h"

namespace korven {

namespace {

// Kinds of unit of the data file's values.
enum class Unit { None, Length, Slump, Force, Stress, UnitWeight, Modulus };

std::string unitName(Unit u, bool si) {
  switch (u) {
    case Unit::None: return "";
    case Unit::Length: return si ? "m" : "ft";
    case Unit::Slump: return si ? "m" : "in";
    case Unit::Force: return si ? "kN" : "tons";
    case Unit::Stress: return si ? "kN/m^2" : "lb/ft^2";
    case Unit::UnitWeight: return si ? "kN/m^3" : "lb/ft^3";
    case Unit::Modulus: return si ? "kN/m^2" : "lb/in^2";
  }
  return "";
}

// A value of a property row: its name in the data file, its unit and where
// the reader put it.
struct RowField {
  const char* name;
  Unit unit;
  float LayerRow::* real;  // nullptr for the integer fields and the layer-wide factors
};

// The property rows of each layer type, in the order of the data file.
std::vector<RowField> rowFieldsOf(int type) {
  using R = LayerRow;
  switch (type) {
    case kSand:
    case kClay:
    case kClayShale:
      return {{"NC", Unit::None, &R::nc},         {"GAMMA", Unit::UnitWeight, &R::gamma}, {"PHI", Unit::None, &R::phi},
              {"CU", Unit::Stress, &R::cu},       {"BLOWS", Unit::None, nullptr},          {"TRANLM", Unit::Stress, &R::tranlm},
              {"QBMAX", Unit::Stress, &R::qbmax}, {"RFS", Unit::None, nullptr},            {"RFB", Unit::None, nullptr}};
    case kStrongRock:
    case kStrongRockBoth:
      return {{"QUR", Unit::Stress, &R::qur},     {"QUCON", Unit::Stress, &R::qucon},   {"CS", Unit::Length, &R::cs},
              {"DISCT", Unit::Length, &R::disct}, {"BDS", Unit::Length, &R::bds},       {"TRANLM", Unit::Stress, &R::tranlm},
              {"EL", Unit::Modulus, &R::el},      {"RQD", Unit::None, &R::rqd},         {"QBMAX", Unit::Stress, &R::qbmax},
              {"RFS", Unit::None, nullptr},       {"RFB", Unit::None, nullptr}};
    case kWeakRock:
      return {{"QUR", Unit::Stress, &R::qur},  {"IFACE", Unit::None, nullptr},      {"SLUMP", Unit::Slump, &R::slump},
              {"DELTA", Unit::None, &R::delta}, {"BDS", Unit::Length, &R::bds},      {"TRANLM", Unit::Stress, &R::tranlm},
              {"EL", Unit::Modulus, &R::el},    {"RQD", Unit::None, &R::rqd},        {"QBMAX", Unit::Stress, &R::qbmax},
              {"RFS", Unit::None, nullptr},     {"RFB", Unit::None, nullptr}};
    case kDecomposedRock:
      return {{"GAMMA", Unit::UnitWeight, &R::gamma}, {"BLOWS", Unit::None, nullptr},      {"NU", Unit::None, &R::nu},
              {"EL", Unit::Modulus, &R::el},          {"BDS", Unit::Length, &R::bds},      {"TRANLM", Unit::Stress, &R::tranlm},
              {"QBMAX", Unit::Stress, &R::qbmax},     {"RFS", Unit::None, nullptr},        {"RFB", Unit::None, nullptr}};
    case kGravellySand:
    case kGravel:
      return {{"GAMMA", Unit::UnitWeight, &R::gamma}, {"BLOWS", Unit::None, nullptr}, {"COEF", Unit::None, &R::coef},
              {"TRANLM", Unit::Stress, &R::tranlm},   {"QBMAX", Unit::Stress, &R::qbmax},
              {"RFS", Unit::None, nullptr},           {"RFB", Unit::None, nullptr}};
    default:
      return {};
  }
}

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

std::vector<InputValue> rowValues(const LayerInput& layer, const LayerRow& row, bool si) {
  std::vector<InputValue> out;
  for (const RowField& f : rowFieldsOf(layer.type)) {
    const std::string name = f.name;
    double v = 0;
    if (f.real) {
      v = row.*f.real;
      if ((name == "TRANLM" || name == "QBMAX") && v == kNoLimit) v = 0;  // 0 in the file: no limit
    } else if (name == "BLOWS") {
      v = row.blows;
    } else if (name == "IFACE") {
      v = row.iface;
    } else if (name == "RFS") {
      v = layer.rfs;
    } else if (name == "RFB") {
      v = layer.rfb;
    }
    out.push_back(InputValue{name, v, unitName(f.unit, si)});
  }
  return out;
}

float lengthInReport(float ft, bool si) { return si ? ft / kFeetPerMetre : ft; }

}  // namespace

ResultUnits resultUnits(bool si) {
  if (si) return ResultUnits{"m", "kN", "m^3", "m", "kN/m^3"};
  return ResultUnits{"ft", "tons", "cu yd", "in", "tons/cu yd"};
}

int countMessages(const RunResults& results, RunMessage::Severity severity) {
  int n = 0;
  for (const RunMessage& m : results.messages)
    if (m.severity == severity) ++n;
  return n;
}

void collectInput(RunResults& results, const ProjectInput& in) {
  results.inputRead = true;
  results.units = resultUnits(in.si);
  InputSummary& s = results.input;
  s.title = in.title;
  s.si = in.si;
  const bool si = in.si;
  auto add = [&](const char* name, double v, Unit u) { s.values.push_back(InputValue{name, v, unitName(u, si)}); };
  add("IUNIT", in.iunit, Unit::None);
  add("IDES", in.ides, Unit::None);
  add("IUPL", in.iupl, Unit::None);
  add("RUPL", in.rupl, Unit::None);
  add("DZ", in.dz, Unit::Length);
  add("IEBS", in.iebs, Unit::None);
  add("ILRFD", in.ilrfd, Unit::None);
  add("DSTART", in.dstart, Unit::Length);
  add("DIALIM", in.dialim, Unit::Length);
  add("RATIO", in.ratio, Unit::None);
  add("BELANGL", in.belangl, Unit::None);
  add("TOPLENG", in.topleng, Unit::Length);
  add("BS", in.bs, Unit::Length);
  add("Ec", in.ec, Unit::Modulus);
  add("NL", in.nl, Unit::None);
  add("WTD", in.wtd, Unit::Length);
  if (in.ides == 2)
    add("DGH", in.dgh, Unit::Length);
  else
    add("P", in.p, Unit::Force);
  add("FST", in.fst, Unit::None);
  add("FSB", in.fsb, Unit::None);

  float top = 0;
  for (size_t i = 0; i < in.layers.size(); ++i) {
    const LayerInput& layer = in.layers[i];
    LayerInputSummary l;
    l.number = static_cast<int>(i) + 1;
    l.type = layer.type;
    l.typeName = typeName(layer.type);
    l.top = top;
    l.bottom = layer.depth;
    top = layer.depth;
    l.atTop = rowValues(layer, layer.top, si);
    l.atBottom = rowValues(layer, layer.bottom, si);
    if (layer.type == kSand) {
      const std::string which = layer.sandopt < 2 ? "K" : "BETA";
      l.coefficients = {{"SANDOPT", static_cast<double>(layer.sandopt), ""},
                        {which + "_TOP", layer.top.coef, ""},
                        {which + "_BOTTOM", layer.bottom.coef, ""}};
    } else if (layer.type == kClay || layer.type == kClayShale) {
      l.coefficients = {{"ALPHA_TOP", layer.top.coef, ""}, {"ALPHA_BOTTOM", layer.bottom.coef, ""}};
    }
    s.layers.push_back(std::move(l));
  }
}

void raise(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text, int layer,
           float depthFt) {
  if (!run.results) return;
  const bool si = run.project.si;
  std::vector<RunMessage>& messages = run.results->messages;
  const bool step = depthFt >= 0.0f;
  const double depth = lengthInReport(depthFt, si);
  if (step) {
    // Extend the latest message of this code when it is the step just above.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
      if (it->code != code) continue;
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

void raiseRange(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text, int layer,
                float fromFt, float toFt, int count) {
  if (!run.results) return;
  raise(run, severity, code, text, layer, fromFt);
  RunMessage& m = run.results->messages.back();
  m.depthTo = lengthInReport(toFt, run.project.si);
  m.count = count;
}

void raiseForRun(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text) {
  if (!run.results) return;
  RunMessage m;
  m.severity = severity;
  m.code = code;
  m.text = text;
  run.results->messages.push_back(std::move(m));
}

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
    row.totalBaseFactor = p.lrfd ? 0.0f : r.QBD;
    row.totalPerVolume = r.QUV;
    return row;
  };
  for (size_t i = 0; i < run.rowTable.size(); ++i) {
    d.rows.push_back(rowResult(run.rowTable[i]));
    if (run.haveDesign && run.rows[i].k == run.design.k) d.designRow = static_cast<int>(i);
  }
  for (const CapacityRow& r : run.reportTable) d.reportRows.push_back(rowResult(r));
  if (run.haveDesign) {
    d.tipLayer = run.designTipLayer;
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
  run.results->status = run.status;
  const BestShaft& b = run.best;
  if (!b.found) return;
  const bool si = run.project.si;
  MostEfficientShaft m;
  m.stemDiameter = lengthInReport(b.D, si);
  m.baseDiameter = lengthInReport(b.Bb, si);
  m.length = lengthInReport(b.length, si);
  m.volume = si ? b.V / kCubicYardsPerCubicMetre : b.V;
  m.total = si ? b.QU / kTonsPerKilonewton : b.QU;
  m.totalPerVolume = si ? b.QUV / kTonsPerCubicYardPerKnPerCubicMetre : b.QUV;
  run.results->mostEfficient = m;
}

}  // namespace korven
