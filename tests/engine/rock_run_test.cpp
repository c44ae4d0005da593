// End-to-end analyses with rock in the profile: a strong-rock socket under
// clay, a weak-rock socket, a decomposed-rock tip, computed by hand and
// compared with the stepping, the capacity rows, the report and the plot data
// file; strong rock of both kinds around the 1000 psi switch; a design shaft
// that ends at the top of the rock; the example projects with rock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "capacity_support.h"
#include "korven/engine.h"
#include "socket.h"

namespace {

using namespace korven;
using namespace capacity_test;

using korven::test::ExamplePath;
using korven::test::TestDataPath;

// Printed figures of two decimals are within half a unit of the last place.
constexpr double kPrinted = 0.0051;

// The 15 (top load, top movement) rows of every "TOP  LOAD     TOP MOVEMENT"
// table of a report, in the order written.
std::vector<std::vector<std::array<double, 2>>> topLoadTables(const std::string& report) {
  std::vector<std::vector<std::array<double, 2>>> tables;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("TOP  LOAD     TOP MOVEMENT") == std::string::npos) continue;
    std::getline(in, line);  // units
    std::vector<std::array<double, 2>> table;
    for (int k = 0; k < 15 && std::getline(in, line); ++k) {
      std::istringstream row(line);
      std::array<double, 2> v{};
      row >> v[0] >> v[1];
      table.push_back(v);
    }
    tables.push_back(table);
  }
  return tables;
}

// A word of the text that is a printed NaN or infinity.
bool hasNonFinite(const std::string& text) {
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    std::string s;
    for (char c : w) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.erase(0, 1);
    if (s.rfind("nan", 0) == 0 || s == "inf" || s == "infinity") return true;
  }
  return false;
}

// Asterisks only in the banners of messages, never as an overflowed field.
bool hasStrayAsterisks(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find('*') == std::string::npos) continue;
    if (line.find("WARNING") == std::string::npos && line.find("ERROR") == std::string::npos &&
        line.find("NEED ANOTHER SOIL LAYER") == std::string::npos)
      return true;
  }
  return false;
}

void expectCleanFiles(const InProcessRun& r, const std::string& what) {
  for (const std::string& text : {r.report.str(), r.plot.str(), r.notes.str()}) {
    EXPECT_FALSE(hasNonFinite(text)) << what;
    EXPECT_FALSE(hasStrayAsterisks(text)) << what;
  }
}

// ---------------------------------------------------------------------------
// Strong rock (type 7) under clay. Clay 0-10 ft: c = 1000 psf, alpha 0.5,
// Nc 9, 120 pcf. Rock 10-40 ft: QUR 360000 psf (2500 psi), QUCON 576000 psf,
// spacing 3 ft, thickness 0.01 ft, socket 2.5 ft, EL 1e6 lb/sq in, RQD 70.
// D = 3 and 3.5 ft, Ec 4e6 lb/sq in, design load 500 tons, FST 2, FSB 3.
//
// Pass 1, D = 3 ft: perimeter 3.142 x 3 = 9.426 ft, Abase 7.0695 sq ft.
//   clay:  f = 0.5 x 1000 / 2000 = 0.25 tsf, slice 2.3565 tons, QS(10) = 23.565
//          q = 7.0695 x 0.5 x 9 = 31.8128 tons
//   rock:  qu = min(360000, 576000) = 360000 psf > 280 psi: c = 144 sqrt(2500) = 7200
//          f = 2.5 x 7200 / 2000 = 9 tsf; the socket wall psock = 3.142 x 2.5
//          = 7.855 ft (not the shaft's 9.426): slice 70.695
//          Ksp = (3 + 3/2.5) / (10 sqrt(1 + 300 x 0.01 / 3)) = 0.296985
//          q = 3 x 0.296985 x 180 x 0.7854 x 2.5^2 = 787.23 tons;
//          Abase -> 4.90875, n2D -> int(5) = 5 (weights 0, .24, .48, .56, .48)
//   rows:  k <= 9 start above the rock: zone rows in rock take row 10's clay
//          value, QB = 31.81; k >= 10: QB = 787.23
//          QDN(k) = QB / 3 + QS / 2: row 16 486.28, row 17 521.62 > 500: design
//          row 17, QS = 23.565 + 7 x 70.695 = 518.43, QU = 1305.66
// Pass 2, D = 3.5 ft: the socket is 2.5 x 3.5/3 = 2.91667 ft.
//   clay slice 3.142 x 3.5 x 0.25 = 2.74925, QS(10) = 27.4925, q = 9.62238 x 4.5 = 43.3007
//   psock = 3.142 x 2.91667 = 9.16417, rock slice 82.4775
//   Ksp = (3 + 3/2.91667) / (10 sqrt 2) = 0.284863, q = 3 Ksp x 180 x 0.7854 x 2.91667^2 = 1027.77
//   row 9 QDN = 14.434 + 12.372 = 26.805 (above the rock)
//   row 10 QDN = 342.59 + 13.75 = 356.34; row 13 480.05; row 14 QS 357.40,
//   QDN 521.29: design row 14
TEST(RockRuns, StrongRockSocketUnderClayByHand) {
  InProcessRun r(readProject(TestDataPath("rock-strong-under-clay.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  auto rows = reportRows(r.report.str());
  ASSERT_EQ(rows.size(), 17u + 14u) << r.report.str();

  struct Expected {
    size_t row;   // index in the report's rows
    double Lr, QS, QB, QDN;
  };
  const Expected expected[] = {
      {8, 9, 21.2085, 31.8128, 21.2085},       // pass 1, above the rock
      {9, 10, 23.565, 787.225, 274.191},       // pass 1, zone in the rock
      {10, 11, 94.26, 787.225, 309.538},
      {16, 17, 518.43, 787.225, 521.623},      // pass 1 design row
      {17 + 8, 9, 24.7433, 43.3007, 26.8052},  // pass 2, above the rock
      {17 + 9, 10, 27.4925, 1027.77, 356.335},
      {17 + 13, 14, 357.403, 1027.77, 521.29},  // pass 2 design row
  };
  for (const Expected& e : expected) {
    EXPECT_NEAR(rows[e.row][0], e.Lr, 1e-9) << e.row;
    EXPECT_NEAR(rows[e.row][2], e.QS, kPrinted) << "QS, row " << e.row;
    EXPECT_NEAR(rows[e.row][3], e.QB, kPrinted) << "QB, row " << e.row;
    EXPECT_NEAR(rows[e.row][6], e.QDN, kPrinted) << "QDN, row " << e.row;
  }
  EXPECT_NEAR(rows[11][2] - rows[10][2], 70.695, 2 * kPrinted);            // rock slice, pass 1
  EXPECT_NEAR(rows[17 + 10][2] - rows[17 + 9][2], 82.4775, 2 * kPrinted);  // rock slice, pass 2

  // The last pass stays in the run object: its socket set the tip zone, the
  // base area and, after the settlement, the base diameter; the rows above
  // the rock carry the flag.
  EXPECT_EQ(r.run.geom.n2D, 5);
  EXPECT_NEAR(r.run.geom.Bb, 2.91667, 1e-5);
  EXPECT_NEAR(r.run.geom.Abase, 0.7854 * 2.91667 * 2.91667, 1e-4);
  EXPECT_EQ(r.run.steps.aboveRock[10], 1);
  EXPECT_EQ(r.run.steps.aboveRock[11], 0);
  EXPECT_NEAR(r.run.lastRockQpsi, 2500.0, 1e-3);

  // One curve per diameter: curve code 0, one curve block, the heading and the
  // top-load table in the report for each pass.
  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 2u);
  for (const PlotBlock& b : blocks) {
    EXPECT_EQ(b.ndia, 2);
    EXPECT_EQ(b.nset, 0);
    EXPECT_EQ(b.curves.size(), 15u);
  }
  EXPECT_EQ(blocks[0].nrow, 19);
  EXPECT_EQ(blocks[1].nrow, 16);
  EXPECT_EQ(countOf(r.report.str(), "                      LOAD SETTLEMENT RELATIONSHIP      \n"), 2);
  auto tables = topLoadTables(r.report.str());
  ASSERT_EQ(tables.size(), 2u);
  // Pass 1, first point (full derivation in StrongRockSocketCurveByHand).
  EXPECT_NEAR(tables[0][0][0], 42.05, 0.005);
  EXPECT_NEAR(tables[0][0][1], 0.01129, 0.000005);
  EXPECT_EQ(r.notes.str(), "");
  expectCleanFiles(r, "strong rock");
}

// The socket settlement of pass 1 above (one diameter, D = 3 ft).
//
// Per-layer values handed over: the clay's summary was last updated by row 9
// (row 10 ends in the rock), so QS(clay) = 9 x 2.3565 = 21.2085 at its bottom
// d = 10 ft; the rock carries the design shaft's QS = 518.43 at d = 17 ft.
//   nsock 1, Ls = 17 - 10 = 7 ft, zs = 10 ft, B = 2.5 ft, L/B = 2.8
//   Ei = 1e6 x 144 / 2000 = 72000 tsf, RQD 70: Em/Ei 0.20, Em = 14400 tsf
//   Ec = 4e6 x 0.072 = 288000 tsf, Ec/Em = 20
//   IA = 0.44 - 0.045 x 0.4 = 0.422, IB = 0.35 - 0.07 x 0.4 = 0.322,
//   I = 0.422 - (0.422 - 0.322) x 10/40 = 0.397
//   Qsock = 787.225 + 518.43 - 21.2085 = 1284.45, QSabove = 21.2085
//   (w/B)ult = 0.397 x 1284.45 / (6.25 x 14400) = 0.0056658
// Point 1, w/B = 0.00018: P = 6.25 x 14400 x 0.00018 / 0.397 = 40.8060 tons;
//   Ec 0.7854 B^2 = 1413720: ds = 2.5 x 0.00018 + 7 P / 1413720 = 0.00065205 ft,
//   da = 10 P / 1413720 = 0.00028864 ft, socket top 0.00094069 ft
//   the walk through the clay runs on the stem (D = 3 ft, Ec 0.7854 D^2 = 2035757),
//   C = 21.2085, h = 10:
//   pass 1 (lower bound): r0 = 0.00094069 / 3 = 0.00031356, f0 = 0.29 x 0.31356
//     = 0.090934, Pw = 42.7346; r1 = r0 + 10 Pw / 2035757 / 3 = 0.00038354,
//     f1 = 0.111226, Pw = 42.9498; again r1 = 0.00038389, Pw = 42.9509 (change
//     0.0011 below 0.1 f0 C = 0.193); Y1 = 2.5 x 0.00031356 + 3 x (0.00038389
//     - 0.00031356) = 0.00099489 ft
//   pass 2: S = 21.2085 x 0.00099489 / 0.017 = 1.2412: X1 = 42.0472 tons,
//     Y1 = 0.00094069 ft = 0.011288 in.; upper-bound walk (f0 = 0.74 x 0.31356
//     = 0.232038): Pw 45.7272, 46.3148, 46.3223: X2 = 46.3223 tons,
//     Y2 = 0.00078391 + 3 x (0.00038940 - 0.00031356) = 0.00101142 ft = 0.012137 in.
// From point 10 on (w/B = 0.0069 beyond the ultimate) every point is the
// ultimate one; its pass-1 movement mobilizes the whole side resistance above
// the socket, so X1 = Qsock + QSabove = the design row's QU, 1305.66 tons.
TEST(RockRuns, StrongRockSocketCurveByHand) {
  Project in = readProject(TestDataPath("rock-strong-under-clay.kvd"));
  in.DIALIM = 3;
  InProcessRun r(in);
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  ASSERT_TRUE(r.run.haveDesign);
  EXPECT_FLOAT_EQ(r.run.design.Lr, 17.0f);
  EXPECT_EQ(r.run.designTipLayer, 2);

  std::vector<SocketLayer> layers;
  const SocketValues v = rockSocketValues(buildSocketInput(r.run, layers));
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_NEAR(layers[0].QS, 21.2085, 1e-3);
  EXPECT_FLOAT_EQ(layers[0].d, 10.0f);
  EXPECT_FLOAT_EQ(layers[1].d, 17.0f);
  EXPECT_EQ(v.nsock, 1);
  EXPECT_FLOAT_EQ(v.Ls, 7.0f);
  EXPECT_FLOAT_EQ(v.zs, 10.0f);
  EXPECT_FLOAT_EQ(v.B, 2.5f);
  EXPECT_NEAR(v.Em, 14400.0, 0.1);
  EXPECT_NEAR(v.I, 0.397, 1e-5);
  EXPECT_NEAR(v.Qsock, 1284.45, 0.01);
  EXPECT_NEAR(v.wBult, 0.0056658, 1e-6);

  const auto& curve = r.run.LSCURVE.curve[0];
  EXPECT_NEAR(curve[0].topLoad, 42.0472, 1e-3);
  EXPECT_NEAR(curve[0].topMovement, 0.011288, 1e-6);
  EXPECT_NEAR(curve[0].tipLoad, 46.3223, 1e-3);
  EXPECT_NEAR(curve[0].tipMovement, 0.012137, 1e-6);
  for (size_t k = 9; k < 15; ++k) {
    EXPECT_NEAR(curve[k].topLoad, r.run.design.QU, 1e-2) << k;
    EXPECT_FLOAT_EQ(curve[k].topMovement, curve[9].topMovement) << k;
  }
  EXPECT_NEAR(r.run.design.QU, 1305.66, 0.01);

  // The plot block carries the same curve, the report its top columns.
  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_NEAR(blocks[0].curves[0][2], 46.3, 0.05);
  EXPECT_NEAR(blocks[0].curves[0][3], 0.0121, 0.00005);
  EXPECT_NEAR(topLoadTables(r.report.str()).at(0).at(14)[0], 1306.0, 0.5);
}

// Strong rock of both kinds, one diameter of 3 ft, shaft length 20 ft, read
// at the rock step z = 20 ft (socket 2.5 ft, psock 7.855 ft, Ksp 0.296985,
// socket area 4.90875 sq ft):
//   200 psi (28800 psf): qu <= 280 psi, f = 0.15 x 28800 / 2000 = 2.16 tsf;
//       tip 3 Ksp x 14.4 x 4.90875 = 62.978 tons (type 7), 0 (type 4: below 1000 psi)
//   800 psi: c = 144 sqrt(800) = 4072.94, f = 2.5 c / 2000 = 5.0912 tsf;
//       tip 3 Ksp x 57.6 x 4.90875 = 251.91 (type 7), 0 (type 4)
//   2500 psi: f = 9 tsf (type 7), 0 (type 4 in compression above 1000 psi);
//       tip 787.23 for both
//   2500 psi rock, 1000 psi concrete: the side follows the concrete,
//       f = 2.5 x 144 sqrt(1000) / 2000 = 5.6921; the tip the rock, 787.23
//       (type 7); type 4 at qu = 1000 psi is still side only: tip 0
TEST(RockRuns, StrongRockSideAndTipByTypeAndStrength) {
  struct Case {
    int type;
    float qurPsi, quconPsi;
    double f, q;
  };
  const Case cases[] = {
      {7, 200, 4000, 2.16, 62.978},    {4, 200, 4000, 2.16, 0.0},
      {7, 800, 4000, 5.0912, 251.91},  {4, 800, 4000, 5.0912, 0.0},
      {7, 2500, 4000, 9.0, 787.23},    {4, 2500, 4000, 0.0, 787.23},
      {7, 2500, 1000, 5.6921, 787.23}, {4, 2500, 1000, 5.6921, 0.0},
  };
  for (const Case& c : cases) {
    Project in = readProject(TestDataPath("rock-strong-under-clay.kvd"));
    in.DIALIM = 3;
    in.IDES = 2;
    in.DGH = 20;
    Layer& rock = in.layers[1];
    rock.SOIL = c.type;
    for (Row* row : {&rock.top, &rock.bottom}) {
      row->QUR = c.qurPsi * 144;
      row->QUCON = c.quconPsi * 144;
    }
    InProcessRun r(in);
    const std::string what = "type " + std::to_string(c.type) + ", " + std::to_string(c.qurPsi) + "/" +
                             std::to_string(c.quconPsi) + " psi";
    ASSERT_EQ(r.run.status, 0) << what << "\n" << r.notes.str();
    const StepArrays& st = r.run.steps;
    EXPECT_NEAR(st.f[20], c.f, 1e-4) << what;
    EXPECT_NEAR(st.QS[20] - st.QS[19], 7.855 * c.f, 1e-3) << what;
    EXPECT_NEAR(st.q[20], c.q, 0.01) << what;
    EXPECT_NEAR(r.run.lastRockQpsi, std::min(c.qurPsi, c.quconPsi), 1e-3) << what;
    expectCleanFiles(r, what);
  }
}

// The fixture above with a design load of 100 tons: row 9 gives QDN 21.21,
// row 10 (zone in the rock) 274.19, so the design shaft is 10 ft long and
// ends at the top of the rock. Its tip layer is the rock and its socket has
// no length: the run notes and the report say why there is no curve, the
// report shows no top-load table, the plot block carries zeros, and the run
// goes on.
TEST(RockRuns, ShaftEndingAtTheTopOfTheRockHasNoSocketCurve) {
  Project in = readProject(TestDataPath("rock-strong-under-clay.kvd"));
  in.P = 100;
  InProcessRun r(in);
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  EXPECT_FLOAT_EQ(r.run.design.Lr, 10.0f);  // pass 2 ends there too (QDN 356.34)
  EXPECT_EQ(r.run.designTipLayer, 2);
  const std::string reason = "THE LENGTH OF THE ROCK SOCKET IS ZERO (THE SHAFT ENDS AT THE TOP OF THE ROCK).";
  EXPECT_EQ(countOf(r.notes.str(), reason), 2);  // once per diameter
  EXPECT_EQ(countOf(r.report.str(), reason), 2);
  EXPECT_EQ(r.report.str().find("TOP  LOAD"), std::string::npos);
  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 2u);
  for (const PlotBlock& b : blocks)
    for (const auto& pt : b.curves)
      for (double v : pt) EXPECT_EQ(v, 0.0);
  expectCleanFiles(r, "shaft ending at the rock");
}

// ---------------------------------------------------------------------------
// Weak rock (type 6) under clay. Clay 0-10 ft as above; weak rock 10-40 ft:
// qu 20830 psf, rough interface with closed joints (IFACE 1), slump 8.86 in.,
// socket 3 ft, EL 50000 lb/sq in (3600 tsf), RQD 60. D = 3 ft, Ec 4e6 lb/sq in
// (288000 tsf), design load 150 tons.
//
// Design depth: the middle of the weak rock, (10 + 40) / 2 = 25 ft.
//   ztop = 10, zc = 25 - 15 / 2 = 17.5 ft, M = 1 (slump 8.86), sigma_n = 2625 psf
//   fa = 0.5 qu = 10415; RQD 60: Em/Ei = 0.425, alphaE = 0.7625, fmax = 7941.44 psf
//   Em = 0.425 x 3600 = 1530 tsf, Ec/Em = 188.24 (log 2.274701), n = 2625 / 20830 = 0.12602
// Step z = 11 (e = 1): the socket length is held at the socket diameter, 3 ft:
//   L/B = 1: Omega = 0.70, Gamma = 0.50, wt = 0.15 ft
//   theta = 1530 x 2000 x 0.70 / (3.1416 x 3 x 0.5 x 7941.44) x 0.15 = 8.5856
//   f = fmax [n + (1 - n)(theta - n) / (theta - 2n + 1)] = 7941.44 x 0.918162
//     = 7291.5 psf = 3.64576 tsf; slice 9.426 f = 34.365 (z = 12, 13 the same)
//   qc = 0.0134 x 146512.8 x 0.5 x (200 x 0.3 x 2 / (3.1416 x 914.4 x 0.5))^0.67 = 186.05
//   qb = 186.05 x 45.72^0.67 x 20.88 = 50308 psf (below 2.5 qu = 52075),
//   q = 9 x 50308 x 0.7854 / 2000 = 177.81 tons
// Step z = 14 (Ls = 4): Omega 0.858764, Gamma 0.504455, theta 7.8299,
//   f = 3.61713 tsf, slice 34.095; q = 183.03 tons
// QSabove = QS after the first weak-rock slice = 23.565 + 34.365 = 57.930
// Rows: QS(14) = 160.755, QS(15) = 194.598 (Ls 5: f 3.59045); the tip zone
//   of row 15 (rows 16-21) is at the base limit 2.5 qu: QB = 184.049
//   QDN(14) = 61.35 + 80.38 = 141.73, QDN(15) = 61.35 + 97.30 = 158.65 > 150
// Curve (L = 25 - 10 = 15 ft, B = 3, L/B = 5): Omega 1.968533, Gamma 0.535592
//   point 1: wt = 3 x 0.00009 = 0.00027 ft, theta = 0.0081143 <= n:
//     side = 3.1416 x 3 x 15 x 7941.44 x 0.0081143 + 57.930 x 2000 = 124970 lb
//     qb = 194.77 x 0.082296^0.67 x 20.88 = 763.0 psf, base = 5393.6 lb
//     load = 65.182 tons; shortening 65.182 x 2000 x 10 x 12 / 4e6 / 1017.88
//     = 0.003842 in., movement 0.00324 + 0.003842 = 0.0070822 in.
//   point 2: wt = 0.000405 ft: load 68.301 tons, movement 0.0088861 in.
//   point 15: wt = 0.15 ft: the side is held at QSult = 194.598 tons and the
//     base at 2.5 qu: load = 194.598 + 184.049 = 378.65 tons = QU of the design
//     row; movement 1.8223 in.
TEST(RockRuns, WeakRockSocketUnderClayByHand) {
  InProcessRun r(readProject(TestDataPath("rock-weak-under-clay.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  const StepArrays& st = r.run.steps;
  const double f[] = {3.64576, 3.64576, 3.64576, 3.61713};
  for (int z = 11; z <= 14; ++z) {
    EXPECT_NEAR(st.f[static_cast<size_t>(z)], f[z - 11], 2e-5) << z;
    EXPECT_NEAR(st.QS[static_cast<size_t>(z)] - st.QS[static_cast<size_t>(z - 1)], 9.426 * f[z - 11], 2e-4) << z;
  }
  EXPECT_NEAR(st.q[11], 177.805, 0.01);
  EXPECT_NEAR(st.q[14], 183.035, 0.01);
  EXPECT_NEAR(r.run.igm.QSabove, 57.930, 1e-3);
  EXPECT_FLOAT_EQ(r.run.project.DGH, 25.0f);

  ASSERT_TRUE(r.run.haveDesign);
  EXPECT_FLOAT_EQ(r.run.design.Lr, 15.0f);
  EXPECT_NEAR(r.run.design.QS, 194.598, 2e-3);
  EXPECT_NEAR(r.run.design.QB, 184.049, 2e-3);
  EXPECT_NEAR(r.run.design.QDN, 158.649, 2e-3);

  const auto& curve = r.run.LSCURVE.curve[0];
  EXPECT_NEAR(curve[0].topLoad, 65.182, 2e-3);
  EXPECT_NEAR(curve[0].topMovement, 0.0070822, 2e-7);
  EXPECT_NEAR(curve[1].topLoad, 68.301, 2e-3);
  EXPECT_NEAR(curve[1].topMovement, 0.0088861, 2e-7);
  EXPECT_NEAR(curve[14].topLoad, r.run.design.QU, 2e-3);
  EXPECT_NEAR(curve[14].topMovement, 1.82232, 1e-4);
  // The stepping's modulus samples were cleared before the curve, which left
  // its own 15 samples of the modulus at the design depth.
  EXPECT_EQ(r.run.igm.modulusCount, 15);
  EXPECT_NEAR(r.run.igm.modulusSum, 15 * 3600.0, 0.1);

  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].nset, 0);
  auto tables = topLoadTables(r.report.str());
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_NEAR(tables[0][0][0], 65.18, 0.005);
  EXPECT_EQ(r.notes.str(), "");  // socket 3 ft, L'/B 5, Ec/Em 188: no validity message
  expectCleanFiles(r, "weak rock");
}

// A weak-rock socket of 1.5 ft is below the 1.64 ft of the method at each of
// the 30 weak-rock steps (the other checks hold: L'/B = 10, L/B at most 20):
// the diameter message goes to the run notes and the report once, with the
// depths it covers, and into the results as one warning with that range.
TEST(RockRuns, WeakRockValidityMessageOncePerLayerWithItsDepths) {
  Project in = readProject(TestDataPath("rock-weak-under-clay.kvd"));
  for (Row* row : {&in.layers[1].top, &in.layers[1].bottom}) row->BDS = 1.5f;
  InProcessRun r(in);
  const std::string message = "                         Diameter (FT) =     1.50\n";
  EXPECT_EQ(countOf(r.notes.str(), message), 1);
  EXPECT_EQ(countOf(r.report.str(), message), 1);
  EXPECT_EQ(countOf(r.notes.str(), "     LAYER  2, DEPTH    11.0 TO    40.0 FT, 30 STEPS\n"), 1) << r.notes.str();
  EXPECT_EQ(countOf(r.notes.str(), "Ec/Em ="), 0);
  EXPECT_EQ(countOf(r.notes.str(), "SOCKET LENGTH/SOCKET DIAMETER ="), 0);

  ASSERT_EQ(r.results.messages.size(), 1u);
  const RunMessage& m = r.results.messages[0];
  EXPECT_EQ(m.code, "weak-rock-socket-diameter");
  EXPECT_EQ(m.layer, 2);
  EXPECT_EQ(m.diameterIndex, 0);
  EXPECT_TRUE(m.hasDepth);
  EXPECT_DOUBLE_EQ(m.depthFrom, 11.0);
  EXPECT_DOUBLE_EQ(m.depthTo, 40.0);
  EXPECT_EQ(m.count, 30);
}

// ---------------------------------------------------------------------------
// Decomposed rock (type 5) under clay. Clay 0-10 ft as above; decomposed rock
// 10-40 ft: 125 pcf, N = 20, socket 3 ft, no modulus; water table below the
// profile. D = 3 ft, design load 50 tons.
//
// Design depth 25 ft; steps shallower than 25 + 2 x 3 = 31 ft use the stress
// at the step, sv = 1200 + 125 (z - 10); deeper ones the layer's mid-depth
// stress 10 x 120 + 30 x 125 / 2 = 3075 psf (nothing subtracted for water).
//   z = 11, sv 1325: OCR = 0.2 x 20 x 2115.7 / 1325 = 6.38702
//     phi = atan[(20 / (12.2 + 20.3 x 0.626270))^0.34] = 42.862 deg
//     K0 = (1 - sin phi) OCR^sin phi = 1.128809
//     f = tan(0.75 phi) K0 sv = 939.94 psf = 0.469968 tsf, slice 4.4299
//     qmax = 2.1459 x 1325 x OCR^0.8 = 12533.3 psf, q = 44.296 tons
//   z = 12, sv 1450: f = 0.481071 tsf, q = 45.102
//   z = 31, sv 3075: OCR 2.75213, phi 37.915 deg, f = 0.597909 tsf, q = 52.4195
// Rows: QS(19) = 23.565 + slices of z = 11..19 = 66.8913; its tip zone (rows
//   20-25) QB = 51.663; QDN = 17.221 + 33.446 = 50.667 > 50 (row 18: 47.93)
// Curve (position of the last step, z = 40: the mid-depth stress 3075 psf):
//   fmax = 1195.8 psf, qmax = 14831.66 psf, L = 25 - 0 = 25 ft, L/B = 8.3333
//   Eb = 46545.4 x 20^0.82 = 542901.9 psf, rho = 1, nu = 0.4
//   lambda = 288000 x 2.6 x 2000 / Eb = 2758.509
//   zeta = ln(3.375 x 2 x 8.3333) = 4.029806, muL = 0.223555
//   I = 0.1077618; share of the side = 1 - I / (1.5 x 1.4 cosh muL) = 0.9499410
//   P1 = 66.8913 x 2000 / 0.949941 = 140832.5 lb, w1 = I P1 / (Eb B) = 0.0093181 ft
//   Qult = 14831.66 x 3.1416 x 9 / 4 + 133782.6 = 238621.7 lb
//   dw = 0.6 x 1.4 (Qult - P1) / 3 / (0.4 Eb) = 0.126086 ft
//   point 1: 7.0416 tons at 0.0111817 in.; point 11: 82.6399 tons at 0.490075 in.
//   point 15: 119.3108 tons (Qult) at 1.2 (w1 + dw) = 1.949820 in.
TEST(RockRuns, DecomposedRockTipByHand) {
  InProcessRun r(readProject(TestDataPath("rock-decomposed-under-clay.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  const StepArrays& st = r.run.steps;
  struct StepCase {
    size_t z;
    double f, q;
  };
  for (const StepCase& c : {StepCase{11, 0.469968, 44.2963}, StepCase{12, 0.481071, 45.1022},
                            StepCase{31, 0.597909, 52.4195}}) {
    EXPECT_NEAR(st.f[c.z], c.f, 2e-6) << c.z;
    EXPECT_NEAR(st.QS[c.z] - st.QS[c.z - 1], 9.426 * c.f, 1e-4) << c.z;
    EXPECT_NEAR(st.q[c.z], c.q, 5e-4) << c.z;
  }
  EXPECT_FLOAT_EQ(r.run.project.DGH, 25.0f);

  ASSERT_TRUE(r.run.haveDesign);
  EXPECT_FLOAT_EQ(r.run.design.Lr, 19.0f);
  EXPECT_EQ(r.run.designTipLayer, 2);
  EXPECT_NEAR(r.run.design.QS, 66.8913, 5e-4);
  EXPECT_NEAR(r.run.design.QB, 51.663, 1e-3);
  EXPECT_NEAR(r.run.design.QDN, 50.667, 1e-3);

  const auto& curve = r.run.LSCURVE.curve[0];
  const double expected[][3] = {{0, 7.0416, 0.0111817}, {10, 82.6399, 0.490075}, {14, 119.3108, 1.949820}};
  for (const auto& e : expected) {
    const auto k = static_cast<size_t>(e[0]);
    EXPECT_NEAR(curve[k].topLoad, e[1], 2e-3) << k;
    EXPECT_NEAR(curve[k].topMovement, e[2], 5e-6) << k;
  }
  EXPECT_FLOAT_EQ(curve[14].topLoad, curve[13].topLoad);

  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].nset, 0);
  EXPECT_EQ(topLoadTables(r.report.str()).size(), 1u);
  expectCleanFiles(r, "decomposed rock");

  // With a top exclusion of 2 ft the design depth is 25 + 2 = 27 ft: the
  // step at 32 ft (sv 3950 psf) still uses its own stress, f = 0.650298 tsf;
  // the one at 33 ft the mid-depth stress.
  Project in = readProject(TestDataPath("rock-decomposed-under-clay.kvd"));
  in.TOPLENG = 2;
  InProcessRun excluded(in);
  ASSERT_EQ(excluded.run.status, 0) << excluded.notes.str();
  EXPECT_FLOAT_EQ(excluded.run.project.DGH, 27.0f);
  EXPECT_NEAR(excluded.run.steps.f[32], 0.650298, 2e-6);
  EXPECT_NEAR(excluded.run.steps.f[33], 0.597909, 2e-6);
}

// ---------------------------------------------------------------------------

TEST(RockRuns, ExampleProjectsWithRockRunToTheEnd) {
  struct Example {
    const char* name;
    int tipType;
  };
  for (const Example& e : {Example{"rock-socket-under-soil-english.kvd", kStrongRockBoth},
                           Example{"weak-rock-socket-si.kvd", kWeakRock},
                           Example{"decomposed-rock-tip-english.kvd", kDecomposedRock}}) {
    InProcessRun r(readProject(ExamplePath(e.name)));
    ASSERT_EQ(r.run.status, 0) << e.name << "\n" << r.notes.str();
    EXPECT_EQ(r.run.project.layers[static_cast<size_t>(r.run.designTipLayer)].type, e.tipType) << e.name;
    bool complete = false;
    auto blocks = plotBlocks(r.plot.str(), complete);
    EXPECT_TRUE(complete) << e.name;
    ASSERT_FALSE(blocks.empty()) << e.name;
    for (const PlotBlock& b : blocks) {
      EXPECT_EQ(b.ndia, static_cast<int>(blocks.size())) << e.name;
      EXPECT_EQ(b.nset, 0) << e.name;
      EXPECT_GT(b.curves[14][0], 0.0) << e.name;  // every diameter has its curve
    }
    EXPECT_EQ(topLoadTables(r.report.str()).size(), blocks.size()) << e.name;
    EXPECT_EQ(countOf(r.report.str(), "THE MOST EFFICIENT SHAFT"), 1) << e.name;
    expectCleanFiles(r, e.name);
  }
}

}  // namespace
