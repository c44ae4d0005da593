#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "korven/app/project.h"
#include "korven/app/resultgraphs.h"
#include "korven/engine.h"
#include "korven/test/files.h"

namespace korven::app {
namespace {

namespace fs = std::filesystem;

// A plot data file written the way the engine writes one: a header of three
// integers per block, capacity rows of seven (or, older form, five) values,
// and 15-row curve blocks of four values.
struct Block {
  int rows;         // capacity rows including the two fixed ones
  int curveBlocks;  // settlement-curve code of the header
  double base;      // offset that makes every value of the block distinct
};

std::string Row(const std::vector<double>& values) {
  std::ostringstream out;
  for (double v : values) out << ' ' << v;
  return out.str() + "\r\n";
}

std::string PlotText(const std::vector<Block>& blocks, bool older = false) {
  std::string text;
  const int width = older ? 5 : 7;
  for (const Block& b : blocks) {
    text += " " + std::to_string(blocks.size()) + " " + std::to_string(b.rows) + " " +
            std::to_string(b.curveBlocks) + "\r\n";
    text += Row(std::vector<double>(width, 0.0));
    std::vector<double> second(width, 0.0);
    second[0] = 1;
    text += Row(second);
    for (int r = 2; r < b.rows; ++r) {
      std::vector<double> row{static_cast<double>(r)};  // depth = row index
      for (int k = 1; k < width; ++k) row.push_back(b.base + 10 * r + k);
      text += Row(row);
    }
    const int curves = b.curveBlocks > 2 ? 3 : 1;
    for (int c = 0; c < curves; ++c)
      for (int p = 1; p <= 15; ++p) text += Row({b.base + 100 * (c + 1) + p, 0.01 * p, 1, 2});
  }
  return text;
}

// A project with a layer grid of the given soil types, bottoms 10, 20, ...
struct Fixture {
  TProjectModel project;
  TResultGraphs graphs;
  explicit Fixture(std::vector<int> types = {1}) {
    TGridTable& grid = project.LayerGrid();
    grid.SetRowCount(static_cast<int>(types.size()));
    for (int k = 0; k < static_cast<int>(types.size()); ++k) {
      grid.Column(kColSoilType).SetInteger(k, types[k]);
      grid.Column(kColDepth).SetFloat(k, 10.0L * (k + 1));
    }
    project.Data().DSTART = 3;
  }
  bool Read(const std::string& text, std::string* error = nullptr) {
    return graphs.ReadPlotText(text, project.Data(), project.LayerGrid(), error);
  }
};

// The table of the twelve graphs names each graph once, and what the menu,
// the pictures and the graph objects take from it agrees with the graphs.
TEST(ResultGraphs, TableNamesEveryGraphOnce) {
  TResultGraphs graphs;
  std::set<const TGraphPlot*> members;
  std::set<std::string> files;
  for (const TGraphDescriptor& row : kResultGraphs) {
    const TGraphPlot& graph = row.Of(graphs);
    EXPECT_TRUE(members.insert(&graph).second) << row.Title;
    EXPECT_TRUE(files.insert(row.FileName).second) << row.FileName;
    EXPECT_EQ(DescriptorOf(graphs, graph), &row);
    EXPECT_EQ(graph.Caption, row.Title);
    EXPECT_EQ(graph.AcceptsMeasured, !row.DepthGraph()) << row.Title;
    EXPECT_EQ(graphs.IsBoundGraph(graph), row.NeedsBounds) << row.Title;
  }
  TGraphPlot stranger;
  EXPECT_EQ(DescriptorOf(graphs, stranger), nullptr);
  EXPECT_FALSE(graphs.IsBoundGraph(stranger));
  EXPECT_EQ(graphs.DepthGraphs().size(), 8u);
}

TEST(ResultGraphs, ReadsEveryBlockIntoItsDiameterCurve) {
  Fixture f;
  ASSERT_TRUE(f.Read(PlotText({{5, 3, 0}, {5, 3, 1000}, {5, 3, 2000}})));
  EXPECT_EQ(f.graphs.pltSkin.CurveCount(), 3);
  EXPECT_EQ(f.graphs.pltSkin.PointCount(), 5);
  EXPECT_EQ(f.graphs.pltAxial.PointCount(), 16);
  EXPECT_EQ(f.graphs.pltCombine.CurveCount(), 3);
  EXPECT_EQ(f.graphs.pltSkin.Curve(0).Name, "Dia=3 ft");
  EXPECT_EQ(f.graphs.pltTip.Curve(1).Name, "Dia=3.5 ft");
  EXPECT_EQ(f.graphs.pltLower.Curve(2).Name, "Dia=4 ft");
  // The first two points: the ground surface and the first depth, both at 0.
  EXPECT_EQ(f.graphs.pltTotal.Point(1, 0).X, 0);
  EXPECT_EQ(f.graphs.pltTotal.Point(1, 0).Y, 0);
  EXPECT_EQ(f.graphs.pltTotal.Point(1, 1).X, 0);
  EXPECT_EQ(f.graphs.pltTotal.Point(1, 1).Y, 1);
  // Row 3 of block 2: depth 3, values 1031 ... 1036 in graph order.
  const TGraphPlot* order[] = {&f.graphs.pltSkin, &f.graphs.pltTip, &f.graphs.pltTotal,
                               &f.graphs.FSpltSkin, &f.graphs.FSpltTip, &f.graphs.FSpltTotal};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(order[k]->Point(1, 3).Y, 3);
    EXPECT_EQ(order[k]->Point(1, 3).X, 1031 + k);
  }
  // Settlement: origin, then top load and top movement of each row.
  EXPECT_EQ(f.graphs.pltAxial.Point(2, 0).X, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.pltAxial.Point(2, 15).X), 2115);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.pltUpper.Point(2, 1).X), 2201);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.pltLower.Point(0, 4).Y), 0.04);
  // Combined graphs repeat the first diameter.
  EXPECT_EQ(f.graphs.pltCombine.Curve(1).Name, "  Tip Resistance");
  EXPECT_EQ(f.graphs.pltCombine.Point(2, 4).X, f.graphs.pltTotal.Point(0, 4).X);
  EXPECT_EQ(f.graphs.pltCombineD.Point(0, 3).X, f.graphs.FSpltSkin.Point(0, 3).X);
  EXPECT_EQ(f.graphs.pltCombinedSettle.Point(2, 9).X, f.graphs.pltLower.Point(0, 9).X);
  EXPECT_EQ(f.project.Data().SettlementBounds, 3);
  EXPECT_EQ(f.graphs.FSpltSkin.XCaption, "Side Resistance/F.S. ");
  EXPECT_EQ(f.graphs.FSpltTip.XCaption, "Tip Resistance/F.S. ");
}

TEST(ResultGraphs, EachBlockIsReadByItsOwnCurveCount) {
  // A first diameter ending in rock (one curve block), a second ending in
  // soil (three): reading the second by the first header would lose the
  // place in the file.
  Fixture f;
  ASSERT_TRUE(f.Read(PlotText({{4, 0, 0}, {4, 3, 1000}})));
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.pltAxial.Point(0, 15).X), 115);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.pltAxial.Point(1, 15).X), 1115);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.pltLower.Point(1, 15).X), 1315);
  EXPECT_EQ(f.graphs.pltUpper.Point(0, 15).X, 0);  // no bound curves for the rock tip
  EXPECT_EQ(f.project.Data().SettlementBounds, 3);

  Fixture rock;
  ASSERT_TRUE(rock.Read(PlotText({{4, 0, 0}, {4, 0, 1000}})));
  EXPECT_EQ(rock.project.Data().SettlementBounds, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(rock.graphs.pltAxial.Point(1, 1).X), 1101);
}

TEST(ResultGraphs, BlocksOfDifferentLengthArePadded) {
  Fixture shorter;
  ASSERT_TRUE(shorter.Read(PlotText({{6, 3, 0}, {4, 3, 1000}})));
  EXPECT_EQ(shorter.graphs.pltSkin.PointCount(), 6);
  EXPECT_EQ(shorter.graphs.pltSkin.Point(1, 5).X, shorter.graphs.pltSkin.Point(1, 3).X);
  EXPECT_EQ(shorter.graphs.pltSkin.Point(1, 5).Y, 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(shorter.graphs.pltAxial.Point(1, 2).X), 1102);

  // A later, longer block widens the graphs; the earlier curve repeats its
  // last row.
  Fixture longer;
  ASSERT_TRUE(longer.Read(PlotText({{4, 3, 0}, {6, 3, 1000}})));
  EXPECT_EQ(longer.graphs.pltTip.PointCount(), 6);
  EXPECT_EQ(longer.graphs.pltTip.Point(1, 5).X, 1052);
  EXPECT_EQ(longer.graphs.pltTip.Point(0, 5).X, longer.graphs.pltTip.Point(0, 3).X);
  EXPECT_EQ(longer.graphs.pltCombine.Curve(0).PointCount(), 6);
}

TEST(ResultGraphs, DesignMethodAndLoadingSetTheReducedGraphs) {
  Fixture lrfd;
  lrfd.project.Data().ILRFD = 1;
  ASSERT_TRUE(lrfd.Read(PlotText({{4, 3, 0}})));
  EXPECT_EQ(lrfd.graphs.FSpltSkin.XCaption, "LRFD Side Resistance ");
  EXPECT_EQ(lrfd.graphs.FSpltTip.XCaption, "LRFD Tip Resistance ");
  EXPECT_EQ(lrfd.graphs.FSpltTotal.XCaption, "LRFD Total Resistance ");
  EXPECT_EQ(lrfd.graphs.pltCombineD.XCaption, "LRFD Resistance ");

  // Uplift: the reduced tip graph shows the shaft weight unreduced.
  Fixture uplift;
  uplift.project.Data().IUPL = 2;
  ASSERT_TRUE(uplift.Read(PlotText({{4, 3, 0}})));
  EXPECT_EQ(uplift.graphs.FSpltTip.XCaption, "Self-Weight");
  EXPECT_EQ(uplift.graphs.pltCombine.Curve(1).Name, "  Self-Weight");
  EXPECT_EQ(uplift.graphs.FSpltTip.Point(0, 3).X, 32);  // QB column, not the reduced one
}

TEST(ResultGraphs, OlderRowsDeriveTheReducedValuesFromTheFactors) {
  Fixture f;
  f.project.Data().CurrentFormat = false;
  ASSERT_TRUE(f.Read(PlotText({{4, 3, 0}}, /*older=*/true)));
  // Row 3: QS 31, QB 32, QU 33; FST 2.5, FSB 3.
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.FSpltSkin.Point(0, 3).X), 31 / 2.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.FSpltTip.Point(0, 3).X), 32 / 3.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.FSpltTotal.Point(0, 3).X), 31 / 2.5 + 32 / 3.0);
  EXPECT_EQ(f.graphs.pltTotal.Point(0, 3).X, 33);
}

TEST(ResultGraphs, NamesTheDiametersInSIUnits) {
  Fixture f;
  f.project.Data().IUNIT = 2;
  f.project.Data().DSTART = 1;
  ASSERT_TRUE(f.Read(PlotText({{3, 3, 0}, {3, 3, 0}, {3, 3, 0}, {3, 3, 0}})));
  const char* names[] = {"Dia=1 m", "Dia=1.152 m", "Dia=1.304 m", "Dia=1.456 m"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.graphs.pltAxial.Curve(i).Name, names[i]);
  EXPECT_EQ(f.graphs.pltSkin.Units(), 2);
}

TEST(ResultGraphs, ZeroTipAtTheDeepestRowIsShownAsATinyValue) {
  Fixture f;
  std::string text = PlotText({{3, 3, 0}});
  // The deepest row (index 2) holds a tip resistance of 22: make it 0.
  const std::size_t at = text.find(" 22 ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 4, " 0 ");
  ASSERT_TRUE(f.Read(text));
  EXPECT_DOUBLE_EQ(static_cast<double>(f.graphs.pltTip.Point(0, 2).X), 0.00001);
}

TEST(ResultGraphs, LayerCurvesDescribeTheProfile) {
  Fixture f({1, 2, 6});
  ASSERT_TRUE(f.Read(PlotText({{4, 3, 0}})));
  for (TGraphPlot* graph : f.graphs.DepthGraphs()) {
    ASSERT_EQ(graph->LayerCount(), 3);
    EXPECT_EQ(graph->Layer(0).Name, " SAND ");
    EXPECT_EQ(graph->Layer(1).Name, " CLAY ");
    EXPECT_EQ(graph->Layer(2).Name, " GW ");
    EXPECT_EQ(graph->LayerPoint(0, 0).X, 7);
    EXPECT_EQ(graph->LayerPoint(1, 0).X, 1);
    EXPECT_EQ(graph->LayerPoint(2, 0).X, 12);
    EXPECT_EQ(graph->LayerPoint(2, 0).Y, 30);
    EXPECT_EQ(graph->Layer(2).PointCount(), 1);
  }
  EXPECT_EQ(f.graphs.pltAxial.LayerCount(), 0);
  const int codes[] = {7, 1, 8, 9, 10, 12, 9, 11, 12};
  for (int type = 1; type <= 9; ++type) EXPECT_EQ(LayerPatternOf(type).code, codes[type - 1]);
}

TEST(ResultGraphs, DamagedFilesAreReportedNotTrusted) {
  const std::string good = PlotText({{5, 3, 0}, {5, 3, 1000}});
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut in a curve block", good.substr(0, good.size() - 40)},
      {"a word that is not a number", "1 4 3\r\n 0 0 abc"},
      {"an absurd number of diameters", "99999999 4 3\r\n"},
      {"an absurd row count", "1 99999999 3\r\n"},
      {"more diameters and rows than a run writes", "1000 10000 3\r\n"},
      {"a row count below the two fixed rows", "1 1 3\r\n"},
  };
  for (const Case& c : cases) {
    Fixture f;
    std::string error;
    EXPECT_FALSE(f.Read(c.text, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // A value the engine could not have written (it computes in single
  // precision) would become the limit of an axis.
  ASSERT_NE(good.find(" 21 "), std::string::npos);
  for (const char* value : {" 1E400 ", " -1E39 ", " 3.5E38 "}) {
    std::string text = good;
    text.replace(text.find(" 21 "), 4, value);
    Fixture f;
    std::string error;
    EXPECT_FALSE(f.Read(text, &error)) << value;
    EXPECT_NE(error.find("at most 3.4E+38 in magnitude"), std::string::npos) << error;
  }
  // Every cut of a good file either reads completely or fails cleanly.
  for (std::size_t cut = 0; cut < good.size(); cut += 7) {
    Fixture f;
    f.Read(good.substr(0, cut));
  }

  // A damaged file read after the longest one a run writes holds no more
  // points than the reader accepts (it once gave a thousand new curves the
  // old ten thousand points each: half a gigabyte).
  Fixture f;
  ASSERT_TRUE(f.Read(PlotText({{10000, 0, 0}})));
  EXPECT_FALSE(f.Read(" 1000 0.."));
  for (TGraphPlot* graph : f.graphs.All())
    EXPECT_LE(static_cast<long>(graph->CurveCount()) * graph->PointCount(), 100000L) << graph->Caption;
}

TEST(ResultGraphs, ReadsWhatTheEngineWrites) {
  const test::TempFolder temp("graphs");
  const fs::path& folder = temp.path();
  const fs::path input = folder / "site.kvd";
  fs::copy_file(test::ExamplePath("sand-clay-english.kvd"), input);
  korven::RunFiles files{input, folder / "site.kvo", folder / "site.kvp", folder / "site.kvr", folder};
  ASSERT_EQ(korven::runAnalysis(files), 0);

  TProjectModel project;
  ASSERT_EQ(project.OpenProject(input), "");
  TResultGraphs graphs;
  std::string error;
  ASSERT_TRUE(graphs.ReadPlotFile(files.plot, project.Data(), project.LayerGrid(), &error)) << error;
  // 3 to 4 ft: three diameters, three settlement curves each (tip in soil).
  EXPECT_EQ(graphs.pltSkin.CurveCount(), 3);
  EXPECT_EQ(graphs.pltSkin.Curve(2).Name, "Dia=4 ft");
  EXPECT_EQ(project.Data().SettlementBounds, 3);
  // Capacity grows with depth and the load-settlement curves rise.
  const TLine& total = graphs.pltTotal.Curve(0);
  EXPECT_GT(total.Point(total.PointCount() - 1).X, total.Point(2).X);
  EXPECT_GT(total.Point(total.PointCount() - 1).Y, total.Point(2).Y);
  EXPECT_GT(graphs.pltAxial.Point(0, 15).X, graphs.pltAxial.Point(0, 1).X);
  EXPECT_GT(graphs.pltUpper.Point(0, 15).X, 0);
  EXPECT_EQ(graphs.pltSkin.LayerCount(), 3);
}

// The largest plot data file a run writes: the widest span of diameters an
// SI project may give (0.03 to 30 m, 197 diameters) over the deepest profile
// (151.8 m) reads whole.
TEST(ResultGraphs, ReadsTheLargestFileARunWrites) {
  const test::TempFolder temp("graphs");
  const fs::path& folder = temp.path();
  const fs::path input = folder / "wide.kvd";
  test::WriteFile(input, "Widest diameter span over the deepest profile\r\n2 \r\n2 1 1 1 1 2\r\n"
                         "0.03 30 0 0 0 0 25000000\r\n1 3 150 2 3\r\n1 151.8 \r\n"
                         "0.0 18 32 0.0 20 0 0 1 1 \r\n0.0 20 38 0.0 50 0 0 1 1 \r\n2 \r\n0 0 \r\n");
  korven::RunFiles files{input, folder / "wide.kvo", folder / "wide.kvp", folder / "wide.kvr", folder};
  ASSERT_EQ(korven::runAnalysis(files), 0);

  TProjectModel project;
  ASSERT_EQ(project.OpenProject(input), "");
  TResultGraphs graphs;
  std::string error;
  ASSERT_TRUE(graphs.ReadPlotFile(files.plot, project.Data(), project.LayerGrid(), &error)) << error;
  EXPECT_EQ(graphs.pltSkin.CurveCount(), 197);
  EXPECT_GT(graphs.pltSkin.PointCount(), 490);
}

}  // namespace
}  // namespace korven::app
