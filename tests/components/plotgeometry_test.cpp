#include <gtest/gtest.h>

#include "korven/plot/graphplot.h"
#include "korven/plot/plotgeometry.h"

namespace korven {
namespace {

void ExpectRange(const TPlotRange& r, double xmin, double xmax, double ymin, double ymax) {
  EXPECT_NEAR(static_cast<double>(r.Xmin), xmin, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.Xmax), xmax, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.Ymin), ymin, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.Ymax), ymax, 1e-12);
}

TEST(PlotGeometry, AxesRoundOutwardToAStepOfTheirSpan) {
  struct Case {
    long double min, max, wantMin, wantMax;
  } cases[] = {
      {0, 37.2L, 0, 40},      // 3.72 steps of 10
      {0, 2.45L, 0, 2.5L},    // fewer than 3 steps of 1: steps of 0.1
      {0, 2.4L, 0, 2.4L},     // on a step already: not one step further
      {-3.2L, 0, -4, 0},      // rounds away from zero below the origin too
      {-12, 130, -20, 130},     // 14.2 steps of 10
      {0, 0.0371L, 0, 0.04L},
  };
  for (const Case& c : cases) {
    long double min = c.min, max = c.max;
    ASSERT_TRUE(RoundAxisOutward(min, max)) << static_cast<double>(c.max);
    EXPECT_NEAR(static_cast<double>(min), static_cast<double>(c.wantMin), 1e-12) << static_cast<double>(c.max);
    EXPECT_NEAR(static_cast<double>(max), static_cast<double>(c.wantMax), 1e-12) << static_cast<double>(c.max);
  }
  // Spans that no step can scale.
  long double tinyMin = 0, tinyMax = 1e-4950L;
  EXPECT_FALSE(RoundAxisOutward(tinyMin, tinyMax));
  long double hugeMin = -1e4932L, hugeMax = 1e4932L;
  EXPECT_FALSE(RoundAxisOutward(hugeMin, hugeMax));
}

TEST(PlotGeometry, RangeContainsTheOriginAndEveryCurve) {
  TGraphPlot plot;
  TPlotRange range;
  EXPECT_TRUE(ComputePlotRange(plot, range));  // an empty plot still shows
  ExpectRange(range, -0.01, 0.01, -0.01, 0.01);

  plot.SetCurveCount(2);
  plot.SetPointCount(2);
  plot.Point(0, 0) = {5, 3};
  plot.Point(0, 1) = {372, 12};
  plot.Point(1, 1) = {100, 24.5L};
  plot.Curve(1).Active = false;  // inactive curves count as well
  ASSERT_TRUE(ComputePlotRange(plot, range));
  ExpectRange(range, 0, 400, 0, 25);  // points only at positive x and y: axes from 0

  // A span beyond the extended range leaves a usable range and says so.
  plot.Point(1, 0) = {1e4932L, 0};
  plot.Point(0, 0) = {-1e4932L, 0};
  EXPECT_FALSE(ComputePlotRange(plot, range));
  ExpectRange(range, -0.01, 0.01, -0.01, 0.01);
}

TEST(PlotGeometry, TickSpacingGivesOneLabelPerSixTextHeights) {
  // 0 to 100 on 600 pixels with H = 14: W = 7, raw 14.3, major 10, minor 2.
  TTicks t = ComputeTicks(0, 100, 600, 14);
  EXPECT_NEAR(static_cast<double>(t.Spacing), 2.0, 1e-15);
  EXPECT_EQ(t.First, 0);
  EXPECT_EQ(t.Last, 50);

  // Worked out by hand: W = pixels / 84, raw = span / W, m = trunc(raw / g).
  struct Case {
    long double min, max;
    int pixels;
    double spacing;
    int first, last;
  } cases[] = {
      {0, 40, 300, 2, 0, 20},         // W 3, raw 13.3, m 1: major 10
      {0, 2.5L, 600, 0.04, 0, 62},    // W 7, raw 0.357, m 3: major 0.2
      {-4, 0, 600, 0.1, -40, 0},      // raw 0.571, m 5: major 0.5
      {0, 1300, 900, 20, 0, 65},      // W 10, raw 130, m 1: major 100
      {0, 9.5L, 600, 0.2, 0, 47},     // raw 1.357, m 1: major 1
      {0, 0.9L, 84, 0.2, 0, 4},       // W 1, raw 0.9, m 9: major 1
      {-20, 140, 600, 4, -5, 35},     // raw 22.9, m 2: major 20
  };
  for (const Case& c : cases) {
    t = ComputeTicks(c.min, c.max, c.pixels, 14);
    EXPECT_NEAR(static_cast<double>(t.Spacing), c.spacing, 1e-12) << static_cast<double>(c.max);
    EXPECT_EQ(t.First, c.first) << static_cast<double>(c.max);
    EXPECT_EQ(t.Last, c.last) << static_cast<double>(c.max);
  }
  EXPECT_FALSE(ComputeTicks(0, 100, 83, 14).Any());  // less than six text heights

  // A zoomed view away from 0 counts its ticks from 0.
  t = ComputeTicks(346, 400, 600, 14);  // raw 7.7, m 7: major 5, minor 1
  EXPECT_NEAR(static_cast<double>(t.Spacing), 1.0, 1e-15);
  EXPECT_EQ(t.First, 0);
  EXPECT_EQ(t.Last, 400);
  t = ComputeTicks(-60, -40, 600, 14);
  EXPECT_EQ(t.First, -60 * 5 / 2);
  EXPECT_EQ(t.Last, 0);
}

TEST(PlotGeometry, DepthGrowsDownwardWhenTheXAxisIsOnTop) {
  const TPlotRange view{0, 100, 0, 40};
  const TIntRect plot{50, 20, 650, 420};
  TPlotMapping down(view, plot, true), up(view, plot, false);
  EXPECT_EQ(down.DataToPixel(0, 0), (TIntPoint{50, 20}));
  EXPECT_EQ(down.DataToPixel(100, 40), (TIntPoint{650, 420}));
  EXPECT_EQ(down.YToPixel(10), 120);
  EXPECT_EQ(up.YToPixel(10), 320);
  EXPECT_EQ(up.DataToPixel(0, 0), (TIntPoint{50, 420}));
  // Halves round to even: 0.5 of 1 pixel.
  EXPECT_EQ(TPlotMapping({0, 1200, 0, 1}, {0, 0, 600, 600}, true).XToPixel(1), 0);
  EXPECT_EQ(TPlotMapping({0, 1200, 0, 1}, {0, 0, 600, 600}, true).XToPixel(3), 2);

  long double x = -1, y = -1;
  down.PixelToData(350, 120, x, y);
  EXPECT_NEAR(static_cast<double>(x), 50, 1e-12);
  EXPECT_NEAR(static_cast<double>(y), 10, 1e-12);
  up.PixelToData(350, 120, x, y);
  EXPECT_NEAR(static_cast<double>(y), 30, 1e-12);
  down.PixelToData(651, 120, x, y);  // right of the plot
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Damaged data far outside never overflows a pixel.
  EXPECT_LT(down.XToPixel(1e4000L), 10000000);
  EXPECT_GT(down.XToPixel(-1e4000L), -10000000);
}

TEST(PlotGeometry, ZoomKeepsATwentiethOfTheFullRangeInsideIt) {
  long double min, max;
  ZoomAxisIn(30, 10, 0, 100, min, max);  // wide enough: taken as it is, in order
  EXPECT_EQ(min, 10);
  EXPECT_EQ(max, 30);
  ZoomAxisIn(50, 51, 0, 100, min, max);  // 1/100: widened to 1/20 about its middle
  EXPECT_NEAR(static_cast<double>(min), 48, 1e-12);
  EXPECT_NEAR(static_cast<double>(max), 53, 1e-12);
  ZoomAxisIn(99, 99.5L, 0, 100, min, max);  // at the edge: moved inside
  EXPECT_EQ(max, 100);
  EXPECT_EQ(min, 95);
  ZoomAxisIn(-40, -39.9L, -40, 0, min, max);
  EXPECT_EQ(min, -40);
  EXPECT_EQ(max, -38);

  // Zooming out doubles the width around the click, up to the full range.
  min = 40, max = 50;
  ZoomAxisOut(45, 0, 100, min, max);
  EXPECT_EQ(min, 35);
  EXPECT_EQ(max, 55);
  min = 90, max = 100;
  ZoomAxisOut(100, 0, 100, min, max);  // at the edge: the nearest window inside
  EXPECT_EQ(min, 80);
  EXPECT_EQ(max, 100);
  min = 0, max = 80;
  ZoomAxisOut(10, 0, 100, min, max);  // never beyond the full range
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 100);
}

TEST(PlotGeometry, LayoutsOfScreenBitmapAndPage) {
  TLayoutInput in;
  in.Client = {0, 0, 800, 600};
  in.TextUnit = 14;
  TPlotLayout screen = ScreenLayout(in);
  // Titles: 2H + dpi/8 + H/8 = 28 + 12 + 1; the other sides dpi/4 + H/2.
  EXPECT_EQ(screen.Plot, (TIntRect{41, 41, 769, 569}));
  EXPECT_FALSE(screen.HasStrip);

  in.XOnTop = false;
  EXPECT_EQ(ScreenLayout(in).Plot, (TIntRect{41, 31, 769, 559}));
  in.XOnTop = true;

  in.HasTitle = true;
  in.TitleAbove = true;
  EXPECT_EQ(ScreenLayout(in).Plot.Top, 41 + 15);
  in.TitleAbove = false;
  EXPECT_EQ(ScreenLayout(in).Plot.Bottom, 569 - 14);
  in.HasTitle = false;

  in.ShowLayers = true;
  screen = ScreenLayout(in);
  EXPECT_EQ(screen.Plot.Right, 769 - 96);
  EXPECT_EQ(screen.Strip, (TIntRect{673 + 19, 41, 769, 569}));
  const TPlotLayout bitmap = BitmapLayout(in);
  EXPECT_EQ(bitmap.Plot.Right, 769 - 48);
  EXPECT_EQ(bitmap.Strip, (TIntRect{721 + 19, 41, 769, 569}));

  // A page at 600 pixels per inch inside one-inch margins.
  in.Client = {600, 600, 4500, 6000};
  in.DpiX = in.DpiY = 600;
  in.TextUnit = 87;
  in.ShowLayers = false;
  const TPlotLayout page = PrinterLayout(in);
  const int titles = 2 * 87 + 75 + 10;
  EXPECT_EQ(page.Plot, (TIntRect{600 + titles, 600 + titles, 4500, 6000}));
  in.ShowLayers = true;
  in.HasTitle = true;
  in.TitleAbove = false;
  const TPlotLayout stripPage = PrinterLayout(in);
  EXPECT_EQ(stripPage.Plot.Bottom, 6000 - 300);
  EXPECT_EQ(stripPage.Plot.Right, 3900);
  EXPECT_EQ(stripPage.Strip.Left, 3900 + 120);
  EXPECT_EQ(stripPage.Strip.Right, 4500);
}

TEST(PlotGeometry, MarkersRepeatTheirTenShapes) {
  // Triangle on its point: the first vertex straight below the point.
  const auto triangle = MarkerVertices(0, 100, 100, 96, 96);
  ASSERT_EQ(triangle.size(), 4u);
  EXPECT_EQ(triangle[0], (TIntPoint{100, 103}));
  EXPECT_EQ(triangle.front(), triangle.back());
  // Square with horizontal sides.
  const auto square = MarkerVertices(1, 100, 100, 96, 96);
  ASSERT_EQ(square.size(), 5u);
  EXPECT_EQ(square[0].Y, square[3].Y);
  EXPECT_EQ(square[1].Y, square[2].Y);
  // Regular polygons from three to ten corners, a vertex at the top.
  for (int i = 2; i < 10; ++i) {
    const auto polygon = MarkerVertices(i, 100, 100, 96, 96);
    EXPECT_EQ(polygon.size(), static_cast<std::size_t>(i + 2)) << i;
    EXPECT_EQ(polygon[0], (TIntPoint{100, 97})) << i;
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(MarkerVertices(i + 10, 50, 60, 150, 150), MarkerVertices(i, 50, 60, 150, 150)) << i;
    EXPECT_EQ(MarkerVertices(i + 20, 50, 60, 150, 150), MarkerVertices(i, 50, 60, 150, 150)) << i;
  }
  EXPECT_NE(MarkerVertices(0, 0, 0, 96, 96), MarkerVertices(2, 0, 0, 96, 96));  // both triangles, one upside down
}

TEST(PlotGeometry, ColoursPensAndTextUnit) {
  EXPECT_EQ(CurveColour(0), (TRgb{0, 0, 0}));
  EXPECT_EQ(CurveColour(1), (TRgb{0, 0, 255}));
  EXPECT_EQ(CurveColour(2), (TRgb{255, 0, 0}));
  EXPECT_EQ(CurveColour(16), (TRgb{0, 255, 255}));
  EXPECT_EQ(CurveColour(17), CurveColour(0));
  EXPECT_EQ(CurveColour(20), CurveColour(3));

  EXPECT_EQ(CurvePenWidth(96, 1), 1);
  EXPECT_EQ(CurvePenWidth(150, 1), 1);  // 0.5 rounds to even
  EXPECT_EQ(CurvePenWidth(450, 1), 3);  // 1.5 rounds to 2
  EXPECT_EQ(CurvePenWidth(600, 2), 6);

  EXPECT_EQ(TextUnit(-14, 10), 14);
  EXPECT_EQ(TextUnit(14, 15), 21);
  EXPECT_EQ(TextUnit(15, 25), 37);
  EXPECT_EQ(PlotFontHeight(96), 14);
  EXPECT_EQ(PlotFontHeight(600), 87);
}

}  // namespace
}  // namespace korven
