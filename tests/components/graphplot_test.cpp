/*
 * Exercises TGraphPlot: its default settings, how curve and point counts resize the curve list
 * with every result curve sharing one point count, a separate list of layer curves with its own
 * point count, display names and legend texts passed through an onGetCaption hook, clamping of the
 * units system, and window creation through a static factory. The window test installs a factory
 * returning FakePlotWindow and resets the factory to nullptr at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "korven/plot/graphplot.h"

namespace korven {
namespace {

TEST(GraphPlot, StartsWithTheDeclaredDefaults) {
  TGraphPlot plot;
  EXPECT_EQ(plot.CurveName, "Curve #");
  EXPECT_TRUE(plot.ShowLegend);
  EXPECT_FALSE(plot.ShowLayers);
  EXPECT_TRUE(plot.ShowFontWidth);
  EXPECT_EQ(plot.Markers, 1);
  EXPECT_EQ(plot.SizeFont, 10);
  EXPECT_EQ(plot.LegendFont, 11);
  EXPECT_EQ(plot.WidthLine, 1);
  EXPECT_EQ(plot.Units(), 1);
  EXPECT_TRUE(plot.XOnTop);
  EXPECT_FALSE(plot.TitleAbove);
  EXPECT_EQ(plot.CurveCount(), 0);
  EXPECT_EQ(plot.PointCount(), 0);
}

// Point(curve, index) is bounds-checked: asking for index 4 when the point count is 4 throws
// std::out_of_range.
TEST(GraphPlot, CurveAndPointCounts) {
  TGraphPlot plot;
  plot.SetPointCount(5);  // no curves: nothing to do
  EXPECT_EQ(plot.PointCount(), 0);
  // A negative curve count leaves the list empty rather than failing.
  plot.SetCurveCount(-3);
  EXPECT_EQ(plot.CurveCount(), 0);

  plot.SetCurveCount(2);
  plot.SetPointCount(3);
  EXPECT_EQ(plot.Curve(1).PointCount(), 3);
  plot.Point(0, 0) = {1, 2};
  plot.Point(0, 2) = {5, 6};

  plot.SetCurveCount(3);  // a new curve takes the current point count
  EXPECT_EQ(plot.Curve(2).PointCount(), 3);
  EXPECT_EQ(plot.Curve(2).Number, 3.0L);
  EXPECT_TRUE(plot.Curve(2).Visible);
  EXPECT_TRUE(plot.Curve(2).Active);
  // Each curve refers back to the plot that owns it.
  EXPECT_EQ(&plot.Curve(2).Plot(), &plot);

  plot.SetPointCount(2);  // shrinking keeps the first points
  EXPECT_EQ(plot.Point(0, 0).X, 1.0L);
  EXPECT_EQ(plot.Point(0, 0).Y, 2.0L);
  plot.SetPointCount(4);  // growing appends (0, 0)
  EXPECT_EQ(plot.Point(0, 3).X, 0.0L);
  EXPECT_EQ(plot.Point(0, 3).Y, 0.0L);
  EXPECT_EQ(plot.PointCount(), 4);
  EXPECT_THROW(plot.Point(0, 4), std::out_of_range);

  // Shrinking the curve list drops curves from the end, so curve 0 keeps its points.
  plot.SetCurveCount(1);
  EXPECT_EQ(plot.CurveCount(), 1);
  EXPECT_EQ(plot.Point(0, 0).X, 1.0L);
}

TEST(GraphPlot, LayerCurvesAreAListOfTheirOwn) {
  TGraphPlot plot;
  plot.SetCurveCount(2);
  plot.SetPointCount(4);
  plot.SetLayerCount(3);
  EXPECT_EQ(plot.LayerCount(), 3);
  EXPECT_EQ(plot.Layer(0).PointCount(), 4);  // as the first result curve
  EXPECT_EQ(plot.Layer(0).Number, 3.0L);     // result curves + 1
  // Resizes only the layer curves; the result curves keep their point count of 4.
  plot.SetLayerPointCount(1);
  EXPECT_EQ(plot.Layer(2).PointCount(), 1);
  EXPECT_EQ(plot.PointCount(), 4);  // result curves untouched
  plot.LayerPoint(1, 0) = {7, 12.5L};
  plot.Layer(1).Name = " SAND ";
  EXPECT_EQ(plot.LayerPoint(1, 0).Y, 12.5L);
  plot.SetLayerCount(0);
  EXPECT_EQ(plot.LayerCount(), 0);
}

// A curve with a Name shows that name; otherwise the display name is CurveName followed by Number,
// with no decimals for whole numbers, so Number 2.5 gives "B = 2.5". LegendText starts from the
// display name and lets onGetCaption edit it in place.
TEST(GraphPlot, DisplayNamesAndLegendTexts) {
  TGraphPlot plot;
  plot.SetCurveCount(3);
  EXPECT_EQ(plot.CurveDisplayName(plot.Curve(0)), "Curve #1");
  EXPECT_EQ(plot.CurveDisplayName(plot.Curve(2)), "Curve #3");
  plot.Curve(1).Name = "Trend";
  EXPECT_EQ(plot.CurveDisplayName(plot.Curve(1)), "Trend");
  plot.CurveName = "B = ";
  plot.Curve(2).Number = 2.5L;
  EXPECT_EQ(plot.CurveDisplayName(plot.Curve(2)), "B = 2.5");

  // Appends only for index 0, so curve 1 keeps the plain "Trend".
  plot.onGetCaption = [](int index, std::string& value) {
    if (index == 0) value += " ft";
  };
  EXPECT_EQ(plot.LegendText(0), "B = 1 ft");
  EXPECT_EQ(plot.LegendText(1), "Trend");
}

// The units system is clamped to 1 through 3: 7 becomes 3, while 0 and -1 become 1.
TEST(GraphPlot, UnitsAreClamped) {
  TGraphPlot plot;
  plot.SetUnits(7);
  EXPECT_EQ(plot.Units(), 3);
  plot.SetUnits(0);
  EXPECT_EQ(plot.Units(), 1);
  plot.SetUnits(-1);
  EXPECT_EQ(plot.Units(), 1);
  plot.SetUnits(2);
  EXPECT_EQ(plot.Units(), 2);
}

// Counts ShowWindow calls through a pointer to the test's local counter, which must outlive the
// window.
class FakePlotWindow : public TPlotWindow {
 public:
  explicit FakePlotWindow(int* shown) : shown_(shown) {}
  void ShowWindow() override { ++*shown_; }

 private:
  int* shown_;
};

// The factory is called only when no window exists, so two ShowPlot calls create one window and
// show it twice. With 22 curves only indexes 0 to 19 stay Active. After ReleaseWindow the next
// ShowPlot calls the factory again.
TEST(GraphPlot, ShowPlotCreatesOneWindowAndLimitsActiveCurves) {
  int created = 0, shown = 0;
  TGraphPlot::SetWindowFactory([&](TGraphPlot&) {
    ++created;
    return std::make_unique<FakePlotWindow>(&shown);
  });
  TGraphPlot plot;
  plot.SetCurveCount(22);
  plot.ShowPlot();
  plot.ShowPlot();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(plot.WindowExists());
  EXPECT_TRUE(plot.Curve(19).Active);
  EXPECT_FALSE(plot.Curve(20).Active);
  EXPECT_FALSE(plot.Curve(21).Active);

  plot.ReleaseWindow();  // the window closed itself
  EXPECT_FALSE(plot.WindowExists());
  plot.ShowPlot();
  EXPECT_EQ(created, 2);
  // Resets the static factory so later tests do not reach this test's captured locals.
  TGraphPlot::SetWindowFactory(nullptr);
}

}  // namespace
}  // namespace korven
