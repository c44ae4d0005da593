// Depth stepping of one trial diameter: the profile is walked down in
// one-foot steps; each step ends the side-contributing part of a shaft and
// gives its cumulated side resistance and the tip resistance of the soil at
// that depth.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "capacity.h"
#include "float_math.h"
#include "format.h"
#include "igm.h"
#include "results_collect.h"
#include "rock.h"
#include "soil_rules.h"

namespace korven {

using fmt::F;
using fmt::X;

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

bool isStrongRock(int type) { return type == kStrongRock || type == kStrongRockBoth; }
bool isGeomaterial(int type) { return type == kDecomposedRock || type == kWeakRock; }
bool isRockLayer(int type) { return type >= kStrongRock && type <= kStrongRockBoth; }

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

// Defaulted side coefficient recomputed at the step depth. Returns true when
// the low-blow-count warning of the gravel rule was written.
bool defaultedCoefficientAt(Analysis& run, ProfileLayer& layer, float z) {
  LayerWorking& w = layer.work;
  if (layer.type == kSand && layer.sandopt > 1) w.coef = soil::sandBetaAt(z, w.n);
  w.coef = soil::limitCoefficient(w.coef);
  if (layer.type == kGravellySand || layer.type == kGravel) {
    w.coef = soil::gravelBetaAt(layer.type, z);
    if (w.n <= 25.0f) {
      const std::string warning = gravelBlowCountWarning();
      run.report << warning;
      run.notes << warning;
      return true;
    }
  }
  return false;
}

bool usesBetaRule(const ProfileLayer& layer) {
  return layer.sandopt >= 2 && (layer.type == kSand || layer.type == kGravellySand || layer.type == kGravel);
}

// Tip resistance q (tons) of the soil at the step, before the tip limit.
float soilTip(Analysis& run, ProfileLayer& layer, const StepPlace& at, float phiDeg) {
  const CapacityProject& p = run.project;
  const PassGeometry& g = run.geom;
  const LayerWorking& w = layer.work;
  const bool ramp = p.IEBS == 1;
  switch (layer.type) {
    case kSand:
    case kGravellySand:
    case kGravel: {
      const bool blowCountRule = layer.type != kSand || layer.atBottom.phi <= soil::kGivenThreshold;
      if (blowCountRule && soil::sandTipBlowCountWarning(w.n)) {
        run.report << sandTipWarning(w.n);
        raise(run, RunMessage::Severity::Warning, "sand-tip-blow-count",
              "blow count above 50: the unit tip resistance is held at 30 tsf", at.layer, at.z);
      }
      return soil::sandTip(blowCountRule, w.n, phiDeg, g.Abase, g.Bb, at.z, ramp);
    }
    case kClay:
    case kClayShale: {
      // An Nc left at zero at one end only is taken as computed at the step.
      const float nc = w.nc > 1e-9f ? w.nc : soil::defaultNc(at.z, p.DSTART, layer.type);
      const bool cohesionGiven =
          layer.atTop.cu > soil::kGivenThreshold || layer.atBottom.cu > soil::kGivenThreshold;
      const float c = cohesionGiven ? interpolate(layer.atTop.cu, layer.atBottom.cu, at) / soil::kPsfPerTsf
                                    : w.n / 10.0f;
      return soil::clayTip(layer.type, c, nc, g.Bb, g.Abase, at.z);
    }
    default:
      throw std::logic_error("no tip rule for layer type " + std::to_string(layer.type));
  }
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

// The weak-rock validity messages of a layer's steps: once for the layer, in
// the report and the run notes and in the results.
void writeWeakRockValidity(Analysis& run, WeakRockValidityLog& log, int layer) {
  if (log.empty()) return;
  static const char* const kCodes[kWeakRockChecks] = {"weak-rock-short-socket", "weak-rock-slender-socket",
                                                      "weak-rock-modulus-ratio", "weak-rock-socket-diameter"};
  static const char* const kTexts[kWeakRockChecks] = {
      "weak rock: design socket length / diameter at most 2 (the method needs 2 to 20)",
      "weak rock: socket length / diameter above 20 (the method needs 2 to 20)",
      "weak rock: Ec/Em outside 10 to 500",
      "weak rock: socket diameter outside 1.64 to 5 ft (0.5 to 1.53 m)"};
  for (int c = 0; c < kWeakRockChecks; ++c) {
    const WeakRockValidityLog::Range& r = log.range(static_cast<WeakRockCheck>(c));
    if (r.steps > 0)
      raiseRange(run, RunMessage::Severity::Warning, kCodes[c], kTexts[c], layer, r.zFrom, r.zTo, r.steps);
  }
  log.write(run.report, run.notes, layer, run.project.si);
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

// One step: the per-step sequence of the side and tip resistance.
void step(Analysis& run, const StressTable& stress, const StepPlace& at, Carry& carry,
          WeakRockValidityLog& validity) {
  CapacityProject& p = run.project;
  PassGeometry& g = run.geom;
  ProfileLayer& layer = p.layers[static_cast<size_t>(at.layer)];
  LayerWorking& w = layer.work;
  const float z = at.z;

  using S = RunMessage::Severity;
  float phiDeg = interpolateLayer(layer, at);
  if (layer.coefDefaulted && defaultedCoefficientAt(run, layer, z))
    raise(run, S::Warning, "gravel-blow-count", "blow count 25 or less: the gravel beta rule should not be used",
          at.layer, z);
  if (layer.type == kSand && w.n < 0.001f && w.phi < 0.001f) {
    run.notes << kSandInputError;
    raise(run, S::Error, "sand-input", "sand without a blow count or a friction angle", at.layer, z);
  }
  if ((layer.type == kSand || layer.type == kClay || layer.type == kClayShale || layer.type == kDecomposedRock) &&
      w.gamma < 50.0f) {
    run.notes << kUnitWeightError;
    raise(run, S::Error, "unit-weight", "total unit weight below 50 lb/ft^3 (7.85 kN/m^3)", at.layer, z);
  }

  // Rock socket (types 4 to 7): the rock strength stands in for the cohesion
  // and sets the side coefficient; the socket follows the trial diameter.
  const bool rockLayer = isRockLayer(layer.type);
  RockStepInput rockIn;
  RockStep rock;
  if (rockLayer) {
    rockIn = rockInputAt(run, layer, at);
    rock = rockStep(rockIn);
    w.c = rock.c;
    w.coef = rock.coefficient;
    run.lastRockQpsi = rock.qpsi;
  }

  w.sv = stress.at(z);
  float tau = fmath::tan(w.phi) * w.sv + w.c;

  // Decomposed and weak rock: their own rules give the unit side resistance
  // (in place of tau) and the tip resistance of the step. In design-load mode
  // their design depth is the layer's mid-depth plus the top exclusion.
  float geomaterialTip = 0;
  if (isGeomaterial(layer.type)) {
    if (p.designLoadMode) p.DGH = 0.5f * (at.top + layer.bottom) + p.TOPLENG;
    const std::vector<IgmLayer> profile = igmProfile(p);
    IgmStepInput in;
    in.layers = profile;
    in.layer = at.layer;
    in.e = at.e;
    in.z = z;
    in.D = g.D;
    in.socketScale = run.socketScale;
    in.DSTART = p.DSTART;
    in.sv = w.sv;
    in.DGH = p.DGH;
    in.WTD = p.WTD;
    in.Ec = p.Ec;
    in.si = p.si;
    const IgmStepResult r = layer.type == kWeakRock ? weakRockStep(in, run.igm) : decomposedRockStep(in);
    if (layer.type == kWeakRock) validity.add(r.validity, z);
    tau = r.tau;
    geomaterialTip = r.q;
  }

  if (layer.type == kSand && w.phi < soil::kGivenThreshold) {
    phiDeg = soil::frictionAngleFromN(w.n, w.sv);
    w.phi = phiDeg / soil::kDegreesPerRadian;
    tau = fmath::tan(w.phi) * w.sv + w.c;
  }
  if ((layer.type == kClay || layer.type == kClayShale) && w.c < soil::kGivenThreshold) {
    if (layer.type == kClay) {
      tau = 0.1f * w.n * 2000.0f;
      run.report << kClayFromBlowCountWarning;
      raise(run, S::Warning, "clay-from-blow-count",
            "clay strength taken from the blow count: not for the final design", at.layer, z);
    } else {
      tau = 2000.0f * w.n / 53.0f;
    }
  }

  // Unit side resistance of the one-foot slice and its accumulation.
  float f = 0;
  float QS = carry.QS;
  float QSf = carry.QSf;
  if (w.coef > 0.0f) {
    if (p.uplift) {
      tau = tau * p.RUPL;
      if (p.RATIO > 1.0f) tau = tau * p.RATIO;
    }
    if (usesBetaRule(layer)) {
      // Effective stress at the middle of the slice.
      const float buoyant = z > p.WTD ? w.gamma - kWaterUnitWeightPcf : w.gamma;
      const float svMid = w.sv - 0.5f * buoyant;
      f = svMid / soil::kPsfPerTsf * w.coef;
      if (p.uplift) f = f * p.RUPL;
      if (layer.type != kGravel) f = std::min(f, soil::kBetaRuleSideLimitTsf);
    } else if (isGeomaterial(layer.type)) {
      f = tau / soil::kPsfPerTsf;
    } else {
      f = tau * w.coef / soil::kPsfPerTsf;
    }
    if (w.tranlm > 0.0001f && f > w.tranlm) f = w.tranlm;
    // In rock the slice is the socket wall; a socket of no diameter leaves
    // the shaft perimeter.
    const float perimeter = rockLayer && !(rock.psock < 0.001f) ? rock.psock : g.perimeter;
    QS = carry.QS + perimeter * f;
    QSf = carry.QSf + perimeter * f * layer.rfs;
  }
  // The side resistance above the weak rock, its first slice included, for
  // the weak-rock settlement curve (kept once per run).
  if (layer.type == kWeakRock && at.first) run.igm.captureQSabove(QS);

  // Tip resistance, its limit, and none in uplift.
  float q = 0;
  if (isStrongRock(layer.type)) {
    // The socket bears on the rock: its area is the base of the pass from
    // here on, its diameter sets the tip zone, and the shaft is no longer
    // above the rock.
    const RockTip tip = strongRockTip(rockIn, rock, run.notes);
    q = tip.q;
    if (!tip.socket)
      raise(run, S::Warning, "rock-tip-no-socket", "no tip resistance from the rock: the socket diameter is zero",
            at.layer, z);
    else if (!(rockIn.CS > 0.0f))
      raise(run, S::Warning, "rock-tip-no-spacing",
            "no tip resistance from the rock: the spacing of discontinuities is zero", at.layer, z);
    if (tip.socket) {
      g.Abase = tip.Abase;
      g.n2D = tip.n2D;
    }
    carry.aboveRock = false;
  } else if (isGeomaterial(layer.type)) {
    q = geomaterialTip;
  } else {
    q = soilTip(run, layer, at, phiDeg);
  }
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
    writeWeakRockValidity(run, validity, i);
  }
}

}  // namespace korven
