/*
 * Paints the elevation of a shaft in its soil profile in two ways. PaintElevationView draws for a
 * screen or a picture file, sized by the world box the geometry chooses and by a device scale.
 * PaintElevationPage draws for a printed page, sized from the depth of the profile and the
 * printer's dots per inch. Both draw the ground surface with hatch strokes, a line at each layer
 * bottom with the layer's label, and then fill each shape of the geometry with solid ink. Each
 * saves the painter's state before drawing and restores it before returning.
 */
#include "korven/paint/elevationpaint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace korven::paint {

namespace {

using app::TElevationGeometry;
using app::TWorldBox;

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Round(double v) { return static_cast<int>(std::lround(v)); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void PaintElevationView(QPainter& painter, const QRect& area, const TElevationGeometry& geometry,
                        const TElevationColors& colors, double scale) {
  painter.save();
  painter.fillRect(area, colors.background);
  const double w = area.width();
  const double h = area.height();
  const TWorldBox box = geometry.DrawnBox(w, h);
  // Only the background is painted when the box cannot be scaled, the area is empty or there is no
  // layer; the painter is restored on this path too.
  if (!box.IsScalable() || w <= 0 || h <= 0 || geometry.Layers().empty()) {
    painter.restore();
    return;
  }
  // Only the y of the world point is used, because the layer lines span the full width of the
  // area.
  auto pixelY = [&](long double worldY) {
    return area.top() + TElevationGeometry::ToPixel({0, worldY}, box, w, h).y;
  };

  // One logical pixel wide: two device pixels on a 200 % screen.
  QPen pen(colors.ink, scale);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QFontMetrics metrics(painter.font());
  const int left = area.left();
  const int right = area.right();
  // The label indent is 4 logical pixels, so 8 device pixels at scale 2.
  const int margin = Round(4 * scale);

  bool first = true;
  for (const app::TElevationLayer& layer : geometry.Layers()) {
    const int top = pixelY(geometry.WorldY(layer.Top));
    const int bottom = pixelY(geometry.WorldY(layer.Bottom));
    // The first layer's top is taken as the ground surface and is drawn once.
    if (first) {
      // The ground surface and the strokes that mark it.
      painter.drawLine(left, top, right, top);
      // Twenty strokes, each 15 logical pixels across and 5 down, starting 20 apart: at scale 1
      // the first runs from x 120 to 135 and the last from 500 to 515.
      for (int j = 1; j <= 20; ++j)
        painter.drawLine(left + Round((20 * j + 100) * scale), top, left + Round((20 * j + 115) * scale),
                         top + Round(5 * scale));
      first = false;
    }
    painter.drawLine(left, bottom, right, bottom);
    const bool below = TElevationGeometry::ViewLabelBelowTop(layer.SoilType);
    // Soil types for which ViewLabelBelowTop holds get their label one line lower; drawText takes
    // a baseline, hence the added ascent.
    const int textTop = below ? top + metrics.height() : top;
    painter.drawText(left + margin, textTop + metrics.ascent(), Text(TElevationGeometry::ViewLabel(layer)));
  }

  painter.setBrush(colors.ink);
  for (const app::TElevationShape& shape : geometry.Shapes()) {
    QPolygon outline;
    for (const app::TWorldPoint& p : shape.Outline()) {
      const app::TPixelPoint px = TElevationGeometry::ToPixel(p, box, w, h);
      outline << QPoint(area.left() + px.x, area.top() + px.y);
    }
    painter.drawPolygon(outline);
  }
  painter.restore();
}

void PaintElevationPage(QPainter& painter, const QRect& page, const TElevationGeometry& geometry,
                        const QFont& font, double dpi) {
  const double W = page.width();
  const double H = page.height();
  // At 300 dpi k is 0.5, so the 12-dot pen is 6 dots wide; a dpi of 0 or less keeps the 600-dpi
  // measures unchanged.
  const double k = dpi > 0 ? dpi / 600.0 : 1.0;  // the measures below are 600-dpi pixels
  if (geometry.Layers().empty()) return;
  // The drawing covers the profile down to the last layer's bottom plus two shaft diameters.
  const long double span = geometry.Layers().back().Bottom + 2 * geometry.Diameter();
  if (!(span > 0) || W <= 0 || H <= 0) return;

  painter.save();
  QPen pen(Qt::black, 12 * k, Qt::SolidLine);
  painter.setPen(pen);
  painter.setFont(font);
  const QFontMetrics metrics(painter.font(), painter.device());

  // Depths fill 80 % of the page height below a 10 % top margin: world y 0 lands at 10 % of the
  // height and world y equal to span at 90 %.
  auto pageY = [&](long double worldY) {
    return page.top() + Round(static_cast<double>(worldY / span) * 0.8 * H) + Round(0.1 * H);
  };
  const int x0 = page.left() + Round(0.1 * W);
  const int x1 = page.left() + Round(0.9 * W);

  const int ground = pageY(geometry.GroundY());
  painter.drawLine(x0, ground, x1, ground);
  // Ten strokes, 50 dots apart at 600 dpi, each dropping 70 dots below the ground line.
  for (int j = 1; j <= 10; ++j)
    painter.drawLine(page.left() + Round(0.35 * H) + Round(50 * j * k), ground,
                     page.left() + Round(50 * j * k) + Round(0.365 * H), ground + Round(70 * k));

  for (const app::TElevationLayer& layer : geometry.Layers()) {
    const int bottom = pageY(geometry.WorldY(layer.Bottom));
    painter.drawLine(x0, bottom, x1, bottom);
    const int top = pageY(geometry.WorldY(layer.Top));
    painter.drawText(page.left() + Round(0.15 * H), top + metrics.height() + metrics.ascent(),
                     Text(TElevationGeometry::PrintLabel(layer)));
  }

  // The shaft to the same scale as the depths, its axis at the middle of
  // the page, so that the drawing does not depend on the window's shape.
  const double scale = 0.8 * H / static_cast<double>(span);
  painter.setBrush(Qt::black);
  for (const app::TElevationShape& shape : geometry.Shapes()) {
    QPolygon outline;
    for (const app::TWorldPoint& p : shape.Outline())
      outline << QPoint(page.left() + Round(0.5 * W + static_cast<double>(p.X) * scale), pageY(p.Y));
    painter.drawPolygon(outline);
  }
  painter.restore();
}

}  // namespace korven::paint
