#include "rock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using korven::RockStep;
using korven::RockStepInput;
using korven::RockTip;

constexpr float kPsi = 144.0f;  // psf per psi

// Unit side resistance (tsf) the stepping forms from the rock values: rock has
// no friction angle, so tau = c and f = coefficient x c / 2000.
float sideTsf(const RockStep& s) { return s.coefficient * s.c / 2000.0f; }

TEST(RockStep, SideResistanceRules) {
  struct Case {
    const char* what;
    int type, IUPL;
    float QURpsi, QUCONpsi;
    float qu, c, coefficient, f;
  };
  const Case cases[] = {
      // 0.15 x 28800 / 2000 = 2.16 tsf: weak rock, qu itself is the cohesion.
      {"200 psi rock, type 7", 7, 1, 200, 4000, 28800, 28800, 0.15f, 2.16f},
      // 2.5 x 144 x sqrt(2500) / 2000 = 2.5 x 7200 / 2000 = 9 tsf.
      {"2500 psi rock, type 7", 7, 1, 2500, 4000, 360000, 7200, 2.5f, 9.0f},
      {"2500 psi rock, type 4 in compression: end bearing only", 4, 1, 2500, 4000, 360000, 0, 2.5f, 0.0f},
      {"2500 psi rock, type 4 in uplift: side resistance", 4, 2, 2500, 4000, 360000, 7200, 2.5f, 9.0f},
      {"concrete weaker than the rock limits the side", 7, 1, 5000, 2500, 360000, 7200, 2.5f, 9.0f},
      // 280 psi is still the weak-rock rule: 0.15 x 40320 / 2000 = 3.024.
      {"exactly 280 psi", 7, 1, 280, 4000, 40320, 40320, 0.15f, 3.024f},
      // 144 sqrt(281) = 2413.88 psf; 2.5 x 2413.88 / 2000 = 3.0173.
      {"281 psi", 7, 1, 281, 4000, 40464, 2413.8798f, 2.5f, 3.0173498f},
      // Exactly 1000 psi is not above 1000: type 4 keeps its side,
      // 2.5 x 144 sqrt(1000) / 2000 = 5.6921.
      {"exactly 1000 psi, type 4", 4, 1, 1000, 4000, 144000, 4553.6798f, 2.5f, 5.6920998f},
      // Weak rock and decomposed rock carry no concrete strength: qu = 0.
      {"weak rock", 6, 1, 700, 4000, 0, 0, 0.15f, 0.0f},
      {"decomposed rock", 5, 1, 0, 0, 0, 0, 0.15f, 0.0f},
  };
  for (const Case& k : cases) {
    RockStepInput in;
    in.type = k.type;
    in.IUPL = k.IUPL;
    in.QUR = k.QURpsi * kPsi;
    in.QUCON = k.QUCONpsi * kPsi;
    in.BDS = 3;
    const RockStep s = korven::rockStep(in);
    EXPECT_FLOAT_EQ(s.qu, k.qu) << k.what;
    EXPECT_FLOAT_EQ(s.qpsi, k.qu / kPsi) << k.what;
    EXPECT_NEAR(s.c, k.c, 1e-3f) << k.what;
    EXPECT_FLOAT_EQ(s.coefficient, k.coefficient) << k.what;
    EXPECT_NEAR(sideTsf(s), k.f, 1e-5f) << k.what;
  }
}

TEST(RockStep, SocketFollowsTheTrialDiameter) {
  RockStepInput in;
  in.type = 7;
  in.QUR = 2500 * kPsi;
  in.QUCON = 4000 * kPsi;
  in.BDS = 3;
  in.CS = 3;
  in.DISCT = 0.01f;
  in.socketScale = 1;
  RockStep first = korven::rockStep(in);
  EXPECT_FLOAT_EQ(first.B, 3.0f);
  EXPECT_FLOAT_EQ(first.psock, 3.142f * 3.0f);

  // Second pass with DSTART = 3 ft: D = 3.5 ft scales the socket by 3.5/3.
  in.socketScale = 3.5f / 3.0f;
  const RockStep second = korven::rockStep(in);
  EXPECT_FLOAT_EQ(second.B, 3.5f);
  EXPECT_NEAR(second.psock, 10.997f, 1e-4f);
  const RockTip tip = korven::strongRockTip(in, second);
  EXPECT_TRUE(tip.socket);
  EXPECT_NEAR(tip.Abase, 9.62115f, 1e-4f);  // 0.7854 x 3.5^2
  EXPECT_EQ(tip.n2D, 7);                    // int(2 x 3.5)
  EXPECT_EQ(tip.gap, RockTip::Gap::None);
}

TEST(StrongRockTip, BearingOfJointedRock) {
  // Spacing 3 ft, thickness 0.01 ft, B = 4 ft:
  //   Ksp = (3 + 3/4) / (10 sqrt(1 + 300 x 0.01 / 3)) = 3.75 / (10 sqrt 2) = 0.26517
  //   socket area 0.7854 x 16 = 12.5664 sq ft
  //   2500 psi rock: q = 3 x 0.26517 x 180 tsf x 12.5664 = 1799.37 tons
  struct Case {
    const char* what;
    int type;
    float QURpsi, QUCONpsi;
    float q;
  };
  const Case cases[] = {
      {"type 7", 7, 2500, 4000, 1799.3718f},
      {"type 4 above 1000 psi", 4, 2500, 4000, 1799.3718f},
      // Type 4 below 1000 psi carries its load in side resistance only.
      {"type 4 at 800 psi", 4, 800, 4000, 0.0f},
      // The switch reads qu, the smaller strength: weak concrete puts type 4 on its side.
      {"type 4, 2500 psi rock, 800 psi concrete", 4, 2500, 800, 0.0f},
      // ... while the tip itself takes the rock strength alone.
      {"type 7, 2500 psi rock, 800 psi concrete", 7, 2500, 800, 1799.3718f},
  };
  for (const Case& k : cases) {
    RockStepInput in;
    in.type = k.type;
    in.QUR = k.QURpsi * kPsi;
    in.QUCON = k.QUCONpsi * kPsi;
    in.BDS = 4;
    in.CS = 3;
    in.DISCT = 0.01f;
    const RockStep s = korven::rockStep(in);
    const RockTip tip = korven::strongRockTip(in, s);
    EXPECT_NEAR(tip.Ksp, 0.26517f, 1e-5f) << k.what;
    EXPECT_NEAR(tip.q, k.q, 0.02f) << k.what;
    // The socket replaces the base area and sets the tip zone in every case.
    EXPECT_TRUE(tip.socket) << k.what;
    EXPECT_NEAR(tip.Abase, 12.5664f, 1e-4f) << k.what;
    EXPECT_EQ(tip.n2D, 8) << k.what;
    EXPECT_EQ(tip.gap, RockTip::Gap::None) << k.what;
  }
}

TEST(StrongRockTip, MissingSpacingOrSocketGivesNoBearingAndSaysWhy) {
  RockStepInput in;
  in.type = 7;
  in.QUR = 2500 * kPsi;
  in.QUCON = 4000 * kPsi;
  in.BDS = 4;
  in.CS = 0;  // Ksp undefined
  in.DISCT = 0.01f;
  in.z = 23;
  {
    const RockTip tip = korven::strongRockTip(in, korven::rockStep(in));
    EXPECT_EQ(tip.q, 0.0f);
    EXPECT_TRUE(tip.socket);  // the socket is there: its area still replaces Abase
    EXPECT_NEAR(tip.Abase, 12.5664f, 1e-4f);
    EXPECT_EQ(tip.gap, RockTip::Gap::NoSpacing);
  }
  {
    in.CS = 3;
    in.BDS = 0;
    const RockTip tip = korven::strongRockTip(in, korven::rockStep(in));
    EXPECT_EQ(tip.q, 0.0f);
    EXPECT_FALSE(tip.socket);  // Abase and n2D stay those of the shaft
    EXPECT_EQ(tip.gap, RockTip::Gap::NoSocket);
  }
}

}  // namespace
