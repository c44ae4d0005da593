/*
 * Tests reading a measured load-settlement file into a TMeasuredCurve. ReadMeasuredCurve parses
 * CSV text whose header names a load column and a settlement column with units. It converts the
 * readings into the graph's X and Y units for its units system and names the curve after the file
 * name without folder or extension. Malformed input is reported with the file name and line number
 * while the curve is left unchanged. LoadMeasuredCurve reads from a path, and AddMeasuredCurve
 * appends the readings as one more curve.
 */
#include <gtest/gtest.h>

#include <string>

#include "korven/plot/graphplot.h"
#include "korven/plot/measuredcurve.h"

namespace korven {
namespace {

// A load-settlement graph as the application declares it: loads in F2
// (tons or kN), settlements in L (in or m).
struct SettlementGraph : TGraphPlot {
  // Two predicted curves of 16 points each, which the last test checks are left intact when a
  // measured curve is added.
  explicit SettlementGraph(int system) {
    XUnits = "F2";
    YUnits = "L";
    AcceptsMeasured = true;
    SetUnits(system);
    SetCurveCount(2);
    SetPointCount(16);
  }
};

// The cases cover unit suffixes after an underscore, in parentheses or in brackets, a semicolon
// separator that allows a decimal comma, either column order, CRLF line ends, blank lines and a
// trailing comma. Expected values: 25.4 mm is 1 in, 889.6443230521 kN is 100 tons, 2 MN is 2000 kN
// and 1.5 cm is 0.015 m.
TEST(MeasuredCurve, ConvertsToTheGraphUnits) {
  struct Case {
    const char* text;
    int system;
    double x, y;  // of the second reading
  } cases[] = {
      {"load_kN,settlement_mm\n0,0\n889.6443230521,25.4\n", 1, 100, 1},   // into tons and in
      {"load_tons,settlement_in\r\n0,0\r\n100,1\r\n", 2, 889.6443230521, 0.0254},
      {"settlement (mm);load (kN)\n0;0\n12,5;1500\n", 2, 1500, 0.0125},    // decimal comma, columns swapped
      {"\xEF\xBB\xBF\"load [kips]\",\"settlement [in]\"\n\n0,0\n200,0.5,\n", 1, 100, 0.5},
      {"Load_MN , Settlement_cm\n0,0\n2,1.5\n", 2, 2000, 0.015},
  };
  for (const Case& c : cases) {
    SettlementGraph graph(c.system);
    TMeasuredCurve curve;
    std::string error;
    ASSERT_TRUE(ReadMeasuredCurve(c.text, "tests/pile-7 load test.csv", graph, curve, error)) << c.text << error;
    EXPECT_EQ(curve.Name, "pile-7 load test");
    ASSERT_EQ(curve.Points.size(), 2u) << c.text;
    // Loads are compared with a relative tolerance of 1e-6, settlements with an absolute 1e-9.
    EXPECT_NEAR(static_cast<double>(curve.Points[1].X), c.x, 1e-6 * c.x) << c.text;
    EXPECT_NEAR(static_cast<double>(curve.Points[1].Y), c.y, 1e-9) << c.text;
  }
}

TEST(MeasuredCurve, AMalformedFileNamesTheLineAndChangesNothing) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "load.csv, line 1: the file is empty"},
      {"load_kN\n1\n", "load.csv, line 1: found 1 columns"},
      {"load_kg,settlement_mm\n", "load.csv, line 1: the column \"load_kg\" does not end in a known unit"},
      {"load,settlement\n", "load.csv, line 1: the column \"load\" does not end"},
      {"load_kN,force_kips\n", "load.csv, line 1: one column must be a load and the other a settlement"},
      {"load_kN,settlement_mm\n0,0\n\n100,x\n", "load.csv, line 4: \"x\" is not a number."},
      {"load_kN,settlement_mm\n0,0\n100,1,2\n", "load.csv, line 3: two values separated by \",\" were expected, found 3."},
      {"load_kN,settlement_mm\n1.5e4933,1\n", "load.csv, line 2: \"1.5e4933\" is not a number."},
      {"load_kN,settlement_mm\n", "load.csv, line 2: no readings follow the header row."},
      {"load_kN,settlement_mm\n1,5\n100,1e35\n", "load.csv, line 3: the value is too large"},
  };
  for (const Case& c : cases) {
    SettlementGraph graph(2);
    TMeasuredCurve curve;
    curve.Name = "unchanged";
    std::string error;
    EXPECT_FALSE(ReadMeasuredCurve(c.text, "/data/load.csv", graph, curve, error)) << c.text;
    // rfind at position 0 checks only that the error starts with the expected text, so anything
    // after the listed prefix may vary.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_EQ(curve.Name, "unchanged");
  }
  // A depth graph takes no load test.
  TGraphPlot depth;
  depth.XUnits = "F2";
  depth.YUnits = "L2";
  TMeasuredCurve curve;
  std::string error;
  EXPECT_FALSE(ReadMeasuredCurve("load_kN,settlement_mm\n1,1\n", "a.csv", depth, curve, error));
  EXPECT_FALSE(error.empty());
  // A path that cannot be opened fails, with "Cannot open file" somewhere in the error.
  EXPECT_FALSE(LoadMeasuredCurve("/nonexistent/folder/a.csv", SettlementGraph(1), curve, error));
  EXPECT_NE(error.find("Cannot open file"), std::string::npos);
}

// The measured curve keeps its own 3 points while the predicted curves keep 16, and it shows
// "Measured: " before its name.
TEST(MeasuredCurve, IsAddedAsOneMoreCurve) {
  SettlementGraph graph(1);
  TMeasuredCurve curve{"load test", {{0, 0}, {50, 0.2L}, {120, 0.9L}}};
  AddMeasuredCurve(graph, curve);
  ASSERT_EQ(graph.CurveCount(), 3);
  // Readings, not a prediction: named so and drawn as markers only.
  EXPECT_EQ(graph.CurveDisplayName(graph.Curve(2)), "Measured: load test");
  EXPECT_TRUE(graph.Curve(2).MarkersOnly);
  EXPECT_FALSE(graph.Curve(0).MarkersOnly);
  EXPECT_EQ(graph.Curve(2).PointCount(), 3);
  EXPECT_EQ(graph.Curve(0).PointCount(), 16);
  EXPECT_EQ(graph.Point(2, 2).X, 120);
}

}  // namespace
}  // namespace korven
