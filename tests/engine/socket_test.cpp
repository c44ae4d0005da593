#include "socket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace korven;

constexpr float kEc = 4.0e6f * 144.0f / 2000.0f;  // 288,000 tsf
constexpr float kEL = 3600.0f;                    // 50,000 psi in tsf

SocketLayer layer(int type, float d, float QS, float RQD = 0, float EL = 0) {
  SocketLayer l;
  l.type = type;
  l.d = d;
  l.QS = QS;
  l.RQDtop = l.RQDbottom = RQD;
  l.ELtop = l.ELbottom = EL;
  return l;
}

SocketInput input(const std::vector<SocketLayer>& layers, float QB, float BDS, float D) {
  SocketInput in;
  in.layers = layers;
  in.QB = QB;
  in.BDS = BDS;
  in.socketScale = 1;
  in.D = D;
  in.Ec = kEc;
  return in;
}

const std::string kHeading =
    "\n\n                      LOAD SETTLEMENT RELATIONSHIP      \n"
    "               ------------------------------------------   \n";

TEST(SocketTables, ModulusRatioInfluenceFactorAndSideCurves) {
  struct Ratio {
    float RQD, EmEi;
  };
  for (const Ratio& r : {Ratio{65, 0.185f}, Ratio{100, 1.0f}, Ratio{0, 0.10f}, Ratio{97.5f, 0.925f}})
    EXPECT_NEAR(rockMassModulusRatio(r.RQD), r.EmEi, 1e-6f) << r.RQD;

  struct Influence {
    float EcEm, LB, I;
  };
  const Influence influence[] = {
      {30, 5, 0.3225f},     // 0.385 - (0.385 - 0.26) x 0.5
      {8, 25, 0.385f},      // Ec/Em below 10 and L/B of 20 or more: 0.385, not 0.365
      {8, 10, 0.37f},       // below L/B 20 the curve itself
      {20, 25, 0.32375f},   // 0.365 - (0.365 - 0.20) x 0.25
      {5000, 3, 0.28f},     // halfway between 0.33 and 0.23
      {6000, 3, 0.28f},
      {75, 4, 0.2675f},     // 0.28 - (0.28 - 0.255) x 0.5
      {2550, 2, 0.335f},    // 0.34 - (0.34 - 0.33) x 0.5
  };
  for (const Influence& i : influence)
    EXPECT_NEAR(socketInfluenceFactor(i.EcEm, i.LB), i.I, 1e-6f) << i.EcEm << " " << i.LB;

  struct Side {
    int type, pass;
    float wD, share;
  };
  const Side side[] = {
      {1, 1, 0.0105f, 0.93f},   // sand mobilized at w/D = 0.0105: 0.93 lower bound
      {1, 2, 0.0105f, 1.00f},   // ... and 1.00 upper bound
      {2, 1, 0.0105f, 0.865f},  // clay: halfway between 0.87 and 0.86
      {3, 2, 0.05f, 0.92f},     // beyond 0.020 the last value holds
      {8, 1, 0.0105f, 0.865f},  // a type without curves of its own takes the clay columns
      {2, 1, 0.0f, 0.0f},
  };
  for (const Side& s : side) EXPECT_NEAR(socketSideCurve(s.type, s.pass, s.wD), s.share, 1e-6f) << s.type;
}

// A 20 ft socket in one strong-rock layer from the ground surface: RQD 65,
// Ei = 3600 tsf, B = D = 4 ft, QS = 300 tons, QB = 500 tons.
//   Em = 0.185 x 3600 = 666 tsf; Ec/Em = 432.43; L/B = 5;
//   I = 0.235 - (0.235 - 0.21) x 332.43 / 4900 = 0.2333039
//   Qsock = 800 tons; (w/B)ult = 0.2333039 x 800 / (16 x 666) = 0.0175153
//   point 1: w/B = 0.00018, P = 16 x 666 x 0.00018 / 0.2333039 = 8.221379 tons,
//     movement 4 x 0.00018 + 20 x 8.221379 / (288000 x 0.7854 x 16) = 0.00076543 ft = 0.0091852 in.
//   point 12: w/B = 0.00018 x 1.5^11 = 0.0155712: 711.1292 tons, 0.794497 in.
//   point 13: 0.025 is beyond (w/B)ult: P = Qsock = 800 tons,
//     4 x 0.0175153 + 20 x 800 / 3619123 = 0.0744822 ft = 0.893786 in.; 14 and 15 repeat it.
// No layer above the socket: no side walk, the second pair equals the first.
TEST(RockSocket, SingleLayerFromTheSurfaceByHand) {
  const std::vector<SocketLayer> layers{layer(7, 20, 300, 65, kEL)};
  const SocketInput in = input(layers, 500, 4, 4);
  const SocketValues v = rockSocketValues(in);
  EXPECT_EQ(v.nsock, 1);
  EXPECT_FLOAT_EQ(v.Ls, 20.0f);
  EXPECT_FLOAT_EQ(v.zs, 0.0f);
  EXPECT_NEAR(v.RQDavg, 65.0f, 1e-5f);
  EXPECT_NEAR(v.Em, 666.0f, 1e-3f);
  EXPECT_NEAR(v.I, 0.2333039f, 1e-6f);
  EXPECT_NEAR(v.wBult, 0.0175153f, 1e-7f);

  SettlementCurves curves;
  std::ostringstream report, notes;
  const SocketResult r = rockSocketSettlement(in, report, notes, curves);
  ASSERT_TRUE(r.curve);
  EXPECT_FLOAT_EQ(r.B, 4.0f);
  EXPECT_EQ(report.str(), kHeading);
  EXPECT_TRUE(notes.str().empty());
  struct Point {
    int k;
    float load, movement;
  };
  for (const Point& p : {Point{1, 8.221379f, 0.0091852f}, Point{12, 711.1292f, 0.794497f},
                         Point{13, 800.0f, 0.893786f}, Point{15, 800.0f, 0.893786f}}) {
    const SettlementPoint& got = curves.curve[0][static_cast<std::size_t>(p.k - 1)];
    EXPECT_NEAR(got.topLoad, p.load, p.load * 1e-5f) << p.k;
    EXPECT_NEAR(got.topMovement, p.movement, p.movement * 1e-4f) << p.k;
    EXPECT_EQ(got.tipLoad, got.topLoad) << p.k;
    EXPECT_EQ(got.tipMovement, got.topMovement) << p.k;
  }
  EXPECT_EQ(curves.curve[0][13].topLoad, curves.curve[0][12].topLoad);
  EXPECT_EQ(curves.curve[0][14].topMovement, curves.curve[0][12].topMovement);
}

// Clay 0-10 ft (QS 60 tons) over a 20 ft strong-rock socket (QS 460 tons at
// the tip, RQD 100 so Em = Ei = 3600 tsf), QB = 300 tons, socket B = 3 ft in
// a 4 ft shaft:
//   Qsock = 300 + 460 - 60 = 700 tons; QSabove = 60; zs = 10 ft; Ec/Em = 80; L/B = 6.667
//   I = 0.236667 - (0.236667 - 0.203333) x 30/50 = 0.216667; (w/B)ult = 0.216667 x 700 / (9 x 3600) = 0.00468107
// Point 10 (w/B = 0.00692 is beyond the ultimate): P = 700 tons,
//   socket top 3 x 0.00468107 + 20 x 700 / (288000 x 0.7854 x 9) = 0.0209203 ft, shortening above
//   10 x 700 / 2035757 = 0.0034385 ft: 0.0243588 ft.
//   Pass 1 walk through the clay (lower bound): rs = 0.0243588 / 4 = 0.0060897,
//   f0 = 0.871794; r1 = rs + 10 x 752.3 / (0.7854 x 16 x 288000) / 4 = 0.0066094,
//   f1 = 0.882187; load 700 + 60 x (0.871794 + 0.882187)/2 = 752.619 tons;
//   movement 3 x 0.0060897 + 4 x (0.0066094 - 0.0060897) = 0.0203478 ft, above 0.017 ft.
//   Pass 2: the whole 60 tons above the socket count: 760 tons at 0.0243588 ft = 0.292305 in.;
//   upper-bound walk (1.02 of the clay): 761.2 tons at 0.0203724 ft = 0.244468 in.
// Point 1: pass 1 leaves 0.00078813 ft, so pass 2 counts 60 x 0.00078813 / 0.017 = 2.78163 tons:
//   26.91692 + 2.78163 = 29.69855 tons at 0.0112399 in.; upper walk 37.88609 tons at 0.0096672 in.
TEST(RockSocket, SoilAboveTheSocketByHand) {
  const std::vector<SocketLayer> layers{layer(2, 10, 60), layer(7, 30, 460, 100, kEL)};
  SocketInput in = input(layers, 300, 3, 4);
  const SocketValues v = rockSocketValues(in);
  EXPECT_FLOAT_EQ(v.zs, 10.0f);
  EXPECT_FLOAT_EQ(v.QSabove, 60.0f);
  EXPECT_FLOAT_EQ(v.Qsock, 700.0f);
  EXPECT_FLOAT_EQ(v.Em, 3600.0f);
  EXPECT_NEAR(v.I, 0.216667f, 1e-6f);
  EXPECT_NEAR(v.wBult, 0.00468107f, 1e-8f);

  struct Point {
    int k;
    float X1, Y1, X2, Y2;
  };
  const Point english[] = {{1, 29.69855f, 0.0112399f, 37.88609f, 0.0096672f},
                           {9, 749.8513f, 0.2880675f, 751.0513f, 0.2409534f},
                           {10, 760.0f, 0.2923054f, 761.2f, 0.2444683f},
                           {15, 760.0f, 0.2923054f, 761.2f, 0.2444683f}};
  for (bool si : {false, true}) {
    in.si = si;
    SettlementCurves curves;
    std::ostringstream report, notes;
    ASSERT_TRUE(rockSocketSettlement(in, report, notes, curves).curve);
    for (const Point& p : english) {
      const SettlementPoint& got = curves.curve[0][static_cast<std::size_t>(p.k - 1)];
      // SI: loads x 8.896 kN per ton, movements (ft) / 3.2808.
      const float load = si ? 8.896f : 1.0f;
      const float move = si ? 1.0f / 12.0f / 3.2808f : 1.0f;
      EXPECT_NEAR(got.topLoad, p.X1 * load, p.X1 * load * 2e-5f) << p.k << (si ? " SI" : "");
      EXPECT_NEAR(got.topMovement, p.Y1 * move, p.Y1 * move * 1e-4f) << p.k << (si ? " SI" : "");
      EXPECT_NEAR(got.tipLoad, p.X2 * load, p.X2 * load * 2e-5f) << p.k << (si ? " SI" : "");
      EXPECT_NEAR(got.tipMovement, p.Y2 * move, p.Y2 * move * 1e-4f) << p.k << (si ? " SI" : "");
    }
  }
}

TEST(RockSocket, SocketThatCannotBeAnalysedGivesNoCurve) {
  struct Case {
    const char* what;
    std::vector<SocketLayer> layers;
    float BDS;
    const char* reason;
  };
  const Case cases[] = {
      // The design shaft ends exactly at the top of the rock.
      {"socket length 0", {layer(2, 10, 60), layer(7, 10, 60, 100, kEL)}, 3,
       "THE LENGTH OF THE ROCK SOCKET IS ZERO (THE SHAFT ENDS AT THE TOP OF THE ROCK)."},
      // A bottom portion without side resistance puts the recorded depth above the rock top.
      {"negative socket length", {layer(2, 10, 60), layer(7, 8, 60, 100, kEL)}, 3,
       "THE LENGTH OF THE ROCK SOCKET IS ZERO"},
      {"no socket diameter", {layer(2, 10, 60), layer(7, 30, 460, 100, kEL)}, 0,
       "THE DIAMETER OF THE ROCK SOCKET IS ZERO."},
      {"no rock modulus", {layer(2, 10, 60), layer(7, 30, 460, 100, 0)}, 3,
       "THE ELASTIC MODULUS OF THE ROCK IS ZERO."},
  };
  for (const Case& c : cases) {
    const SocketInput in = input(c.layers, 300, c.BDS, 4);
    SettlementCurves curves;
    for (auto& pt : curves.curve[0]) pt = SettlementPoint{1, 2, 3, 4};
    std::ostringstream report, notes;
    EXPECT_FALSE(rockSocketSettlement(in, report, notes, curves).curve) << c.what;
    for (const auto& pt : curves.curve[0]) {
      EXPECT_EQ(pt.topLoad, 0.0f) << c.what;
      EXPECT_EQ(pt.topMovement, 0.0f) << c.what;
      EXPECT_EQ(pt.tipLoad, 0.0f) << c.what;
      EXPECT_EQ(pt.tipMovement, 0.0f) << c.what;
    }
    const std::string warning = "NO LOAD-SETTLEMENT CURVE IS COMPUTED FOR THIS DIAMETER:\n" + std::string(c.reason);
    EXPECT_NE(notes.str().find(warning), std::string::npos) << c.what << "\n" << notes.str();
    EXPECT_EQ(report.str().rfind(kHeading, 0), 0u) << c.what;
    EXPECT_NE(report.str().find(warning), std::string::npos) << c.what;
    writeTopLoadTable(report, curves, false);
    EXPECT_EQ(report.str().find("nan"), std::string::npos) << c.what;
    EXPECT_EQ(report.str().find("inf"), std::string::npos) << c.what;
  }
}

TEST(RockSocket, RqdAboveHundredIsHeldAtHundred) {
  const std::vector<SocketLayer> good{layer(2, 10, 60), layer(7, 30, 460, 100, kEL)};
  const std::vector<SocketLayer> high{layer(2, 10, 60), layer(7, 30, 460, 120, kEL)};
  SettlementCurves a, b;
  std::ostringstream report, notesA, notesB;
  ASSERT_TRUE(rockSocketSettlement(input(good, 300, 3, 4), report, notesA, a).curve);
  ASSERT_TRUE(rockSocketSettlement(input(high, 300, 3, 4), report, notesB, b).curve);
  for (std::size_t k = 0; k < 15; ++k) {
    EXPECT_EQ(a.curve[0][k].topLoad, b.curve[0][k].topLoad) << k;
    EXPECT_EQ(a.curve[0][k].topMovement, b.curve[0][k].topMovement) << k;
  }
  EXPECT_TRUE(notesA.str().empty());
  EXPECT_NE(notesB.str().find("THE AVERAGE RQD OF THE ROCK SOCKET =   120.00 % LIES OUTSIDE 0 TO 100;\n"
                              "THE SETTLEMENT IS COMPUTED WITH RQD = 100.00 %."),
            std::string::npos)
      << notesB.str();
}

TEST(RockSocket, TopLoadTable) {
  SettlementCurves curves;
  for (std::size_t k = 0; k < 15; ++k) curves.curve[0][k] = SettlementPoint{8.221379f * (k + 1), 0.0091852f, 9, 9};
  std::ostringstream english, si;
  writeTopLoadTable(english, curves, false);
  writeTopLoadTable(si, curves, true);
  const std::string row1 = "                    0.8221E+01       0.9185E-02\n";
  const std::string row15 = "                    0.1233E+03       0.9185E-02\n";
  EXPECT_EQ(english.str().substr(0, english.str().find(row1)),
            "\n"
            "                      TOP  LOAD     TOP MOVEMENT     \n"
            "                         TONS             IN.       \n");
  EXPECT_EQ(si.str().substr(0, si.str().find(row1)),
            "\n"
            "                      TOP  LOAD     TOP MOVEMENT        \n"
            "                         kN              M             \n");
  const std::string& text = english.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 15);
  EXPECT_EQ(text.substr(text.size() - row15.size()), row15);
}

}  // namespace
