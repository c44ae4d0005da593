// Depth stepping of one trial diameter: the profile is walked down in
// one-foot steps; each step ends the side-contributing part of a shaft and
// gives its cumulated side resistance and the tip resistance of the soil at
// that depth. Each material gives its figures through its rule in a table
// (soil type code -> rule); what a step finds goes to the run's findings,
// which the report code words.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "capacity.h"
#include "findings.h"
#include "float_math.h"
#include "format.h"
#include "igm.h"
#include "rock.h"
#include "soil_rules.h"

namespace korven {

using fmt::F;

void StressTable::build(const CapacityProject& project) {
  depth_.clear();
  sv_.clear();
  float sum = 0;
  for (int i = 1; i <= project.NL; ++i) {
    const ProfileLayer& layer = project.layers[static_cast<size_t>(i)];
    const float above = project.layers[static_cast<size_t>(i - 1)].bottom;
    const int n = truncatedInt(layer.bottom - layer.top, "THE THICKNESS OF A LAYER");
    const float g0 = layer.atTop.gamma;
    const float g1 = layer.atBottom.gamma;
    for (int k = 1; k <= n; ++k) {
      const float d = above + static_cast<float>(k);
      float gamma = g0 + static_cast<float>(k) * (g1 - g0) / static_cast<float>(n);
      if (d > project.WTD) gamma = gamma - kWaterUnitWeightPcf;
      sum = sum + gamma;
      depth_.push_back(d);
      sv_.push_back(sum);
    }
  }
}

float StressTable::at(float z) const {
  const size_t n = depth_.size();
  if (n == 0) return 0;
  if (n == 1) return depth_[0] > 0 ? sv_[0] * z / depth_[0] : sv_[0];
  // The first point deeper than z and the one before it; above the second
  // point and below the last one the line through the nearest two points.
  size_t i = static_cast<size_t>(std::upper_bound(depth_.begin(), depth_.end(), z) - depth_.begin());
  i = std::min(std::max(i, size_t{1}), n - 1);
  return sv_[i - 1] + (z - depth_[i - 1]) * (sv_[i] - sv_[i - 1]) / (depth_[i] - depth_[i - 1]);
}

namespace {

// State carried from one step to the next within a pass.
struct Carry {
  float QS = 0;
  float QSf = 0;
  bool aboveRock = true;
};

// Where a step lies: layer, depth and interpolation coordinate.
struct StepPlace {
  int layer = 0;
  float z = 0;    // side-contributing depth, ft
  float e = 0;    // interpolation coordinate from the layer's top, ft
  float T = 0;    // layer thickness (rounded depths), ft
  float top = 0;  // top of the layer: the rounded bottom of the layer above, ft
  bool first = false;  // the first step of the layer
};

float interpolate(float top, float bottom, const StepPlace& at) {
  return at.T > 0.0f ? top + (bottom - top) * at.e / at.T : top;
}

// Working values of the layer at the step, interpolated between its ends.
// Returns the friction angle in degrees.
float interpolateLayer(ProfileLayer& layer, const StepPlace& at) {
  const LayerEnd& a = layer.atTop;
  const LayerEnd& b = layer.atBottom;
  LayerWorking& w = layer.work;
  if (a.coef > soil::kGivenThreshold && b.coef > soil::kGivenThreshold) w.coef = interpolate(a.coef, b.coef, at);
  w.n = interpolate(a.blows, b.blows, at);
  const float phiDeg = interpolate(a.phi, b.phi, at);
  w.phi = phiDeg / soil::kDegreesPerRadian;
  w.c = interpolate(a.cu, b.cu, at);
  if (a.nc > soil::kGivenThreshold && b.nc > soil::kGivenThreshold) w.nc = interpolate(a.nc, b.nc, at);
  w.gamma = interpolate(a.gamma, b.gamma, at);
  w.tranlm = interpolate(a.tranlm, b.tranlm, at) / soil::kPsfPerTsf;
  w.qbmax = interpolate(a.qbmax, b.qbmax, at) / soil::kPsfPerTsf;
  return phiDeg;
}

// Rock values of a step in a layer of type 4 to 7, interpolated at the step.
RockStepInput rockInputAt(const Analysis& run, const ProfileLayer& layer, const StepPlace& at) {
  const LayerEnd& a = layer.atTop;
  const LayerEnd& b = layer.atBottom;
  RockStepInput in;
  in.type = layer.type;
  in.IUPL = run.project.uplift ? 2 : 1;
  in.socketScale = run.socketScale;
  in.QUR = interpolate(a.qur, b.qur, at);
  in.QUCON = interpolate(a.qucon, b.qucon, at);
  in.BDS = interpolate(a.bds, b.bds, at);
  in.CS = interpolate(a.cs, b.cs, at);
  in.DISCT = interpolate(a.disct, b.disct, at);
  in.z = at.z;
  in.si = run.project.si;
  return in;
}

// The weak-rock checks of a layer's steps: once for the layer.
void recordWeakRockValidity(Analysis& run, WeakRockValidityLog& log, int layer) {
  if (log.empty()) return;
  for (int c = 0; c < kWeakRockChecks; ++c) {
    const WeakRockValidityLog::Range& r = log.range(static_cast<WeakRockCheck>(c));
    if (r.steps == 0) continue;
    Finding f;
    f.kind = static_cast<FindingKind>(static_cast<int>(FindingKind::WeakRockShortSocket) + c);
    f.layer = layer;
    f.depth = r.zFrom;
    f.depthTo = r.zTo;
    f.steps = r.steps;
    f.values = {r.first, r.low, r.high};
    record(run, f);
  }
  log.clear();
}

// The figures of a step must be finite and within what the report shows;
// otherwise the run stops naming the step's layer.
void checkStep(const Analysis& run, const StepPlace& at, float QS, float QSf, float q, float f, float sv) {
  const bool si = run.project.si;
  const struct {
    const char* name;
    float value;
    bool force;
  } figures[] = {{"EFFECTIVE VERTICAL STRESS", sv, false},
                 {"UNIT SIDE RESISTANCE", f, false},
                 {"SIDE RESISTANCE QS", QS, true},
                 {"FACTORED SIDE RESISTANCE", QSf, true},
                 {"TIP RESISTANCE", q, true}};
  for (const auto& fig : figures) {
    const bool finite = std::isfinite(fig.value);
    if (finite && !(fig.force && std::fabs(fig.value) > kLargestForceTons)) continue;
    const std::string where = "AT DEPTH" + F(si ? at.z / kFeetPerMetre : at.z, 8, 1) + (si ? " M IN " : " FT IN ") +
                              layerName(run, at.layer) + " THE " + fig.name;
    const std::string what =
        finite ? " IS" + fmt::E(si ? fig.value / kTonsPerKilonewton : fig.value, 11, 3) +
                     (si ? " KN, MORE THAN THE REPORT CAN SHOW." : " TONS, MORE THAN THE REPORT CAN SHOW.")
               : " IS NOT A FINITE NUMBER.";
    throw AnalysisStopped(where + what + "\nCHECK THE VALUES OF " + layerName(run, at.layer) +
                          " AND THE SHAFT DIAMETERS.");
  }
}

// ---- The rules of the materials ------------------------------------------

// What a step works with while its material's rule gives the side and the
// tip resistance.
struct StepState {
  Analysis& run;
  ProfileLayer& layer;
  const StepPlace& at;
  WeakRockValidityLog& validity;
  Carry& carry;
  float phiDeg = 0;  // friction angle, degrees
  float tau = 0;     // unit side strength, psf
  // Rock values of the step (types 4 to 7).
  RockStepInput rockIn = {};
  RockStep rock = {};
  float geomaterialTip = 0;  // tip resistance of decomposed and weak rock, tons
};

// How one material gives its figures at a step; the step calls the hooks in
// this order.
struct MaterialRule {
  // The side coefficient left to its default, at the step depth.
  void (*defaultCoefficient)(StepState&);
  // Checks of the input at the step that end in a finding.
  void (*checkInput)(StepState&);
  bool unitWeightGiven;  // the total unit weight must be at least 50 pcf
  bool rockSocket;       // the shaft is a rock socket (rock values at the step)
  // The unit side strength tau (psf), given tan(phi) sv + c as computed.
  void (*strength)(StepState&);
  // Unit side resistance of the slice (tsf) from tau, before its limit.
  float (*side)(StepState&);
  bool keepsSideAbove;  // the side resistance above the layer is kept for its settlement curve
  // Tip resistance (tons) at the step, before the tip limit.
  float (*tip)(StepState&);
};

void limitedCoefficient(StepState& s) { s.layer.work.coef = soil::limitCoefficient(s.layer.work.coef); }

void sandCoefficient(StepState& s) {
  LayerWorking& w = s.layer.work;
  if (s.layer.sandopt > 1) w.coef = soil::sandBetaAt(s.at.z, w.n);
  limitedCoefficient(s);
}

void gravelCoefficient(StepState& s) {
  LayerWorking& w = s.layer.work;
  limitedCoefficient(s);
  w.coef = soil::gravelBetaAt(s.layer.type, s.at.z);
  if (w.n <= 25.0f) record(s.run, stepFinding(FindingKind::GravelBlowCount, s.at.layer, s.at.z));
}

void noCheck(StepState&) {}

void sandCheck(StepState& s) {
  const LayerWorking& w = s.layer.work;
  if (w.n < 0.001f && w.phi < 0.001f) record(s.run, stepFinding(FindingKind::SandWithoutStrength, s.at.layer, s.at.z));
}

void givenStrength(StepState&) {}

// Sand without a friction angle: the angle from the blow count.
void sandStrength(StepState& s) {
  LayerWorking& w = s.layer.work;
  if (!(w.phi < soil::kGivenThreshold)) return;
  s.phiDeg = soil::frictionAngleFromN(w.n, w.sv);
  w.phi = s.phiDeg / soil::kDegreesPerRadian;
  s.tau = fmath::tan(w.phi) * w.sv + w.c;
}

// Clay without a cohesion: the strength from the blow count, not for the
// final design.
void clayStrength(StepState& s) {
  const LayerWorking& w = s.layer.work;
  if (!(w.c < soil::kGivenThreshold)) return;
  s.tau = 0.1f * w.n * 2000.0f;
  record(s.run, stepFinding(FindingKind::ClayFromBlowCount, s.at.layer, s.at.z));
}

void clayShaleStrength(StepState& s) {
  const LayerWorking& w = s.layer.work;
  if (w.c < soil::kGivenThreshold) s.tau = 2000.0f * w.n / 53.0f;
}

// Decomposed and weak rock: their own rules give the unit side resistance
// (in place of tau) and the tip resistance of the step. In design-load mode
// their design depth is the layer's mid-depth plus the top exclusion.
void geomaterialStrength(StepState& s) {
  CapacityProject& p = s.run.project;
  const StepPlace& at = s.at;
  if (p.designLoadMode) p.DGH = 0.5f * (at.top + s.layer.bottom) + p.TOPLENG;
  const std::vector<IgmLayer> profile = igmProfile(p);
  IgmStepInput in;
  in.layers = profile;
  in.layer = at.layer;
  in.e = at.e;
  in.z = at.z;
  in.D = s.run.geom.D;
  in.socketScale = s.run.socketScale;
  in.DSTART = p.DSTART;
  in.sv = s.layer.work.sv;
  in.DGH = p.DGH;
  in.WTD = p.WTD;
  in.Ec = p.Ec;
  in.si = p.si;
  const bool weak = s.layer.type == kWeakRock;
  const IgmStepResult r = weak ? weakRockStep(in, s.run.igm) : decomposedRockStep(in);
  if (weak) s.validity.add(r.validity, at.z);
  s.tau = r.tau;
  s.geomaterialTip = r.q;
}

float plainSide(StepState& s) { return s.tau * s.layer.work.coef / soil::kPsfPerTsf; }

float geomaterialSide(StepState& s) { return s.tau / soil::kPsfPerTsf; }

// The beta rule: the effective stress at the middle of the slice times beta.
float betaSide(StepState& s) {
  const CapacityProject& p = s.run.project;
  const LayerWorking& w = s.layer.work;
  const float buoyant = s.at.z > p.WTD ? w.gamma - kWaterUnitWeightPcf : w.gamma;
  const float svMid = w.sv - 0.5f * buoyant;
  float f = svMid / soil::kPsfPerTsf * w.coef;
  if (p.uplift) f = f * p.RUPL;
  if (s.layer.type != kGravel) f = std::min(f, soil::kBetaRuleSideLimitTsf);
  return f;
}

// Sands: K or beta as the layer's selector says (gravels are given beta).
float sandSide(StepState& s) { return s.layer.sandopt >= 2 ? betaSide(s) : plainSide(s); }

float sandTipOf(StepState& s) {
  const LayerWorking& w = s.layer.work;
  const bool blowCountRule = s.layer.type != kSand || s.layer.atBottom.phi <= soil::kGivenThreshold;
  if (blowCountRule && soil::sandTipBlowCountWarning(w.n))
    record(s.run, stepFinding(FindingKind::SandTipBlowCount, s.at.layer, s.at.z, w.n));
  const PassGeometry& g = s.run.geom;
  return soil::sandTip(blowCountRule, w.n, s.phiDeg, g.Abase, g.Bb, s.at.z, s.run.project.IEBS == 1);
}

float clayTipOf(StepState& s) {
  const CapacityProject& p = s.run.project;
  const PassGeometry& g = s.run.geom;
  const ProfileLayer& layer = s.layer;
  const StepPlace& at = s.at;
  const LayerWorking& w = layer.work;
  // An Nc left at zero at one end only is taken as computed at the step.
  const float nc = w.nc > 1e-9f ? w.nc : soil::defaultNc(at.z, p.DSTART, layer.type);
  const bool cohesionGiven = layer.atTop.cu > soil::kGivenThreshold || layer.atBottom.cu > soil::kGivenThreshold;
  const float c =
      cohesionGiven ? interpolate(layer.atTop.cu, layer.atBottom.cu, at) / soil::kPsfPerTsf : w.n / 10.0f;
  return soil::clayTip(layer.type, c, nc, g.Bb, g.Abase, at.z);
}

// The socket bears on strong rock: its area is the base of the pass from
// here on, its diameter sets the tip zone, and the shaft is no longer above
// the rock.
float strongRockTipOf(StepState& s) {
  const RockTip tip = strongRockTip(s.rockIn, s.rock);
  if (tip.gap == RockTip::Gap::NoSocket)
    record(s.run, stepFinding(FindingKind::RockTipNoSocket, s.at.layer, s.at.z));
  else if (tip.gap == RockTip::Gap::NoSpacing)
    record(s.run, stepFinding(FindingKind::RockTipNoSpacing, s.at.layer, s.at.z));
  if (tip.socket) {
    s.run.geom.Abase = tip.Abase;
    s.run.geom.n2D = tip.n2D;
  }
  s.carry.aboveRock = false;
  return tip.q;
}

float geomaterialTipOf(StepState& s) { return s.geomaterialTip; }

// The rule of each soil type code, 1 to 9.
constexpr MaterialRule kMaterialRules[] = {
    // 1 sand
    {sandCoefficient, sandCheck, true, false, sandStrength, sandSide, false, sandTipOf},
    // 2 clay
    {limitedCoefficient, noCheck, true, false, clayStrength, plainSide, false, clayTipOf},
    // 3 clay shale
    {limitedCoefficient, noCheck, true, false, clayShaleStrength, plainSide, false, clayTipOf},
    // 4 strong rock
    {limitedCoefficient, noCheck, false, true, givenStrength, plainSide, false, strongRockTipOf},
    // 5 decomposed rock
    {limitedCoefficient, noCheck, true, true, geomaterialStrength, geomaterialSide, false, geomaterialTipOf},
    // 6 weak rock
    {limitedCoefficient, noCheck, false, true, geomaterialStrength, geomaterialSide, true, geomaterialTipOf},
    // 7 strong rock, side and tip
    {limitedCoefficient, noCheck, false, true, givenStrength, plainSide, false, strongRockTipOf},
    // 8 gravelly sand
    {gravelCoefficient, noCheck, false, false, givenStrength, sandSide, false, sandTipOf},
    // 9 gravel
    {gravelCoefficient, noCheck, false, false, givenStrength, sandSide, false, sandTipOf},
};

const MaterialRule& ruleOf(int type) {
  if (type < 1 || type > static_cast<int>(std::size(kMaterialRules)))
    throw std::logic_error("no rule for layer type " + std::to_string(type));
  return kMaterialRules[type - 1];
}

// One step: the side and tip resistance of the slice by its material's rule,
// their limits, and the row they are stored at.
void step(Analysis& run, const StressTable& stress, const StepPlace& at, Carry& carry,
          WeakRockValidityLog& validity) {
  CapacityProject& p = run.project;
  PassGeometry& g = run.geom;
  ProfileLayer& layer = p.layers[static_cast<size_t>(at.layer)];
  LayerWorking& w = layer.work;
  const float z = at.z;
  const MaterialRule& rule = ruleOf(layer.type);
  StepState state{run, layer, at, validity, carry};

  state.phiDeg = interpolateLayer(layer, at);
  if (layer.coefDefaulted) rule.defaultCoefficient(state);
  rule.checkInput(state);
  if (rule.unitWeightGiven && w.gamma < 50.0f) record(run, stepFinding(FindingKind::UnitWeightTooLow, at.layer, z));

  // Rock socket (types 4 to 7): the rock strength stands in for the cohesion
  // and sets the side coefficient; the socket follows the trial diameter.
  if (rule.rockSocket) {
    state.rockIn = rockInputAt(run, layer, at);
    state.rock = rockStep(state.rockIn);
    w.c = state.rock.c;
    w.coef = state.rock.coefficient;
    run.lastRockQpsi = state.rock.qpsi;
  }

  w.sv = stress.at(z);
  state.tau = fmath::tan(w.phi) * w.sv + w.c;
  rule.strength(state);

  // Unit side resistance of the one-foot slice and its accumulation.
  float f = 0;
  float QS = carry.QS;
  float QSf = carry.QSf;
  if (w.coef > 0.0f) {
    if (p.uplift) {
      state.tau = state.tau * p.RUPL;
      if (p.RATIO > 1.0f) state.tau = state.tau * p.RATIO;
    }
    f = rule.side(state);
    if (w.tranlm > 0.0001f && f > w.tranlm) f = w.tranlm;
    // In rock the slice is the socket wall; a socket of no diameter leaves
    // the shaft perimeter.
    const float perimeter = rule.rockSocket && !(state.rock.psock < 0.001f) ? state.rock.psock : g.perimeter;
    QS = carry.QS + perimeter * f;
    QSf = carry.QSf + perimeter * f * layer.rfs;
  }
  // The side resistance above the weak rock, its first slice included, for
  // the weak-rock settlement curve (kept once per run).
  if (rule.keepsSideAbove && at.first) run.igm.captureQSabove(QS);

  // Tip resistance, its limit, and none in uplift.
  float q = rule.tip(state);
  const float lim = w.qbmax;
  if (lim < -0.000001f) q = std::fabs(lim) * g.Abase;
  if (lim < q / g.Abase) q = std::fabs(lim) * g.Abase;
  if (p.uplift) q = 0;

  checkStep(run, at, QS, QSf, q, f, w.sv);

  // Store at the row of the shaft length.
  const float L = z + static_cast<float>(g.BSr) + g.Hbell;
  const int m = nearestInt(L, "THE SHAFT LENGTH OF A STEP");
  if (m < 0 || m >= kRowCapacity) throw std::out_of_range("shaft length beyond the row arrays");
  StepArrays& st = run.steps;
  const auto M = static_cast<size_t>(m);
  st.QS[M] = QS;
  st.QSf[M] = QSf;
  st.q[M] = q;
  st.f[M] = f;
  st.aboveRock[M] = carry.aboveRock ? 1 : 0;
  st.Lr[M] = static_cast<float>(m);
  st.V[M] = (st.Lr[M] - g.Hbell) * g.Astem / kCubicFeetPerCubicYard + g.Vbell;
  st.z.push_back(z);
  st.fz.push_back(f);
  st.mlast = m;
  st.lastE = at.e;
  st.lastZ = z;
  st.lastSv = w.sv;

  LayerSummary& s = run.summaries[static_cast<size_t>(at.layer)];
  if (!s.reached) {
    s.reached = true;
    s.zTop = z;
    s.fTop = f;
    s.qTop = q / g.Abase;
  }
  s.zBottom = z;
  s.fBottom = f;
  s.qBottom = q / g.Abase;
  s.lengthLast = L;
  s.qsLast = QS;

  carry.QS = std::max(QS, 1e-10f);
  carry.QSf = QSf;
}

}  // namespace

std::vector<IgmLayer> igmProfile(const CapacityProject& project) {
  std::vector<IgmLayer> out(project.layers.size());
  for (size_t i = 0; i < project.layers.size(); ++i) {
    const ProfileLayer& layer = project.layers[i];
    IgmLayer& l = out[i];
    l.type = layer.type;
    l.top = i > 0 ? project.layers[i - 1].bottom : 0.0f;
    l.bottom = layer.bottom;
    for (int end = 0; end < 2; ++end) {
      const LayerEnd& src = end == 0 ? layer.atTop : layer.atBottom;
      IgmRow& row = end == 0 ? l.atTop : l.atBottom;
      row.QUR = src.qur;
      row.EL = src.el;
      row.RQD = src.rqd;
      row.BDS = src.bds;
      row.SLUMP = src.slump;
      row.DELTA = src.delta;
      row.IFACE = static_cast<float>(src.iface);
      row.GAMMA = src.gamma;
      row.BLOWS = src.blows;
    }
  }
  return out;
}

void stepProfile(Analysis& run) {
  CapacityProject& p = run.project;
  StepArrays& st = run.steps;
  st = StepArrays{};
  st.z.reserve(kRowCapacity);
  st.fz.reserve(kRowCapacity);

  run.summaries.assign(p.layers.size(), LayerSummary{});
  for (size_t i = 0; i < p.layers.size(); ++i) run.summaries[i].type = p.layers[i].type;

  Carry carry;
  StressTable stress;
  WeakRockValidityLog validity;
  for (int i = 1; i <= p.NL; ++i) {
    ProfileLayer& layer = p.layers[static_cast<size_t>(i)];
    if (!(layer.bottom > p.TOPLENG)) continue;
    layer.bottom = roundedFoot(layer.bottom);
    // The stress profile follows the bottoms as they are rounded.
    stress.build(p);
    const float top = p.layers[static_cast<size_t>(i - 1)].bottom;
    const float start = top < p.TOPLENG ? p.TOPLENG : top;
    const int count = truncatedInt(layer.bottom, "THE BOTTOM DEPTH OF A LAYER") - truncatedInt(start, "THE TOP DEPTH OF A LAYER");
    for (int s = 1; s <= count; ++s) {
      StepPlace at;
      at.layer = i;
      at.z = start + static_cast<float>(s);
      at.e = top < p.TOPLENG ? static_cast<float>(s) + p.TOPLENG - top : static_cast<float>(s);
      at.T = layer.bottom - top;
      at.top = top;
      at.first = s == 1;
      step(run, stress, at, carry, validity);
    }
    recordWeakRockValidity(run, validity, i);
  }
}

}  // namespace korven
