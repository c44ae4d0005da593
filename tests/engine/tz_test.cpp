// The t-z load-settlement analysis of a shaft ending in soil.
#include "tz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "korven/engine.h"
#include "korven/test/files.h"
#include "tz_model.h"

namespace {

using korven::SettlementCurves;
using korven::TzInput;
using korven::TzLayer;
using korven::TzStep;

// A layer of a test profile: type, depths of its top and bottom (ft) and a
// uniform unit side resistance (tsf).
struct Layer {
  int soil;
  float top, bottom;
  float side;
};

// The shaft as the capacity analysis hands it over: the zone of each layer
// runs from its first one-foot step to its last, the step profile holds one
// step per foot from TOPLENG down to the bottom of the profile.
TzInput makeShaft(const std::vector<Layer>& layers, float L, int M, float D, float Ec = 3.6e6f, float QB = 300.0f,
                  float TOPLENG = 0.0f) {
  TzInput in;
  for (const Layer& l : layers) {
    TzLayer t;
    t.soil = l.soil;
    t.zoneTop = std::max(l.top, TOPLENG) + 1.0f;
    t.zoneBottom = l.bottom;
    t.sideTop = t.sideBottom = l.side;
    t.endBearingTop = t.endBearingBottom = 10.0f * l.side;
    in.layers.push_back(t);
    for (float z = std::max(l.top, TOPLENG) + 1.0f; z <= l.bottom; z += 1.0f) in.steps.push_back({z, l.side});
  }
  in.M = M;
  in.L = L;
  in.D = in.Db = D;
  in.TOPLENG = TOPLENG;
  in.QB = QB;
  in.Ec = Ec;
  in.IUNIT = 1;
  return in;
}

// One TZSETTLE call with its own report and notes; the listing goes to a
// folder of the test.
struct Call {
  std::ostringstream report, notes;
  int status = 0;
};

// A folder per test inside one that goes with the test program.
std::filesystem::path testFolder() {
  static const korven::test::TempFolder root("tz");
  auto dir = root / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(dir);
  return dir;
}

void settle(const korven::TzPrepared& shaft, int KCURVE, SettlementCurves& curves, Call& call,
            const std::filesystem::path& folder) {
  korven::TzOutputs out{call.report, call.notes, folder, curves};
  korven::TZSETTLE(shaft, KCURVE, out, call.status);
}

std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// ---------------------------------------------------------------------------

TEST(TzTipMovements, LastThreeAreDiameterFractionsKeptRisingByAQuarter) {
  struct Case {
    float D;  // ft
    float w13, w14, w15;
  };
  const Case cases[] = {
      // 12 in.: 0.12 < 0.5, 0.3 < 0.625, 0.6 < 0.78125: each becomes 1.25 times the one before.
      {1.0f, 0.625f, 0.78125f, 0.9765625f},
      // 36 in.: 0.36 < 0.5 becomes 0.625; 0.9 and 1.8 already rise.
      {3.0f, 0.625f, 0.9f, 1.8f},
      // 60 in.: 0.6, 1.5, 3.0 all rise.
      {5.0f, 0.6f, 1.5f, 3.0f},
  };
  for (const Case& c : cases) {
    const auto w = korven::assumedTipMovements(12.0f * c.D);
    EXPECT_FLOAT_EQ(w[11], 0.5f);
    EXPECT_FLOAT_EQ(w[12], c.w13) << "D = " << c.D;
    EXPECT_FLOAT_EQ(w[13], c.w14) << "D = " << c.D;
    EXPECT_FLOAT_EQ(w[14], c.w15) << "D = " << c.D;
  }
}

// A 2 ft clay shaft of 1.5 ft diameter cut into two 12 in. elements, every
// value chosen so that the march can be followed by hand.
//
//   Profile: one clay layer, side zone 1 to 2 ft, 0.72 tsf = 10 psi; steps at
//   1 and 2 ft with 0.72 tsf. Element zone 12 to 24 in.; side curves at 12,
//   15, 18, 20.995 and 23.99 in., every one with fmax = 10 psi.
//   Elements: e = 2 has its middle at 24 - 6 = 18 in. = curve 3, read alone;
//   e = 3 has its middle at 6 in., above curve 1 (12 in.): half way from the
//   zero curve at the surface, so half of curve 1.
//   12D = 18 in.; perimeter x h = 3.1416 x 18 x 12 = 678.5856 sq in.;
//   A = 0.7854 x 18^2 = 254.4696 sq in.
//   Base: clay is the deepest layer, cohesive table over 18 in.; QB = 10 tons = 20000 lb.
TzInput handShaft(float Ec) {
  TzInput in;
  in.layers.push_back({2, 1.0f, 2.0f, 0.72f, 0.72f, 5.0f, 5.0f});
  in.steps = {{1.0f, 0.72f}, {2.0f, 0.72f}};
  in.M = 2;
  in.L = 2.0f;
  in.D = in.Db = 1.5f;
  in.QB = 10.0f;
  in.Ec = Ec;
  return in;
}

TEST(TzHandCheck, TwoElementClayShaftMarchedByHand) {
  // Stiff shaft, E = 3,000,000 psi: AE = 763,408,800 lb. Tip movement 0.5 in.
  // (point 12): beyond the last side point (0.02 x 18 = 0.36 in.), so every
  // side curve gives its flat trend value 0.835 x 10 = 8.35 psi.
  //   Tip: 0.5 in. lies between 0.45 (0.865) and 0.54 (0.90):
  //        0.865 + 0.035 x 0.05 / 0.09 = 0.884444 -> Q1 = 17688.89 lb = 8.844444 tons.
  //   e=2: dQ = 8.35 x 678.5856 = 5666.19 lb, Q2 = 23355.08 lb,
  //        w2 = 0.5 + 12 x (17688.89 + 2833.10) / AE = 0.5003226 in.
  //   e=3: dQ = 4.175 x 678.5856 = 2833.10 lb, Q3 = 26188.17 lb = 13.094087 tons,
  //        w3 = w2 + 12 x (23355.08 + 1416.55) / AE = 0.5007120 in.
  SettlementCurves curves;
  Call call;
  const auto stiff = korven::prepareTz(handShaft(3.0e6f));
  settle(stiff, 1, curves, call, testFolder());
  ASSERT_EQ(call.status, 0) << call.notes.str();
  const auto& p = curves.curve[0][11];
  EXPECT_NEAR(p.tipMovement, 0.5f, 1e-7);
  EXPECT_NEAR(p.tipLoad, 8.844444f, 1e-4);
  EXPECT_NEAR(p.topLoad, 13.094087f, 1e-4);
  EXPECT_NEAR(p.topMovement, 0.5007120f, 2e-7);

  // Soft shaft, E = 10,000 psi: AE = 2,544,696 lb, so the middle movement
  // moves by more than 0.0001 in. and each element iterates. Tip movement
  // 0.005 in. (point 4); side curves on their first segment,
  // t = 0.51 x 10 x w / 0.018; base 0.395 x 0.005 / 0.09 x 20000 = 438.889 lb.
  //   e=2, w = 0.005:     t = 1.41667, wm = 0.005 + (438.889 + 961.330 / 4) x 6 / AE = 0.0066015
  //        w = 0.0066015: t = 1.87042, wm = 0.0067830 (moved 0.000181: again)
  //        w = 0.0067830: t = 1.92185, wm = 0.0068036 (moved 0.000021: done)
  //        dQ = 1.92185 x 678.5856 = 1304.14 lb, Q2 = 1743.03 lb,
  //        w2 = 0.005 + 12 x (438.889 + 652.07) / AE = 0.0101446 in.
  //   e=3, w = 0.0101446: t = 0.5 x 10 x 0.51 x 0.0101446 / 0.018 = 1.43716, wm = 0.0148293
  //        w = 0.0148293: t = 2.10081, wm = 0.0150947 (moved 0.000265: again)
  //        w = 0.0150947: t = 2.13842, wm = 0.0151098 (done)
  //        dQ = 2.13842 x 678.5856 = 1451.10 lb, Q3 = 3194.13 lb = 1.597066 tons,
  //        w3 = 0.0101446 + 12 x (1743.03 + 725.55) / AE = 0.0217857 in.
  Call softCall;
  const auto soft = korven::prepareTz(handShaft(1.0e4f));
  settle(soft, 1, curves, softCall, testFolder());
  ASSERT_EQ(softCall.status, 0) << softCall.notes.str();
  const auto& q = curves.curve[0][3];
  EXPECT_NEAR(q.tipMovement, 0.005f, 1e-8);
  EXPECT_NEAR(q.tipLoad, 438.8889f / 2000.0f, 1e-5);
  EXPECT_NEAR(q.topLoad, 1.597066f, 2e-5);
  EXPECT_NEAR(q.topMovement, 0.0217857f, 2e-7);
}

// The stiffness of a belled shaft: the stem down to the top of the bell, then
// linear to the base area at the tip.
TEST(TzHandCheck, StiffnessGrowsOverTheBell) {
  // 10 ft shaft of 2 ft stem on a 4 ft bell 2 ft high, 5 elements of 24 in.:
  // middles 108, 84, 60, 36, 12 in.; the bell runs from 96 to 120 in.
  // A = 0.7854 x 24^2, Ab = 0.7854 x 48^2; at 108 in., half way: 0.7854 x (576 + 2304) / 2.
  TzInput in = makeShaft({{2, 0, 20, 1.0f}}, 10.0f, 5, 2.0f, 4.0e6f, 80.0f);
  in.Db = 4.0f;
  in.bottomLength = 2.0f;
  const korven::TzModel model = korven::buildTzModel(in);
  ASSERT_EQ(model.elements.size(), 5u);
  EXPECT_FLOAT_EQ(model.elements[0].middle, 108.0f);
  EXPECT_NEAR(model.elements[0].AE, 0.7854 * 1440.0 * 4.0e6, 1e-5 * model.elements[0].AE);
  for (size_t e = 1; e < 5; ++e) EXPECT_NEAR(model.elements[e].AE, 0.7854 * 576.0 * 4.0e6, 1e-5 * model.elements[e].AE);
}

TEST(TzCurves, SandShaftGivesThreeBoundedCurvesStartingWithElasticShortening) {
  // 3 ft shaft, 40 ft long in two sand layers, 40 elements of 1 ft.
  const TzInput in = makeShaft({{1, 0, 15, 0.4f}, {1, 15, 60, 0.9f}}, 40.0f, 40, 3.0f, 3.6e6f, 250.0f);
  const auto shaft = korven::prepareTz(in);
  SettlementCurves curves;
  for (int k = 1; k <= 3; ++k) {
    Call call;
    settle(shaft, k, curves, call, testFolder());
    ASSERT_EQ(call.status, 0) << call.notes.str();
  }
  const auto& trend = curves.curve[0];
  const auto& upper = curves.curve[1];
  const auto& lower = curves.curve[2];
  for (int p = 0; p < korven::kTzPoints; ++p) {
    // Same tip movements; the upper bound carries more load everywhere.
    EXPECT_EQ(trend[p].tipMovement, upper[p].tipMovement);
    EXPECT_EQ(trend[p].tipMovement, lower[p].tipMovement);
    EXPECT_GT(upper[p].topLoad, trend[p].topLoad) << "point " << p;
    EXPECT_GT(trend[p].topLoad, lower[p].topLoad) << "point " << p;
    EXPECT_GT(trend[p].topMovement, trend[p].tipMovement) << "point " << p;
    if (p > 0) {
      EXPECT_GT(trend[p].topLoad, trend[p - 1].topLoad) << "point " << p;
    }
  }
  // At 0.00001 in. at the tip the shaft is barely loaded: the top moves by
  // the tip movement plus the elastic shortening, between that of the tip
  // load and that of the top load over the whole length (P L / AE).
  const double AE = 0.7854 * 36.0 * 36.0 * 3.6e6;  // lb
  const double Lin = 480.0;
  for (const auto* c : {&trend, &upper, &lower}) {
    const auto& first = (*c)[0];
    EXPECT_FLOAT_EQ(first.tipMovement, 0.00001f);
    const double shortening = first.topMovement - first.tipMovement;
    const double PLAE = first.topLoad * 2000.0 * Lin / AE;
    const double QLAE = first.tipLoad * 2000.0 * Lin / AE;
    EXPECT_LE(shortening, PLAE * 1.0001);
    EXPECT_GE(shortening, QLAE);
    EXPECT_GT(shortening, 0.4 * PLAE);
  }
}

TEST(TzCurves, BaseTableFollowsTheDeepestLayerNotTheTipLayer) {
  // Tip at 20 ft in the upper layer, the deepest layer below it. Tip movement
  // 0.0075 in. (point 5) on a 3 ft tip: first base segment, 0 to 0.18 in.
  struct Case {
    int tipLayer, deepestLayer;
    bool cohesionless;
    float Db = 3.0f;  // ft
  };
  const Case cases[] = {
      {1, 2, false},        // sand over clay: cohesive base
      {2, 1, true},         // clay over sand: cohesionless base
      {1, 8, true},         // gravelly sand below: cohesionless
      {2, 9, true},         // gravel below: cohesionless
      {1, 3, false},        // clay shale below: cohesive
      {1, 4, false},        // strong rock below: cohesive
      {1, 2, false, 6.0f},  // a 6 ft bell: movements scale with 72 in.
  };
  const float cohesionless[3] = {0.175f, 0.25f, 0.10f};
  const float cohesive[3] = {0.395f, 0.59f, 0.20f};
  for (const Case& c : cases) {
    TzInput in = makeShaft({{c.tipLayer, 0, 30, 0.5f}, {c.deepestLayer, 30, 60, 1.0f}}, 20.0f, 20, 3.0f, 3.6e6f,
                           200.0f);
    in.Db = c.Db;
    in.bottomLength = c.Db > 3.0f ? 3.0f : 0.0f;
    const auto shaft = korven::prepareTz(in);
    SettlementCurves curves;
    for (int k = 1; k <= 3; ++k) {
      Call call;
      settle(shaft, k, curves, call, testFolder());
      ASSERT_EQ(call.status, 0) << call.notes.str();
      const float ratio = (c.cohesionless ? cohesionless : cohesive)[k - 1];
      // 200 tons x ratio x 0.0075 / (0.005 x 12 Db), the same QB for all three calls.
      EXPECT_NEAR(curves.curve[k - 1][4].tipLoad, 200.0f * ratio * 0.0075f / (0.06f * c.Db), 1e-4)
          << "soil " << c.tipLayer << " over " << c.deepestLayer << ", KCURVE " << k;
    }
  }
}

TEST(TzCurves, FiveCurvesPerLayerWithTheirDepthsAndMaximumLoadTransfer) {
  // Zones 1-10 ft, 11-20 ft and a zone of no thickness at 21 ft (a tip one
  // foot into the deepest layer). Element zones: 12-120, 120-240 and
  // 240-252.1 in. (252 + 0.1). Unit side resistance of the steps rises with
  // depth, z / 10 tsf, so every curve but the last has fmax = Z / 120 tsf
  // down to the last step.
  TzInput in;
  in.layers.push_back({1, 1.0f, 10.0f, 0.1f, 1.0f, 1.0f, 10.0f});
  in.layers.push_back({2, 11.0f, 20.0f, 1.1f, 2.0f, 11.0f, 20.0f});
  in.layers.push_back({2, 21.0f, 21.0f, 2.1f, 2.5f, 21.0f, 25.0f});
  for (int z = 1; z <= 21; ++z) in.steps.push_back({float(z), z / 10.0f});
  in.M = 21;
  in.L = 21.0f;
  in.D = in.Db = 3.0f;
  in.QB = 100.0f;
  in.Ec = 3.6e6f;
  const korven::TzModel model = korven::buildTzModel(in);
  ASSERT_EQ(model.curveError, 0);
  const float depths[15] = {12.0f,   39.0f,  66.0f,   92.995f, 119.99f,   // first layer: no 12.01 offset
                            132.01f, 150.0f, 180.0f,  209.995f, 239.99f,  // top at 120 + 12.01
                            252.01f, 243.025f, 246.05f, 249.07f, 252.09f}; // 0.1 in. thick zone
  ASSERT_EQ(model.curves.size(), 15u);
  for (size_t j = 0; j < 15; ++j) {
    EXPECT_EQ(model.curves[j].number, static_cast<int>(j) + 1);
    EXPECT_NEAR(model.curves[j].depth, depths[j], 1e-3) << "curve " << j + 1;
    // The last curve takes the strength profile: at and just below its last
    // point (252 in.), the value of that point, 2.5 tsf.
    // Below the last step (252 in.) the step profile keeps its last value.
    const float fmax = j < 14 ? std::min(depths[j], 252.0f) / 120.0f : 2.5f;
    EXPECT_NEAR(model.curves[j].fmax, fmax * 2000.0f / 144.0f, 1e-3) << "curve " << j + 1;
  }
}

TEST(TzCurves, OnlySandTakesTheCohesionlessSideTable) {
  // Gravelly sand and gravel take the cohesive side curve (last point at
  // 0.02 x 12D, trend 0.51 at 0.001 x 12D) although their base table is the
  // cohesionless one.
  const TzInput in =
      makeShaft({{1, 0, 10, 1.0f}, {2, 10, 20, 1.0f}, {8, 20, 30, 1.0f}, {9, 30, 40, 1.0f}}, 30.0f, 30, 2.0f);
  const korven::TzModel model = korven::buildTzModel(in);
  ASSERT_EQ(model.curveError, 0);
  EXPECT_TRUE(model.cohesionlessBase);
  const korven::TzCurveSet set = korven::buildTzCurves(model, 1);
  const float fmaxPsi = 1.0f * 2000.0f / 144.0f;
  for (size_t j = 0; j < model.curves.size(); ++j) {
    const bool sand = model.curves[j].soil == 1;
    const auto& movement = set.sideMovement[set.sideTable[j]];
    EXPECT_FLOAT_EQ(movement[9], (sand ? 0.10f : 0.02f) * 24.0f) << "curve " << j + 1;
    EXPECT_NEAR(set.sideLoad[j][1], (sand ? 0.335f : 0.51f) * fmaxPsi, 1e-4) << "curve " << j + 1;
  }
  // The element with its middle at 126 in. lies half way between the last
  // sand curve (119.99 in.) and the first clay curve (132.01 in.). At 1.2 in.
  // the clay curve is flat (0.835) and the sand curve falls from 0.96 at
  // 0.384 in. towards 0.95 at 2.4 in.: 0.96 - 0.01 x 0.816 / 2.016 = 0.955952.
  const korven::TzElement* boundary = nullptr;
  for (const auto& el : model.elements)
    if (el.middle == 126.0f) boundary = &el;
  ASSERT_NE(boundary, nullptr);
  EXPECT_NEAR(korven::elementLoadTransfer(model, set, *boundary, 1.2f), fmaxPsi * (0.955952f + 0.835f) / 2.0f, 1e-4);
}

TEST(TzCurves, TopExclusionZoneTransfersNoLoad) {
  // 20 ft shaft in 10 elements of 24 in.: middles at 228, 204, ..., 60, 36, 12 in.
  const TzInput in = makeShaft({{2, 0, 40, 1.0f}}, 20.0f, 10, 3.0f, 3.6e6f, 100.0f, 5.0f);
  const korven::TzModel model = korven::buildTzModel(in);
  const korven::TzCurveSet set = korven::buildTzCurves(model, 1);
  ASSERT_EQ(model.elements.size(), 10u);
  for (const auto& el : model.elements) {
    for (float w : {0.001f, 0.05f, 1.0f}) {
      const float t = korven::elementLoadTransfer(model, set, el, w);
      if (el.middle < 60.0f)
        EXPECT_EQ(t, 0.0f) << "middle " << el.middle;
      else
        EXPECT_GT(t, 0.0f) << "middle " << el.middle;  // 60 in. is not above TOPLENG
    }
  }
  EXPECT_EQ(model.elements[7].middle, 60.0f);
}

TEST(TzErrors, CurvesBeyondTheStrengthProfileEndTheCall) {
  struct Case {
    const char* name;
    TzInput in;
    int status;
    std::string warning;  // the method's bare message, in the report and the notes
    std::string advice;   // the sentence that follows it in the notes
  };
  // Zones out of depth order: the first layer's zone (12 to 480 in.) reaches
  // below the bottom of the last layer's zone (360 in.); its fourth curve, at
  // 362.995 in. (30.25 ft), is the first beyond 360.1 in.
  TzInput misordered = makeShaft({{1, 0, 40, 1.0f}, {1, 20, 30, 1.0f}}, 25.0f, 25, 3.0f);
  // The tip lies 5 ft below the bottom of the clay zone it ends in.
  TzInput clayTooShort = makeShaft({{1, 0, 10, 1.0f}, {2, 10, 20, 1.0f}}, 25.0f, 25, 3.0f);
  TzInput clayTooShortSi = clayTooShort;
  clayTooShortSi.IUNIT = 2;
  clayTooShortSi.profileBottom = 20.0f;
  // The same shaft with sand at the bottom needs no check.
  TzInput sandTooShort = makeShaft({{1, 0, 10, 1.0f}, {1, 10, 20, 1.0f}}, 25.0f, 25, 3.0f);
  // Two clay layers at the bottom thinner than a step (20-20.3 and
  // 20.3-20.4 ft, both rounded to 20 ft), never reached by a 15 ft shaft:
  // their first curves would lie a step below their tops (252.01 and 252.11
  // in.), below the profile (240 in.); they lie at their tops instead.
  TzInput thinAtTheBottom = makeShaft({{1, 0, 20, 1.0f}}, 15.0f, 15, 3.0f);
  thinAtTheBottom.layers.push_back({2, 20.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  thinAtTheBottom.layers.push_back({2, 20.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  const std::string sideWarning =
      "**** WARNING ****\nTHE VALUE OF X =0.363E+03 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE 1\n";
  const std::string tipWarning =
      "**** WARNING ****\nTHE VALUE OF X = 0.30E+03 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE\n";
  const Case cases[] = {
      {"misordered", misordered, korven::kStatusTzNoConvergence, sideWarning,
       "The load-transfer curves of layer 1 (sand) reach 30.25 ft, but the soil profile gives side resistance only "
       "down to 30 ft: check the depths of layer 1 and of the layers above it.\n"},
      {"clay", clayTooShort, korven::kStatusTzBadCurve, tipWarning,
       "The side of the shaft reaches 25 ft, but the soil profile gives side resistance only down to 20 ft, in "
       "layer 2 (clay): extend the profile to at least two shaft diameters below the tip, or shorten the shaft.\n"},
      // 25 ft = 7.62 m, 20 ft = 6.1 m.
      {"clay, SI", clayTooShortSi, korven::kStatusTzBadCurve, tipWarning,
       "The side of the shaft reaches 7.62 m, but the soil profile, which ends at 6.1 m, gives side resistance "
       "only down to 6.1 m, in layer 2 (clay): extend the profile to at least two shaft diameters below the tip, "
       "or shorten the shaft.\n"},
      {"sand", sandTooShort, 0, "", ""},
      {"two layers without a step at the bottom", thinAtTheBottom, 0, "", ""},
  };
  const auto folder = testFolder();
  for (const Case& c : cases) {
    SettlementCurves curves;
    Call before;  // leaves a listing behind
    settle(korven::prepareTz(sandTooShort), 1, curves, before, folder);
    ASSERT_NE(korven::test::ReadFile(folder / "TZDATA.DAT"), "");
    curves.curve[0][0].topLoad = -1.0f;  // marks an untouched table
    Call call;
    const korven::TzPrepared shaft = korven::prepareTz(c.in);
    settle(shaft, 1, curves, call, folder);
    EXPECT_EQ(call.status, c.status) << c.name;
    if (c.status == 0) {
      EXPECT_GT(curves.curve[0][0].topLoad, 0.0f) << c.name;
      const float deepest = shaft.model().strength.back().depth;
      for (const auto& curve : shaft.model().curves)
        EXPECT_LE(curve.depth, deepest + 0.1f) << c.name << ", curve " << curve.number;
      continue;
    }
    EXPECT_EQ(call.report.str(), c.warning) << c.name;
    EXPECT_EQ(call.notes.str(), c.warning + c.advice) << c.name;
    EXPECT_EQ(curves.curve[0][0].topLoad, -1.0f) << c.name;
    EXPECT_EQ(korven::test::ReadFile(folder / "TZDATA.DAT"), "") << c.name;  // no curves: an empty listing
  }
}

TEST(TzErrors, OrdinaryShaftsEndingNearTheTopOfTheDeepestLayerAreAnalysed) {
  // Clay 0-20 ft over clay 20-40 ft, 3 ft shaft in design-load mode, as the
  // capacity rows leave the zones: the upper layer's zone ends one row above
  // the tip layer, the tip layer's zone ends at the design row's
  // side-contributing depth Lr - BSr - Hbell.
  auto shaft = [](float Lr, float bottomLength, float upperBottom, float tipTop, float tipBottom) {
    TzInput in;
    in.layers.push_back({2, 1.0f, upperBottom, 0.8f, 0.8f, 8.0f, 8.0f});
    in.layers.push_back({2, tipTop, tipBottom, 1.0f, 1.4f, 10.0f, 14.0f});
    for (int z = 1; z <= 40; ++z) in.steps.push_back({float(z), z <= 20 ? 0.8f : 1.0f + 0.4f * (z - 21) / 19.0f});
    in.M = static_cast<int>(Lr - bottomLength);
    in.L = Lr;
    in.D = 3.0f;
    in.Db = bottomLength > 2.5f ? 6.0f : 3.0f;
    in.bottomLength = bottomLength;
    in.QB = 150.0f;
    in.Ec = 3.6e6f;
    return in;
  };
  struct Case {
    const char* name;
    TzInput in;
  };
  const Case cases[] = {
      // Tip one foot into the deepest layer, no bottom length: its zone is
      // 21 to 21 ft, no thickness (the last curve's fmax would divide by 0).
      {"tip 1 ft into the layer", shaft(21.0f, 0.0f, 19.0f, 21.0f, 21.0f)},
      // The same with 2 ft of bottom exclusion: side zone ends at 19 ft,
      // above the tip layer's first step (the zone comes upside down).
      {"tip 1 ft into the layer, BS 2 ft", shaft(21.0f, 2.0f, 17.0f, 21.0f, 19.0f)},
      // A belled shaft deep in the clay: the tip lies the bell height below
      // the last side-zone depth.
      {"belled tip in the deepest clay", shaft(33.0f, 3.2f, 19.0f, 21.0f, 29.8f)},
  };
  for (const Case& c : cases) {
    const auto prepared = korven::prepareTz(c.in);
    SettlementCurves curves;
    for (int k = 1; k <= 3; ++k) {
      Call call;
      settle(prepared, k, curves, call, testFolder());
      ASSERT_EQ(call.status, 0) << c.name << "\n" << call.report.str();
      for (const auto& p : curves.curve[k - 1]) {
        ASSERT_TRUE(std::isfinite(p.topLoad) && std::isfinite(p.topMovement)) << c.name;
        EXPECT_GT(p.topLoad, p.tipLoad) << c.name;
      }
    }
    // The last curve lies at the bottom of the tip layer's zone and takes the
    // unit side resistance passed for that bottom.
    const auto& last = prepared.model().curves.back();
    EXPECT_NEAR(last.fmax, 1.4f * 2000.0f / 144.0f, 1e-3) << c.name;
  }
}

TEST(TzErrors, ValuesTheMarchCannotUseAreRejected) {
  const TzInput good = makeShaft({{2, 0, 40, 1.0f}}, 20.0f, 20, 3.0f);
  struct Case {
    const char* name;
    TzInput in;
  };
  std::vector<Case> cases;
  cases.push_back({"Ec = 0", good});
  cases.back().in.Ec = 0.0f;
  cases.push_back({"M = 0", good});
  cases.back().in.M = 0;
  cases.push_back({"D = 0", good});
  cases.back().in.D = 0.0f;
  cases.push_back({"no layers", good});
  cases.back().in.layers.clear();
  cases.push_back({"step not a number", good});
  cases.back().in.steps[3].side = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : cases) {
    SettlementCurves curves;
    Call call;
    settle(korven::prepareTz(c.in), 1, curves, call, testFolder());
    EXPECT_EQ(call.status, korven::kStatusInputRejected) << c.name;
    // The reason goes to the report as well as the run notes.
    EXPECT_NE(call.notes.str().find("CANNOT USE THIS SHAFT"), std::string::npos) << c.name;
    EXPECT_EQ(call.report.str(), call.notes.str()) << c.name;
  }
}

TEST(TzErrors, InnerIterationThatNeverSettlesStopsAtItsCap) {
  // Side curves that fall steeply after their first point make the middle
  // movement jump back and forth: the march must stop with status 15.
  const TzInput in = makeShaft({{2, 0, 40, 1.0f}}, 20.0f, 1, 3.0f, 3.0e3f);
  const korven::TzModel model = korven::buildTzModel(in);
  korven::TzCurveSet set = korven::buildTzCurves(model, 1);
  for (auto& load : set.sideLoad) load = {0.0f, 5000.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  SettlementCurves curves;
  curves.curve[0][0].topLoad = -1.0f;
  std::ostringstream report, notes;
  std::string listing;
  korven::TzOutputs out{report, notes, {}, curves};
  int status = 0;
  korven::settleTzCurve(model, set, 1, out, &listing, status);
  EXPECT_EQ(status, korven::kStatusSolverLimit);
  EXPECT_NE(notes.str().find("DID NOT CONVERGE"), std::string::npos);
  EXPECT_EQ(report.str().find("RESULT FROM"), std::string::npos);
  EXPECT_EQ(curves.curve[0][0].topLoad, -1.0f);
}

TEST(TzOutput, ReportTableCountersAndListing) {
  struct Case {
    int IUNIT;
    std::string units;
    std::string listingUnits;
    std::string tipUnits;
  };
  const Case cases[] = {
      {1, sp(11) + "ton" + sp(13) + "IN." + sp(14) + "ton" + sp(12) + "IN.",
       sp(11) + "NO." + sp(6) + "POINTS" + sp(8) + "IN." + sp(14) + "PSI" + sp(13) + "IN.",
       sp(12) + "ton" + sp(15) + "IN."},
      {2, sp(11) + "KN." + sp(13) + " M." + sp(14) + "KN." + sp(12) + " M.",
       sp(11) + "NO." + sp(6) + "POINTS" + sp(8) + " M." + sp(14) + "KPA" + sp(13) + " M.",
       sp(12) + "KN." + sp(15) + " M."},
  };
  const char* titles[3] = {"        RESULT FROM TREND (AVERAGED) LINE", "        RESULT FROM UPPER-BOUND LINE",
                           "        RESULT FROM LOWER-BOUND LINE"};
  for (const Case& c : cases) {
    TzInput in = makeShaft({{1, 0, 10, 0.5f}, {2, 10, 30, 1.0f}}, 20.0f, 20, 3.0f);
    in.IUNIT = c.IUNIT;
    const auto shaft = korven::prepareTz(in);
    const auto folder = testFolder();
    SettlementCurves curves;
    {
      // A longer listing of an earlier shaft must not leave its tail behind.
      Call earlier;
      const TzInput four = makeShaft({{1, 0, 5, 0.5f}, {2, 5, 10, 1.0f}, {1, 10, 20, 0.5f}, {2, 20, 30, 1.0f}}, 20.0f,
                                     20, 3.0f);
      settle(korven::prepareTz(four), 1, curves, earlier, folder);
      ASSERT_EQ(earlier.status, 0);
    }
    for (int k = 1; k <= 3; ++k) {
      Call call;
      settle(shaft, k, curves, call, folder);
      ASSERT_EQ(call.status, 0);
      EXPECT_EQ(call.notes.str(), " 15 20 0 20\n");
      const auto r = lines(call.report.str());
      ASSERT_EQ(r.size(), 22u);
      EXPECT_EQ(r[0] + r[1] + r[2], "");
      EXPECT_EQ(r[3], titles[k - 1]);
      EXPECT_EQ(r[4], "");
      EXPECT_EQ(r[5], "        TOP  LOAD     TOP MOVEMENT       TIP LOAD      TIP  MOVEMENT");
      EXPECT_EQ(r[6], c.units);
      for (int p = 0; p < 15; ++p) {
        const auto& pt = curves.curve[k - 1][p];
        std::istringstream row(r[7 + p]);
        double v[4];
        row >> v[0] >> v[1] >> v[2] >> v[3];
        EXPECT_EQ(r[7 + p].size(), 65u);
        EXPECT_NEAR(v[0], pt.topLoad, std::fabs(pt.topLoad) * 1e-3);
        EXPECT_NEAR(v[1], pt.topMovement, std::fabs(pt.topMovement) * 1e-3);
        EXPECT_NEAR(v[2], pt.tipLoad, std::fabs(pt.tipLoad) * 1e-3);
        EXPECT_NEAR(v[3], pt.tipMovement, std::fabs(pt.tipMovement) * 1e-3);
      }
    }
    // The listing holds the curves of the last call, the lower bound.
    const auto t = lines(korven::test::ReadFile(folder / "TZDATA.DAT"));
    ASSERT_EQ(t.size(), 8u + 10u * 11u + 6u + 10u + 1u);
    EXPECT_EQ(t[0], "     NOTE: TZ CURVE DATA ARE AVAILABLE FOR SAND AND CLAY LAYERS ONLY.");
    EXPECT_EQ(t[5], "        T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD TRANSFER   PILE MOVEMENT");
    EXPECT_EQ(t[6], c.listingUnits);
    EXPECT_EQ(t[8].substr(0, 24), "            1         10");
    // Curve 1 (sand, 12 in.): fmax 0.5 tsf = 6.944 psi; lower bound 0.22 at 0.036 in.
    std::istringstream point(t[10]);
    double load = 0, movement = 0;
    point >> load >> movement;
    const bool si = c.IUNIT == 2;
    EXPECT_NEAR(load, 0.22 * 6.9444 * (si ? 6.895 : 1.0), 1e-3 * load);
    EXPECT_NEAR(movement, 0.036 * (si ? 0.0254 : 1.0), 1e-3 * movement);
    EXPECT_EQ(t[8 + 110 + 3], "        TIP   LOAD        TIP MOVEMENT");
    EXPECT_EQ(t[8 + 110 + 4], c.tipUnits);
    EXPECT_EQ(t.back(), "1");
  }
}

TEST(TzOutput, SiProjectGivesTheEnglishCurvesInKnAndMetres) {
  TzInput english = makeShaft({{1, 0, 12, 0.6f}, {2, 12, 40, 1.2f}}, 30.0f, 30, 2.5f, 4.0e6f, 180.0f);
  TzInput si = english;
  si.IUNIT = 2;
  si.Ec = english.Ec * 6.894f;  // kN/sq m as the data file gives it
  SettlementCurves a, b;
  const auto pa = korven::prepareTz(english);
  const auto pb = korven::prepareTz(si);
  for (int k = 1; k <= 3; ++k) {
    Call ca, cb;
    settle(pa, k, a, ca, testFolder());
    settle(pb, k, b, cb, testFolder());
    ASSERT_EQ(ca.status + cb.status, 0);
    for (int p = 0; p < 15; ++p) {
      const auto& e = a.curve[k - 1][p];
      const auto& s = b.curve[k - 1][p];
      EXPECT_NEAR(s.topLoad, e.topLoad * 2000.0f * 4.448f / 1000.0f, 1e-4f * s.topLoad);
      EXPECT_NEAR(s.tipLoad, e.tipLoad * 2000.0f * 4.448f / 1000.0f, 1e-4f * s.tipLoad);
      EXPECT_NEAR(s.topMovement, e.topMovement / 39.37f, 1e-4f * s.topMovement);
      EXPECT_NEAR(s.tipMovement, e.tipMovement / 39.37f, 1e-6f * s.tipMovement);
    }
  }
}

}  // namespace
