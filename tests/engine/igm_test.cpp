#include "igm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace korven;

// Shaft modulus 4,000,000 psi and rock-core modulus 50,000 psi, in tsf.
constexpr float kEc = 4.0e6f * 144.0f / 2000.0f;  // 288,000 tsf

// Curve input of a 3 ft shaft (DSTART 3 ft) whose tip lies in layer 1 of the
// profile, the last depth step at coordinate 20 of that layer.
IgmCurveInput curveInput(const std::vector<IgmLayer>& profile, float DGH, float QSult) {
  IgmCurveInput c;
  c.layers = profile;
  c.tipLayer = 1;
  c.lastE = 20;
  c.DGH = DGH;
  c.QSult = QSult;
  c.D = 3;
  c.socketScale = 1;
  c.DSTART = 3;
  c.Ec = kEc;
  return c;
}
constexpr float kEL = 50000.0f * 144.0f / 2000.0f;  // 3,600 tsf

IgmLayer clayLayer(float top, float bottom) {
  IgmLayer l;
  l.type = 2;
  l.top = top;
  l.bottom = bottom;
  l.atTop.GAMMA = l.atBottom.GAMMA = 120;
  return l;
}

IgmLayer weakRockLayer(float top, float bottom, float qu, int iface, float BDS, float ELtop = kEL,
                       float ELbottom = kEL) {
  IgmLayer l;
  l.type = 6;
  l.top = top;
  l.bottom = bottom;
  for (IgmRow* r : {&l.atTop, &l.atBottom}) {
    r->QUR = qu;
    r->IFACE = static_cast<float>(iface);
    r->SLUMP = 6.89f;
    r->DELTA = 30;
    r->BDS = BDS;
    r->RQD = 60;
  }
  l.atTop.EL = ELtop;
  l.atBottom.EL = ELbottom;
  return l;
}

IgmLayer decomposedLayer(float top, float bottom, float BDS, float ELtsf = 0) {
  IgmLayer l;
  l.type = 5;
  l.top = top;
  l.bottom = bottom;
  for (IgmRow* r : {&l.atTop, &l.atBottom}) {
    r->GAMMA = 130;
    r->BLOWS = 20;
    r->BDS = BDS;
    r->EL = ELtsf;
  }
  return l;
}

// Clay from 0 to 10 ft over weak rock from 10 to 30 ft; a 3 ft shaft in
// design-load mode, DGH = mid-depth of the rock layer = 20 ft.
IgmStepInput weakStep(const std::vector<IgmLayer>& profile, float e) {
  IgmStepInput in;
  in.layers = profile;
  in.layer = 1;
  in.e = e;
  in.z = profile[1].top + e;
  in.D = 3;
  in.socketScale = 1;
  in.DSTART = 3;
  in.DGH = 20;
  in.WTD = 100;
  in.Ec = kEc;
  return in;
}

TEST(IgmTables, ReadByLinearInterpolation) {
  // Adhesion factor: sigma_n / pa = 2.5 at 20830 psf lies halfway between 0.235 and 0.30.
  EXPECT_NEAR(adhesionFactor(2.5f, 20830), 0.2675f, 1e-6f);
  EXPECT_NEAR(adhesionFactor(1.0f, 31245), 0.126f, 1e-6f);  // between columns
  EXPECT_NEAR(adhesionFactor(0.5f, 5000), 0.20f, 1e-6f);    // below both first keys
  EXPECT_NEAR(adhesionFactor(9.0f, 200000), 0.156f, 1e-6f); // beyond both last keys
  // Fluid-concrete factor: rows by depth, columns by slump.
  EXPECT_NEAR(fluidConcreteFactor(6.89f, 13.12f), 0.96f, 1e-6f);
  // Halfway in both: row 13.12 -> 0.74, row 26.25 -> 0.61; 0.675.
  EXPECT_NEAR(fluidConcreteFactor(5.945f, 19.685f), 0.675f, 1e-5f);
  EXPECT_NEAR(fluidConcreteFactor(10.0f, 50.0f), 0.90f, 1e-6f);
  // RQD 60 with closed joints: 0.425 between 0.15 and 0.70; joint factor 0.7625.
  EXPECT_NEAR(weakRockModulusRatio(60, false), 0.425f, 1e-6f);
  EXPECT_NEAR(weakRockModulusRatio(60, true), 0.20f, 1e-6f);
  EXPECT_NEAR(weakRockModulusRatio(10, false), 0.05f, 1e-6f);
  EXPECT_NEAR(jointFactor(0.425f), 0.7625f, 1e-6f);
  EXPECT_NEAR(jointFactor(1.5f), 1.0f, 1e-6f);
  // Smooth-socket n: Em/sigma_n rows, qu/pa columns.
  EXPECT_NEAR(smoothSocketFactor(1000, 24), 0.29f, 1e-6f);
  EXPECT_NEAR(smoothSocketFactor(750, 24), 0.343125f, 1e-6f);  // 0.375 + 150/400 (0.29 - 0.375)
  EXPECT_NEAR(smoothSocketFactor(5000, 60), 0.0f, 1e-6f);
}

// Rough socket with closed joints, qu = 41660 psf, B = 3 ft, step at e = 5 ft
// (z = 15 ft), DGH = 20 ft, rock zone from 10 ft:
//   Ls = 5 + 10 - 10 = 5 ft (not below BDS 3); L' = 10 ft
//   zc = 20 - 10 x 0.5 = 15 ft; M(6.89 in., 15 ft) = 0.96 - 1.88/13.13 x 0.21 = 0.929931
//   sigma_n = 150 x 0.929931 x 15 = 2092.35 psf; n = 2092.35 / 41660 = 0.050224
//   fa = 0.5 qu = 20830; Em/Ei = 0.425, alpha_E = 0.7625: fmax = 15882.875 psf
//   Em = 0.425 x 3600 = 1530 tsf; Ec/Em = 188.235, log10 = 2.274701; L/B = 5/3
//   Omega = 1.14 x 1.290994 - 0.05 x 0.290994 x 2.274701 - 0.44 = 0.998637
//   Gamma = 0.37 x 1.290994 - 0.15 x 0.290994 x 2.274701 + 0.13 = 0.508379
//   wt = 0.15 ft; theta = 1530 x 2000 x 0.998637 / (3.1416 x 5 x 0.508379 x 15882.875) x 0.15 = 3.613955
//   f = fmax [n + (1 - n)(theta - n)/(theta - 2n + 1)] = 15882.875 x 0.800139 = 12708.51 psf
//   Ek = 1530 x 95.76 = 146512.8 kPa; Lmm = 1524
//   bracket = 200 (1.290994 - 0.998637)(2.666667) / (3.1416 x 1524 x 0.508379) = 0.0640603
//   qc = 0.0134 x 146512.8 x 0.625 x 0.0640603^0.67 = 194.659
//   qb = 194.659 x 45.72^0.67 x 20.88 = 52635.2 psf (below 2.5 qu)
//   q = 3 x 52635.2 x 3 x 0.7854 / 2000 = 186.029 tons
// With qu = 20830 the base stress is held at 2.5 qu = 52075 psf: q = 184.049 tons.
TEST(IgmWeakRockStep, RoughSocketByHand) {
  {
    const std::vector<IgmLayer> profile{clayLayer(0, 10), weakRockLayer(10, 30, 41660, 1, 3)};
    IgmState state;
    const IgmStepResult r = weakRockStep(weakStep(profile, 5), state);
    EXPECT_NEAR(r.tau, 12708.51f, 0.5f);
    EXPECT_NEAR(r.q, 186.029f, 0.02f);
    EXPECT_EQ(state.modulusCount, 1);
    EXPECT_FLOAT_EQ(state.modulusSum, kEL);
    EXPECT_FLOAT_EQ(state.socketLength, 5.0f);
    for (bool outside : r.validity.outside) EXPECT_FALSE(outside);
  }
  {
    const std::vector<IgmLayer> profile{clayLayer(0, 10), weakRockLayer(10, 30, 20830, 1, 3)};
    IgmState state;
    const IgmStepResult r = weakRockStep(weakStep(profile, 15), state);
    // Ls = 15, L/B = 5: theta = 4.507957, f = 7941.4375 x 0.847525 = 6730.57 psf.
    EXPECT_NEAR(r.tau, 6730.57f, 0.5f);
    EXPECT_NEAR(r.q, 184.0487f, 0.01f);
  }
}

TEST(IgmWeakRockStep, SmoothSocketTakesFmaxWhateverTheta) {
  // IFACE 2, delta = 30 degrees: fa = tan 30 x 0.145 x 20830 / tan 30 = 3020.35;
  // fmax = 3020.35 x 0.7625 = 2303.02 psf at every step (theta 24.9 at e = 5,
  // 15.5 at e = 15), while the rough socket follows theta.
  const std::vector<IgmLayer> smooth{clayLayer(0, 10), weakRockLayer(10, 30, 20830, 2, 3)};
  const std::vector<IgmLayer> rough{clayLayer(0, 10), weakRockLayer(10, 30, 20830, 1, 3)};
  IgmState state;
  float roughTau[2]{};
  int i = 0;
  for (float e : {5.0f, 15.0f}) {
    EXPECT_NEAR(weakRockStep(weakStep(smooth, e), state).tau, 2303.02f, 0.05f) << e;
    roughTau[i++] = weakRockStep(weakStep(rough, e), state).tau;
  }
  EXPECT_GT(std::fabs(roughTau[0] - roughTau[1]), 100.0f);
}

TEST(IgmWeakRockStep, ValidityChecksOfTheMethodsRange) {
  // B = 1.5 ft: only the diameter is outside its range (L/B = 3.33, L'/B = 6.67, Ec/Em = 188).
  struct Case {
    const char* what;
    float BDS, DGH, Ec, e;
    std::vector<std::pair<WeakRockCheck, float>> outside;  // the checks that fail, with their values
  };
  const Case cases[] = {
      {"socket 1.5 ft", 1.5f, 20, kEc, 5, {{kSocketDiameter, 1.5f}}},
      {"socket 5.5 ft (L'/B = 15/5.5)", 5.5f, 25, kEc, 15, {{kSocketDiameter, 5.5f}}},
      // L' = 15 - 10 = 5 ft: L'/B = 1.67.
      {"short design socket", 3, 15, kEc, 5, {{kShortSocket, 5.0f / 3.0f}}},
      // Ls = 19 ft with B = 0.9 ft: L/B = 21.11; L'/B = 11.11; B below 1.64.
      {"slender socket", 0.9f, 20, kEc, 19, {{kSlenderSocket, 19.0f / 0.9f}, {kSocketDiameter, 0.9f}}},
      // Ec/Em = 10000 / 1530 = 6.54; and 1,000,000 / 1530 = 653.59.
      {"soft shaft", 3, 20, 10000, 5, {{kModulusRatio, 10000.0f / 1530.0f}}},
      {"stiff shaft", 3, 20, 1.0e6f, 5, {{kModulusRatio, 1.0e6f / 1530.0f}}},
      {"in range", 3, 20, kEc, 5, {}},
  };
  for (const Case& c : cases) {
    const std::vector<IgmLayer> profile{clayLayer(0, 10), weakRockLayer(10, 30, 41660, 1, c.BDS)};
    IgmStepInput in = weakStep(profile, c.e);
    in.DGH = c.DGH;
    in.Ec = c.Ec;
    IgmState state;
    const WeakRockValidity v = weakRockStep(in, state).validity;
    std::array<bool, kWeakRockChecks> expected{};
    for (const auto& [check, value] : c.outside) {
      expected[check] = true;
      EXPECT_NEAR(v.value[check], value, 0.01f) << c.what;
    }
    EXPECT_EQ(v.outside, expected) << c.what;
  }
}

// The checks repeat at every step; the log gathers each for the layer, with
// the depths and the number of steps it covers and the range of its value.
TEST(IgmWeakRockStep, ValidityChecksGatheredOncePerLayerWithTheirDepths) {
  const std::vector<IgmLayer> profile{clayLayer(0, 10), weakRockLayer(10, 30, 41660, 1, 1.5f)};
  IgmState state;
  WeakRockValidityLog log;
  for (float e = 1; e <= 20; e += 1) log.add(weakRockStep(weakStep(profile, e), state).validity, 10 + e);
  const WeakRockValidityLog::Range& d = log.range(kSocketDiameter);
  EXPECT_EQ(d.steps, 20);
  EXPECT_EQ(d.zFrom, 11.0f);
  EXPECT_EQ(d.zTo, 30.0f);
  EXPECT_FLOAT_EQ(d.first, 1.5f);
  EXPECT_EQ(d.low, d.high);  // the same at every step
  for (WeakRockCheck c : {kShortSocket, kSlenderSocket, kModulusRatio}) EXPECT_EQ(log.range(c).steps, 0) << c;
  log.clear();
  EXPECT_TRUE(log.empty());  // the next layer starts afresh

  // A value that varies over the layer keeps its first, smallest and largest.
  WeakRockValidity a, b;
  a.outside[kSlenderSocket] = b.outside[kSlenderSocket] = true;
  a.value[kSlenderSocket] = 24.5f;
  b.value[kSlenderSocket] = 21.11f;
  log.add(a, 32.808f);
  log.add(b, 36.0888f);
  const WeakRockValidityLog::Range& r = log.range(kSlenderSocket);
  EXPECT_EQ(r.steps, 2);
  EXPECT_EQ(r.first, 24.5f);
  EXPECT_EQ(r.low, 21.11f);
  EXPECT_EQ(r.high, 24.5f);
  EXPECT_EQ(r.zTo, 36.0888f);
}

TEST(IgmWeakRockStep, OutOfRangeDataGiveFiniteResistances) {
  // Rough socket in very weak rock (qu = 2000 psf below sigma_n = 2092 psf,
  // so sigma_n / qu = 1.046) with a soft core (EL = 20 tsf): at e = 15 theta
  // is 1.105, just past the pole of the softening rule at 2n - 1 = 1.092.
  // The share mobilized at first yield is held at 1, so the step gives fmax
  // = 0.5 x 2000 x 0.7625 = 762.5 psf and never more.
  const std::vector<IgmLayer> profile{clayLayer(0, 10), weakRockLayer(10, 30, 2000, 1, 3, 20, 20)};
  IgmState state;
  EXPECT_FLOAT_EQ(weakRockStep(weakStep(profile, 15), state).tau, 762.5f);
  for (float e = 1; e <= 20; e += 1) {
    IgmState fresh;
    const IgmStepResult r = weakRockStep(weakStep(profile, e), fresh);
    EXPECT_TRUE(std::isfinite(r.tau) && std::isfinite(r.q)) << e;
    EXPECT_LE(r.tau, 762.5f) << e;
    EXPECT_GE(r.tau, 0.0f) << e;
  }

  // A slender socket (L/B = 20) with Ec/Em = 10.5 makes the base-stress
  // bracket negative (sqrt(L/B) - Omega = -0.0087): no base stress, not NaN.
  const std::vector<IgmLayer> slender{clayLayer(0, 10), weakRockLayer(10, 30, 41660, 1, 1)};
  IgmStepInput in = weakStep(slender, 20);
  in.Ec = 10.5f * 1530.0f;
  IgmState single;
  const IgmStepResult r = weakRockStep(in, single);
  EXPECT_EQ(r.q, 0.0f);
  EXPECT_TRUE(std::isfinite(r.tau));
  EXPECT_GT(r.tau, 0.0f);

  // No rock modulus: nothing is mobilized; the modulus ratio has no bound.
  const std::vector<IgmLayer> noModulus{clayLayer(0, 10), weakRockLayer(10, 30, 41660, 1, 3, 0, 0)};
  IgmState empty;
  const IgmStepResult z = weakRockStep(weakStep(noModulus, 5), empty);
  EXPECT_EQ(z.tau, 0.0f);
  EXPECT_EQ(z.q, 0.0f);
  EXPECT_TRUE(z.validity.outside[kModulusRatio]);
  EXPECT_TRUE(std::isinf(z.validity.value[kModulusRatio]));  // reported as UNBOUNDED
}

TEST(IgmWeakRock, ModulusSamplesAndQSaboveLifecycle) {
  // Modulus 3600 tsf at the top of the rock, 7200 at its bottom (20 ft).
  const std::vector<IgmLayer> profile{clayLayer(0, 10), weakRockLayer(10, 30, 41660, 1, 3, 3600, 7200)};
  std::ostringstream report, notes;
  IgmState state;
  weakRockStep(weakStep(profile, 5), state);                     // samples 4500
  const float averaged = weakRockStep(weakStep(profile, 10), state).tau;  // and 5400
  EXPECT_EQ(state.modulusCount, 2);
  EXPECT_FLOAT_EQ(state.modulusSum, 9900.0f);
  IgmState fresh;
  const float alone = weakRockStep(weakStep(profile, 10), fresh).tau;
  EXPECT_NE(averaged, alone);  // Ei is the running average, not the local modulus

  state.resetModulusSamples();
  EXPECT_EQ(state.modulusCount, 0);
  EXPECT_EQ(state.modulusSum, 0.0f);

  // The curve adds 15 samples of the modulus at the design depth (e = 10: 5400).
  IgmCurveInput c = curveInput(profile, 20, 200);
  SettlementCurves curves;
  ASSERT_TRUE(weakRockCurve(c, state, report, notes, curves));
  EXPECT_EQ(state.modulusCount, 15);
  EXPECT_FLOAT_EQ(state.modulusSum, 15 * 5400.0f);

  // QSabove is taken once per run: the first value at or above 0.00001 stays.
  IgmState run;
  run.captureQSabove(0.0f);
  run.captureQSabove(12.5f);
  run.captureQSabove(30.0f);
  EXPECT_FLOAT_EQ(run.QSabove, 12.5f);
}

// Weak-rock curve: clay 0-10 ft over weak rock 10-30 ft, qu = 41660 psf,
// rough, B = 3 ft, DGH = 20 ft, QSabove = 40 tons, QSult = 200 tons.
// Socket L = 20 - 10 = 10 ft (L/B = 3.333): Omega = 1.547430, Gamma = 0.523777,
// fmax = 15882.875 psf, n = 0.050224, Em = 1530 tsf.
//   point 1: wt = 3 x 0.00009 = 0.00027 ft; theta = 0.0048918 (below n):
//     side = 3.1416 x 3 x 10 x 15882.875 x 0.0048918 + 40 x 2000 = 87322.7 lb;
//     qb = 774.567 psf, base = 3.1416 x 9 x 774.567 / 4 = 5475.1 lb; P = 46.399 tons;
//     shortening above the socket = 46.399 x 2000 x 10 x 12 / (288000 x 2000 / 144)
//     / (9 x 0.7854 x 144) = 0.0027350 in.; top movement = 0.00027 x 12 + 0.002735 = 0.0059750 in.
//   point 11 onwards the side is held at QSult: 400000 lb.
//   point 15: wt = 0.15 ft, qb = 53459.7 psf (below 2.5 qu), base = 377885.3 lb,
//     P = 388.943 tons, movement 1.8 + 0.0229267 = 1.8229267 in.
TEST(IgmWeakRockCurve, ByHand) {
  const std::vector<IgmLayer> profile{clayLayer(0, 10), weakRockLayer(10, 30, 41660, 1, 3)};
  IgmCurveInput c = curveInput(profile, 20, 200);
  c.lastZ = 30;
  struct Point {
    int k;
    float load, movement;
  };
  const Point english[] = {{1, 46.3989f, 0.0059750f}, {10, 199.2446f, 0.1363012f},
                           {11, 241.4166f, 0.2010653f}, {15, 388.9427f, 1.8229267f}};
  std::vector<IgmLayer> siProfile = profile;
  siProfile[1].atTop.SLUMP = siProfile[1].atBottom.SLUMP = 6.89f * 0.0254f;  // slump entered in m
  for (bool si : {false, true}) {
    c.si = si;
    c.layers = si ? siProfile : profile;
    IgmState state;
    state.QSabove = 40;
    SettlementCurves curves;
    for (auto& pt : curves.curve[0]) pt.tipLoad = 7.0f;  // the tip load column is not the curve's
    std::ostringstream report, notes;
    ASSERT_TRUE(weakRockCurve(c, state, report, notes, curves));
    EXPECT_EQ(report.str(),
              "\n\n                      LOAD SETTLEMENT RELATIONSHIP      \n"
              "               ------------------------------------------   \n");
    EXPECT_TRUE(notes.str().empty());
    for (const Point& p : english) {
      const SettlementPoint& got = curves.curve[0][static_cast<std::size_t>(p.k - 1)];
      // SI: top movement (ft) / 3.2808 + shortening (in.) x 0.0254; loads x 8.896.
      const float load = si ? p.load * 8.896f : p.load;
      EXPECT_NEAR(got.topLoad, load, load * 2e-4f) << "point " << p.k << (si ? " SI" : "");
      if (!si) {
        EXPECT_NEAR(got.topMovement, p.movement, p.movement * 2e-4f) << "point " << p.k;
      }
      EXPECT_EQ(got.tipMovement, 0.0f);
      EXPECT_EQ(got.tipLoad, 7.0f);
    }
    if (si) {
      EXPECT_NEAR(curves.curve[0][0].topMovement, 0.00015177f, 1e-7f);
      EXPECT_NEAR(curves.curve[0][14].topMovement, 0.0463029f, 1e-5f);
    }
  }
}

TEST(IgmWeakRockCurve, NoSocketBelowTheDesignDepthGivesNoCurve) {
  const std::vector<IgmLayer> profile{clayLayer(0, 10), weakRockLayer(10, 30, 41660, 1, 3)};
  IgmCurveInput c;
  c.layers = profile;
  c.tipLayer = 1;
  c.DGH = 10;  // at the top of the rock: socket length 0
  c.QSult = 200;
  c.D = 3;
  c.socketScale = 1;
  c.Ec = kEc;
  IgmState state;
  SettlementCurves curves;
  for (auto& pt : curves.curve[0]) pt = SettlementPoint{1, 2, 3, 4};
  std::ostringstream report, notes;
  EXPECT_FALSE(weakRockCurve(c, state, report, notes, curves));
  for (const auto& pt : curves.curve[0]) {
    EXPECT_EQ(pt.topLoad, 0.0f);
    EXPECT_EQ(pt.topMovement, 0.0f);
    EXPECT_EQ(pt.tipMovement, 0.0f);
  }
  EXPECT_NE(notes.str().find("NO LOAD-SETTLEMENT CURVE IS COMPUTED FOR THIS DIAMETER:\n"
                             "THE SOCKET IN WEAK ROCK HAS NO LENGTH AT THE DESIGN DEPTH."),
            std::string::npos)
      << notes.str();
  EXPECT_NE(report.str().find("THE SOCKET IN WEAK ROCK HAS NO LENGTH"), std::string::npos);
}

// Decomposed rock 10-30 ft (unit weight 130 pcf, N = 20, B = 3 ft) under
// clay (120 pcf); DGH = 20 ft, pa = 2115.7 psf.
//   e = 5 (z = 15 < DGH + 2B = 26): sv = the profile's 1850 psf;
//     OCR = 0.2 x 20 x 2115.7 / 1850 = 4.574486;
//     phi = atan[(20 / (12.2 + 20.3 x 0.874415))^0.34] = 41.079 degrees;
//     K0 = (1 - sin phi) OCR^sin phi = 0.931277; f = tan(0.75 phi) K0 sv = 1027.41 psf;
//     qmax = 2.1459 x 1850 x OCR^0.8 = 13398.47 psf; q = qmax x 3.1416 x 9 / 4 / 2000 = 47.354 tons
//   e = 18 (z = 28, beyond 26): sv from the layer weights down to the layer middle
//     10 x 120 + 20 x 130 / 2 = 2500 psf (water table below the middle: nothing
//     subtracted): f = 1121.02 psf, q = 50.294 tons;
//     with the water table at 5 ft: 2500 - (20 - 5) x 62.4 = 1564 psf: f = 981.55, q = 45.790.
TEST(IgmDecomposedRockStep, ByHand) {
  struct Case {
    const char* what;
    float e, sv, WTD, BDS;
    float tau, q;
  };
  const Case cases[] = {
      {"above DGH + 2B: stress at the step", 5, 1850, 100, 3, 1027.410f, 47.3542f},
      {"below DGH + 2B: layer weights", 18, 9999, 100, 3, 1121.018f, 50.2935f},
      {"below DGH + 2B, water above the middle", 18, 9999, 5, 3, 981.553f, 45.7901f},
      {"no socket diameter: DSTART", 5, 1850, 100, 0, 1027.410f, 47.3542f},
  };
  for (const Case& c : cases) {
    const std::vector<IgmLayer> profile{clayLayer(0, 10), decomposedLayer(10, 30, c.BDS)};
    IgmStepInput in;
    in.layers = profile;
    in.layer = 1;
    in.e = c.e;
    in.z = 10 + c.e;
    in.D = 3;
    in.socketScale = 1;
    in.DSTART = 3;
    in.sv = c.sv;
    in.DGH = 20;
    in.WTD = c.WTD;
    in.Ec = kEc;
    const IgmStepResult r = decomposedRockStep(in);
    EXPECT_NEAR(r.tau, c.tau, c.tau * 2e-5f) << c.what;
    EXPECT_NEAR(r.q, c.q, c.q * 2e-5f) << c.what;
  }
}

// Decomposed-rock curve, same profile, tip in the decomposed rock, last step
// at its bottom (e = 20, z = 30: sv = 2500 psf from the layer weights),
// QSult = 150 tons, no modulus entered:
//   Eb = 46545.4 x 20^0.82 = 542,902 psf; rho = N top / N bottom = 1
//   L = DGH - top of the layer above (the clay, 0) = 20 ft; L/B = 6.6667
//   lambda = 288000 x 2.6 x 2000 / 542902 = 2758.51
//   zeta = ln[(0.25 + 2.5 (2.5 x 0.6 - 0.25)) x 13.3333] = ln 45 = 3.806662
//   muL = 13.3333 sqrt(2 / (3.806662 x 2758.51)) = 0.184011
//   I = 4 x 1.4 [1 + 8 x 0.181962 x 6.6667 / (1.5 x 3.1416 x 2758.51 x 0.184011)]
//       / [12.5664 x 0.181962 x 6.6667 / (3.806662 x 0.184011) + 16/0.6] = 0.116102
//   P1 = 300000 / (1 - 0.116102 / (2.1 x 1.016978)) = 317246.6 lb; w1 = I P1 / (Eb B) = 0.0226148 ft
//   qmax = 14230.13 psf; Qult = 14230.13 x 3.1416 x 9 / 4 + 300000 = 400587.1 lb
//   dw = 0.84 (400587.1 - 317246.6) / 3 / (0.4 x 542902) = 0.1074564 ft
//   points 1-10: k/10 of (0.271377 in., 158.623 tons); 11-14: steps of dw/4 and
//   (Qult - P1)/4; point 14: 1.560855 in., 200.2935 tons; point 15: the same
//   load at 1.2 x (w1 + dw) = 1.873026 in.
TEST(IgmDecomposedRockCurve, ByHand) {
  const std::vector<IgmLayer> profile{clayLayer(0, 10), decomposedLayer(10, 30, 3)};
  IgmCurveInput c = curveInput(profile, 20, 150);
  c.lastZ = 30;
  c.lastSv = 3100;  // not used: the last step lies below DGH + 2B
  c.WTD = 100;
  const DecomposedRockSolution s = solveDecomposedRock(c);
  ASSERT_TRUE(s.valid);
  EXPECT_NEAR(s.Eb, 542902.0f, 3.0f);  // 46545.4 x 20^0.82, not 532,400
  EXPECT_NEAR(s.sv, 2500.0f, 1e-3f);
  EXPECT_NEAR(s.L, 20.0f, 1e-6f);
  EXPECT_NEAR(s.zeta, 3.806662f, 1e-5f);
  EXPECT_NEAR(s.muL, 0.184011f, 1e-5f);
  EXPECT_NEAR(s.I, 0.116102f, 1e-5f);
  EXPECT_NEAR(s.P1, 317246.6f, 5.0f);
  EXPECT_NEAR(s.w1, 0.0226148f, 1e-6f);
  EXPECT_NEAR(s.Qult, 400587.1f, 5.0f);
  EXPECT_NEAR(s.dw, 0.1074564f, 5e-6f);

  struct Point {
    int k;
    float load, movement;
  };
  const Point english[] = {{1, 15.86233f, 0.0271377f},   {10, 158.6233f, 0.2713774f},
                           {11, 169.0409f, 0.5937467f},  {14, 200.2935f, 1.5608547f},
                           {15, 200.2935f, 1.8730256f}};
  for (bool si : {false, true}) {
    c.si = si;
    SettlementCurves curves;
    for (auto& pt : curves.curve[0]) pt.tipLoad = pt.tipMovement = 7.0f;
    std::ostringstream report, notes;
    ASSERT_TRUE(decomposedRockCurve(c, report, notes, curves));
    EXPECT_EQ(report.str(),
              "\n\n                      LOAD SETTLEMENT RELATIONSHIP      \n"
              "               ------------------------------------------   \n");
    for (const Point& p : english) {
      const SettlementPoint& got = curves.curve[0][static_cast<std::size_t>(p.k - 1)];
      const float load = si ? p.load * 8.896f : p.load;
      const float movement = si ? p.movement / 12.0f / 3.2808f : p.movement;
      EXPECT_NEAR(got.topLoad, load, load * 1e-4f) << "point " << p.k << (si ? " SI" : "");
      EXPECT_NEAR(got.topMovement, movement, movement * 1e-4f) << "point " << p.k << (si ? " SI" : "");
      EXPECT_EQ(got.tipLoad, 7.0f);  // tip columns are not the curve's
      EXPECT_EQ(got.tipMovement, 7.0f);
    }
    EXPECT_EQ(curves.curve[0][14].topLoad, curves.curve[0][13].topLoad);
  }
}

TEST(IgmDecomposedRockCurve, UndefinedStiffnessGivesNoCurve) {
  // No modulus and no blow count at the bottom of the layer: rho = N top / 0.
  std::vector<IgmLayer> profile{clayLayer(0, 10), decomposedLayer(10, 30, 3)};
  profile[1].atBottom.BLOWS = 0;
  IgmCurveInput c = curveInput(profile, 20, 150);
  c.lastZ = 30;
  c.WTD = 100;
  SettlementCurves curves;
  for (auto& pt : curves.curve[0]) pt = SettlementPoint{1, 2, 3, 4};
  std::ostringstream report, notes;
  EXPECT_FALSE(decomposedRockCurve(c, report, notes, curves));
  for (const auto& pt : curves.curve[0]) {
    EXPECT_EQ(pt.topLoad, 0.0f);
    EXPECT_EQ(pt.topMovement, 0.0f);
  }
  EXPECT_NE(notes.str().find("NO LOAD-SETTLEMENT CURVE IS COMPUTED FOR THIS DIAMETER:"), std::string::npos);
  EXPECT_EQ(report.str().find("nan"), std::string::npos);
}

}  // namespace
