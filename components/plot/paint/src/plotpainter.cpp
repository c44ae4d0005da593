#include "korven/plot/paint/plotpainter.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "korven/plot/paint/hatch.h"
#include "korven/units/numtext.h"
#include "korven/units/units.h"

namespace korven::plot {

namespace {

QColor ToColor(TRgb rgb) { return QColor(rgb.R, rgb.G, rgb.B); }

QRect ToQRect(const TIntRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)); }

QPoint ToQPoint(TIntPoint p) { return QPoint(p.X, p.Y); }

// Text is placed by the top-left corner of its line, as the layout rules
// count it.
class TTextWriter {
 public:
  TTextWriter(QPainter& painter, const QFont& font) : painter_(painter), font_(font), metrics_(font, painter.device()) {}
  int Height() const { return metrics_.height(); }
  int Width(const QString& text) const { return metrics_.horizontalAdvance(text); }
  void At(int x, int top, const QString& text) {
    painter_.setFont(font_);
    painter_.drawText(QPoint(x, top + metrics_.ascent()), text);
  }
  // Text reading upward; (x, bottom) is where the line starts, x its top
  // side.
  void Upward(int x, int bottom, const QString& text) {
    painter_.save();
    painter_.setFont(font_);
    painter_.translate(x, bottom);
    painter_.rotate(-90);
    painter_.drawText(QPoint(0, metrics_.ascent()), text);
    painter_.restore();
  }

 private:
  QPainter& painter_;
  QFont font_;
  QFontMetrics metrics_;
};

// The grid, the tick marks and the frame are one pixel wide on the screen
// and in pictures up to 150 pixels per inch; finer surfaces (a 600-dpi
// printer, a PDF page) keep them about as thick on paper, a 150th of an
// inch, instead of a hairline that vanishes, and the grid's dots keep
// their spacing.
int ThinLineWidth(int dpi) { return std::max(1, dpi / 150); }

bool IsRaster(QPainter& painter) {
  return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
}

struct TPaint {
  QPainter& painter;
  const TGraphPlot& plot;
  const TPlotScene& scene;
  TPlotMapping mapping;
  int H;
  int penWidth;
};

void PaintTitles(TPaint& p) {
  const TIntRect& client = p.scene.Layout.Client;
  const bool hasTitle = !p.plot.GraphTitle.empty();
  TTextWriter bold(p.painter, PlotFont(p.H, true));
  const int th = bold.Height();

  const QString xTitle = AxisTitle(p.plot.XCaption, p.plot.XUnits, p.plot.Units());
  int y;
  if (p.plot.XOnTop) {
    y = client.Top;
    if (hasTitle && p.plot.TitleAbove) y += p.H / 8 + p.H;
  } else {
    y = client.Bottom - th;
    if (hasTitle && !p.plot.TitleAbove) y -= p.H / 8 + p.H;
  }
  bold.At(client.Left + (client.Width() - bold.Width(xTitle)) / 2, y, xTitle);

  if (hasTitle) {
    const QString title = QString::fromStdString(p.plot.GraphTitle);
    bold.At(client.Left + (client.Width() - bold.Width(title)) / 2,
            p.plot.TitleAbove ? client.Top : client.Bottom - th, title);
  }

  const QString yTitle = AxisTitle(p.plot.YCaption, p.plot.YUnits, p.plot.Units());
  bold.Upward(client.Left, (client.Top + client.Bottom + bold.Width(yTitle)) / 2, yTitle);
}

void PaintTicks(TPaint& p) {
  const TIntRect& plot = p.scene.Layout.Plot;
  const TPlotRange& view = p.scene.View;
  if (std::abs(plot.Width()) / (6 * p.H) == 0 || std::abs(plot.Height()) / (6 * p.H) == 0) return;
  const TTicks xTicks = ComputeTicks(view.Xmin, view.Xmax, plot.Width(), p.H);
  const TTicks yTicks = ComputeTicks(view.Ymin, view.Ymax, plot.Height(), p.H);
  const int dpiX = p.scene.DpiX, dpiY = p.scene.DpiY;

  TTextWriter text(p.painter, PlotFont(p.H));
  const int th = text.Height();
  const int thin = ThinLineWidth(dpiY);
  const QPen solid(Qt::black, thin, Qt::SolidLine, Qt::FlatCap);
  const QPen dotted(Qt::black, thin, Qt::DotLine, Qt::FlatCap);

  if (xTicks.Any()) {
    for (int k = xTicks.First; k <= xTicks.Last; ++k) {
      const long double value = k * xTicks.Spacing;
      const int px = p.mapping.XToPixel(value);
      if (px < plot.Left || px > plot.Right) continue;
      if (k % 5 == 0) {
        p.painter.setPen(dotted);
        p.painter.drawLine(px, plot.Top, px, plot.Bottom);
        const QString label = QString::fromStdString(FormatGeneral(value, 4));
        const int top = p.plot.XOnTop ? plot.Top - th - dpiY / 32 : plot.Bottom + dpiY / 16;
        text.At(px - text.Width(label) / 2, top, label);
      }
      p.painter.setPen(solid);
      if (p.plot.XOnTop) p.painter.drawLine(px, plot.Top, px, plot.Top + dpiY / 16);
      else p.painter.drawLine(px, plot.Bottom, px, plot.Bottom - dpiY / 16);
    }
  }
  if (yTicks.Any()) {
    for (int k = yTicks.First; k <= yTicks.Last; ++k) {
      const long double value = k * yTicks.Spacing;
      const int py = p.mapping.YToPixel(value);
      if (py < plot.Top || py > plot.Bottom) continue;
      if (k % 5 == 0) {
        p.painter.setPen(dotted);
        p.painter.drawLine(plot.Left, py, plot.Right, py);
        const QString label = QString::fromStdString(FormatGeneral(value, 4));
        text.Upward(plot.Left - th - dpiX / 32, py + text.Width(label) / 2, label);
      }
      p.painter.setPen(solid);
      p.painter.drawLine(plot.Left, py, plot.Left + dpiX / 16, py);
    }
  }
}

void DrawMarker(QPainter& painter, int curve, QPoint at, int dpiX, int dpiY) {
  QPolygon shape;
  for (const TIntPoint& v : MarkerVertices(curve, at.x(), at.y(), dpiX, dpiY)) shape << ToQPoint(v);
  painter.drawPolyline(shape);
}

void PaintCurves(TPaint& p) {
  const TGraphPlot& plot = p.plot;
  if (plot.CurveCount() == 0 || plot.Curve(0).PointCount() <= 1) return;
  p.painter.save();
  const TIntRect& r = p.scene.Layout.Plot;
  p.painter.setClipRect(QRect(r.Left, r.Top, r.Width() + 1, r.Height() + 1));
  // Curves are drawn smoothly; on pixel surfaces the half-pixel shift puts
  // a one-pixel line on the pixels its integer coordinates name.
  p.painter.setRenderHint(QPainter::Antialiasing, true);
  if (IsRaster(p.painter)) p.painter.translate(0.5, 0.5);
  int k = 0;
  for (int i = 0; i < plot.CurveCount(); ++i) {
    const TLine& curve = plot.Curve(i);
    if (!curve.Active) continue;
    if (curve.Visible) {
      const QColor colour = ToColor(CurveColour(k));
      p.painter.setPen(QPen(colour, p.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.painter.setBrush(colour);
      QPolygon line;
      line.reserve(curve.PointCount());
      for (const TFloatPoint& point : curve.Points()) line << ToQPoint(p.mapping.DataToPixel(point.X, point.Y));
      if (curve.MarkersOnly) {
        // Readings of a load test: a marker at each, no line between them.
        for (const QPoint& at : line) DrawMarker(p.painter, i, at, p.scene.DpiX, p.scene.DpiY);
      } else {
        p.painter.drawPolyline(line);
        if (plot.Markers > 0)
          for (int j = 0; j < line.size(); ++j)
            if (j % plot.Markers == 0) DrawMarker(p.painter, i, line[j], p.scene.DpiX, p.scene.DpiY);
      }
    }
    ++k;
  }
  p.painter.restore();
}

// The visible curves of the legend, each with its own colour and marker.
struct TBoxEntry {
  int curve;
  int colour;
  QString text;
};

std::vector<TBoxEntry> BoxEntries(const TGraphPlot& plot, const TPlotScene& scene) {
  std::vector<TBoxEntry> entries;
  for (const TLegendEntry& entry : scene.Legend) {
    if (entry.Curve < 0 || entry.Curve >= plot.CurveCount()) continue;
    const TLine& curve = plot.Curve(entry.Curve);
    if (!curve.Active || !curve.Visible) continue;
    entries.push_back({entry.Curve, ActivePosition(plot, entry.Curve), entry.Text});
  }
  return entries;
}

void PaintLegendBox(TPaint& p) {
  const std::vector<TBoxEntry> entries = BoxEntries(p.plot, p.scene);
  if (entries.empty()) return;
  const TLegendBox placed = LegendBox(p.painter, p.plot, p.scene);
  const TLegendArrangement& arranged = placed.Arranged;
  const QRect box = placed.Rect;
  const int dpiX = p.scene.DpiX, dpiY = p.scene.DpiY;
  const int x0 = box.left();
  const int y0 = box.top();

  p.painter.save();
  p.painter.setPen(QPen(Qt::black, CurvePenWidth(dpiX, 1)));
  p.painter.setBrush(Qt::white);
  p.painter.drawRect(box);
  TTextWriter text(p.painter, PlotFont(arranged.FontPixels));
  const int th = arranged.TextHeight;
  for (std::size_t j = 0; j < entries.size(); ++j) {
    const TBoxEntry& entry = entries[j];
    const int column = static_cast<int>(j) / std::max(1, arranged.Rows);
    const int row = static_cast<int>(j) % std::max(1, arranged.Rows);
    const int x = x0 + column * arranged.ColumnWidth;
    const int y = y0 + dpiY / 32 + row * (th + dpiY / 32);
    p.painter.setRenderHint(QPainter::Antialiasing, true);
    p.painter.setPen(QPen(Qt::black, CurvePenWidth(dpiX, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    DrawMarker(p.painter, entry.curve, QPoint(x + dpiX / 16, y + th / 2), dpiX, dpiY);
    p.painter.setRenderHint(QPainter::Antialiasing, false);
    p.painter.setPen(ToColor(CurveColour(entry.colour)));
    text.At(x + dpiX / 8, y, entry.text);
  }
  p.painter.restore();
}

void PaintLayers(TPaint& p) {
  const TGraphPlot& plot = p.plot;
  const TPlotLayout& layout = p.scene.Layout;
  if (!plot.ShowLayers || !layout.HasStrip || plot.LayerCount() == 0 || plot.Layer(0).PointCount() < 1) return;
  const TIntRect& strip = layout.Strip;
  const int plotBottom = layout.Plot.Bottom;
  p.painter.save();
  p.painter.setClipRect(QRect(strip.Left, strip.Top, strip.Width() + 1, strip.Height() + 1));
  p.painter.setBrushOrigin(strip.Left, strip.Top);
  const int fontHeight = PlotFontHeight(p.scene.DpiY);
  int previous = p.mapping.YToPixel(plot.LayerTop);
  const int count = plot.LayerCount() - plot.WallLineCount;
  for (int i = 0; i < count; ++i) {
    const TLine& layer = plot.Layer(i);
    if (layer.PointCount() < 1) continue;
    const TFloatPoint& point = layer.Point(0);
    const int y = p.mapping.YToPixel(point.Y);
    const long double code = std::nearbyint(std::clamp(point.X, -1.0L, 100.0L));
    p.painter.setPen(QPen(Qt::black, p.penWidth));
    p.painter.setBrush(PatternBrush(static_cast<int>(code), p.scene.PrinterPatterns, p.scene.DpiX));
    const bool last = i == count - 1;
    const int bottom = std::min(plotBottom, last ? y : y + 1);
    // The outline covers the columns and rows from the first corner up to
    // one before the second.
    p.painter.drawRect(QRect(QPoint(strip.Left, previous), QPoint(strip.Right - 2, bottom - 1)));

    // A name wider than the strip (" WEAK ROCK " beside a narrow strip) is
    // set smaller so that it stays readable.
    const QString name = QString::fromStdString(layer.Name);
    int height = fontHeight;
    int width = TTextWriter(p.painter, PlotFont(height)).Width(name);
    if (width > strip.Width() - 2 && width > 0) {
      height = std::max(1, height * (strip.Width() - 2) / width);
      width = TTextWriter(p.painter, PlotFont(height)).Width(name);
    }
    TTextWriter text(p.painter, PlotFont(height));
    const int x = strip.Left + (strip.Width() - width) / 2;
    const int top = (previous + y) / 2 - text.Height() / 2;
    p.painter.fillRect(QRect(x, top, width, text.Height()), Qt::white);
    p.painter.setPen(Qt::black);
    text.At(x, top, name);
    previous = y;
  }
  p.painter.restore();
}

}  // namespace

QFont PlotFont(int pixelHeight, bool bold) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(std::max(1, pixelHeight));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

int PlotTextUnit(const TGraphPlot& plot, int dpiY) {
  return std::max(1, TextUnit(PlotFontHeight(dpiY), plot.SizeFont));
}

QString AxisTitle(const std::string& caption, const std::string& units, int system) {
  QString title = QString::fromStdString(caption);
  if (!units.empty()) title += " (" + QString::fromStdString(AxisUnitsLabel(units, system)) + ")";
  return title;
}

std::vector<TLegendEntry> ActiveLegend(const TGraphPlot& plot) {
  std::vector<TLegendEntry> legend;
  for (int i = 0; i < plot.CurveCount(); ++i)
    if (plot.Curve(i).Active) legend.push_back({i, QString::fromStdString(plot.LegendText(i))});
  return legend;
}

int ActivePosition(const TGraphPlot& plot, int curve) {
  if (curve < 0 || curve >= plot.CurveCount() || !plot.Curve(curve).Active) return -1;
  int k = 0;
  for (int i = 0; i < curve; ++i)
    if (plot.Curve(i).Active) ++k;
  return k;
}

namespace {

// The entries set in `columns` columns (at least as many as the room's
// height needs) at a font of `pixels`.
TLegendArrangement Arrange(QPainter& painter, const std::vector<TBoxEntry>& entries, const TPlotScene& scene,
                           int pixels, int columns, int roomHeight) {
  TLegendArrangement arranged;
  const int count = static_cast<int>(entries.size());
  const int dpiX = scene.DpiX, dpiY = scene.DpiY;
  TTextWriter text(painter, PlotFont(pixels));
  int widest = 0;
  for (const TBoxEntry& entry : entries) widest = std::max(widest, text.Width(entry.text));
  arranged.FontPixels = pixels;
  arranged.TextHeight = text.Height();
  arranged.ColumnWidth = widest + 3 * dpiX / 16;
  if (count == 0) return arranged;
  const int step = text.Height() + dpiY / 32;
  const int rowsThatFit = std::max(1, (roomHeight - dpiY / 32) / std::max(1, step));
  arranged.Columns = std::min(count, std::max(columns, (count + rowsThatFit - 1) / rowsThatFit));
  arranged.Rows = (count + arranged.Columns - 1) / arranged.Columns;
  arranged.Size = QSize(arranged.Columns * arranged.ColumnWidth, arranged.Rows * step + dpiY / 32);
  return arranged;
}

// The ways to set the legend, best first: the fewest columns the plot's
// height allows at the plot's text size, then wider and lower boxes (more
// columns), then the same in smaller fonts; only those that fit in the
// plot, or else the smallest that can be made.
std::vector<TLegendArrangement> Arrangements(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene) {
  const std::vector<TBoxEntry> entries = BoxEntries(plot, scene);
  const int count = static_cast<int>(entries.size());
  const TIntRect& r = scene.Layout.Plot;
  const int gap = std::max(1, scene.DpiX / 16);
  const int roomWidth = r.Width() - 2 * gap;
  const int roomHeight = r.Height() - 2 * gap;
  const int full = PlotTextUnit(plot, scene.DpiY);
  // Smaller than this the entries cannot be read.
  const int smallest = std::min(full, std::max(4, scene.DpiY / 12));
  std::vector<TLegendArrangement> fitting;
  TLegendArrangement last;
  for (int pixels = full; pixels >= smallest; pixels = pixels > smallest ? std::max(smallest, pixels * 9 / 10) : 0) {
    const TLegendArrangement first = Arrange(painter, entries, scene, pixels, 1, roomHeight);
    last = first;
    if (count == 0) return {first};
    for (int columns = first.Columns; columns <= std::min(count, first.Columns + 4); ++columns) {
      const TLegendArrangement a = Arrange(painter, entries, scene, pixels, columns, roomHeight);
      if (a.Size.width() > roomWidth || a.Size.height() > roomHeight) break;
      // Another column that leaves the rows as they are adds nothing.
      if (!fitting.empty() && fitting.back().FontPixels == pixels && fitting.back().Rows == a.Rows) continue;
      fitting.push_back(a);
    }
    // Readable text first: a smaller font only when nothing fits, or to
    // offer a box that may find a clear corner.
    if (pixels == smallest) break;
    if (fitting.size() >= 6) break;
  }
  if (fitting.empty()) fitting.push_back(last);
  return fitting;
}

}  // namespace

TLegendArrangement ArrangeLegendBox(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene) {
  return LegendBox(painter, plot, scene).Arranged;
}

TLegendBox LegendBox(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene) {
  const std::vector<TLegendArrangement> arrangements = Arrangements(painter, plot, scene);
  TLegendBox box;
  box.Arranged = arrangements.front();
  const QSize size = box.Arranged.Size;
  if (size.isEmpty()) return box;
  const TIntRect& r = scene.Layout.Plot;
  const int gap = std::max(1, scene.DpiX / 16);
  if (scene.LegendAuto) {
    // The first way of setting it that finds a place clear of the curves.
    for (const TLegendArrangement& a : arrangements) {
      bool clear = false;
      const QRect place = PlaceLegend(plot, scene.View, r, a.Size, gap, &clear);
      if (clear) return {a, place};
    }
    box.Rect = PlaceLegend(plot, scene.View, r, size, gap);
    return box;
  }
  int x0 = r.Left + static_cast<int>(r.Width() * scene.LegendAt.x());
  int y0 = r.Top + static_cast<int>(r.Height() * scene.LegendAt.y());
  // A box that would cross the frame (a legend near the window's edge on a
  // smaller picture) is moved back inside the plot, right and bottom first.
  x0 = std::max(r.Left, std::min(x0, r.Right - size.width()));
  y0 = std::max(r.Top, std::min(y0, r.Bottom - size.height()));
  box.Rect = QRect(QPoint(x0, y0), size);
  return box;
}

QSize LegendBoxSize(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene) {
  return LegendBox(painter, plot, scene).Rect.size();
}

QRect LegendBoxRect(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene) {
  return LegendBox(painter, plot, scene).Rect;
}

namespace {

// True when the segment from a to b passes through the rectangle.
bool Crosses(QPointF a, QPointF b, const QRectF& box) {
  if (box.contains(a) || box.contains(b)) return true;
  // Clip the segment's parameter against the four sides (Liang-Barsky).
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

struct TCover {
  int points = 0;
  int lines = 0;
  bool operator<(const TCover& o) const { return points != o.points ? points < o.points : lines < o.lines; }
};

}  // namespace

QRect PlaceLegend(const TGraphPlot& plot, const TPlotRange& view, const TIntRect& plotRect, QSize size, int gap,
                  bool* clear) {
  if (clear) *clear = false;
  const TIntRect& r = plotRect;
  const int left = r.Left + gap, right = r.Right - gap - size.width();
  const int top = r.Top + gap, bottom = r.Bottom - gap - size.height();
  const auto within = [](int low, int value, int high) { return std::max(low, std::min(value, high)); };
  const int midX = within(left, (r.Left + r.Right - size.width()) / 2, right);
  const int midY = within(top, (r.Top + r.Bottom - size.height()) / 2, bottom);
  // Corners first, lower right as in the window; then the middles of the
  // sides. A box larger than the plot keeps its upper left corner inside.
  const QPoint candidates[] = {{right, bottom}, {left, bottom}, {right, top}, {left, top},
                               {right, midY},   {left, midY},   {midX, bottom}, {midX, top}};

  // The drawn curves in pixels, markers included.
  const TPlotMapping mapping(view, r, plot.XOnTop);
  std::vector<std::vector<QPointF>> curves;
  for (int i = 0; i < plot.CurveCount(); ++i) {
    const TLine& curve = plot.Curve(i);
    if (!curve.Active || !curve.Visible) continue;
    std::vector<QPointF>& pixels = curves.emplace_back();
    for (const TFloatPoint& point : curve.Points()) {
      const TIntPoint at = mapping.DataToPixel(point.X, point.Y);
      pixels.emplace_back(at.X, at.Y);
    }
  }
  const auto cover = [&](QPoint at) {
    TCover c;
    const QRectF box(at, size);
    for (std::size_t i = 0; i < curves.size(); ++i) {
      const std::vector<QPointF>& pixels = curves[i];
      for (const QPointF& point : pixels)
        if (box.contains(point)) ++c.points;
      for (std::size_t j = 1; j < pixels.size(); ++j)
        if (Crosses(pixels[j - 1], pixels[j], box)) ++c.lines;
    }
    return c;
  };
  const auto fix = [&](QPoint at) {
    return QRect(QPoint(std::max(r.Left, at.x()), std::max(r.Top, at.y())), size);
  };
  // A place clear of the curves' lines too, else of their points, else the
  // one that hides least.
  int best = 0;
  TCover bestCover;
  bool any = false;
  for (int i = 0; i < static_cast<int>(std::size(candidates)); ++i) {
    const TCover c = cover(candidates[i]);
    if (c.points == 0 && c.lines == 0) {
      if (clear) *clear = true;
      return fix(candidates[i]);
    }
    if (!any || c < bestCover) {
      best = i;
      bestCover = c;
      any = true;
    }
  }
  return fix(candidates[best]);
}

void PaintPlot(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene) {
  painter.save();
  const TIntRect& client = scene.Layout.Client;
  painter.fillRect(ToQRect(client), Qt::white);
  // In a vector drawing a one-pixel line on an integer coordinate would be
  // shared by two pixels of a viewer showing it at its own size; half a
  // pixel puts it on the pixel it names, as on the screen.
  if (!IsRaster(painter)) painter.translate(0.5, 0.5);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const int penWidth = CurvePenWidth(scene.DpiX, plot.WidthLine);
  if (client.Width() >= scene.DpiX && client.Height() >= scene.DpiY) {
    TPaint p{painter, plot, scene, TPlotMapping(scene.View, scene.Layout.Plot, plot.XOnTop),
             PlotTextUnit(plot, scene.DpiY), penWidth};
    painter.setPen(QPen(Qt::black, penWidth));
    PaintTitles(p);
    PaintTicks(p);
    PaintCurves(p);
    if (scene.LegendBox) PaintLegendBox(p);
    PaintLayers(p);
    const TIntRect& r = scene.Layout.Plot;
    painter.setPen(QPen(Qt::black, ThinLineWidth(scene.DpiY), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
  }
  painter.restore();
}

TPlotLayout LayOutPlot(const TGraphPlot& plot, const TIntRect& client, int dpiX, int dpiY, TSceneLayout rules) {
  TLayoutInput in;
  in.Client = client;
  in.DpiX = dpiX;
  in.DpiY = dpiY;
  in.TextUnit = PlotTextUnit(plot, dpiY);
  in.XOnTop = plot.XOnTop;
  in.HasTitle = !plot.GraphTitle.empty();
  in.TitleAbove = plot.TitleAbove;
  in.ShowLayers = plot.ShowLayers;
  switch (rules) {
    case TSceneLayout::Screen: return ScreenLayout(in);
    case TSceneLayout::Bitmap: return BitmapLayout(in);
    case TSceneLayout::Printer: return PrinterLayout(in);
  }
  return BitmapLayout(in);
}

TPlotScene OutputScene(const TGraphPlot& plot, const TPlotRange& view, std::vector<TLegendEntry> legend,
                       const TSceneSurface& surface, QPointF legendAt) {
  TPlotScene scene;
  scene.View = view;
  scene.Layout = LayOutPlot(plot, surface.Client, surface.DpiX, surface.DpiY, surface.Layout);
  scene.DpiX = surface.DpiX;
  scene.DpiY = surface.DpiY;
  scene.Legend = std::move(legend);
  scene.LegendBox = true;
  scene.LegendAt = legendAt;
  scene.PrinterPatterns = surface.PrinterPatterns;
  return scene;
}

}  // namespace korven::plot
