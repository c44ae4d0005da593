#include "korven/plot/paint/hatch.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace korven::plot {

namespace {

// The pictures are designed on a tile of 24 x 24 screen pixels (a quarter
// of an inch).
constexpr int kTile = 24;

struct Segment {
  double x1, y1, x2, y2;
};
struct Dot {
  double x, y;
};
struct Ring {
  double x, y, r;
};

struct Design {
  std::vector<Segment> lines;
  std::vector<Dot> dots;
  std::vector<Ring> rings;
};

// Clay: rows of short horizontal dashes, every other row shifted by half
// a dash, the usual symbol of fine-grained soil.
Design Clay() {
  return {{{2, 5.5, 10, 5.5}, {14, 5.5, 22, 5.5}, {-4, 17.5, 4, 17.5}, {8, 17.5, 16, 17.5}, {20, 17.5, 28, 17.5}},
          {},
          {}};
}

// Sand: an even stipple of dots.
Design Sand() {
  return {{},
          {{2, 2}, {10, 4}, {18, 1}, {6, 9}, {14, 11}, {21, 8}, {2, 15}, {10, 17}, {18, 15}, {6, 21}, {14, 22}, {22, 20}},
          {}};
}

// Clay shale: close, long fissile lines broken at staggered places.
Design Shale() {
  return {{{0, 2.5, 13, 2.5}, {17, 2.5, 24, 2.5}, {0, 8.5, 5, 8.5}, {9, 8.5, 24, 8.5},
           {0, 14.5, 19, 14.5}, {23, 14.5, 24, 14.5}, {0, 20.5, 9, 20.5}, {13, 20.5, 24, 20.5}},
          {},
          {}};
}

// Rock: courses of blocks with staggered joints (bedded rock).
Design Rock() {
  return {{{0, 0.5, 24, 0.5}, {0, 12.5, 24, 12.5}, {6.5, 0.5, 6.5, 12.5}, {18.5, 12.5, 18.5, 24.5}}, {}, {}};
}

// Decomposed rock: the block courses broken up, with grains in the blocks.
Design DecomposedRock() {
  return {{{0, 0.5, 4, 0.5}, {8, 0.5, 17, 0.5}, {21, 0.5, 24, 0.5}, {2, 12.5, 11, 12.5}, {15, 12.5, 22, 12.5},
           {6.5, 3, 6.5, 9}, {18.5, 15, 18.5, 21}},
          {{15, 6}, {2, 7}, {10, 18}, {22, 19}},
          {}};
}

// Gravelly sand: small pebbles among sand grains.
Design GravellySand() {
  return {{}, {{17, 4}, {4, 16}, {12, 11}, {21, 13}, {10, 22}, {1, 2}}, {{6, 6, 2.8}, {18, 18, 2.8}}};
}

// Gravel: large and small pebbles packed together.
Design Gravel() {
  return {{}, {}, {{6, 6, 4.5}, {18, 18, 4.5}, {18, 5.5, 2.5}, {5.5, 18, 2.5}}};
}

// The ruled hatches, a line every 8 screen pixels as the platform rules them.
Design Ruled(bool forward, bool backward, bool horizontal, bool vertical) {
  Design d;
  for (double a : {0.5, 8.5, 16.5}) {
    if (forward) d.lines.push_back({a, 0, a + 24, 24});
    if (backward) d.lines.push_back({a, 24, a + 24, 0});
    if (horizontal) d.lines.push_back({0, a, 24, a});
    if (vertical) d.lines.push_back({a, 0, a, 24});
  }
  return d;
}

Design DesignOf(int code) {
  switch (code) {
    case 2: return Ruled(true, false, false, false);
    case 3: return Ruled(false, false, true, true);
    case 4: return Ruled(true, true, false, false);
    case 5: return Ruled(false, false, true, false);
    case 6: return Ruled(false, false, false, true);
    case 1: return Clay();
    case 7: return Sand();
    case 8: return Shale();
    case 9: return Rock();
    case 10: return DecomposedRock();
    case 11: return GravellySand();
    default: return Gravel();
  }
}

// Draws a design on a tile `scale` times the screen size. Shapes that
// cross the tile's edge are drawn again one tile over, so the picture
// repeats without seams.
QImage DrawDesign(const Design& design, double scale, bool smooth) {
  const int size = std::max(1, static_cast<int>(std::lround(kTile * scale)));
  QImage tile(size, size, QImage::Format_RGB32);
  tile.fill(Qt::white);
  QPainter painter(&tile);
  painter.setRenderHint(QPainter::Antialiasing, smooth);
  painter.scale(static_cast<double>(size) / kTile, static_cast<double>(size) / kTile);
  // The printer version uses a slightly finer line than one screen pixel.
  QPen pen(Qt::black, smooth ? 0.8 : 1.0);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  for (int dx = -kTile; dx <= kTile; dx += kTile) {
    for (int dy = -kTile; dy <= kTile; dy += kTile) {
      for (const Segment& s : design.lines)
        painter.drawLine(QPointF(s.x1 + dx, s.y1 + dy), QPointF(s.x2 + dx, s.y2 + dy));
      for (const Ring& r : design.rings) painter.drawEllipse(QPointF(r.x + dx, r.y + dy), r.r, r.r);
    }
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const Dot& d : design.dots) {
    if (smooth) painter.drawEllipse(QPointF(d.x + 0.5, d.y + 0.5), 0.9, 0.9);
    else painter.drawRect(QRectF(d.x, d.y, 1.5, 1.5));
  }
  return tile;
}

}  // namespace

bool IsPictureCode(int code) { return code == 1 || (code >= kFirstPicture && code <= kLastPicture); }

QImage PatternPicture(int code, bool printer, int dpi) {
  if (!IsPictureCode(code)) return {};
  // Pictures are drawn once per kind and resolution.
  static std::map<std::tuple<int, bool, int>, QImage> cache;
  const int key = printer ? std::clamp(dpi, 24, 2400) : 96;
  auto& tile = cache[{code, printer, key}];
  if (tile.isNull()) tile = DrawDesign(DesignOf(code), printer ? key / 96.0 : 1.0, printer);
  return tile;
}

QBrush PatternBrush(int code, bool printer, int dpi) {
  Qt::BrushStyle ruled = Qt::NoBrush;
  switch (code) {
    case 2: ruled = Qt::FDiagPattern; break;
    case 3: ruled = Qt::CrossPattern; break;
    case 4: ruled = Qt::DiagCrossPattern; break;
    case 5: ruled = Qt::HorPattern; break;
    case 6: ruled = Qt::VerPattern; break;
    default: break;
  }
  if (ruled != Qt::NoBrush) {
    // On the screen the platform's own hatch; on a printer the same rules
    // drawn at its resolution, so that they keep their spacing on paper.
    if (!printer) return QBrush(Qt::black, ruled);
    static std::map<std::pair<int, int>, QImage> cache;
    const int key = std::clamp(dpi, 24, 2400);
    auto& tile = cache[{code, key}];
    if (tile.isNull()) tile = DrawDesign(DesignOf(code), key / 96.0, true);
    return QBrush(tile);
  }
  if (!IsPictureCode(code)) return QBrush(Qt::NoBrush);
  return QBrush(PatternPicture(code, printer, dpi));
}

}  // namespace korven::plot
