// t-z load-settlement analysis of a shaft whose tip lies in soil.
//
// The shaft is cut into M elements of equal length. Starting from an assumed
// movement of the tip, the tip load is read from the base curve; then each
// element, from the tip upward, takes the load of the element below plus the
// side load transferred along its length, and its movement from the elastic
// shortening under the mean axial load. The load transfer depends on the
// movement at the element's middle, so each element is iterated until that
// movement settles. Fifteen assumed tip movements give fifteen points of the
// load-settlement curve of the shaft top.
#include "tz.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "format.h"
#include "korven/engine.h"
#include "korven/platform/files.h"
#include "tz_model.h"
#include "units.h"

namespace korven {

namespace {

// Unit conversions into the solver's inches, pounds and psi.
constexpr float kKnPerSqMPerPsi = 6.894f;  // Ec entered in kN/sq m (SI projects)

// Shaft geometry.
constexpr float kPerimeterFactor = 3.1416f;
constexpr float kAreaFactor = 0.7854f;

// Element zones and curve depths.
constexpr float kThinZone = 1e-12f;           // a zone thinner than this has no thickness
constexpr float kThinZoneDepth = 0.1f;        // thickness given to such a zone, in.
constexpr float kFirstCurveOffset = 12.01f;   // first curve of a layer below its top, in.
constexpr float kLastCurveOffset = 0.01f;     // last curve of a layer above its bottom, in.
constexpr float kProfileReach = 0.1f;         // how far below the strength profile a depth may lie, in.

// Solution.
constexpr float kTolerance = 0.0001f;         // movement at an element's middle, in.
constexpr float kTipMovementGrowth = 1.25f;   // keeps the last three tip movements rising

// Report units.
constexpr float kNewtonsPerPound = 4.448f;
constexpr float kNewtonsPerKn = 1000.0f;
constexpr float kInchesPerMetre = 39.37f;
constexpr float kMetresPerInch = 0.0254f;
constexpr float kKpaPerPsi = 6.895f;

constexpr int kSiUnits = 2;

// Normalized side curves: movement / stem diameter; load transfer / fmax for
// the trend, upper-bound and lower-bound curves.
constexpr std::array<float, kTzCurvePointCount> kCohesionlessSideMovement = {
    0.0f, 0.001f, 0.002f, 0.003f, 0.005f, 0.006f, 0.008f, 0.012f, 0.016f, 0.10f};
constexpr std::array<std::array<float, kTzCurvePointCount>, 3> kCohesionlessSideLoad = {{
    {0.0f, 0.335f, 0.58f, 0.72f, 0.86f, 0.91f, 0.95f, 0.965f, 0.96f, 0.95f},
    {0.0f, 0.45f, 0.76f, 0.90f, 0.98f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f},
    {0.0f, 0.22f, 0.40f, 0.54f, 0.74f, 0.82f, 0.90f, 0.93f, 0.92f, 0.90f},
}};
constexpr std::array<float, kTzCurvePointCount> kCohesiveSideMovement = {
    0.0f, 0.001f, 0.002f, 0.003f, 0.005f, 0.006f, 0.008f, 0.012f, 0.016f, 0.02f};
constexpr std::array<std::array<float, kTzCurvePointCount>, 3> kCohesiveSideLoad = {{
    {0.0f, 0.51f, 0.72f, 0.90f, 0.925f, 0.945f, 0.955f, 0.925f, 0.90f, 0.835f},
    {0.0f, 0.74f, 0.92f, 0.97f, 1.01f, 1.02f, 1.02f, 1.00f, 0.96f, 0.92f},
    {0.0f, 0.29f, 0.52f, 0.70f, 0.84f, 0.87f, 0.89f, 0.85f, 0.80f, 0.75f},
}};

// Normalized base curves: movement / tip diameter; tip load / QB.
constexpr std::array<float, kTzCurvePointCount> kBaseMovement = {
    0.0f, 0.005f, 0.01f, 0.015f, 0.025f, 0.03f, 0.04f, 0.05f, 0.07f, 0.10f};
constexpr std::array<std::array<float, kTzCurvePointCount>, 3> kCohesionlessBaseLoad = {{
    {0.0f, 0.175f, 0.345f, 0.485f, 0.64f, 0.73f, 0.88f, 1.015f, 1.195f, 1.46f},
    {0.0f, 0.25f, 0.48f, 0.67f, 0.76f, 0.84f, 0.96f, 1.08f, 1.28f, 1.61f},
    {0.0f, 0.10f, 0.21f, 0.30f, 0.52f, 0.62f, 0.80f, 0.95f, 1.11f, 1.32f},
}};
constexpr std::array<std::array<float, kTzCurvePointCount>, 3> kCohesiveBaseLoad = {{
    {0.0f, 0.395f, 0.56f, 0.70f, 0.865f, 0.90f, 0.95f, 0.97f, 0.98f, 0.991f},
    {0.0f, 0.59f, 0.75f, 0.86f, 0.96f, 0.98f, 0.995f, 0.995f, 0.994f, 0.992f},
    {0.0f, 0.20f, 0.37f, 0.54f, 0.77f, 0.82f, 0.90f, 0.94f, 0.97f, 0.99f},
}};

// Assumed tip movements, in.: twelve fixed values, then three fractions of
// the stem diameter.
constexpr std::array<float, 12> kFixedTipMovements = {0.00001f, 0.00005f, 0.0001f, 0.005f, 0.0075f, 0.01f,
                                                      0.025f,   0.05f,    0.075f,  0.1f,   0.25f,  0.5f};
constexpr std::array<float, 3> kTipMovementFractions = {0.01f, 0.025f, 0.05f};

constexpr int kSoilSand = 1;
constexpr int kSoilGravellySand = 8;
constexpr int kSoilGravel = 9;

bool sideCohesionless(int soil) { return soil == kSoilSand; }
bool baseCohesionless(int soil) { return soil == kSoilSand || soil == kSoilGravellySand || soil == kSoilGravel; }

// Linear interpolation between (x0, y0) and (x1, y1); a vertical step (two
// points at the same depth) takes the deeper point's value.
float interpolate(float x0, float y0, float x1, float y1, float x) {
  if (x1 == x0) return y1;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// Unit side resistance of the step profile at depth z: linear between the
// step before the first step deeper than z and that step; the profile starts
// with 0 at the ground surface and keeps the last step's value below it.
float stepProfileSide(const std::vector<TzStepPoint>& steps, float z) {
  if (steps.empty()) return 0.0f;
  for (size_t k = 0; k < steps.size(); ++k) {
    if (steps[k].depth > z) {
      if (k == 0) return interpolate(0.0f, 0.0f, steps[0].depth, steps[0].side, z);
      return interpolate(steps[k - 1].depth, steps[k - 1].side, steps[k].depth, steps[k].side, z);
    }
  }
  return steps.back().side;
}

// Unit side resistance of the strength profile at depth z: linear between the
// point before the first point deeper than z and that point; at or below the
// deepest point the last two points are extended.
float strengthProfileSide(const std::vector<TzStrengthPoint>& points, float z) {
  const size_t n = points.size();
  if (n == 1) return points[0].side;
  size_t upper = n - 1;
  for (size_t k = 0; k < n; ++k) {
    if (points[k].depth > z) {
      upper = k == 0 ? 1 : k;
      break;
    }
  }
  const TzStrengthPoint& a = points[upper - 1];
  const TzStrengthPoint& b = points[upper];
  return interpolate(a.depth, a.side, b.depth, b.side, z);
}

// Axial stiffness at depth z: linear between the points of the stiffness profile.
float stiffnessAt(const std::array<TzStiffnessPoint, 3>& profile, float z) {
  for (size_t k = 1; k < profile.size(); ++k) {
    if (profile[k].depth > z) return interpolate(profile[k - 1].depth, profile[k - 1].AE, profile[k].depth, profile[k].AE, z);
  }
  return profile.back().AE;
}

std::string rejectMessage(const std::string& reason) {
  return "\n *********************ERROR**********************\n"
         " THE T-Z LOAD-SETTLEMENT ANALYSIS CANNOT USE THIS SHAFT:\n " +
         reason + "\n";
}

bool positive(float v) { return v > 0.0f && std::isfinite(v); }

struct ReportUnits {
  bool si;
  float load(float pounds) const { return si ? pounds * kNewtonsPerPound / kNewtonsPerKn : pounds / kPoundsPerTon; }
  float movement(float inches) const { return si ? inches / kInchesPerMetre : inches; }
  // The listing of the curves converts lengths and stresses with its own factors.
  float listingLength(float inches) const { return si ? inches * kMetresPerInch : inches; }
  float listingStress(float psi) const { return si ? psi * kKpaPerPsi : psi; }
  const char* forceLabel() const { return si ? "KN." : "ton"; }
  const char* lengthLabel() const { return si ? " M." : "IN."; }
  const char* stressLabel() const { return si ? "KPA" : "PSI"; }
};

}  // namespace

std::array<float, kTzPoints> assumedTipMovements(float D12) {
  std::array<float, kTzPoints> w{};
  for (size_t k = 0; k < kFixedTipMovements.size(); ++k) w[k] = kFixedTipMovements[k];
  for (size_t k = 0; k < kTipMovementFractions.size(); ++k) {
    const size_t i = kFixedTipMovements.size() + k;
    w[i] = kTipMovementFractions[k] * D12;
    // The curve must keep rising: a value below the one before it is replaced
    // by 1.25 times that value.
    if (w[i] < w[i - 1]) w[i] = kTipMovementGrowth * w[i - 1];
  }
  return w;
}

namespace {

// Index of the first point whose movement exceeds w; kTzCurvePointCount when
// w lies at or beyond the last point.
inline int segmentOf(const std::array<float, kTzCurvePointCount>& movement, float w) {
  int k = 0;
  while (k < kTzCurvePointCount && !(movement[k] > w)) ++k;
  return k;
}

// Load transfer of a curve at w, given the segment of w in its movements.
inline float readSegment(const std::array<float, kTzCurvePointCount>& movement,
                         const std::array<float, kTzCurvePointCount>& load, int k, float w) {
  if (k == kTzCurvePointCount) return load[kTzCurvePointCount - 1];  // flat beyond the last point
  if (k == 0) return load[0];
  return load[k - 1] + (load[k] - load[k - 1]) * (w - movement[k - 1]) / (movement[k] - movement[k - 1]);
}

}  // namespace

float readCurve(const std::array<float, kTzCurvePointCount>& movement,
                const std::array<float, kTzCurvePointCount>& load, float w) {
  return readSegment(movement, load, segmentOf(movement, w), w);
}

double normalizedTransfer(TransferCurve curve, int KCURVE, double ratio) {
  if (KCURVE < 1 || KCURVE > kTzCurves) return 0.0;
  const auto k = static_cast<size_t>(KCURVE - 1);
  const float w = static_cast<float>(ratio);
  switch (curve) {
    case TransferCurve::CohesionlessSide: return readCurve(kCohesionlessSideMovement, kCohesionlessSideLoad[k], w);
    case TransferCurve::CohesiveSide: return readCurve(kCohesiveSideMovement, kCohesiveSideLoad[k], w);
    case TransferCurve::CohesionlessBase: return readCurve(kBaseMovement, kCohesionlessBaseLoad[k], w);
    case TransferCurve::CohesiveBase: return readCurve(kBaseMovement, kCohesiveBaseLoad[k], w);
  }
  return 0.0;
}

TzModel buildTzModel(const TzInput& in) {
  TzModel m;
  m.IUNIT = in.IUNIT;
  m.M = in.M;
  m.profileBottom = std::isfinite(in.profileBottom) ? in.profileBottom * kInchesPerFoot : 0.0f;
  m.NL = static_cast<int>(in.layers.size());

  // Values the column march cannot work with.
  std::string reason;
  if (in.layers.empty()) reason = "THE PROFILE HAS NO LAYERS.";
  else if (in.M < 1) reason = "THE SHAFT HAS NO ELEMENTS (M BELOW 1).";
  else if (!positive(in.L)) reason = "THE SHAFT LENGTH IS NOT POSITIVE.";
  else if (!positive(in.D) || !positive(in.Db)) reason = "THE SHAFT DIAMETER IS NOT POSITIVE.";
  else if (!positive(in.Ec)) reason = "THE ELASTIC MODULUS OF THE SHAFT, Ec, IS NOT POSITIVE.";
  else if (!(in.bottomLength >= 0.0f) || in.bottomLength > in.L)
    reason = "THE BOTTOM LENGTH WITHOUT SIDE RESISTANCE IS OUTSIDE THE SHAFT.";
  else if (!std::isfinite(in.QB) || !std::isfinite(in.TOPLENG)) reason = "THE TIP RESISTANCE OR TOPLENG IS NOT A NUMBER.";
  for (const TzLayer& layer : in.layers) {
    const float values[6] = {layer.zoneTop,  layer.zoneBottom,    layer.sideTop,
                             layer.sideBottom, layer.endBearingTop, layer.endBearingBottom};
    for (float v : values)
      if (!std::isfinite(v) && reason.empty()) reason = "A LAYER OF THE STRENGTH PROFILE HOLDS A VALUE THAT IS NOT A NUMBER.";
  }
  for (const TzStep& step : in.steps)
    if ((!std::isfinite(step.depth) || !std::isfinite(step.side)) && reason.empty())
      reason = "A STEP OF THE SIDE RESISTANCE PROFILE HOLDS A VALUE THAT IS NOT A NUMBER.";
  if (!reason.empty()) {
    m.inputStatus = kStatusInputRejected;
    m.inputReason = reason;
    return m;
  }

  // Conversions, once per shaft.
  const auto psi = [](float tsf) { return tsf * kPoundsPerTon / kSqInPerSqFt; };
  m.D12 = in.D * kInchesPerFoot;
  m.Db12 = in.Db * kInchesPerFoot;
  m.baseWidth = (in.D > in.Db ? in.D : in.Db) * kInchesPerFoot;
  m.L12 = in.L * kInchesPerFoot;
  m.topExclusion = in.TOPLENG * kInchesPerFoot;
  m.QB = in.QB * kPoundsPerTon;
  m.E = in.IUNIT == kSiUnits ? in.Ec / kKnPerSqMPerPsi : in.Ec;
  m.h = m.L12 / static_cast<float>(in.M);
  m.cohesionlessBase = baseCohesionless(in.layers.back().soil);

  m.steps.reserve(in.steps.size());
  for (const TzStep& s : in.steps) m.steps.push_back({s.depth * kInchesPerFoot, psi(s.side)});

  // Strength profile: the top and the bottom of each layer's zone. A zone
  // whose bottom lies above its top (the rows of a shaft whose side zone ends
  // above its tip layer) has no thickness: its bottom point is put at its top,
  // as the element zones below do, so the profile keeps its depth order.
  m.strength.reserve(2 * in.layers.size());
  for (const TzLayer& layer : in.layers) {
    const float top = layer.zoneTop * kInchesPerFoot;
    float bottom = layer.zoneBottom * kInchesPerFoot;
    if (bottom < top) bottom = top;
    m.strength.push_back({top, psi(layer.sideTop), psi(layer.endBearingTop)});
    m.strength.push_back({bottom, psi(layer.sideBottom), psi(layer.endBearingBottom)});
  }
  const float deepest = m.strength.back().depth;

  // Element zones: each layer's zone, at least 0.1 in. thick, starting where
  // the zone of the layer above ends.
  m.zoneTop.resize(in.layers.size());
  m.zoneBottom.resize(in.layers.size());
  for (size_t i = 0; i < in.layers.size(); ++i) {
    float T = in.layers[i].zoneTop * kInchesPerFoot;
    float B = in.layers[i].zoneBottom * kInchesPerFoot;
    if (B - T < kThinZone) B = T + kThinZoneDepth;
    if (i > 0) T = m.zoneBottom[i - 1];
    m.zoneTop[i] = T;
    m.zoneBottom[i] = B;
  }

  // Five side curves per layer: below the top, a quarter, the middle, three
  // quarters and just above the bottom of the zone. The first curve of every
  // layer but the first lies a step (12.01 in.) below the top of its zone,
  // where the layer's first step is. A layer at the bottom of the profile
  // whose zone is thinner than a step (a layer thinner than half a foot
  // rounds to no thickness) has no step of its own: a step below its top
  // lies below the strength profile, where no curve can be given a maximum
  // load transfer. Its first curve lies at the top of its zone instead, so
  // that all its curves stay within the profile; every other layer keeps its
  // curves where they were.
  m.curves.reserve(5 * in.layers.size());
  for (size_t i = 0; i < in.layers.size(); ++i) {
    const float T = m.zoneTop[i];
    const float B = m.zoneBottom[i];
    const float middle = (T + B) / 2.0f;
    const float last = B - kLastCurveOffset;
    float first = i > 0 ? T + kFirstCurveOffset : T;
    if (first > deepest + kProfileReach) first = T;
    const float depths[5] = {first, (T + middle) / 2.0f, middle, (middle + last) / 2.0f, last};
    for (int k = 0; k < 5; ++k) {
      TzSideCurve c;
      c.number = static_cast<int>(5 * i) + k + 1;
      c.soil = in.layers[i].soil;
      c.depth = depths[k];
      m.curves.push_back(c);
    }
  }

  // Maximum load transfer of each curve: from the step profile, the last
  // curve from the strength profile. A curve below the strength profile
  // cannot be given one.
  for (size_t j = 0; j < m.curves.size(); ++j) {
    TzSideCurve& c = m.curves[j];
    if (c.depth > deepest + kProfileReach) {
      m.curveError = kStatusTzNoConvergence;
      m.curveErrorDepth = c.depth;
      m.curveErrorLayer = static_cast<int>(j / 5) + 1;
      m.curveErrorSoil = c.soil;
      m.strengthBottom = deepest;
      return m;
    }
    c.fmax = j + 1 < m.curves.size() ? stepProfileSide(m.steps, c.depth) : strengthProfileSide(m.strength, c.depth);
  }

  // Before a cohesive base table is built, the tip must lie within the
  // strength profile. The profile ends at the bottom of the side zone, so the
  // tip is taken without the bottom length (bell and bottom exclusion), which
  // carries no side resistance by definition.
  if (in.layers.back().soil != kSoilSand) {
    const float tipSideDepth = (in.L - in.bottomLength) * kInchesPerFoot;
    if (tipSideDepth > deepest + kProfileReach) {
      m.curveError = kStatusTzBadCurve;
      m.curveErrorDepth = tipSideDepth;
      m.curveErrorLayer = m.NL;
      m.curveErrorSoil = in.layers.back().soil;
      m.strengthBottom = deepest;
      return m;
    }
  }

  // Shaft stiffness: the stem down to the bottom length, then linear to the
  // tip area at the tip.
  const float A = kAreaFactor * (m.D12 * m.D12);
  const float Ab = kAreaFactor * (m.Db12 * m.Db12);
  m.stiffness[0] = {0.0f, A * m.E};
  m.stiffness[1] = {(in.L - in.bottomLength) * kInchesPerFoot, A * m.E};
  m.stiffness[2] = {m.L12, Ab * m.E};

  m.tipMovements = assumedTipMovements(m.D12);

  // Elements from the tip upward and the side curves each one reads.
  m.elements.resize(static_cast<size_t>(in.M));
  const int lastCurve = static_cast<int>(m.curves.size()) - 1;
  for (int e = 2; e <= in.M + 1; ++e) {
    TzElement& el = m.elements[static_cast<size_t>(e - 2)];
    const float z = m.L12 - m.h / 2.0f - static_cast<float>(e - 2) * m.h;
    el.middle = z;
    el.AE = stiffnessAt(m.stiffness, z);
    if (z < m.topExclusion) {
      el.kind = 0;
      continue;
    }
    int j = 0;
    while (z > m.curves[static_cast<size_t>(j)].depth && j != lastCurve) ++j;
    const float Zj = m.curves[static_cast<size_t>(j)].depth;
    if (z == Zj || j == lastCurve) {
      el.kind = 1;
      el.upper = j;
    } else {
      // Between curve j-1 and curve j; above the first curve, between a zero
      // curve at the ground surface and the first curve.
      const float Zlow = j > 0 ? m.curves[static_cast<size_t>(j - 1)].depth : 0.0f;
      el.kind = 2;
      el.lower = j - 1;
      el.upper = j;
      el.fraction = (z - Zlow) / (Zj - Zlow);
    }
  }

  return m;
}

TzCurveSet buildTzCurves(const TzModel& model, int KCURVE) {
  const size_t bound = static_cast<size_t>(KCURVE - 1);
  TzCurveSet set;
  for (int k = 0; k < kTzCurvePointCount; ++k) {
    set.sideMovement[0][k] = kCohesionlessSideMovement[k] * model.D12;
    set.sideMovement[1][k] = kCohesiveSideMovement[k] * model.D12;
    set.baseMovement[k] = kBaseMovement[k] * model.baseWidth;
    const float baseRatio = model.cohesionlessBase ? kCohesionlessBaseLoad[bound][k] : kCohesiveBaseLoad[bound][k];
    set.baseLoad[k] = baseRatio * model.QB;
  }
  set.sideLoad.resize(model.curves.size());
  set.sideTable.resize(model.curves.size());
  for (size_t j = 0; j < model.curves.size(); ++j) {
    const TzSideCurve& c = model.curves[j];
    const bool cohesionless = sideCohesionless(c.soil);
    set.sideTable[j] = cohesionless ? 0 : 1;
    const auto& ratio = cohesionless ? kCohesionlessSideLoad[bound] : kCohesiveSideLoad[bound];
    for (int k = 0; k < kTzCurvePointCount; ++k) set.sideLoad[j][k] = ratio[k] * c.fmax;
  }
  return set;
}

float elementLoadTransfer(const TzModel&, const TzCurveSet& curves, const TzElement& el, float w) {
  if (el.kind == 0) return 0.0f;
  const size_t upper = static_cast<size_t>(el.upper);
  const auto& upperMovement = curves.sideMovement[curves.sideTable[upper]];
  const int kUpper = segmentOf(upperMovement, w);
  const float tUpper = readSegment(upperMovement, curves.sideLoad[upper], kUpper, w);
  if (el.kind == 1) return tUpper;
  float tLower = 0.0f;
  if (el.lower >= 0) {
    // Curves of the same table share their movements, and so the segment.
    const size_t lower = static_cast<size_t>(el.lower);
    const auto& lowerMovement = curves.sideMovement[curves.sideTable[lower]];
    const int kLower = curves.sideTable[lower] == curves.sideTable[upper] ? kUpper : segmentOf(lowerMovement, w);
    tLower = readSegment(lowerMovement, curves.sideLoad[lower], kLower, w);
  }
  return tLower + (tUpper - tLower) * el.fraction;
}

namespace {

using CurvePoints = std::array<float, kTzCurvePointCount>;

// The curves an element reads its load transfer from, looked up once per
// march instead of at every iteration.
struct ElementReader {
  const CurvePoints* upperMovement = nullptr;
  const CurvePoints* upperLoad = nullptr;
  const CurvePoints* lowerMovement = nullptr;  // null: no lower curve
  const CurvePoints* lowerLoad = nullptr;
  bool sharedMovement = false;  // both curves of one table: one segment
  int kind = 0;
  float fraction = 0;
};

bool rising(const CurvePoints& movement) {
  for (int k = 1; k < kTzCurvePointCount; ++k)
    if (!(movement[k - 1] <= movement[k])) return false;
  return true;
}

// segmentOf, searched from the segment of the previous movement: an
// element's movement changes little from one iteration to the next. Only for
// movements in rising order, where the first point beyond w is the one
// beyond w whose predecessor is not.
inline int segmentNear(const CurvePoints& movement, float w, int k) {
  if (k == kTzCurvePointCount || movement[k] > w) {
    while (k > 0 && movement[k - 1] > w) --k;
    return k;
  }
  while (k < kTzCurvePointCount && !(movement[k] > w)) ++k;
  return k;
}

// elementLoadTransfer for a reader; `segment` carries the segment of the
// upper curve from one call to the next.
inline float readerLoadTransfer(const ElementReader& r, float w, int& segment) {
  if (r.kind == 0) return 0.0f;
  segment = segmentNear(*r.upperMovement, w, segment);
  const float tUpper = readSegment(*r.upperMovement, *r.upperLoad, segment, w);
  if (r.kind == 1) return tUpper;
  float tLower = 0.0f;
  if (r.lowerMovement) {
    const int kLower = r.sharedMovement ? segment : segmentOf(*r.lowerMovement, w);
    tLower = readSegment(*r.lowerMovement, *r.lowerLoad, kLower, w);
  }
  return tLower + (tUpper - tLower) * r.fraction;
}

}  // namespace

bool marchTz(const TzModel& model, const TzCurveSet& curves, std::array<TzSolution, kTzPoints>& points,
             TzMarchFailure* failure) {
  const float h = model.h;
  // Movements the segment search may start anywhere in: rising ones (the
  // tables' movements times a positive diameter always are).
  const bool searchNear = rising(curves.sideMovement[0]) && rising(curves.sideMovement[1]);
  std::vector<ElementReader> readers(model.elements.size());
  for (size_t e = 0; e < model.elements.size(); ++e) {
    const TzElement& el = model.elements[e];
    ElementReader& r = readers[e];
    r.kind = el.kind;
    r.fraction = el.fraction;
    if (el.kind == 0) continue;
    const size_t upper = static_cast<size_t>(el.upper);
    r.upperMovement = &curves.sideMovement[curves.sideTable[upper]];
    r.upperLoad = &curves.sideLoad[upper];
    if (el.kind == 2 && el.lower >= 0) {
      const size_t lower = static_cast<size_t>(el.lower);
      r.lowerMovement = &curves.sideMovement[curves.sideTable[lower]];
      r.lowerLoad = &curves.sideLoad[lower];
      r.sharedMovement = curves.sideTable[lower] == curves.sideTable[upper];
    }
  }
  // The fifteen assumed tip movements are fifteen independent marches. They
  // go up the shaft side by side, element by element, so that the processor
  // works on several of them at once; each one's figures come from the same
  // operations in the same order as a march of its own.
  std::array<float, kTzPoints> Q{};   // load of the lower node
  std::array<float, kTzPoints> wn{};  // movement of the lower node
  std::array<float, kTzPoints> w{};   // trial movement at the element's middle
  std::array<float, kTzPoints> dQ{};
  std::array<int, kTzPoints> segment{};
  std::array<int, kTzPoints> failedAt{};  // element index + 1 where a march gave up; 0: none
  std::array<int, kTzPoints> active{};    // marches still going
  for (int p = 0; p < kTzPoints; ++p) {
    const float w0 = model.tipMovements[static_cast<size_t>(p)];
    Q[p] = readCurve(curves.baseMovement, curves.baseLoad, w0);
    points[static_cast<size_t>(p)].tipLoad = Q[p];
    points[static_cast<size_t>(p)].tipMovement = w0;
    wn[p] = w0;
  }
  int going = kTzPoints;
  for (int p = 0; p < kTzPoints; ++p) active[p] = p;
  for (size_t e = 0; e < model.elements.size() && going > 0; ++e) {
    const ElementReader& reader = readers[e];
    const float AE = model.elements[e].AE;
    std::array<int, kTzPoints> iterating = active;
    int left = going;
    for (int i = 0; i < left; ++i) w[iterating[i]] = wn[iterating[i]];
    for (int iteration = 1; left > 0; ++iteration) {
      int still = 0;
      for (int i = 0; i < left; ++i) {
        const int p = iterating[i];
        if (!searchNear) segment[p] = 0;
        const float t = readerLoadTransfer(reader, w[p], segment[p]);
        dQ[p] = t * kPerimeterFactor * model.D12 * h;
        const float Qe = Q[p] + dQ[p];
        const float wm = wn[p] + ((Qe + Q[p]) / 2.0f + Q[p]) / 2.0f * (h / 2.0f) / AE;
        if (std::fabs(wm - w[p]) <= kTolerance) continue;  // a movement that is not a number never settles
        if (iteration >= kTzMaxIterations) {
          failedAt[p] = static_cast<int>(e) + 1;
          continue;
        }
        w[p] = wm;
        iterating[still++] = p;
      }
      left = still;
    }
    int kept = 0;
    for (int i = 0; i < going; ++i) {
      const int p = active[i];
      if (failedAt[p] != 0) continue;
      wn[p] = wn[p] + h * (Q[p] + dQ[p] / 2.0f) / AE;
      Q[p] = Q[p] + dQ[p];
      active[kept++] = p;
    }
    going = kept;
  }
  // The first march that gave up, in the order of the tip movements, is the
  // one a march of each in turn would have stopped at.
  for (int p = 0; p < kTzPoints; ++p) {
    if (failedAt[p] == 0) continue;
    const size_t e = static_cast<size_t>(failedAt[p] - 1);
    if (failure) *failure = {static_cast<int>(e) + 2, model.elements[e].middle, model.tipMovements[static_cast<size_t>(p)]};
    return false;
  }
  for (int p = 0; p < kTzPoints; ++p) {
    points[static_cast<size_t>(p)].topLoad = Q[p];
    points[static_cast<size_t>(p)].topMovement = wn[p];
  }
  return true;
}

// ---------------------------------------------------------------------------

TzPrepared::TzPrepared(std::shared_ptr<const TzModel> model) : model_(std::move(model)) {}
TzPrepared::TzPrepared(TzPrepared&&) noexcept = default;
TzPrepared& TzPrepared::operator=(TzPrepared&&) noexcept = default;
TzPrepared::~TzPrepared() = default;

TzPrepared prepareTz(const TzInput& in) { return TzPrepared(std::make_shared<const TzModel>(buildTzModel(in))); }

namespace {


std::string listing(const TzModel& m, const TzCurveSet& curves, const ReportUnits& u) {
  using fmt::appendE;
  using fmt::appendI;
  using fmt::X;
  std::string s;
  s.reserve(1000 + m.curves.size() * 380);
  s += X(5) + "NOTE: TZ CURVE DATA ARE AVAILABLE FOR SAND " + "AND CLAY LAYERS ONLY.\n\n\n";
  s += "\n\n" + X(8) + "T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD " + "TRANSFER   PILE MOVEMENT\n";
  s += X(11) + "NO." + X(6) + "POINTS" + X(8) + u.lengthLabel() + X(14) + u.stressLabel() + X(13) + u.lengthLabel() +
       "\n\n";
  // The movement columns are the same for every curve of a table.
  std::array<std::array<char, 16>, kTzCurvePointCount> movementText[2];
  for (int k = 0; k < kTzCurvePointCount; ++k) {
    const float movements[2] = {kCohesionlessSideMovement[k] * m.D12, kCohesiveSideMovement[k] * m.D12};
    for (int table = 0; table < 2; ++table) {
      std::string field;
      appendE(field, u.listingLength(movements[table]), 16, 4);
      std::copy(field.begin(), field.end(), movementText[table][k].begin());
    }
  }
  // Each side curve: its head line, then its points; the loads start with
  // the zero of every curve's first point.
  for (size_t j = 0; j < m.curves.size(); ++j) {
    const TzSideCurve& c = m.curves[j];
    s.append(8, ' ');
    appendI(s, c.number, 5);
    appendI(s, kTzCurvePointCount, 11);
    appendE(s, u.listingLength(c.depth), 16, 4);
    s += '\n';
    const auto& movements = movementText[curves.sideTable[j]];
    for (int k = 0; k < kTzCurvePointCount; ++k) {
      s.append(40, ' ');
      const float load = curves.sideLoad[j][k];
      appendE(s, load == 0.0f ? 0.0f : u.listingStress(load), 17, 4);
      s.append(movements[k].data(), movements[k].size());
      s += '\n';
    }
  }
  s += "\n\n\n" + X(8) + "TIP   LOAD" + X(8) + "TIP MOVEMENT\n";
  s += X(12) + u.forceLabel() + X(15) + u.lengthLabel() + "\n\n";
  for (int k = 0; k < kTzCurvePointCount; ++k) {
    appendE(s, u.load(curves.baseLoad[k]), 18, 4);
    appendE(s, u.listingLength(kBaseMovement[k] * m.baseWidth), 19, 4);
    s += '\n';
  }
  s += "1\n";
  return s;
}

std::string warning(float depth, int width, int decimals, const char* tail) {
  return "**** WARNING ****\nTHE VALUE OF X =" + fmt::E(depth, width, decimals) + tail + "\n";
}

// A depth of the solver (in.) in the units of the project, as people write
// it: "25 ft", "7.62 m".
std::string depthInProjectUnits(float inches, int IUNIT) {
  const float feet = inches / kInchesPerFoot;
  const double value = IUNIT == kSiUnits ? feet / kFeetPerMetre : feet;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s + (IUNIT == kSiUnits ? " m" : " ft");
}

const char* soilName(int soil) {
  static const char* const kNames[] = {"",         "sand",        "clay",       "clay shale",    "strong rock",
                                       "decomposed rock", "weak rock", "strong rock", "gravelly sand", "gravel"};
  return soil >= 1 && soil <= 9 ? kNames[soil] : "soil";
}

// What the bare message of a curve beyond the strength profile means for
// the project, and what to change: the layer, the depth in the project's
// units and the bottom of the profile's side resistance.
std::string beyondProfileAdvice(const TzModel& m) {
  const std::string layer =
      "layer " + std::to_string(m.curveErrorLayer) + " (" + soilName(m.curveErrorSoil) + ")";
  const std::string reach = depthInProjectUnits(m.curveErrorDepth, m.IUNIT);
  std::string profile = "the soil profile";
  if (m.profileBottom > 0.0f) profile += ", which ends at " + depthInProjectUnits(m.profileBottom, m.IUNIT) + ",";
  profile += " gives side resistance only down to " + depthInProjectUnits(m.strengthBottom, m.IUNIT);
  if (m.curveError == kStatusTzBadCurve)
    return "The side of the shaft reaches " + reach + ", but " + profile + ", in " + layer +
           ": extend the profile to at least two shaft diameters below the tip, or shorten the shaft.";
  return "The load-transfer curves of " + layer + " reach " + reach + ", but " + profile +
         ": check the depths of layer " + std::to_string(m.curveErrorLayer) + " and of the layers above it.";
}

}  // namespace

namespace {

// The checks that end a call before its curves exist; false when one did,
// with its message written and `status` set.
bool checksPass(const TzModel& m, int KCURVE, TzOutputs& out, int& status) {
  // A shaft the march cannot use: the reason goes to the report as well as
  // the run notes, as the rock and geomaterial methods do with theirs.
  const auto reject = [&](const std::string& reason, int code) {
    const std::string text = rejectMessage(reason);
    out.notes << text;
    out.report << text;
    out.failure = "THE T-Z LOAD-SETTLEMENT ANALYSIS CANNOT USE THIS SHAFT: " + reason;
    status = code;
  };
  if (KCURVE < 1 || KCURVE > kTzCurves) {
    reject("THE CURVE NUMBER KCURVE IS NOT 1, 2 OR 3.", kStatusInternal);
    return false;
  }
  if (m.inputStatus != 0) {
    reject(m.inputReason, m.inputStatus);
    return false;
  }
  if (m.curveError == kStatusTzNoConvergence || m.curveError == kStatusTzBadCurve) {
    // The bare warning of the method, in the report as the method writes it;
    // in the run notes it is followed by what it means for the project, and
    // so is the reason the caller shows.
    const bool side = m.curveError == kStatusTzNoConvergence;
    const std::string text =
        side ? warning(m.curveErrorDepth, 9, 3, " IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE 1")
             : warning(m.curveErrorDepth, 9, 2, " IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE");
    const std::string advice = beyondProfileAdvice(m);
    out.report << text;
    out.notes << text << advice << "\n";
    out.failure = text.substr(text.find('\n') + 1, text.size() - text.find('\n') - 2) + ". " + advice;
    out.advice = advice;
    out.failureLayer = m.curveErrorLayer;
    out.failureDepthFt = m.curveErrorDepth / kInchesPerFoot;
    status = m.curveError;
    return false;
  }
  return true;
}

}  // namespace

bool writeTzListing(const std::filesystem::path& folder, const std::string& text, std::ostream& notes) {
  const std::filesystem::path listingPath = folder.empty() ? std::filesystem::path("TZDATA.DAT") : folder / "TZDATA.DAT";
  // Replaced whole, like every output: analyses side by side in one folder
  // never see it torn.
  const std::string why = files::replaceFiles({{listingPath, text}});
  if (!why.empty())
    notes << "\n WARNING: THE T-Z CURVE LISTING " << listingPath.string() << " COULD NOT BE WRITTEN.\n";
  return why.empty();
}

void TZSETTLE(const TzPrepared& shaft, int KCURVE, TzOutputs& out, int& status) {
  const TzModel& m = *shaft.model_;
  // TZDATA.DAT holds the curves of the latest call: every call replaces it,
  // and a call that fails before its curves exist leaves it empty.
  if (!checksPass(m, KCURVE, out, status)) {
    if (out.listing)
      out.listing->clear();
    else
      writeTzListing(out.tzFolder, {}, out.notes);
    return;
  }
  TzCurveSet curves = buildTzCurves(m, KCURVE);
  if (out.listing) {
    settleTzCurve(m, curves, KCURVE, out, nullptr, status);
    out.listing->keep(shaft.model_, std::move(curves));
  } else {
    std::string text;
    settleTzCurve(m, curves, KCURVE, out, &text, status);
    writeTzListing(out.tzFolder, text, out.notes);
  }
}

void TzListing::clear() {
  model_.reset();
  curves_.reset();
}

void TzListing::keep(std::shared_ptr<const TzModel> model, TzCurveSet curves) {
  model_ = std::move(model);
  curves_ = std::make_shared<const TzCurveSet>(std::move(curves));
}

std::string TzListing::text() const {
  if (!model_) return {};
  return listing(*model_, *curves_, ReportUnits{model_->IUNIT == kSiUnits});
}

void settleTzCurve(const TzModel& m, const TzCurveSet& curves, int KCURVE, TzOutputs& out, std::string* listingText,
                   int& status) {
  const ReportUnits units{m.IUNIT == kSiUnits};
  if (listingText) *listingText = listing(m, curves, units);

  // Counters of the run: points, elements, (unused), elements.
  out.notes << " " << kTzPoints << " " << m.M << " 0 " << m.M << "\n";

  std::array<TzSolution, kTzPoints> points{};
  TzMarchFailure failure;
  if (!marchTz(m, curves, points, &failure)) {
    const std::string text =
        "\n *********************ERROR**********************\n"
        " THE T-Z SOLUTION DID NOT CONVERGE: AT THE ASSUMED TIP MOVEMENT" +
        fmt::E(failure.tipMovement, 11, 4) + " IN.\n THE MOVEMENT AT THE MIDDLE OF ELEMENT" + fmt::I(failure.element, 5) +
        " (DEPTH" + fmt::E(failure.middle, 11, 4) + " IN.)\n STILL CHANGED BY MORE THAN 0.0001 IN. AFTER " +
        std::to_string(kTzMaxIterations) + " ITERATIONS.\n THE LOAD-SETTLEMENT CURVE WAS NOT COMPUTED.\n";
    out.notes << text;
    out.report << text;
    out.failure = "THE T-Z SOLUTION DID NOT CONVERGE (ELEMENT" + fmt::I(failure.element, 5) +
                  ", ASSUMED TIP MOVEMENT" + fmt::E(failure.tipMovement, 11, 4) + " IN.)";
    status = kStatusSolverLimit;
    return;
  }

  static constexpr const char* kTitles[kTzCurves] = {"RESULT FROM TREND (AVERAGED) LINE", "RESULT FROM UPPER-BOUND LINE",
                                                     "RESULT FROM LOWER-BOUND LINE"};
  std::string table;
  table.reserve(1200);
  table += "\n\n\n" + fmt::X(8) + kTitles[KCURVE - 1] + "\n\n";
  table += fmt::X(8) + "TOP  LOAD     TOP MOVEMENT       TIP LOAD  " + fmt::X(4) + "TIP  MOVEMENT\n";
  table += fmt::X(11) + units.forceLabel() + fmt::X(13) + units.lengthLabel() + fmt::X(14) + units.forceLabel() +
           fmt::X(12) + units.lengthLabel() + "\n";
  auto& curve = out.LSCURVE.curve[static_cast<size_t>(KCURVE - 1)];
  for (int p = 0; p < kTzPoints; ++p) {
    const TzSolution& s = points[static_cast<size_t>(p)];
    SettlementPoint r{units.load(s.topLoad), units.movement(s.topMovement), units.load(s.tipLoad),
                      units.movement(s.tipMovement)};
    curve[static_cast<size_t>(p)] = r;
    fmt::appendE(table, r.topLoad, 17, 4);
    fmt::appendE(table, r.topMovement, 16, 4);
    fmt::appendE(table, r.tipLoad, 16, 4);
    fmt::appendE(table, r.tipMovement, 16, 4);
    table += '\n';
  }
  out.report << table;
}

}  // namespace korven
