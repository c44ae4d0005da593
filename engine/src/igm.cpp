// Decomposed rock and weak rock: resistance steps and load-settlement curves.
#include "igm.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "float_math.h"
#include "format.h"
#include "table_lookup.h"
#include "units.h"
#include "socket.h"  // report heading, no-curve warning

namespace korven {

namespace {

constexpr float kPa = 2115.7f;                 // atmospheric pressure, psf
constexpr float kFluidConcretePcf = 150.0f;    // unit weight of fluid concrete
constexpr float kPi = 3.1416f;
constexpr float kRad30 = 0.5236f;              // 30 degrees
constexpr float kPsfPerKPa = 20.88f;
constexpr float kPaPerPsf = 47.88f;
constexpr float kMmPerIn = 25.4f;
constexpr float kMPerIn = 0.0254f;
constexpr float kMaxFluidDepthFt = 40.0f;      // depth below which the fluid pressure no longer grows
constexpr float kBaseStressLimit = 2.5f;       // qb at most 2.5 qu
constexpr float kMinShaftLengthFt = 0.0001f;
constexpr float kPoisson = 0.4f;               // decomposed rock, whatever the layer's entry
constexpr float kBlowCountModulus = 46545.4f;  // Eb = 46545.4 N^0.82 psf
constexpr float kBlowCountExponent = 0.82f;

// --- tables ------------------------------------------------------------------

// A two-way table: each row read at the column value, then the two rows that
// bracket the row key interpolated (a key outside the rows takes the end row).
template <std::size_t R, std::size_t C>
float lookup2(const std::array<float, R>& rowKeys, const std::array<float, C>& colKeys,
              const std::array<std::array<float, C>, R>& table, float row, float col) {
  if (!(row > rowKeys[0])) return lookup(colKeys, table[0], col);
  if (row >= rowKeys[R - 1]) return lookup(colKeys, table[R - 1], col);
  std::size_t i = 0;
  while (i + 2 < R && row >= rowKeys[i + 1]) ++i;
  const float a = lookup(colKeys, table[i], col);
  const float b = lookup(colKeys, table[i + 1], col);
  return a + (row - rowKeys[i]) * (b - a) / (rowKeys[i + 1] - rowKeys[i]);
}

constexpr std::array<float, 7> kAlphaRows{1, 2, 3, 4, 5, 6, 7};  // sigma_n / pa
constexpr std::array<float, 6> kAlphaCols{10415, 20830, 41660, 62490, 83320, 104150};  // qu, psf
constexpr std::array<std::array<float, 6>, 7> kAlpha{{
    {0.20f, 0.145f, 0.107f, 0.085f, 0.07f, 0.066f},
    {0.34f, 0.235f, 0.16f, 0.14f, 0.118f, 0.10f},
    {0.45f, 0.30f, 0.208f, 0.16f, 0.14f, 0.122f},
    {0.50f, 0.36f, 0.245f, 0.185f, 0.155f, 0.14f},
    {0.50f, 0.40f, 0.26f, 0.21f, 0.16f, 0.15f},
    {0.50f, 0.44f, 0.275f, 0.22f, 0.168f, 0.153f},
    {0.50f, 0.47f, 0.29f, 0.225f, 0.172f, 0.156f},
}};

constexpr std::array<float, 4> kFluidRows{0.0f, 13.12f, 26.25f, 39.37f};  // depth zc, ft
constexpr std::array<float, 3> kFluidCols{5.0f, 6.89f, 8.86f};           // slump, in.
constexpr std::array<std::array<float, 3>, 4> kFluid{{
    {1.0f, 1.0f, 1.0f},
    {0.52f, 0.96f, 1.0f},
    {0.47f, 0.75f, 1.0f},
    {0.35f, 0.65f, 0.90f},
}};

constexpr std::array<float, 4> kRqdKeys{20, 50, 70, 100};
constexpr std::array<float, 4> kClosedJoints{0.05f, 0.15f, 0.70f, 1.0f};
constexpr std::array<float, 4> kOpenJoints{0.05f, 0.10f, 0.30f, 0.60f};

constexpr std::array<float, 6> kJointKeys{0.02f, 0.05f, 0.1f, 0.3f, 0.5f, 1.0f};
constexpr std::array<float, 6> kJointFactor{0.30f, 0.45f, 0.55f, 0.70f, 0.80f, 1.0f};

constexpr std::array<float, 8> kSmoothRows{400, 500, 600, 1000, 1500, 2000, 3000, 4000};  // Em / sigma_n
constexpr std::array<float, 6> kSmoothCols{5, 14, 24, 28, 36, 48};                        // qu / pa
constexpr std::array<std::array<float, 6>, 8> kSmooth{{
    {0.50f, 0.50f, 0.472f, 0.458f, 0.43f, 0.40f},
    {0.50f, 0.48f, 0.42f, 0.40f, 0.36f, 0.30f},
    {0.50f, 0.45f, 0.375f, 0.345f, 0.29f, 0.21f},
    {0.46f, 0.38f, 0.29f, 0.26f, 0.18f, 0.08f},
    {0.42f, 0.35f, 0.255f, 0.22f, 0.15f, 0.05f},
    {0.405f, 0.375f, 0.145f, 0.11f, 0.04f, 0.018f},
    {0.40f, 0.24f, 0.075f, 0.0f, 0.0f, 0.0f},
    {0.40f, 0.22f, 0.0f, 0.0f, 0.0f, 0.0f},
}};

// --- weak rock ---------------------------------------------------------------

// Weak-rock values at a position of a layer.
struct WeakRockPoint {
  float slump = 0;  // in.
  float RQD = 0;
  float delta = 0;  // radians
  float qu = 0;     // psf
  int iface = 1;
  float B = 0;      // socket diameter, scaled, ft
  float EL = 0;     // tsf
};

WeakRockPoint weakRockPointAt(const IgmLayer& layer, float e, float socketScale, bool si) {
  WeakRockPoint p;
  p.slump = igmAt(layer, &IgmRow::SLUMP, e);
  if (si) p.slump = p.slump * 1000.0f / kMmPerIn;
  p.RQD = igmAt(layer, &IgmRow::RQD, e);
  p.delta = igmAt(layer, &IgmRow::DELTA, e) * kPi / 180.0f;
  p.qu = igmAt(layer, &IgmRow::QUR, e);
  // The interface condition is a code 1 to 4 at both ends of the layer; a
  // position outside the layer (a design depth below it) must not carry it
  // beyond those codes.
  const float code = igmAt(layer, &IgmRow::IFACE, e);
  p.iface = code >= 4.0f ? 4 : code >= 3.0f ? 3 : code >= 2.0f ? 2 : 1;
  p.B = igmAt(layer, &IgmRow::BDS, e) * socketScale;
  p.EL = igmAt(layer, &IgmRow::EL, e);
  return p;
}

bool smoothInterface(int iface) { return iface == 2 || iface == 4; }
bool openJoints(int iface) { return iface == 3 || iface == 4; }

// Factors of the socket model for one position (the side and base rules of
// the weak-rock method before the movement enters).
struct WeakRockFactors {
  float zc = 0, M = 0, sigmaN = 0, alpha = 0, fa = 0, EmEi = 0, alphaE = 0, fmax = 0;
  float Em = 0, n = 0, LB = 0, EcEm = 0, Omega = 0, Gamma = 0;
};

WeakRockFactors weakRockFactors(const WeakRockPoint& p, float DPROP, float ztop, float Ls, float Ei, float Ec) {
  WeakRockFactors f;
  f.zc = DPROP - (DPROP - ztop) * 0.5f;
  if (f.zc > kMaxFluidDepthFt) f.zc = kMaxFluidDepthFt;
  f.M = fluidConcreteFactor(p.slump, f.zc);
  f.sigmaN = kFluidConcretePcf * f.M * f.zc;
  f.alpha = adhesionFactor(f.sigmaN / kPa, p.qu);
  const bool smooth = smoothInterface(p.iface);
  f.fa = smooth ? fmath::tan(p.delta) * f.alpha * p.qu / fmath::tan(kRad30) : p.qu * 0.5f;
  f.EmEi = weakRockModulusRatio(p.RQD, openJoints(p.iface));
  f.alphaE = jointFactor(f.EmEi);
  f.fmax = f.fa * f.alphaE;
  f.Em = f.EmEi * Ei;
  if (smooth) {
    const float key = f.sigmaN > 0.0f ? f.Em * kPoundsPerTon / f.sigmaN : std::numeric_limits<float>::infinity();
    f.n = smoothSocketFactor(key, p.qu / kPa);
  } else {
    f.n = f.sigmaN / p.qu;
  }
  // n is the share of fmax mobilized at the first yield of the interface;
  // above 1 the softening rule would give more than fmax (and divides by zero
  // on its way), so it is held at 1.
  if (!(f.n <= 1.0f)) f.n = 1.0f;
  f.LB = Ls / p.B;
  f.EcEm = Ec / f.Em;
  const float sq = std::sqrt(f.LB);
  const float lg = fmath::log10(f.EcEm);
  f.Omega = 1.14f * sq - 0.05f * (sq - 1.0f) * lg - 0.44f;
  f.Gamma = 0.37f * sq - 0.15f * (sq - 1.0f) * lg + 0.13f;
  return f;
}

// The side-resistance parameter theta at the socket movement wt.
float weakRockTheta(const WeakRockFactors& f, float Ls, float wt) {
  if (!(f.fmax > 0.0f) || !(f.Em > 0.0f) || !(Ls > 0.0f)) return 0.0f;
  // Gamma falls to 0 only far outside the method's range (the validity
  // messages then apply); theta grows without bound as it does.
  if (!(f.Gamma > 0.0f)) return std::numeric_limits<float>::infinity();
  const float theta = f.Em * kPoundsPerTon * f.Omega / (kPi * Ls * f.Gamma * f.fmax) * wt;
  // A negative Omega (a socket much shorter than its diameter) mobilizes nothing.
  return theta > 0.0f ? theta : 0.0f;
}

// Mobilized share of fmax: linear up to theta = n, softening beyond.
float mobilizedFraction(float theta, float n) {
  if (theta <= n) return theta;
  if (std::isinf(theta)) return 1.0f;
  return n + (1.0f - n) * (theta - n) / (theta - 2.0f * n + 1.0f);
}

// Base stress at the socket movement wt, psf.
float weakRockBaseStress(const WeakRockFactors& f, float Ls, float wt, float qu) {
  float qc = 0.0f;
  if (f.Gamma > 0.0f && f.Em > 0.0f && Ls > 0.0f && f.LB > 0.0f) {
    const float Ek = f.Em * 2.0f * kPaPerPsf;  // kPa
    const float Lmm = Ls * kInchesPerFoot * kMmPerIn;
    const float bracket =
        200.0f * (std::sqrt(f.LB) - f.Omega) * (1.0f + f.LB) / (kPi * Lmm * f.Gamma);
    // A bracket at or below 0 (long sockets in soft rock) has no real power:
    // no base stress is mobilized, as when Gamma vanishes.
    if (bracket > 0.0f) qc = 0.0134f * Ek * f.LB / (1.0f + f.LB) * fmath::pow(bracket, 0.67f);
  }
  float qb = qc * fmath::pow(wt * kInchesPerFoot * kMmPerIn, 0.67f) * kPsfPerKPa;
  if (qb > kBaseStressLimit * qu) qb = kBaseStressLimit * qu;
  return qb;
}

int rockZoneTop(std::span<const IgmLayer> layers) {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].type > 5) return static_cast<int>(i);
  return -1;
}

// --- decomposed rock -----------------------------------------------------------

// Effective vertical stress at the middle of layer I from the layer unit
// weights, less the water pressure when the water table is at or above it.
float layerMidStress(std::span<const IgmLayer> layers, int I, float WTD) {
  float s = 0.0f;
  for (int k = 0; k < I; ++k) {
    const IgmLayer& l = layers[static_cast<std::size_t>(k)];
    s += (l.bottom - l.top) * (l.atTop.GAMMA + l.atBottom.GAMMA) / 2.0f;
  }
  const IgmLayer& l = layers[static_cast<std::size_t>(I)];
  s += (l.bottom - l.top) * (l.atTop.GAMMA + l.atBottom.GAMMA) / 4.0f;
  const float zm = (l.top + l.bottom) / 2.0f;
  if (WTD <= zm) s -= (zm - WTD) * kWaterUnitWeightPcf;
  return s;
}

// Blow-count values of decomposed rock at a position (the step rules).
void decomposedRockAt(const IgmLayer& layer, int I, std::span<const IgmLayer> layers, float e, float z,
                      float sv, float DGH, float socketScale, float DSTART, float WTD,
                      DecomposedRockSolution& s) {
  s.N = igmAt(layer, &IgmRow::BLOWS, e);
  s.B = igmAt(layer, &IgmRow::BDS, e) * socketScale;
  if (s.B < kMinSocketDiameterFt) s.B = DSTART;
  s.sv = z < DGH + 2.0f * s.B ? sv : layerMidStress(layers, I, WTD);
  if (!(s.sv > 0.0f)) {
    // No effective stress: no friction and no base resistance (the limit of
    // the rules as the stress vanishes).
    s.OCR = s.phi = s.K0 = s.fmax = s.qmax = 0.0f;
    return;
  }
  s.OCR = 0.2f * s.N * kPa / s.sv;
  s.phi = fmath::atan(fmath::pow(s.N / (12.2f + 20.3f * s.sv / kPa), 0.34f));
  const float sinPhi = fmath::sin(s.phi);
  s.K0 = (1.0f - sinPhi) * fmath::pow(s.OCR, sinPhi);
  s.fmax = fmath::tan(0.75f * s.phi) * s.K0 * s.sv;
  s.qmax = 2.1459f * s.sv * fmath::pow(s.OCR, 0.8f);
}

void zeroTopColumns(SettlementCurves& LSCURVE) {
  for (SettlementPoint& p : LSCURVE.curve[0]) {
    p.topLoad = 0.0f;
    p.topMovement = 0.0f;
  }
}

}  // namespace

// --- public --------------------------------------------------------------------

float igmAt(const IgmLayer& layer, float IgmRow::* field, float e) {
  const float top = layer.atTop.*field;
  const float bottom = layer.atBottom.*field;
  const float T = layer.bottom - layer.top;
  if (!(T > 0.0f)) return top;
  return top + (bottom - top) * e / T;
}

float adhesionFactor(float sigmaNOverPa, float qu) {
  return lookup2(kAlphaRows, kAlphaCols, kAlpha, sigmaNOverPa, qu);
}

float fluidConcreteFactor(float slumpIn, float zc) { return lookup2(kFluidRows, kFluidCols, kFluid, zc, slumpIn); }

float weakRockModulusRatio(float RQD, bool open) { return lookup(kRqdKeys, open ? kOpenJoints : kClosedJoints, RQD); }

float jointFactor(float EmOverEi) { return lookup(kJointKeys, kJointFactor, EmOverEi); }

float smoothSocketFactor(float EmOverSigmaN, float quOverPa) {
  return lookup2(kSmoothRows, kSmoothCols, kSmooth, EmOverSigmaN, quOverPa);
}

void WeakRockValidityLog::add(const WeakRockValidity& v, float z) {
  for (int c = 0; c < kWeakRockChecks; ++c) {
    if (!v.outside[static_cast<std::size_t>(c)]) continue;
    Range& r = ranges_[static_cast<std::size_t>(c)];
    const float value = v.value[static_cast<std::size_t>(c)];
    if (r.steps == 0) {
      r.zFrom = z;
      r.first = r.low = r.high = value;
    }
    r.zTo = z;
    r.low = std::fmin(r.low, value);
    r.high = std::fmax(r.high, value);
    r.steps += 1;
  }
}

bool WeakRockValidityLog::empty() const {
  for (const Range& r : ranges_)
    if (r.steps > 0) return false;
  return true;
}

IgmStepResult weakRockStep(const IgmStepInput& in, IgmState& state) {
  IgmStepResult result;
  const std::span<const IgmLayer> layers = in.layers;
  const IgmLayer& layer = layers[static_cast<std::size_t>(in.layer)];

  // Top of the rock zone and socket length below it.
  const int zoneLayer = rockZoneTop(layers);
  const float ztop = zoneLayer >= 0 ? layers[static_cast<std::size_t>(zoneLayer)].top : layer.top;
  float Ls = state.socketLength;
  for (const IgmLayer& r : layers) {
    if (r.type > 5 && r.bottom >= in.e) {
      Ls = in.e + r.top - ztop;
      if (Ls < r.atBottom.BDS) Ls = r.atBottom.BDS;
      break;
    }
  }
  if (Ls < 0.0f) Ls = 1.0f;
  state.socketLength = Ls;
  const float Lprime = in.DGH - ztop;

  const WeakRockPoint p = weakRockPointAt(layer, in.e, in.socketScale, in.si);
  state.modulusSum += p.EL;
  state.modulusCount += 1;
  const float Ei = state.modulusSum / static_cast<float>(state.modulusCount);

  WeakRockValidity& check = result.validity;
  auto outside = [&check](WeakRockCheck c, float value) {
    check.outside[static_cast<std::size_t>(c)] = true;
    check.value[static_cast<std::size_t>(c)] = value;
  };
  if (!(p.B > 0.0f)) {
    // No socket: nothing to compute; the diameter message says why.
    outside(kSocketDiameter, p.B);
    return result;
  }

  const WeakRockFactors f = weakRockFactors(p, in.DGH, ztop, Ls, Ei, in.Ec);
  const float wt = 0.05f * p.B;
  const float theta = weakRockTheta(f, Ls, wt);

  const float LprimeB = Lprime / p.B;
  if (LprimeB <= 2.0f) outside(kShortSocket, LprimeB);
  if (f.LB > 20.0f) outside(kSlenderSocket, f.LB);
  if (!(f.EcEm >= 10.0f && f.EcEm <= 500.0f)) outside(kModulusRatio, f.EcEm);
  if (p.B < 1.64f || p.B > 5.0f) outside(kSocketDiameter, p.B);

  const float qb = weakRockBaseStress(f, Ls, wt, p.qu);
  result.tau = smoothInterface(p.iface) ? f.fmax : f.fmax * mobilizedFraction(theta, f.n);
  result.q = p.B * qb * p.B * kPiOver4 / kPoundsPerTon;
  return result;
}

IgmStepResult decomposedRockStep(const IgmStepInput& in) {
  const IgmLayer& layer = in.layers[static_cast<std::size_t>(in.layer)];
  DecomposedRockSolution s;
  decomposedRockAt(layer, in.layer, in.layers, in.e, in.z, in.sv, in.DGH, in.socketScale, in.DSTART, in.WTD, s);
  IgmStepResult result;
  result.tau = s.fmax;
  result.q = s.qmax * kPi * s.B * s.B / 4.0f / kPoundsPerTon;
  return result;
}

bool weakRockCurve(const IgmCurveInput& in, IgmState& state, std::ostream& report, std::ostream& notes,
                   SettlementCurves& LSCURVE) {
  writeLoadSettlementHeading(report);
  auto& curve = LSCURVE.curve[0];
  const std::span<const IgmLayer> layers = in.layers;
  const IgmLayer& tip = layers[static_cast<std::size_t>(in.tipLayer)];

  const int zoneLayer = rockZoneTop(layers);
  const float ztop = zoneLayer >= 0 ? layers[static_cast<std::size_t>(zoneLayer)].top : tip.top;
  const float L = in.DGH - ztop;
  const float eDesign = in.DGH - tip.top;
  const WeakRockPoint design = weakRockPointAt(tip, eDesign, in.socketScale, in.si);
  const char* reason = nullptr;
  if (!(L > 0.0f)) reason = "THE SOCKET IN WEAK ROCK HAS NO LENGTH AT THE DESIGN DEPTH.";
  else if (!(design.B >= kMinSocketDiameterFt)) reason = "THE DIAMETER OF THE SOCKET IN WEAK ROCK IS ZERO.";
  else if (!(in.Ec > 0.0f)) reason = "THE ELASTIC MODULUS OF THE SHAFT IS ZERO.";
  if (reason) {
    zeroTopColumns(LSCURVE);
    for (SettlementPoint& pt : curve) pt.tipMovement = 0.0f;
    writeNoCurveWarning(report, notes, reason);
    return false;
  }

  float B = igmAt(tip, &IgmRow::BDS, in.lastE) * in.socketScale;
  std::array<float, 15> wt{};
  std::array<float, 15> load{};
  for (int k = 0; k < 15; ++k) {
    const float c = k < 12 ? 0.00009f * fmath::pow(1.5f, static_cast<float>(k))
                           : (k == 12 ? 0.0125f : (k == 13 ? 0.025f : 0.05f));
    wt[static_cast<std::size_t>(k)] = B * c;
    const float w = wt[static_cast<std::size_t>(k)];
    B = design.B;
    state.modulusSum += design.EL;
    state.modulusCount += 1;
    const float Ei = state.modulusSum / static_cast<float>(state.modulusCount);
    const WeakRockFactors f = weakRockFactors(design, in.DGH, ztop, L, Ei, in.Ec);
    const float theta = weakRockTheta(f, L, w);
    const float qb = weakRockBaseStress(f, L, w, design.qu);
    float side = kPi * B * L * f.fmax * mobilizedFraction(theta, f.n) + state.QSabove * kPoundsPerTon;
    if (side > in.QSult * kPoundsPerTon) side = in.QSult * kPoundsPerTon;
    const float base = kPi * B * B * qb / 4.0f;
    load[static_cast<std::size_t>(k)] = (side + base) / kPoundsPerTon;
  }

  for (std::size_t k = 0; k < 15; ++k) {
    const float P = load[k];
    // Elastic shortening of the shaft above the socket, in.
    const float delta = P * kPoundsPerTon * ztop * kInchesPerFoot / (in.Ec * kPoundsPerTon / kSqInPerSqFt) /
                        (B * B * kPiOver4 * kSqInPerSqFt);
    SettlementPoint& pt = curve[k];
    if (in.si) {
      pt.topMovement = wt[k] / kFeetPerMetre + delta * kMPerIn;
      pt.topLoad = P * kKnPerTon;
    } else {
      pt.topMovement = wt[k] * kInchesPerFoot + delta;
      pt.topLoad = P;
    }
    pt.tipMovement = 0.0f;
  }
  return true;
}

DecomposedRockSolution solveDecomposedRock(const IgmCurveInput& in) {
  const std::span<const IgmLayer> layers = in.layers;
  const int I = in.tipLayer;
  const IgmLayer& tip = layers[static_cast<std::size_t>(I)];
  DecomposedRockSolution s;
  decomposedRockAt(tip, I, layers, in.lastE, in.lastZ, in.lastSv, in.DGH, in.socketScale, in.DSTART, in.WTD, s);

  const float topAbove = I > 0 ? layers[static_cast<std::size_t>(I - 1)].top : 0.0f;
  s.L = in.DGH - topAbove;
  if (s.L < kMinShaftLengthFt) s.L = tip.bottom;

  if (tip.atBottom.EL > 0.001f) {
    s.Eb = tip.atBottom.EL * kPoundsPerTon;
    s.rho = ((tip.atTop.EL + tip.atBottom.EL) / 2.0f) / tip.atBottom.EL;
  } else {
    s.Eb = kBlowCountModulus * fmath::pow(s.N, kBlowCountExponent);
    s.rho = tip.atTop.BLOWS / tip.atBottom.BLOWS;
  }
  const float nu = kPoisson;
  s.lambda = in.Ec * 2.6f * kPoundsPerTon / s.Eb;
  const float LB = s.L / s.B;
  s.zeta = fmath::log((0.25f + 2.5f * (2.5f * s.rho * (1.0f - nu) - 0.25f)) * 2.0f * LB);
  s.muL = 2.0f * LB * std::sqrt(2.0f / (s.zeta * s.lambda));
  const float th = fmath::tanh(s.muL);
  s.I = 4.0f * (1.0f + nu) * (1.0f + 8.0f * th * LB / (2.5f * (1.0f - nu) * kPi * s.lambda * s.muL)) /
        (12.5664f * s.rho * th * LB / (s.zeta * s.muL) + 16.0f / (1.0f - nu));
  const float Qs = in.QSult * kPoundsPerTon;
  const float share = 1.0f - s.I / (2.5f * (1.0f - nu) * (1.0f + nu) * fmath::cosh(s.muL));
  s.P1 = Qs / share;
  s.w1 = s.I * s.P1 / (s.Eb * s.B);
  s.Qult = s.qmax * kPi * s.B * s.B / 4.0f + Qs;
  s.dw = (1.0f - nu) * (1.0f + nu) * (s.Qult - s.P1) / s.B / (0.4f * s.Eb);

  s.valid = s.Eb > 0.0f && s.B > 0.0f && s.L > 0.0f && s.lambda > 0.0f && s.zeta > 0.0f && share > 0.0f &&
            std::isfinite(s.muL) && std::isfinite(s.I) && std::isfinite(s.P1) && std::isfinite(s.w1) &&
            std::isfinite(s.Qult) && std::isfinite(s.dw);
  return s;
}

bool decomposedRockCurve(const IgmCurveInput& in, std::ostream& report, std::ostream& notes,
                         SettlementCurves& LSCURVE) {
  writeLoadSettlementHeading(report);
  const DecomposedRockSolution s = solveDecomposedRock(in);
  if (!s.valid) {
    zeroTopColumns(LSCURVE);
    writeNoCurveWarning(report, notes,
                        "THE STIFFNESS OF THE SHAFT IN DECOMPOSED ROCK HAS NO FINITE VALUE\n"
                        "FOR THESE DATA (CHECK THE BLOW COUNTS, THE MODULUS AND THE SOCKET).");
    return false;
  }
  std::array<float, 15> w{};
  std::array<float, 15> P{};
  for (std::size_t k = 1; k <= 15; ++k) {
    const float kf = static_cast<float>(k);
    if (k <= 10) {
      w[k - 1] = kf * s.w1 / 10.0f;
      P[k - 1] = kf * s.P1 / 10.0f / kPoundsPerTon;
    } else if (k <= 14) {
      w[k - 1] = s.w1 + (kf - 10.0f) * s.dw / 4.0f;
      P[k - 1] = s.P1 / kPoundsPerTon + (kf - 10.0f) * (s.Qult - s.P1) / 4.0f / kPoundsPerTon;
    } else {
      w[k - 1] = 1.2f * (s.w1 + s.dw);
      P[k - 1] = P[13];
    }
  }
  auto& curve = LSCURVE.curve[0];
  for (std::size_t k = 0; k < 15; ++k) {
    SettlementPoint& pt = curve[k];
    pt.topMovement = w[k];
    pt.topLoad = P[k];
    if (w[k] > 0.0f) {
      if (in.si) {
        pt.topMovement = w[k] / kFeetPerMetre;
        pt.topLoad = P[k] * kKnPerTon;
      } else {
        pt.topMovement = w[k] * kInchesPerFoot;
      }
    }
  }
  return true;
}

}  // namespace korven
