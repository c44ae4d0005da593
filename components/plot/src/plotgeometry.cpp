#include "korven/plot/plotgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "korven/plot/graphplot.h"

namespace korven {

namespace {

// Pixel values stay within this bound, far beyond any surface: a zoom
// window is at least a twentieth of the full range, so real data never
// maps further out than twenty plot widths.
constexpr long double kPixelBound = 4.0e6L;

// Values that differ from a whole number by less than this share of one
// are taken as that number, so that 2.4 / 0.1 does not round up to 25
// because of the representation error of 0.1.
constexpr long double kWholeTolerance = 1.0e-9L;

// Rounds away from zero: ceiling for positive values, floor otherwise.
long double RoundOutward(long double value) {
  const long double nearest = std::nearbyint(value);
  if (std::fabs(value - nearest) < kWholeTolerance) return nearest;
  return value > 0 ? std::ceil(value) : std::floor(value);
}

long double Clamp(long double value, long double low, long double high) {
  return std::max(low, std::min(high, value));
}

}  // namespace

bool RoundAxisOutward(long double& min, long double& max) {
  const long double span = max - min;
  if (!std::isfinite(span) || span <= 0) return false;
  const long double logSpan = std::log10(span);
  const long double decade = std::floor(logSpan);
  long double step = std::pow(10.0L, decade);
  if (logSpan - decade < std::log10(3.0L)) step /= 10;
  if (step == 0 || !std::isfinite(step)) return false;
  const long double low = step * RoundOutward(min / step);
  const long double high = step * RoundOutward(max / step);
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return false;
  min = low;
  max = high;
  return true;
}

bool ComputePlotRange(const TGraphPlot& plot, TPlotRange& range) {
  range = TPlotRange{};
  for (int i = 0; i < plot.CurveCount(); ++i) {
    for (const TFloatPoint& p : plot.Curve(i).Points()) {
      if (p.X < range.Xmin) range.Xmin = p.X;
      else if (p.X > range.Xmax) range.Xmax = p.X;
      if (p.Y < range.Ymin) range.Ymin = p.Y;
      else if (p.Y > range.Ymax) range.Ymax = p.Y;
    }
  }
  const auto flat = [](long double& low, long double& high) {
    if (high == low) {
      high = 0.01L;
      low = -0.01L;
    }
  };
  flat(range.Ymin, range.Ymax);
  flat(range.Xmin, range.Xmax);
  if (RoundAxisOutward(range.Ymin, range.Ymax) && RoundAxisOutward(range.Xmin, range.Xmax))
    return true;
  range = TPlotRange{-0.01L, 0.01L, -0.01L, 0.01L};
  return false;
}

TTicks ComputeTicks(long double min, long double max, int pixels, int textUnit) {
  TTicks ticks;
  if (textUnit <= 0) return ticks;
  const int labels = std::abs(pixels) / (6 * textUnit);
  if (labels == 0 || !(max > min)) return ticks;
  const long double raw = (max - min) / labels;
  if (!std::isfinite(raw) || raw <= 0) return ticks;
  const long double g = std::pow(10.0L, std::floor(std::log10(raw)));
  if (g == 0 || !std::isfinite(g)) return ticks;
  const long double m = std::trunc(raw / g);
  long double major = g;
  if (m >= 2 && m <= 4) major = 2 * g;
  else if (m >= 5 && m <= 8) major = 5 * g;
  else if (m >= 9) major = 10 * g;
  const long double t = major / 5;
  if (t == 0 || !std::isfinite(t)) return ticks;
  // Ticks are counted from 0 outward: the first is the lowest k <= 0 with
  // k t >= min, the last the highest k >= 0 with k t <= max. A zoomed view
  // need not contain 0; its ticks then run from 0 to beyond the far edge and
  // only those inside the plot are drawn. A tolerance of a billionth of a
  // step keeps a tick that lands on the end of the range.
  const long double slack = t * kWholeTolerance;
  const long double first = std::min(0.0L, std::ceil((min - slack) / t));
  const long double last = std::max(0.0L, std::floor((max + slack) / t));
  // A view is at least a twentieth of a range that contains 0, so it holds
  // at most a few thousand steps from 0.
  if (!(first >= -1.0e6L) || !(last <= 1.0e6L)) return ticks;
  ticks.Spacing = t;
  ticks.First = static_cast<int>(first);
  ticks.Last = static_cast<int>(last);
  return ticks;
}

namespace {

TPlotLayout BaseLayout(const TLayoutInput& in) {
  const int H = in.TextUnit;
  TPlotLayout layout;
  layout.Client = in.Client;
  TIntRect& p = layout.Plot;
  p.Left = in.Client.Left + 2 * H + in.DpiX / 8 + H / 8;
  p.Right = in.Client.Right - in.DpiX / 4 - H / 2;
  if (in.XOnTop) {
    p.Top = in.Client.Top + 2 * H + in.DpiY / 8 + H / 8;
    p.Bottom = in.Client.Bottom - in.DpiY / 4 - H / 2;
  } else {
    p.Top = in.Client.Top + H / 2 + in.DpiY / 4;
    p.Bottom = in.Client.Bottom - 2 * H - in.DpiY / 8 - H / 8;
  }
  if (in.HasTitle) {
    if (in.TitleAbove) p.Top += H + H / 8;
    else p.Bottom -= H;
  }
  return layout;
}

void AddStrip(TPlotLayout& layout, int shrink, int gap) {
  const int oldRight = layout.Plot.Right;
  layout.Plot.Right = oldRight - shrink;
  layout.Strip = {layout.Plot.Right + gap, layout.Plot.Top, oldRight, layout.Plot.Bottom};
  layout.HasStrip = true;
}

}  // namespace

TPlotLayout ScreenLayout(const TLayoutInput& in) {
  TPlotLayout layout = BaseLayout(in);
  if (in.ShowLayers) AddStrip(layout, in.DpiX, in.DpiX / 5);
  return layout;
}

TPlotLayout BitmapLayout(const TLayoutInput& in) {
  TPlotLayout layout = BaseLayout(in);
  if (in.ShowLayers) AddStrip(layout, in.DpiX / 2, in.DpiX / 5);
  return layout;
}

TPlotLayout PrinterLayout(const TLayoutInput& in) {
  const int H = in.TextUnit;
  const int titles = 2 * H + in.DpiX / 8 + H / 8;
  TPlotLayout layout;
  layout.Client = in.Client;
  TIntRect& p = layout.Plot;
  p.Left = in.Client.Left + titles;
  p.Right = in.Client.Right;
  if (in.XOnTop) {
    p.Top = in.Client.Top + titles;
    p.Bottom = in.Client.Bottom;
  } else {
    p.Top = in.Client.Top;
    p.Bottom = in.Client.Bottom - titles;
  }
  if (in.HasTitle) {
    if (in.TitleAbove) p.Top += in.DpiY / 4;
    else p.Bottom -= in.DpiY / 2;
  }
  if (in.ShowLayers) {
    p.Right -= in.DpiX;
    layout.Strip = {p.Right + in.DpiX / 5, p.Top, in.Client.Right, p.Bottom};
    layout.HasStrip = true;
  }
  return layout;
}

int RoundPixel(long double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::nearbyint(Clamp(value, -kPixelBound, kPixelBound)));
}

int TPlotMapping::XToPixel(long double x) const {
  const long double f = (x - view_.Xmin) / (view_.Xmax - view_.Xmin);
  return RoundPixel(f * (plot_.Right - plot_.Left) + plot_.Left);
}

int TPlotMapping::YToPixel(long double y) const {
  const long double f = (y - view_.Ymin) / (view_.Ymax - view_.Ymin);
  const int c = RoundPixel(f * (plot_.Bottom - plot_.Top));
  return xOnTop_ ? plot_.Top + c : plot_.Bottom - c;
}

void TPlotMapping::PixelToData(int px, int py, long double& x, long double& y) const {
  if (px < plot_.Left || px > plot_.Right || plot_.Right == plot_.Left || plot_.Bottom == plot_.Top) {
    x = 0;
    y = 0;
    return;
  }
  x = static_cast<long double>(px - plot_.Left) / (plot_.Right - plot_.Left) * (view_.Xmax - view_.Xmin) +
      view_.Xmin;
  const long double f = xOnTop_ ? static_cast<long double>(py - plot_.Top) / (plot_.Bottom - plot_.Top)
                                : static_cast<long double>(plot_.Bottom - py) / (plot_.Bottom - plot_.Top);
  y = view_.Ymin + f * (view_.Ymax - view_.Ymin);
}

void ZoomAxisIn(long double a, long double b, long double fullMin, long double fullMax,
                long double& min, long double& max) {
  min = std::min(a, b);
  max = std::max(a, b);
  const long double full = fullMax - fullMin;
  if (full > 20 * (max - min)) {
    const long double width = full / 20;
    const long double middle = (min + max) / 2;
    min = middle - width / 2;
    max = middle + width / 2;
    if (min < fullMin) {
      min = fullMin;
      max = fullMin + width;
    }
    if (max > fullMax) {
      max = fullMax;
      min = fullMax - width;
    }
  }
}

void ZoomAxisOut(long double at, long double fullMin, long double fullMax, long double& min,
                 long double& max) {
  const long double half = std::min(max - min, (fullMax - fullMin) / 2);
  const long double centre = Clamp(at, fullMin + half, fullMax - half);
  min = centre - half;
  max = centre + half;
}

TRgb CurveColour(int k) {
  static constexpr std::array<TRgb, kCurveColourCount> kColours{{
      {0, 0, 0},     {0, 0, 255},     {255, 0, 0},     {0, 128, 0},     {128, 0, 128},   {128, 0, 0},
      {0, 0, 128},   {255, 0, 255},   {128, 128, 0},   {0, 128, 128},   {128, 128, 128}, {0, 255, 0},
      {128, 128, 128}, {192, 192, 192}, {192, 192, 192}, {255, 255, 0}, {0, 255, 255},
  }};
  const int index = ((k % kCurveColourCount) + kCurveColourCount) % kCurveColourCount;
  return kColours[static_cast<std::size_t>(index)];
}

std::vector<TIntPoint> MarkerVertices(int curveIndex, int px, int py, int dpiX, int dpiY) {
  const int shape = (std::abs(curveIndex) % 10) + 1;
  const long double pi = std::numbers::pi_v<long double>;
  long double start = 0, step = 0;
  int corners = shape;
  if (shape == 1) {
    start = pi;  // a triangle standing on its point
    step = 2 * pi / 3;
    corners = 3;
  } else if (shape == 2) {
    start = pi / 4;  // a square with horizontal sides
    step = pi / 2;
    corners = 4;
  } else {
    step = 2 * pi / shape;  // a vertex at the top
  }
  std::vector<TIntPoint> vertices;
  vertices.reserve(static_cast<std::size_t>(corners) + 1);
  for (int j = 0; j <= corners; ++j) {
    const long double theta = start + j * step;
    vertices.push_back({px + RoundPixel(std::sin(theta) * dpiX / 32),
                        py - RoundPixel(std::cos(theta) * dpiY / 32)});
  }
  return vertices;
}

int CurvePenWidth(int dpiX, int widthLine) {
  return (static_cast<int>(std::nearbyint(dpiX / 300.0)) + 1) * widthLine;
}

int TextUnit(int fontHeight, int sizeFont) { return std::abs(fontHeight) * sizeFont / 10; }

int PlotFontHeight(int dpiY) { return static_cast<int>((14LL * dpiY) / 96); }

}  // namespace korven
