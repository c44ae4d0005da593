// Drawing the elevation view (shaft, bell, ground line and soil layers) onto
// any QPainter: the window, a printer page, an image for `korven plot`.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "korven/app/elevation.h"

class QPainter;

namespace korven::paint {

struct TElevationColors {
  QColor background = Qt::white;  // the window background
  QColor ink = Qt::black;         // lines, labels and the shaft (window text)
};

// Paints the view as the elevation window shows it into `area`: the
// background, the ground line with twenty short strokes below it, a line at
// the bottom of every layer with its label at the left edge, and the shaft
// pieces filled with the ink colour. The world box is the geometry's base
// box widened to the shape of `area`. `scale` multiplies the fixed pixel
// measures (the ground strokes, the label margin) for devices with more
// pixels than the screen's logical ones; 1 on screen. Nothing but the
// background is painted when the box cannot be scaled.
void PaintElevationView(QPainter& painter, const QRect& area, const app::TElevationGeometry& geometry,
                        const TElevationColors& colors, double scale = 1.0);

// Paints the printed profile onto a page of `page` device pixels at `dpi`:
// depths run from 10 % to 90 % of the page height down to the bottom of the
// last layer, the ground and layer lines span 10 % to 90 % of the width,
// every layer has its "depth= top - bottom; name" label, and the shaft is
// drawn to the scale of the depths around the middle of the page. Line
// widths and stroke sizes are those of a 600-dpi printer, scaled to `dpi`.
// `font` is the label font.
void PaintElevationPage(QPainter& painter, const QRect& page, const app::TElevationGeometry& geometry,
                        const QFont& font, double dpi);

}  // namespace korven::paint
