// End-to-end capacity analyses: small projects computed by hand, compared
// with the report rows, the plot data file and the hand-off to the t-z
// analysis; an SI project against its English twin; input the analysis turns
// away; the warnings and where they are written.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "capacity_support.h"
#include "korven/engine.h"
#include "tz_model.h"

namespace {

using namespace korven;
using namespace capacity_test;

using korven::test::ExamplePath;
using korven::test::TestDataPath;

// Printed figures of two decimals are within half a unit of the last place.
constexpr double kPrinted = 0.0051;

// Project A: one clay layer 0-20 ft, c = 1000 psf, alpha 0.5, Nc 9, unit
// weight 120 pcf, D = 2 ft, no exclusion zones, proposed length 10 ft, DZ 5.
//
//   perimeter p = 3.142 * 2 = 6.284 ft, Abase = 3.142 ft2, n2D = 4
//   every step: f = 1000 * 0.5 / 2000 = 0.25 tsf, slice p f = 1.571 tons
//   every step: q = Abase * c Nc = 3.142 * 0.5 * 9 = 14.139 tons, so QB = 14.139
//   step z = 1..20, row m = z; rows k = 1 .. 20 - 4 - 0 - 1 = 15
//   row k: QS = 1.571 k, V = k * 3.142 / 27 = 0.11637 k cu yd
//          QBD = 14.139 / 3 + QS, QDN = 4.713 + QS / 2
//   design shaft: the first row with Lr >= 10 is row 10, so NROW = 10 + 2 = 12
//   row 10: QS 15.710, QU 29.849, QBD 20.423, QDN 12.568, QUV 29.849 / 1.1637 = 25.650
TEST(CapacityRuns, UniformClayByHand) {
  InProcessRun r(readProject(TestDataPath("capacity-clay-uniform.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  ASSERT_EQ(r.run.rows.size(), 10u);
  for (int k = 1; k <= 10; ++k) {
    const CapacityRow& row = r.run.rows[static_cast<size_t>(k - 1)];
    EXPECT_FLOAT_EQ(row.Lr, static_cast<float>(k));
    EXPECT_NEAR(row.QS, 1.571 * k, 1e-4) << k;
    EXPECT_NEAR(row.QB, 14.139, 1e-4) << k;
    EXPECT_NEAR(row.V, 0.116370 * k, 1e-5) << k;
    EXPECT_NEAR(row.QDN, 14.139 / 3 + 1.571 * k / 2, 1e-4) << k;
  }

  // Shaft-length mode: the report holds the rows at DZ = 5 ft down to the
  // design row (15 ft lies below it).
  auto rows = reportRows(r.report.str());
  ASSERT_EQ(rows.size(), 2u) << r.report.str();
  const double expected10[8] = {10.0, 1.1637, 15.710, 14.139, 29.849, 20.423, 12.568, 25.650};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(rows[1][i], expected10[i], kPrinted) << "column " << i;
  EXPECT_NEAR(rows[0][0], 5.0, 1e-9);
  EXPECT_NEAR(rows[0][2], 7.855, kPrinted);

  // Plot block: header 1 12 3, the lead rows, ten rows.
  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].ndia, 1);
  EXPECT_EQ(blocks[0].nrow, 12);
  EXPECT_EQ(blocks[0].nset, 3);
  EXPECT_EQ(blocks[0].rows[1][0], 1.0);  // first depth, zero resistances
  EXPECT_EQ(blocks[0].rows[1][1], 0.0);
  const double plot10[7] = {10, 15.71, 14.139, 29.849, 15.71 / 2, 14.139 / 3, 12.568};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(blocks[0].rows[11][i], plot10[i], plot10[i] * 0.005) << i;

  // Hand-off to the t-z analysis: M = the ten capacity rows (NROW less the
  // two lead rows), L = DGH, QB of the design row.
  TzInput tz = buildTzInput(r.run);
  EXPECT_EQ(tz.M, 10);
  EXPECT_FLOAT_EQ(tz.L, 10.0f);
  EXPECT_NEAR(tz.QB, 14.139, 1e-4);
  EXPECT_FLOAT_EQ(tz.D, 2.0f);
  EXPECT_FLOAT_EQ(tz.Db, 2.0f);
  ASSERT_EQ(tz.layers.size(), 1u);
  EXPECT_FLOAT_EQ(tz.layers[0].zoneTop, 1.0f);
  EXPECT_FLOAT_EQ(tz.layers[0].zoneBottom, 10.0f);  // the design row's length in shaft-length mode
  EXPECT_NEAR(tz.layers[0].sideTop, 0.25, 1e-6);
  EXPECT_NEAR(tz.layers[0].endBearingTop, 4.5, 1e-5);
  EXPECT_EQ(tz.steps.size(), 20u);
  EXPECT_FLOAT_EQ(tz.Ec, 4000000.0f);
}

// Project B: sand 0-10 ft (120 pcf) over sand 10-30 ft (125 pcf), beta 0.5,
// no friction angle, N = 20, water table 10 ft, TOPLENG 5 ft, IEBS 0,
// D = 3 ft, design load 35 tons, FST 2, FSB 3.
//
//   effective stress: 120 z down to 10 ft, then 1200 + 62.6 (z - 10)
//   tip: blow-count rule, 0.6 * 20 = 12 tsf, q = 7.0695 * 12 = 84.834 tons everywhere
//   p = 9.426 ft; f = 0.5 (sv - gamma'/2) / 2000
//
//   layer  step z   sv      sv mid    f        p f       QS       QDN = 28.278 + QS/2
//   1      6        720     660     0.1650   1.5553    1.5553   29.056
//   1      7        840     780     0.1950   1.8381    3.3934   29.975
//   1      8        960     900     0.2250   2.1209    5.5142   31.035
//   1      9       1080    1020     0.2550   2.4036    7.9178   32.237
//   1     10       1200    1140     0.2850   2.6864   10.6042   33.580
//   2     11       1262.6  1231.3   0.30783  2.9016   13.5058   35.031 > 35: design row
//
// The first row is the 6 ft shaft (TOPLENG 5); six rows, NROW 8.
TEST(CapacityRuns, SandBelowTheWaterTableByHand) {
  InProcessRun r(readProject(TestDataPath("capacity-sand-water-table.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  const double qs[6] = {1.5553, 3.3934, 5.5142, 7.9178, 10.6042, 13.5058};
  auto rows = reportRows(r.report.str());
  ASSERT_EQ(rows.size(), 6u) << r.report.str();
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(rows[i][0], 6 + i, 1e-9);
    EXPECT_NEAR(rows[i][2], qs[i], kPrinted) << "QS, row " << i;
    EXPECT_NEAR(rows[i][3], 84.834, kPrinted) << "QB, row " << i;
    EXPECT_NEAR(rows[i][6], 28.278 + qs[i] / 2, kPrinted) << "QDN, row " << i;
  }
  EXPECT_TRUE(r.run.designReached);
  EXPECT_FLOAT_EQ(r.run.design.Lr, 11.0f);

  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].nrow, 8);
  EXPECT_EQ(blocks[0].rows[1][0], 6.0);

  // Layer summaries as the t-z analysis receives them: the rows move the
  // bottom of each tip layer's zone to their side-contributing depth (row
  // 10's tip lies in layer 2, whose top is at 10 ft).
  TzInput tz = buildTzInput(r.run);
  EXPECT_EQ(tz.M, 6);  // rows 6 to 11 ft, up to and including the design row
  EXPECT_FLOAT_EQ(tz.L, 11.0f);
  ASSERT_EQ(tz.layers.size(), 2u);
  EXPECT_FLOAT_EQ(tz.layers[0].zoneTop, 6.0f);
  EXPECT_FLOAT_EQ(tz.layers[0].zoneBottom, 9.0f);
  EXPECT_NEAR(tz.layers[0].sideTop, 0.165, 1e-5);
  EXPECT_NEAR(tz.layers[0].sideBottom, 0.285, 1e-5);
  EXPECT_FLOAT_EQ(tz.layers[1].zoneTop, 11.0f);
  EXPECT_FLOAT_EQ(tz.layers[1].zoneBottom, 11.0f);
  EXPECT_NEAR(tz.layers[1].endBearingTop, 12.0, 1e-4);
  ASSERT_EQ(tz.steps.size(), 25u);  // z = 6 .. 30
  EXPECT_FLOAT_EQ(tz.steps[0].depth, 6.0f);
  EXPECT_NEAR(tz.steps[5].side, 0.30783, 1e-5);
  EXPECT_NEAR(tz.QB, 84.834, 1e-3);
}

// Project C: uplift, clay 0-60 ft, c = 1000 psf, alpha 0.5, RUPL 0.75,
// water table at the surface, D = 3 ft, proposed length 40 ft, DZ 10.
//
//   f = 1000 * 0.75 * 0.5 / 2000 = 0.1875 tsf, p f = 9.426 * 0.1875 = 1.767375 tons per foot
//   row 40: QS = 70.695; V = 40 * 7.0695 / 27 = 10.4733 cu yd
//   weight 10.4733 * 27 * 150 / 2000 = 21.2085 tons
//   buoyancy U = 40 * 0.0312 * 9 * 0.7854 = 8.8218 tons, W = 12.3867 tons
//   QU = 83.0817, FSB = 1: QBD = 83.0817, QDN = 12.3867 + 70.695 / 2 = 47.7342
//   QUV = 83.0817 / 10.4733 = 7.9327
TEST(CapacityRuns, UpliftWeightAndBuoyancyByHand) {
  InProcessRun r(readProject(TestDataPath("capacity-clay-uplift.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  EXPECT_NE(r.report.str().find("     LENGTH  VOLUME     QS      WT      QU       QBD      QDN      QU/VOLUME"),
            std::string::npos);
  EXPECT_NE(r.report.str().find("REDUCTION FACTOR APPLIED FOR UPLIFT FRICTION = 0.750"), std::string::npos);
  auto rows = reportRows(r.report.str());
  ASSERT_EQ(rows.size(), 4u);  // 10, 20, 30, 40 ft
  const double expected40[8] = {40, 10.4733, 70.695, 12.3867, 83.0817, 83.0817, 47.7342, 7.9327};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(rows[3][i], expected40[i], kPrinted) << "column " << i;
  EXPECT_FLOAT_EQ(r.run.project.FSB, 1.0f);

  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 1u);
  const auto& last = blocks[0].rows.back();
  EXPECT_NEAR(last[2], 12.3867, 0.05);  // WT in the tip column (three digits in the plot file)
  EXPECT_NEAR(last[5], 12.3867, 0.05);  // WT / FSB with FSB 1
  EXPECT_NEAR(last[6], 47.7342, 0.05);
}

// An SI project and its English twin (the same values divided by the
// conversion factors) give the same internal figures, and the SI report
// shows them divided by the factors.
TEST(CapacityRuns, SiTwinGivesTheSameInternalFigures) {
  InProcessRun en(readProject(TestDataPath("capacity-twin-english.kvd")));
  InProcessRun si(readProject(TestDataPath("capacity-twin-si.kvd")));
  ASSERT_EQ(en.run.status, 0) << en.notes.str();
  ASSERT_EQ(si.run.status, 0) << si.notes.str();
  auto close = [](float a, float b) { return std::fabs(a - b) <= 1e-4f + 2e-4f * std::fabs(a); };
  ASSERT_EQ(en.run.steps.mlast, si.run.steps.mlast);
  for (int m = 0; m <= en.run.steps.mlast; ++m) {
    const auto M = static_cast<size_t>(m);
    EXPECT_PRED2(close, en.run.steps.QS[M], si.run.steps.QS[M]) << "row " << m;
    EXPECT_PRED2(close, en.run.steps.q[M], si.run.steps.q[M]) << "row " << m;
    EXPECT_PRED2(close, en.run.steps.f[M], si.run.steps.f[M]) << "row " << m;
  }
  ASSERT_EQ(en.run.rows.size(), si.run.rows.size());
  ASSERT_GT(en.run.rows.size(), 10u);
  for (size_t i = 0; i < en.run.rows.size(); ++i) {
    const CapacityRow& a = en.run.rows[i];
    const CapacityRow& b = si.run.rows[i];
    EXPECT_PRED2(close, a.QS, b.QS) << i;
    EXPECT_PRED2(close, a.QB, b.QB) << i;
    EXPECT_PRED2(close, a.QDN, b.QDN) << i;
    EXPECT_PRED2(close, a.V, b.V) << i;
    // The SI row table holds m, cu m, kN and kN/cu m.
    const CapacityRow& shown = si.run.rowTable[i];
    EXPECT_PRED2(close, shown.Lr * 3.2808f, a.Lr) << i;
    EXPECT_PRED2(close, shown.V * 1.3078f, a.V) << i;
    EXPECT_PRED2(close, shown.QU * 0.1124f, a.QU) << i;
    EXPECT_PRED2(close, shown.QUV * 0.08594f, a.QUV) << i;
  }
  EXPECT_FLOAT_EQ(en.run.design.Lr, si.run.design.Lr);
  // Printed: the SI design row is the English one divided by the factors.
  auto enRows = reportRows(en.report.str());
  auto siRows = reportRows(si.report.str());
  ASSERT_EQ(enRows.size(), siRows.size());
  EXPECT_NEAR(siRows.back()[0], enRows.back()[0] / 3.2808, 0.051);
  EXPECT_NEAR(siRows.back()[4], enRows.back()[4] / 0.1124, 0.1);
}

// Belled shaft in clay, LRFD: D 3 ft, RATIO 2, BELANGL 45, TOPLENG 5.
//   Hbell = 1.5 / tan(45/57.29) + 0.25 = 1.7498 ft, so the first row is
//   round(5 + 1.75) + 1 = 8 ft and its side comes from the step z = 6 alone:
//   c = 2100 psf, alpha 0.55, f = 0.5775 tsf, QS = 9.426 * 0.5775 = 5.4435,
//   QSf = 0.45 QS = 2.4496. Tip zone: rows 10..21 (z = 8..19), Bb 6 ft,
//   Abase 28.278, c (2000 + 1000 z/60)/2000 tsf, Nc 6 + 3 z/60:
//   QB = 214.18, QBf = 0.4 QB = 85.67, LRFD QU = 88.12; V = 2.81 cu yd.
// In every plot row the reduced values are the row's own factored side and
// tip resistance: 0.45 QS, 0.4 QB and their sum.
TEST(CapacityRuns, BelledLrfdRowsCarryTheirOwnFactoredResistance) {
  InProcessRun r(readProject(TestDataPath("capacity-belled-lrfd.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  auto rows = reportRows(r.report.str());
  ASSERT_EQ(rows.size(), 8u);  // 8 .. 15 ft; 15 ft carries 112 tons
  const double first[8] = {8, 2.8146, 5.4435, 214.1758, 219.6193, 2.4496, 85.6703, 88.1199};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(rows[0][i], first[i], kPrinted) << "column " << i;
  EXPECT_GT(rows.back()[7], 112);
  EXPECT_LT(rows[rows.size() - 2][7], 112);

  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].nrow, 10);
  for (int i = 2; i < blocks[0].nrow; ++i) {
    const auto& row = blocks[0].rows[static_cast<size_t>(i)];
    EXPECT_NEAR(row[4], 0.45 * row[1], 0.012 * row[4] + 1e-3) << "row " << i;
    EXPECT_NEAR(row[5], 0.40 * row[2], 0.012 * row[5]) << "row " << i;
    EXPECT_NEAR(row[6], row[4] + row[5], 0.012 * row[6]) << "row " << i;
  }
}

// Shafts of 2 to 3.5 ft carry 5 tons in the 12 ft clay; the 4 ft shaft,
// whose tip zone leaves rows 1 to 3 only, does not:
//   D 2:   QDN = 0.0524 + 0.7855 k   -> 7 ft (5.55)
//   D 2.5: QDN = 0.0818 + 0.98188 k  -> 6 ft (5.97; 5 ft gives 4.99)
//   D 3:   QDN = 0.1178 + 1.17825 k  -> 5 ft
//   D 3.5: QDN = 0.1604 + 1.374625 k -> 4 ft
//   D 4:   rows 1..3, QDN(3) = 0.2095 + 4.713 = 4.92 -> NEED ANOTHER SOIL LAYER
// Best shaft: QU/V of the 2 ft, 7 ft shaft = 11.154 / 0.8146 = 13.69.
TEST(CapacityRuns, NeedAnotherSoilLayerEndsTheRunWithTheBlocksWritten) {
  InProcessRun r(readProject(TestDataPath("capacity-need-another-layer.kvd")));
  EXPECT_EQ(r.run.status, kStatusNeedAnotherLayer);
  const std::string need = "   *********** NEED ANOTHER SOIL LAYER ************";
  EXPECT_EQ(countOf(r.report.str(), need), 1);
  EXPECT_EQ(countOf(r.notes.str(), need), 1);
  EXPECT_EQ(countOf(r.console.str(), need), 1);
  EXPECT_EQ(countOf(r.report.str(), "DRILLED SHAFT INFORMATION"), 5);

  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 4u);  // no block for the 4 ft pass
  const int nrow[4] = {9, 8, 7, 6};
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].ndia, 4) << i;
    EXPECT_EQ(blocks[i].nrow, nrow[i]) << i;
  }

  const std::string report = r.report.str();
  EXPECT_EQ(countOf(report, "THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE APPEARS TO BE THE FOLLOWING ONE:"), 1);
  EXPECT_GT(report.find("THE MOST EFFICIENT SHAFT"), report.find(need));
  EXPECT_NE(report.find("  DIAMETER OF STEM       = 2.00 FT."), std::string::npos);
  EXPECT_NE(report.find("  ESTIMATED SHAFT LENGTH =   7. FT."), std::string::npos);
  EXPECT_NE(report.find("  QU/VOLUME OF CONCRETE  =  13.69 TONS/CU.YD."), std::string::npos);
}

// DSTART 3 ft, DIALIM 4.49 ft: the diameter loop visits 3, 3.5, 4 and 4.5 ft;
// every header counts the four blocks the file holds.
TEST(CapacityRuns, DiameterCountInTheHeadersMatchesTheBlocks) {
  InProcessRun r(readProject(TestDataPath("capacity-ndia-fraction.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  bool complete = false;
  auto blocks = plotBlocks(r.plot.str(), complete);
  ASSERT_TRUE(complete);
  ASSERT_EQ(blocks.size(), 4u);
  for (const PlotBlock& b : blocks) EXPECT_EQ(b.ndia, 4);
  EXPECT_NE(r.report.str().find("DIAMETER OF STEM          =    4.500  FT."), std::string::npos);
}

// Shaft-length table: depths j DZ down to the design row, above which no
// row is printed; depths between kept rows are interpolated.
TEST(CapacityRuns, ShaftLengthTableDepths) {
  Project in = readProject(TestDataPath("capacity-clay-uniform.kvd"));
  in.layers[0].DEPTH = 45;
  in.DGH = 32;
  {
    InProcessRun r(in);
    ASSERT_EQ(r.run.status, 0) << r.notes.str();
    auto rows = reportRows(r.report.str());
    ASSERT_EQ(rows.size(), 6u);  // 5 .. 30 ft; 35 ft lies below the 32 ft design row
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(rows[i][0], 5.0 * (i + 1), 1e-9);
    EXPECT_FLOAT_EQ(r.run.design.Lr, 32.0f);
  }
  // TOPLENG 4.5 ft: the first kept row is 6 ft (round(4.5) + 1). The 5 ft
  // depth lies above it and is not printed; 7.5 ft is the mean of rows 7
  // and 8; 12.5 ft lies below the 12 ft design row.
  in.TOPLENG = 4.5f;
  in.DZ = 2.5f;
  in.DGH = 12;
  InProcessRun r(in);
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  ASSERT_EQ(r.run.rowTable.front().Lr, 6.0f);
  auto rows = reportRows(r.report.str());
  ASSERT_EQ(rows.size(), 2u) << r.report.str();
  EXPECT_NEAR(rows[0][0], 7.5, 1e-9);
  EXPECT_NEAR(rows[1][0], 10.0, 1e-9);
  const CapacityRow& r7 = r.run.rowTable[1];
  const CapacityRow& r8 = r.run.rowTable[2];
  EXPECT_NEAR(rows[0][1], (r7.V + r8.V) / 2, kPrinted);
  EXPECT_NEAR(rows[0][2], (r7.QS + r8.QS) / 2, kPrinted);
  EXPECT_NEAR(rows[0][6], (r7.QDN + r8.QDN) / 2, kPrinted);
}

// Shaft-length mode with a profile too short for the proposed length: the
// rows end at 13 ft (20 - 2 x 3 - 1), but the settlement analysis takes the
// proposed 25 ft shaft. Under clay the tip lies below the strength profile
// (error 4, no plot block); under sand the curves are those of the 25 ft
// shaft: with the same rows and elements as a 13 ft proposed length, its
// elastic shortening per unit of top load at the smallest tip movement (about
// the mean depth of the load over AE) is about 25/13 as large.
TEST(CapacityRuns, ShaftLengthModeSettlesTheProposedLengthBeyondTheRows) {
  {
    InProcessRun clay(readProject(TestDataPath("tz-short-profile-clay.kvd")));
    EXPECT_EQ(clay.run.status, kStatusTzBadCurve);
    EXPECT_EQ(clay.run.rows.back().Lr, 13.0f);
    EXPECT_NE(clay.report.str().find("IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE"), std::string::npos);
    // In the notes the method's bare message is followed by what it means
    // for the project: the side zone of the 25 ft shaft reaches 25 ft, the
    // rows end at 13 ft in a profile that ends at 20 ft.
    EXPECT_NE(clay.notes.str().find("IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE\n"
                                    "The side of the shaft reaches 25 ft, but the soil profile, which ends at 20 ft, "
                                    "gives side resistance only down to 13 ft, in layer 1 (clay): extend the profile "
                                    "to at least two shaft diameters below the tip, or shorten the shaft.\n"),
              std::string::npos)
        << clay.notes.str();
    EXPECT_EQ(clay.run.failure,
              "THE VALUE OF X = 0.30E+03 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE. The side of the shaft "
              "reaches 25 ft, but the soil profile, which ends at 20 ft, gives side resistance only down to 13 ft, in "
              "layer 1 (clay): extend the profile to at least two shaft diameters below the tip, or shorten the shaft.");
    // The message of the results names the layer and the depth.
    ASSERT_FALSE(clay.results.messages.empty());
    const RunMessage& failed = clay.results.messages.back();
    EXPECT_EQ(failed.code, "settlement-failed");
    EXPECT_EQ(failed.layer, 1);
    EXPECT_TRUE(failed.hasDepth);
    EXPECT_FLOAT_EQ(failed.depthFrom, 25.0f);
    EXPECT_NE(failed.text.find("shorten the shaft"), std::string::npos);
    EXPECT_TRUE(clay.plot.str().empty());
  }
  const Project sand = readProject(TestDataPath("tz-short-profile-sand.kvd"));
  Project sand13 = sand;
  sand13.DGH = 13;
  InProcessRun proposed(sand), lastRow(sand13);
  ASSERT_EQ(proposed.run.status, 0) << proposed.notes.str();
  ASSERT_EQ(lastRow.run.status, 0) << lastRow.notes.str();
  EXPECT_EQ(proposed.run.rows.back().Lr, 13.0f);
  EXPECT_EQ(proposed.run.rows.size(), lastRow.run.rows.size());
  EXPECT_EQ(proposed.run.designLength, 25.0f);
  for (size_t c = 0; c < 3; ++c) {
    const SettlementPoint& a = proposed.run.LSCURVE.curve[c][0];
    const SettlementPoint& b = lastRow.run.LSCURVE.curve[c][0];
    const double ratio = (a.topMovement - a.tipMovement) / a.topLoad / ((b.topMovement - b.tipMovement) / b.topLoad);
    EXPECT_GT(ratio, 1.6) << c;
    EXPECT_LT(ratio, 2.2) << c;
  }
}

// The deepest layer too thin for a step of its own (tz-thin-deepest-layer.kvd):
// sand 0-30 ft and 30-40 ft (120 pcf, friction angle 34, N 25, beta left to
// the program), then clay 40-40.3 ft, whose bottom the pass rounds to 40 ft;
// no water; a 3 ft shaft of the proposed length 20 ft. Worked by hand:
//
//   zones handed over: layer 1 from its first step to the design row, 1-20
//   ft; layer 2 its steps, 31-40 ft; layer 3, never reached, its top and
//   (rounded) bottom, 40-40 ft, with no side resistance.
//   element zones (in.): layer 1 12-240, layer 2 240-480 (its top is layer
//   1's bottom), layer 3 480-480.1 (no thickness: bottom = top + 0.1).
//   strength profile: its deepest point is layer 3's bottom, 480 in.
//   layer 3's curves: the first would lie a step below the zone's top,
//   480 + 12.01 = 492.01 in., beyond the profile (480 + 0.1): it lies at the
//   top, 480; then (480 + 480.05)/2 = 480.025, the middle 480.05,
//   (480.05 + 480.09)/2 = 480.07 and 480.1 - 0.01 = 480.09.
//   fmax of curves 11-14: the step profile below its last step (40 ft) keeps
//   that step's value: beta = 1.5 - 0.135 sqrt(40) = 0.646184, effective
//   stress at the middle of the last slice 120 x 39.5 = 4740 psf, f =
//   0.646184 x 4740 / 2000 = 1.531456 tsf = 21.2702 psi.
//   fmax of curve 15: the strength profile at 480.09 in., between layer 3's
//   two points at 480 in. with 0 side resistance: 0.
//   the 20 elements of 12 in. (middles 6 to 234 in.) read layer 1's curves
//   only, and the base table is the cohesive one of the deepest layer (clay):
//   the load-settlement curves are those of the same project whose clay goes
//   down to 50 ft, which has steps of its own.
TEST(CapacityRuns, DeepestLayerTooThinForAStepKeepsItsCurvesWithinTheProfile) {
  const Project thin = readProject(TestDataPath("tz-thin-deepest-layer.kvd"));
  InProcessRun r(thin);
  ASSERT_EQ(r.run.status, 0) << r.report.str();
  EXPECT_TRUE(r.run.settlementCurve);
  EXPECT_EQ(r.notes.str(), " 15 20 0 20\n 15 20 0 20\n 15 20 0 20\n");  // the counters, no warning

  const TzInput tz = buildTzInput(r.run);
  ASSERT_EQ(tz.layers.size(), 3u);
  EXPECT_FLOAT_EQ(tz.layers[2].zoneTop, 40.0f);
  EXPECT_FLOAT_EQ(tz.layers[2].zoneBottom, 40.0f);
  EXPECT_FLOAT_EQ(tz.L, 20.0f);
  EXPECT_EQ(tz.M, 20);
  const TzModel model = buildTzModel(tz);
  ASSERT_EQ(model.curveError, 0);
  ASSERT_EQ(model.curves.size(), 15u);
  const float depths[5] = {480.0f, 480.025f, 480.05f, 480.07f, 480.09f};
  const float fmaxPsi = 1.531456f * 2000.0f / 144.0f;
  for (size_t k = 0; k < 5; ++k) {
    const TzSideCurve& c = model.curves[10 + k];
    EXPECT_EQ(c.soil, 2);
    EXPECT_NEAR(c.depth, depths[k], 1e-3) << "curve " << c.number;
    EXPECT_NEAR(c.fmax, k < 4 ? fmaxPsi : 0.0f, 1e-3) << "curve " << c.number;
  }
  for (const TzSideCurve& c : model.curves) EXPECT_LE(c.depth, 480.1f) << "curve " << c.number;
  // The listing of the last call (lower bound, 0.29 fmax at 0.001 x 36 in.)
  // shows them.
  const std::string listing = r.run.tzListing.text();
  EXPECT_NE(listing.find("           11         10      0.4800E+03\n"
                         "                                               0.0000E+00      0.0000E+00\n"
                         "                                               0.6168E+01      0.3600E-01\n"),
            std::string::npos)
      << listing;

  Project thick = thin;
  thick.layers[2].DEPTH = 50.0;
  InProcessRun twin(thick);
  ASSERT_EQ(twin.run.status, 0);
  for (size_t c = 0; c < 3; ++c)
    for (size_t p = 0; p < 15; ++p) {
      const SettlementPoint& a = r.run.LSCURVE.curve[c][p];
      const SettlementPoint& b = twin.run.LSCURVE.curve[c][p];
      EXPECT_EQ(a.topLoad, b.topLoad) << c << " " << p;
      EXPECT_EQ(a.topMovement, b.topMovement) << c << " " << p;
      EXPECT_EQ(a.tipLoad, b.tipLoad) << c << " " << p;
    }
}

// Design load never reached: the table at regular depths goes down to the
// last kept row in an English run; in an SI run it goes down to DGH in
// metres, which a design-load run leaves at 0 in soil, so only the capacity
// rows are printed before "NEED ANOTHER SOIL LAYER".
TEST(CapacityRuns, RegularTableAfterAnUnreachedDesignLoad) {
  const std::string need = "   *********** NEED ANOTHER SOIL LAYER ************";
  struct Case {
    const char* file;
    float load;          // beyond every row of the profile (tons or kN)
    bool tablePrinted;
  };
  const Case cases[] = {{"capacity-twin-english.kvd", 1.0e5f, true}, {"capacity-twin-si.kvd", 1.0e6f, false}};
  for (const Case& c : cases) {
    Project in = readProject(TestDataPath(c.file));
    in.IDES = 1;
    in.P = c.load;
    in.DGH = 0;
    in.DZ = 1;
    InProcessRun r(in);
    EXPECT_EQ(r.run.status, kStatusNeedAnotherLayer) << c.file;
    const std::string report = r.report.str();
    ASSERT_NE(report.find(need), std::string::npos) << c.file;
    const auto rows = reportRows(report.substr(0, report.find(need)));
    ASSERT_GT(r.run.rows.size(), 10u) << c.file;
    if (c.tablePrinted) {
      // One more row per whole foot down to the last kept row.
      const size_t table = static_cast<size_t>(r.run.rowTable.back().Lr);
      EXPECT_EQ(rows.size(), r.run.rows.size() + table) << c.file;
    } else {
      EXPECT_EQ(rows.size(), r.run.rows.size()) << c.file;
    }
  }
}

TEST(CapacityRuns, RejectsInputItCannotAnalyse) {
  const Project base = readProject(TestDataPath("capacity-clay-uniform.kvd"));
  struct Case {
    const char* what;
    std::function<void(Project&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"bell without an angle", [](Project& p) { p.RATIO = 2; p.BELANGL = 0; }, "BELL ANGLE"},
      {"DZ 0 in shaft-length mode", [](Project& p) { p.DZ = 0; }, "DEPTH INCREMENT"},
      {"DZ negative", [](Project& p) { p.DZ = -5; }, "DEPTH INCREMENT"},
      {"profile of 600 ft", [](Project& p) { p.layers[0].DEPTH = 600; }, "TOO DEEP"},
      {"bell reaching 500 ft", [](Project& p) { p.layers[0].DEPTH = 490; p.RATIO = 3; p.BELANGL = 10; }, "TOO DEEP"},
      {"zero diameter", [](Project& p) { p.DSTART = 0; }, "DSTART"},
      {"diameters beyond 30 ft", [](Project& p) { p.DIALIM = 200; }, "DIALIM (200) MUST BE AT MOST 30 FT"},
      {"zero factor of safety", [](Project& p) { p.FST = 0; }, "FACTORS OF SAFETY"},
      {"negative top exclusion", [](Project& p) { p.TOPLENG = -1; }, "TOPLENG"},
      {"layer bottom above its top",
       [](Project& p) { p.layers.push_back(p.layers[0]); p.layers[1].DEPTH = 10; }, "LIES ABOVE ITS TOP"},
      {"21 layers",
       [](Project& p) {
         for (int i = 1; i <= 20; ++i) { p.layers.push_back(p.layers[0]); p.layers.back().DEPTH = 20.0f + i; }
       },
       "1 TO 20 LAYERS"},
  };
  for (const Case& c : cases) {
    Project in = base;
    c.change(in);
    InProcessRun r(in);
    EXPECT_EQ(r.run.status, kStatusInputRejected) << c.what;
    EXPECT_NE(r.notes.str().find(c.message), std::string::npos) << c.what << ": " << r.notes.str();
    EXPECT_NE(r.notes.str().find("THE ANALYSIS WAS NOT RUN."), std::string::npos) << c.what;
    EXPECT_TRUE(r.plot.str().empty()) << c.what;
  }
}

// Rock layers used to turn the whole run away; they are analysed now (the
// rock runs are in rock_run_test.cpp), so this checks their echo and that a
// shaft ending in the clay above the rock runs to the end as before.
TEST(CapacityRuns, RockLayersAreEchoedAndAnalysed) {
  Project in = readProject(TestDataPath("capacity-clay-uniform.kvd"));
  Layer rock;
  rock.SOIL = kStrongRock;
  rock.DEPTH = 40;
  rock.top.QUR = rock.bottom.QUR = 144000;
  rock.top.BDS = rock.bottom.BDS = 3;
  in.layers.push_back(rock);
  InProcessRun r(in);
  EXPECT_EQ(r.run.status, 0) << r.notes.str();
  EXPECT_NE(r.report.str().find("    LAYER NO  2----STRONG ROCK"), std::string::npos);
  EXPECT_NE(r.report.str().find("       UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT     = 0.144E+06"),
            std::string::npos);
  EXPECT_NE(r.report.str().find("DRILLED SHAFT INFORMATION"), std::string::npos);
  EXPECT_EQ(r.run.designTipLayer, 1);
  EXPECT_FALSE(r.plot.str().empty());
}

// Warnings and errors of the stepping go to the report, the run notes or
// both, as each one's reader needs.
TEST(CapacityRuns, WarningsGoWhereTheyBelong) {
  const Project base = readProject(TestDataPath("capacity-clay-uniform.kvd"));
  auto asType = [](Project& p, int type) {
    Layer& l = p.layers[0];
    l.SOIL = type;
    for (Row* row : {&l.top, &l.bottom}) {
      row->COEF = 0;
      row->CU = 0;
      row->PHI = 0;
      row->BLOWS = 20;
    }
    l.SANDOPT = 2;
  };
  struct Case {
    const char* what;
    std::function<void(Project&)> change;
    const char* text;
    bool inReport, inNotes;
  };
  const Case cases[] = {
      {"clay strength from N", [&](Project& p) { asType(p, kClay); }, "THE PREDICTED LOAD TRANSFER IN CLAY",
       true, false},
      {"sand without N or angle",
       [&](Project& p) { asType(p, kSand); p.layers[0].top.BLOWS = p.layers[0].bottom.BLOWS = 0; },
       "PLEASE INPUT EITHER THE N-VALUE", false, true},
      {"light unit weight", [](Project& p) { p.layers[0].top.GAMMA = p.layers[0].bottom.GAMMA = 40; },
       "PLEASE INPUT THE TOTAL UNIT WEIGHT", false, true},
      {"sand tip above N 50",
       [&](Project& p) { asType(p, kSand); p.layers[0].top.BLOWS = p.layers[0].bottom.BLOWS = 60; },
       "                BLOWS PER FOOT IS =    60.00", true, false},
      {"gravel with N 25", [&](Project& p) { asType(p, kGravel); p.layers[0].top.BLOWS = p.layers[0].bottom.BLOWS = 25; },
       "       Blow counts should be greater than 25 for this criterion.", true, true},
      {"proposed shaft below the profile", [](Project& p) { p.DGH = 25; },
       "     PLEASE PROVIDE THE SOIL DEPTH THAT IS TWO-DIAMETER DEEPER", true, true},
  };
  for (const Case& c : cases) {
    Project in = base;
    c.change(in);
    InProcessRun r(in);
    EXPECT_EQ(r.report.str().find(c.text) != std::string::npos, c.inReport) << c.what;
    EXPECT_EQ(r.notes.str().find(c.text) != std::string::npos, c.inNotes) << c.what;
  }
  // Gravel with N 26: no warning.
  Project in = base;
  asType(in, kGravel);
  in.layers[0].top.BLOWS = in.layers[0].bottom.BLOWS = 26;
  InProcessRun r(in);
  EXPECT_EQ(r.report.str().find("Blow counts should be"), std::string::npos);
}

TEST(CapacityRuns, EchoShowsSiValuesAndComputedCoefficients) {
  InProcessRun r(readProject(ExamplePath("gravel-si-lrfd.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  const std::string report = r.report.str();
  const char* const lines[] = {
      "     TOTAL LOAD =    4500.0 KN\n     ------------\n",
      "     WATER TABLE DEPTH =       2.0 M\n",
      "    LAYER NO  1----GRAVELLEY SAND\n\n       AT THE TOP\n\n",
      // beta at the surface: 2.0, limited to 1.8
      "       SKIN FRICTION COEFFICIENT- BETA                   = 0.180E+01\n"
      "       BLOWS PER FOOT FROM STANDARD PENETRATION TEST     = 0.300E+02\n"
      "       SOIL UNIT WEIGHT, KN/CU M                         = 0.195E+02\n",
      "       DEPTH, M                                          = 0.600E+01\n",
      "       LRFD RESISTANCE FACTOR (SIDE FRICTION)            = 0.550E+00\n",
      // gravel at 6 m: 3.4 exp(-0.085 * 6) = 2.04
      "    LAYER NO  2----GRAVEL\n\n       AT THE TOP\n\n       SKIN FRICTION COEFFICIENT- BETA                   = 0.204E+01\n",
      // clay: 200 kPa = 4177 psf, r = 1.973, alpha = 0.503; Nc limited to 9
      "     LAYER NO 3----CLAY\n",
      "       STRENGTH REDUCTION FACTOR-ALPHA                   = 0.503E+00\n"
      "       END BEARING COEFFICIENT-Nc                        = 0.900E+01\n"
      "       UNDRAINED SHEAR STRENGTH, KN/SQ M                 = 0.200E+03\n",
      "      DIAMETER OF STEM          =    0.900  M\n",
      "     LENGTH  VOLUME    QS     QB        QU      LRFD QS  LRFD QB   LRFD QU\n"
      "      ( M )  (CU.M )  ( KN )   ( KN )  ( KN )   ( KN )   ( KN )  ( KN ) \n",
  };
  for (const char* line : lines) EXPECT_NE(report.find(line), std::string::npos) << line;
  EXPECT_EQ(report.find("FACTOR OF SAFETY"), std::string::npos);  // LRFD: no factors of safety
  EXPECT_EQ(countOf(report, "THE MOST EFFICIENT SHAFT"), 1);
  EXPECT_EQ(report.find("ROCK WITH COMPRESSIVE STRENGTH"), std::string::npos);
}

TEST(CapacityRuns, ClayShaleAtTheBottomEndsTheReportWithTheShaleNote) {
  InProcessRun r(readProject(ExamplePath("belled-clay-shale-english-lrfd.kvd")));
  ASSERT_EQ(r.run.status, 0) << r.notes.str();
  const std::string report = r.report.str();
  const std::string note =
      "\n\nROCK WITH COMPRESSIVE STRENGTH LESS THAN 1000 PSI (6894 kPA)\n" + std::string(60, '-') +
      "\nIF THE SETTLEMENT IS LESS THAN 0.4 IN. (10 mm), THE LOAD IS\n";
  const size_t at = report.find(note);
  ASSERT_NE(at, std::string::npos);
  EXPECT_GT(at, report.find("THE MOST EFFICIENT SHAFT"));
  EXPECT_EQ(report.substr(report.size() - 16), "IN END BEARING.\n");
}

TEST(CapacityRuns, ExampleProjectsRunToTheEnd) {
  for (const char* name : {"five-layers-english-asd.kvd", "gravel-si-lrfd.kvd", "belled-clay-shale-english-lrfd.kvd",
                           "sand-uplift-si-asd.kvd", "clay-sand-si-lrfd.kvd"}) {
    InProcessRun r(readProject(ExamplePath(name)));
    EXPECT_EQ(r.run.status, 0) << name << "\n" << r.notes.str();
    bool complete = false;
    auto blocks = plotBlocks(r.plot.str(), complete);
    EXPECT_TRUE(complete) << name;
    ASSERT_FALSE(blocks.empty()) << name;
    for (const PlotBlock& b : blocks) {
      EXPECT_EQ(b.ndia, static_cast<int>(blocks.size())) << name;
      EXPECT_EQ(b.nset, 3) << name;
    }
    EXPECT_EQ(countOf(r.report.str(), "THE MOST EFFICIENT SHAFT"), 1) << name;
  }
}

}  // namespace

// The report prints the title in its 72 columns counted in characters: a
// title with characters outside ASCII is padded as far as one in ASCII.
TEST(CapacityRuns, TitleLinePaddedByCharacters) {
  Project in = readProject(TestDataPath("capacity-clay-uniform.kvd"));
  in.TITLE = "Pfahl \xC3\x98 0,9 m \xE2\x80\x93 Widerlager S\xC3\xBC" "d";  // 30 characters, 34 bytes
  InProcessRun r(in);
  const std::string line = "     " + in.TITLE + std::string(72 - 30, ' ') + "\n";
  EXPECT_EQ(r.report.str().find(line), 0u) << r.report.str().substr(0, 100);
}
