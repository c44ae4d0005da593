// Material rules, tip-zone averaging, shaft geometry, trial diameters and the
// effective vertical stress of the capacity analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "analysis.h"
#include "capacity.h"
#include "soil_rules.h"

namespace {

using namespace korven;
namespace soil = korven::soil;

TEST(SoilRules, DefaultSideCoefficients) {
  // Sand beta: 1.5 - 0.135 sqrt(16) = 0.96; N = 10 reduces it by 10/15;
  // at 121 ft 1.5 - 0.135 * 11 = 0.015, limited to 0.25.
  EXPECT_NEAR(soil::sandBetaAt(16, 30), 0.96f, 1e-6);
  EXPECT_NEAR(soil::sandBetaAt(16, 10), 0.64f, 1e-6);
  EXPECT_FLOAT_EQ(soil::limitCoefficient(soil::sandBetaAt(121, 30)), 0.25f);
  EXPECT_FLOAT_EQ(soil::limitCoefficient(0.0f), 0.25f);  // K left at 0
  EXPECT_FLOAT_EQ(soil::limitCoefficient(1.4f), 1.2f);

  // Alpha: c = 4000 psf, r = 1.890: 0.55 - 0.1 * 0.390 = 0.511; r above 2.5
  // and below 1.5 give 0.55.
  EXPECT_NEAR(soil::defaultAlpha(4000), 0.511f, 0.0005);
  EXPECT_FLOAT_EQ(soil::defaultAlpha(6000), 0.55f);
  EXPECT_FLOAT_EQ(soil::defaultAlpha(2000), 0.55f);

  // Nc = 6 (1 + 0.2 z / DSTART): 12 at 10 ft with DSTART 2, limited to 9
  // (clay) or 7 (clay shale); 7.2 at 2 ft.
  EXPECT_FLOAT_EQ(soil::defaultNc(10, 2, kClay), 9.0f);
  EXPECT_FLOAT_EQ(soil::defaultNc(10, 2, kClayShale), 7.0f);
  EXPECT_NEAR(soil::defaultNc(2, 2, kClay), 7.2f, 1e-5);
  EXPECT_FLOAT_EQ(soil::defaultNc(0, 2, kClay), 6.0f);

  // Gravelly sand at 10 ft (3.048 m): 2.0 - 0.15 * 3.048^0.75 = 1.654;
  // gravel: 3.4 exp(-0.259) = 2.624; limits 0.25 and 3.0.
  EXPECT_NEAR(soil::gravelBetaAt(kGravellySand, 10), 1.654f, 0.001);
  EXPECT_FLOAT_EQ(soil::gravelBetaAt(kGravellySand, 200), 0.25f);
  EXPECT_FLOAT_EQ(soil::gravelBetaAt(kGravellySand, 0), 1.8f);
  EXPECT_NEAR(soil::gravelBetaAt(kGravel, 10), 2.624f, 0.001);
  EXPECT_FLOAT_EQ(soil::gravelBetaAt(kGravel, 0), 3.0f);
}

TEST(SoilRules, FrictionAngleFromBlowCount) {
  struct Case {
    float n, svPsf, degrees;
  };
  const Case cases[] = {
      {8, 0, 37},          // S 0: CB(8) = 36 + (8 - 6)(38 - 36)/4
      {3, 1440, 31.5f},    // S 10 psi, N < 6: CB(3) = 33, 33 - 0.5 (33 - 30)
      {12, 1440, 36.2f},   // S 10: CB(12) = 39.6, CC(12) = 32.8, 39.6 - 6.8 / 2
      {30, 1440, 42},      // S 10, N 20..55: CC(30) = 39, 39 + 10 (45 - 39) / 20
      {60, 1440, 45},      // S at most 20, N above 55
      {4, 4320, 20},       // S 30, N at most 6: 5 N
      {8, 4320, 31},       // S 30, 6 < N < 10: 30 + 2 * 2 / 4
      {25, 4320, 36},      // S 30: CC(25) = 37, CA(25) = 35, 37 - 10 * 2 / 20
      {60, 4320, 42.5f},   // S 30, N above 55: CA(60) = 40, 40 + 10 * 5 / 20
      {8, 6000, 24},       // S above 40, N at most 10: 3 N
      {25, 40 * 144 + 1, 35},  // S above 40: CA(25)
      {95, 0, 45},         // N above 90 at any stress
      {95, 4320, 45},
      {95, 8000, 45},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(soil::frictionAngleFromN(c.n, c.svPsf), c.degrees, 1e-4) << "N " << c.n << " sv " << c.svPsf;
}

TEST(SoilRules, SandAndGravelTipResistance) {
  const float a6 = kPiGeometry * 36 / 4;  // base of 6 ft
  const float a3 = kPiGeometry * 9 / 4;   // base of 3 ft
  // 38 degrees: 16 + 4.8 * 2 = 25.6 tsf, times 50/72 for the large base and
  // 30/60 at 30 ft (ten base diameters are 60 ft).
  EXPECT_NEAR(soil::sandTip(false, 0, 38, a6, 6, 30, true), 25.6f * a6 * 50 / 72 * 30 / 60, 1e-3);
  EXPECT_NEAR(soil::sandTip(false, 0, 38, a6, 6, 30, false), 25.6f * a6, 1e-3);  // IEBS 0: full value
  EXPECT_NEAR(soil::sandTip(false, 0, 33, a3, 3, 40, true), 3 * 2.667f * a3, 1e-3);
  EXPECT_NEAR(soil::sandTip(false, 0, 45, a3, 3, 40, true), 40 * a3, 1e-3);
  EXPECT_FLOAT_EQ(soil::sandTip(false, 0, 30, a3, 3, 40, true), 0.00001f);
  // Blow counts: 0.6 N up to 30 tsf; the warning only above 50.
  EXPECT_NEAR(soil::sandTip(true, 20, 0, a3, 3, 40, true), 12 * a3, 1e-3);
  EXPECT_NEAR(soil::sandTip(true, 50, 0, a3, 3, 40, true), 30 * a3, 1e-3);
  EXPECT_NEAR(soil::sandTip(true, 51, 0, a3, 3, 40, true), 30 * a3, 1e-3);
  EXPECT_FALSE(soil::sandTipBlowCountWarning(50));
  EXPECT_TRUE(soil::sandTipBlowCountWarning(51));
}

TEST(SoilRules, ClayTipResistance) {
  const float a3 = kPiGeometry * 9 / 4;
  EXPECT_NEAR(soil::clayTip(kClay, 1, 9, 3, a3, 20), 9 * a3, 1e-3);
  EXPECT_NEAR(soil::clayTip(kClay, 6, 9, 3, a3, 20), 40 * a3, 1e-3);       // clay limit 40 tsf
  EXPECT_NEAR(soil::clayTip(kClayShale, 6, 9, 3, a3, 20), 54 * a3, 1e-3);  // no limit in shale
  // Base of 8 ft, c 1 tsf, 20 ft: psi2 = 0.45 sqrt(2) = 0.6364,
  // psi1 = 0.0071 + 0.0021 * 20 / 8 = 0.01235, Fr = 2.5 / (1.59099 + 96 * 0.01235) = 0.90039.
  const float a8 = kPiGeometry * 64 / 4;
  EXPECT_NEAR(soil::clayTip(kClay, 1, 9, 8, a8, 20), 9 * a8 * 0.90039f, 0.01);
}

TEST(TipZone, WeightsOfASixRowZone) {
  const float expected[] = {0, 0.2f, 0.4f, 0.6f, 0.5333f, 0.4667f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(soil::tipZoneWeight(i, 6), expected[i], 1e-4) << i;
}

struct ZoneFixture {
  std::ostringstream out;
  Analysis run{out, out, out, out};
};

TEST(TipZone, RowsBelowTheTopOfRockTakeTheLastSoilValue) {
  ZoneFixture f;
  f.run.geom.D = 3;
  f.run.geom.n2D = 6;
  for (int j = 2; j <= 7; ++j) {
    f.run.steps.q[static_cast<size_t>(j)] = 10.0f * static_cast<float>(j - 1);
    f.run.steps.aboveRock[static_cast<size_t>(j)] = j <= 4 ? 1 : 0;
  }
  // Row 1: zone rows 2..7 hold 10..60; rows 5..7 lie in rock and take 30:
  // (0*10 + 0.2*20 + 0.4*30 + 0.6*30 + 0.533*30 + 0.467*30) / 2.2 = 64 / 2.2.
  EXPECT_NEAR(tipZoneResistance(f.run, 1), 64.0f / 2.2f, 1e-4);
  // A zone that starts in rock uses its own values.
  for (int j = 2; j <= 7; ++j) f.run.steps.aboveRock[static_cast<size_t>(j)] = 0;
  EXPECT_NEAR(tipZoneResistance(f.run, 1), (4 + 12 + 24 + 26.667f + 28) / 2.2f, 1e-3);
}

TEST(TipZone, ZoneShorterThanTwoRowsTakesItsFirstRow) {
  ZoneFixture f;
  f.run.geom.D = 1.5f;
  f.run.geom.n2D = 1;  // a single row has weight 0: the sum of weights is 0
  f.run.steps.q[5] = 7;
  const float qb = tipZoneResistance(f.run, 4);
  EXPECT_FALSE(std::isnan(qb));
  EXPECT_FLOAT_EQ(qb, 7.0f);
  f.run.geom.D = 0.8f;  // stems below 1 ft also use the first row
  f.run.geom.n2D = 6;
  EXPECT_FLOAT_EQ(tipZoneResistance(f.run, 4), 7.0f);
}

ProjectInput shaftInput(float dstart, float dialim, float ratio, float belangl, bool si = false) {
  ProjectInput in;
  in.si = si;
  in.iunit = si ? 2 : 1;
  in.dstart = dstart;
  in.dialim = dialim;
  in.ratio = ratio;
  in.belangl = belangl;
  in.nl = 1;
  LayerInput layer;
  layer.type = kClay;
  layer.soil = 2;
  layer.depth = 40;
  in.layers.push_back(layer);
  return in;
}

TEST(ShaftGeometry, BellsAndStraightShafts) {
  // RATIO 2, BELANGL 30, D 3: Bb 6, toe 0.25, Hbell = 3 / (2 tan 30) + 0.25.
  CapacityProject p = buildProject(shaftInput(3, 3, 2, 30));
  PassGeometry g = shaftGeometry(p, 3);
  EXPECT_TRUE(g.belled);
  EXPECT_FLOAT_EQ(g.Bb, 6.0f);
  EXPECT_FLOAT_EQ(g.t, 0.25f);
  EXPECT_NEAR(g.Hbell, 3.0f / (2.0f * std::tan(30.0f / 57.29f)) + 0.25f, 1e-5);
  EXPECT_NEAR(g.Hbell, 2.848f, 0.001);
  EXPECT_EQ(g.n2D, 12);
  const float vbell = (0.25f * 28.278f + 3.142f * (g.Hbell - 0.25f) / 3 * (2.25f + 9 + 4.5f)) / 27;
  EXPECT_NEAR(g.Vbell, vbell, 1e-4);
  EXPECT_NEAR(g.steelArea, 3.142f * 9 * 0.01f / 4 * 144, 1e-4);
  EXPECT_FLOAT_EQ(shaftGeometry(p, 4).t, 0.5f);

  for (float ratio : {1.0f, 0.5f, 0.0f}) {
    PassGeometry s = shaftGeometry(buildProject(shaftInput(3, 3, ratio, 30)), 3);
    EXPECT_FALSE(s.belled) << ratio;
    EXPECT_FLOAT_EQ(s.Bb, 3.0f);
    EXPECT_FLOAT_EQ(s.Hbell, 0.0f);
    EXPECT_FLOAT_EQ(s.Vbell, 0.0f);
    EXPECT_EQ(s.n2D, 6);
  }
}

TEST(ShaftGeometry, TrialDiameters) {
  EXPECT_EQ(trialDiameters(buildProject(shaftInput(3, 4, 0, 0))).size(), 3u);  // 3, 3.5, 4
  EXPECT_EQ(trialDiameters(buildProject(shaftInput(3, 3, 0, 0))).size(), 1u);
  EXPECT_EQ(trialDiameters(buildProject(shaftInput(4, 3, 0, 0))).size(), 1u);  // DIALIM below DSTART
  EXPECT_EQ(trialDiameters(buildProject(shaftInput(3, 0, 0, 0))).size(), 1u);  // DIALIM 0
  // SI 1 m to 1.5 m: 3.2808 ft to 4.9212 ft, four diameters.
  std::vector<float> si = trialDiameters(buildProject(shaftInput(1, 1.5f, 0, 0, true)));
  ASSERT_EQ(si.size(), 4u);
  EXPECT_NEAR(si[0], 3.2808f, 1e-5);
  EXPECT_NEAR(si[3], 4.7808f, 1e-5);
  // 3 ft to 4.49 ft: the loop also visits 4.5 ft (below 4.49 + 0.02).
  std::vector<float> d = trialDiameters(buildProject(shaftInput(3, 4.49f, 0, 0)));
  ASSERT_EQ(d.size(), 4u);
  EXPECT_FLOAT_EQ(d[3], 4.5f);
}

CapacityProject stressProject(float wtd, float bottom1) {
  ProjectInput in = shaftInput(3, 3, 0, 0);
  in.wtd = wtd;
  in.layers[0].depth = bottom1;
  in.layers[0].top.gamma = in.layers[0].bottom.gamma = 120;
  LayerInput second = in.layers[0];
  second.depth = 30;
  second.top.gamma = 110;
  second.bottom.gamma = 130;
  in.layers.push_back(second);
  in.nl = 2;
  return buildProject(in);
}

TEST(EffectiveStress, WaterTableAndExtrapolation) {
  StressTable t;
  // Water table deeper than the profile: no point is buoyant.
  t.build(stressProject(100, 10));
  EXPECT_NEAR(t.at(10), 1200, 1e-3);
  EXPECT_NEAR(t.at(4.5f), 540, 1e-3);
  EXPECT_NEAR(t.at(0.5f), 60, 1e-3);  // above the second point: the line through points 1 and 2
  // Second layer: n = 20 points, unit weight 110 + k (130 - 110) / 20.
  EXPECT_NEAR(t.at(12), 1200 + 111 + 112, 1e-3);
  // Below the last point the line through the last two points goes on.
  EXPECT_NEAR(t.at(31), t.at(30) + 130, 1e-2);
  // Water table at the surface: every point buoyant.
  t.build(stressProject(0, 10));
  EXPECT_NEAR(t.at(10), 10 * (120 - 62.4f), 1e-3);
  // Water table at 5 ft: points deeper than 5 ft are buoyant.
  t.build(stressProject(5, 10));
  EXPECT_NEAR(t.at(10), 600 + 5 * (120 - 62.4f), 1e-3);
}

TEST(EffectiveStress, BottomsAreRoundedToWholeFeetByTheStepping) {
  for (float bottom : {12.5f, 12.4f}) {
    std::ostringstream out;
    Analysis run(out, out, out, out);
    run.project = stressProject(100, bottom);
    run.geom = shaftGeometry(run.project, 3);
    stepProfile(run);
    const float rounded = bottom == 12.5f ? 13.0f : 12.0f;
    EXPECT_FLOAT_EQ(run.project.layers[1].bottom, rounded);
    // Steps of layer 1 end at the rounded bottom; layer 2 starts there.
    EXPECT_FLOAT_EQ(run.summaries[1].zBottom, rounded);
    EXPECT_FLOAT_EQ(run.summaries[2].zTop, rounded + 1);
    // The next pass builds the stress profile from the rounded bottom:
    // layer 1 has int(rounded - 0) points of 120 pcf.
    StressTable t;
    t.build(run.project);
    EXPECT_NEAR(t.at(rounded), 120 * rounded, 1e-3);
  }
}

}  // namespace
