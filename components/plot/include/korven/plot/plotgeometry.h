// Geometry of a plot window, free of any drawing surface: the axis ranges
// that contain the origin and round outward, the tick spacing, the mapping
// between data and pixels, the layout of the plot rectangle on the screen,
// a bitmap and a printer page, rubber-band zoom and zoom-out, the colour
// cycle of the curves and the point markers.
//
// Pixel values are integers of the output surface; `dpiX` and `dpiY` are
// its resolution, `H` the text unit (the height of the plot font in pixels,
// scaled by the plot's text size factor).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korven {

class TGraphPlot;

// The data window of a plot: x from Xmin to Xmax, y from Ymin to Ymax.
struct TPlotRange {
  long double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
  bool operator==(const TPlotRange&) const = default;
};

// Rounds an axis outward to a step that is a power of ten, or a tenth of
// one when the span is less than three of those steps: 0 to 37.2 becomes 0
// to 40, 0 to 2.45 becomes 0 to 2.5. False when the span is too small or
// too large to be scaled.
bool RoundAxisOutward(long double& min, long double& max);

// The range of all points of all result curves (active or not), always
// containing the origin, each axis rounded outward. An axis without extent
// becomes -0.01 to 0.01. False when the values cannot be scaled (a span
// beyond what extended reals can step through); the range is then left at
// -0.01 to 0.01 on both axes.
bool ComputePlotRange(const TGraphPlot& plot, TPlotRange& range);

// Ticks of one axis: value k * Spacing for k from First (<= 0) to Last
// (>= 0); every fifth tick (k a multiple of 5) is a major tick with a grid
// line and a label. Ticks outside the view are not drawn.
struct TTicks {
  long double Spacing = 0;  // minor tick spacing
  int First = 0;
  int Last = 0;
  bool Any() const { return Last > First; }
};

// At most one labelled tick per six text heights along `pixels`; no ticks
// when that leaves none.
TTicks ComputeTicks(long double min, long double max, int pixels, int textUnit);

struct TIntPoint {
  int X = 0, Y = 0;
  bool operator==(const TIntPoint&) const = default;
};

struct TIntRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TIntRect&) const = default;
};

// Where the plot goes on an output surface.
struct TPlotLayout {
  TIntRect Client;     // the whole output surface in use
  TIntRect Plot;       // the framed plot area
  TIntRect Strip;      // the soil-layer strip (meaningful when HasStrip)
  bool HasStrip = false;
};

// What the layout depends on besides the surface.
struct TLayoutInput {
  TIntRect Client;
  int DpiX = 96, DpiY = 96;
  int TextUnit = 14;
  bool XOnTop = true;
  bool HasTitle = false;    // the graph title is not empty
  bool TitleAbove = false;
  bool ShowLayers = false;
};

// The window: titles outside the plot on the axis side, a quarter inch of
// white on the other sides, an inch for the soil strip.
TPlotLayout ScreenLayout(const TLayoutInput& in);
// A bitmap: as on the screen, but the soil strip takes half an inch.
TPlotLayout BitmapLayout(const TLayoutInput& in);
// A printer page inside the page-setup margins: the plot reaches the
// client's edges on the sides without titles.
TPlotLayout PrinterLayout(const TLayoutInput& in);

// Rounds to the nearest integer, halves to even, and keeps the result in a
// range that any drawing surface takes (values far outside the surface only
// happen with damaged data).
int RoundPixel(long double value);

// Maps between data and pixels of the plot rectangle. With XOnTop the y
// values grow downward (depth plots); otherwise upward.
class TPlotMapping {
 public:
  TPlotMapping(const TPlotRange& view, const TIntRect& plot, bool xOnTop)
      : view_(view), plot_(plot), xOnTop_(xOnTop) {}
  int XToPixel(long double x) const;
  int YToPixel(long double y) const;
  TIntPoint DataToPixel(long double x, long double y) const { return {XToPixel(x), YToPixel(y)}; }
  // (0, 0) when px lies outside the plot's horizontal extent.
  void PixelToData(int px, int py, long double& x, long double& y) const;

 private:
  TPlotRange view_;
  TIntRect plot_;
  bool xOnTop_;
};

// Zooms one axis to a selection between a and b (in any order). A
// selection narrower than 1/20 of the full range becomes exactly 1/20 of
// it, centred on the selection and moved inside the full range.
void ZoomAxisIn(long double a, long double b, long double fullMin, long double fullMax,
                long double& min, long double& max);
// Doubles the width of one axis around `at`, up to the full range, keeping
// the window inside the full range.
void ZoomAxisOut(long double at, long double fullMin, long double fullMax, long double& min,
                 long double& max);

struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};
inline constexpr int kCurveColourCount = 17;
// Colour of the curve at position k among the active curves.
TRgb CurveColour(int k);

// Vertices of the point marker of result curve `curveIndex` at (px, py):
// ten shapes that repeat (a triangle on its point, a square, then regular
// polygons of 3 to 10 corners with a vertex at the top), about a sixteenth
// of an inch across. The first vertex is repeated at the end.
std::vector<TIntPoint> MarkerVertices(int curveIndex, int px, int py, int dpiX, int dpiY);

// Width of the curve pen: one pixel per 300 pixels per inch, plus one,
// times the plot's line width factor.
int CurvePenWidth(int dpiX, int widthLine);

// The text unit: the font height in pixels times the text size factor in
// tenths, truncated.
int TextUnit(int fontHeight, int sizeFont);
// Height in pixels of the plot font (14 pixels at 96 pixels per inch) at a
// resolution.
int PlotFontHeight(int dpiY);

}  // namespace korven
