/*
 * Draws the tool-bar pictures in code on a 25-by-25 unit grid, so each one scales to any size
 * without bitmaps, and packs them into a QIconEngine so a QIcon can be made for any ToolIcon.
 * PaintToolIcon centres a square the size of the rect's smaller side, scales the grid onto it and
 * calls Draw, which picks the picture and builds it from shared parts: a folded page, a chart
 * frame, capacity curves and a lettered plate. For the disabled mode, the engine draws the normal
 * picture into an image and greys it pixel by pixel, so no second set of drawings is needed.
 */
#include "korven/window/icons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korven::window {

namespace {

// Colours of the pictures.
const QColor kOutline(0x30, 0x36, 0x3d);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kFold(0xd8, 0xdd, 0xe3);
const QColor kFolder(0xf2, 0xb8, 0x3a);
const QColor kFolderFront(0xf7, 0xcf, 0x6a);
const QColor kDisk(0x2f, 0x62, 0xa8);
const QColor kRun(0x2e, 0x9a, 0x3f);
const QColor kSand(0xf0, 0xd4, 0x8a);
const QColor kClay(0xb0, 0x7a, 0x4b);
const QColor kRock(0x8e, 0x95, 0x9c);
const QColor kHeader(0xc9, 0xd3, 0xde);
const QColor kText(0x6b, 0x74, 0x7e);
const QColor kCurve1(0x1f, 0x5f, 0xbf);
const QColor kCurve2(0xc8, 0x3a, 0x2e);
const QColor kCurve3(0x2e, 0x8b, 0x3f);

// Miter joins and flat caps keep corners sharp and end each line exactly at its coordinates; with
// most coordinates on .5, a 1-unit line at 25 pixels covers exactly one pixel row.
QPen Pen(const QColor& colour, double width = 1.0) {
  QPen pen(colour, width);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

// A sheet of paper with a folded top-right corner.
void Page(QPainter& p, const QRectF& r) {
  const double fold = 5;
  QPainterPath sheet;
  sheet.moveTo(r.left(), r.top());
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.right(), r.bottom());
  sheet.lineTo(r.left(), r.bottom());
  sheet.closeSubpath();
  p.setPen(Pen(kOutline));
  p.setBrush(kPaper);
  p.drawPath(sheet);
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  corner.closeSubpath();
  p.setBrush(kFold);
  p.drawPath(corner);
}

// A chart frame with the load axis on top and depth growing downward.
void ChartFrame(QPainter& p) {
  p.setPen(Pen(kOutline));
  p.setBrush(kPaper);
  p.drawRect(QRectF(2.5, 2.5, 20, 20));
  p.setPen(Pen(kOutline, 2));
  p.drawLine(QPointF(2.5, 3.5), QPointF(22.5, 3.5));   // x axis on top
  p.drawLine(QPointF(3.5, 2.5), QPointF(3.5, 22.5));   // depth axis
  p.setPen(Pen(kText, 1));
  for (double x : {8.5, 13.5, 18.5}) p.drawLine(QPointF(x, 4.5), QPointF(x, 6));
}

// The three curves end at 0.45, 0.7 and 1.0 of 16 units, times reach. With reach 1.0 the widest
// ends at x = 4.5 + 16 = 20.5; with reach 0.55 it ends at 4.5 + 8.8 = 13.3, so the design picture
// shows smaller capacities.
void CapacityCurves(QPainter& p, double reach) {
  const QColor colours[] = {kCurve1, kCurve2, kCurve3};
  const double ends[] = {0.45, 0.7, 1.0};
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) {
    QPainterPath curve;
    curve.moveTo(4.5, 4.5);
    // Steep near the ground, bending outward with depth.
    const double x = 4.5 + 16 * ends[i] * reach;
    // The first control point lies a fifth of the way across at y 14, which keeps the curve nearly
    // vertical near the top before it bends toward its end.
    curve.cubicTo(QPointF(4.5 + (x - 4.5) * 0.2, 14), QPointF(x - 2, 18), QPointF(x, 21.5));
    QPen pen = Pen(colours[i], 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawPath(curve);
  }
}

// The pixel size is set in grid units, so the painter's scale grows the letter with the icon, to
// 18 pixels at 50. The plate is filled with paper first, so the letter stays readable where curves
// cross it.
void Letter(QPainter& p, const QString& text) {
  QFont font;
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kOutline);
  // Top right, where the curves leave room.
  const QRectF plate(12.5, 6, 9.5, 9.5);
  p.fillRect(plate, kPaper);
  p.drawText(plate.adjusted(0, 0, 0, 0.5), Qt::AlignCenter, text);
}

void Draw(QPainter& p, ToolIcon kind) {
  switch (kind) {
    case ToolIcon::None: break;
    case ToolIcon::NewFile: {
      // A page with a green plus sign drawn in 2-unit strokes across its middle.
      Page(p, QRectF(5.5, 2.5, 14, 20));
      p.setPen(Pen(kRun, 2));
      p.drawLine(QPointF(12.5, 9), QPointF(12.5, 17));
      p.drawLine(QPointF(8.5, 13), QPointF(16.5, 13));
      break;
    }
    case ToolIcon::OpenFile: {
      p.setPen(Pen(kOutline));
      p.setBrush(kFolder);
      QPainterPath back;
      back.moveTo(2.5, 20.5);
      back.lineTo(2.5, 5.5);
      back.lineTo(8.5, 5.5);
      back.lineTo(10.5, 7.5);
      back.lineTo(19.5, 7.5);
      back.lineTo(19.5, 10.5);
      p.drawPath(back);
      QPainterPath front;
      front.moveTo(2.5, 20.5);
      front.lineTo(6.5, 10.5);
      front.lineTo(22.5, 10.5);
      front.lineTo(18.5, 20.5);
      front.closeSubpath();
      p.setBrush(kFolderFront);
      p.drawPath(front);
      break;
    }
    // The white label at the top and the grey shutter below are drawn over the blue body, and the
    // small blue rectangle cuts a slot into the shutter.
    case ToolIcon::SaveFile: {
      p.setPen(Pen(kOutline));
      p.setBrush(kDisk);
      QPainterPath body;
      body.moveTo(3.5, 3.5);
      body.lineTo(19.5, 3.5);
      body.lineTo(21.5, 5.5);
      body.lineTo(21.5, 21.5);
      body.lineTo(3.5, 21.5);
      body.closeSubpath();
      p.drawPath(body);
      p.setBrush(kPaper);
      p.drawRect(QRectF(6.5, 3.5, 12, 7));       // label
      p.setBrush(kFold);
      p.drawRect(QRectF(7.5, 14.5, 10, 7));      // shutter
      p.fillRect(QRectF(13, 16, 2.5, 4), kDisk);
      break;
    }
    case ToolIcon::RunDataFile: {
      QPainterPath arrow;
      arrow.moveTo(6.5, 3.5);
      arrow.lineTo(21.5, 12.5);
      arrow.lineTo(6.5, 21.5);
      arrow.closeSubpath();
      p.setPen(Pen(kRun.darker(140)));
      p.setBrush(kRun);
      p.drawPath(arrow);
      break;
    }
    // Four bands, a header and then sand, clay and rock, are filled first; the outline, three row
    // lines and one column line are drawn over them so the bands look like a table.
    case ToolIcon::SoilLayerData: {
      const QRectF grid(2.5, 3.5, 20, 18);
      p.setPen(Qt::NoPen);
      p.fillRect(QRectF(2.5, 3.5, 20, 4.5), kHeader);
      p.fillRect(QRectF(2.5, 8, 20, 4.5), kSand);
      p.fillRect(QRectF(2.5, 12.5, 20, 4.5), kClay);
      p.fillRect(QRectF(2.5, 17, 20, 4.5), kRock);
      p.setPen(Pen(kOutline));
      p.setBrush(Qt::NoBrush);
      p.drawRect(grid);
      for (double y : {8.0, 12.5, 17.0}) p.drawLine(QPointF(2.5, y), QPointF(22.5, y));
      p.drawLine(QPointF(9.5, 3.5), QPointF(9.5, 21.5));
      break;
    }
    case ToolIcon::ViewOutput: {
      Page(p, QRectF(4.5, 2.5, 16, 20));
      p.setPen(Pen(kText, 1));
      for (int i = 0; i < 6; ++i) {
        const double y = 8.5 + 2.5 * i;
        const double right = (i % 3 == 2) ? 13.5 : 17.5;
        p.drawLine(QPointF(7, y), QPointF(right, y));
      }
      break;
    }
    // Short slanted strokes on the ground line mark the ground surface. The shaft is 4 units wide
    // down to y 16 and then widens to a 10-unit bell base at 20.5, over the sand, clay and rock
    // bands.
    case ToolIcon::ViewSoilProfile: {
      p.setPen(Qt::NoPen);
      p.fillRect(QRectF(2, 7, 21, 5), kSand);
      p.fillRect(QRectF(2, 12, 21, 5), kClay);
      p.fillRect(QRectF(2, 17, 21, 5), kRock);
      p.setPen(Pen(kOutline));
      p.drawLine(QPointF(2, 7.5), QPointF(23, 7.5));   // ground
      for (double x : {3.0, 6.0, 17.5, 20.5}) p.drawLine(QPointF(x, 7.5), QPointF(x + 2, 9.5));
      // Shaft with a bell.
      QPainterPath shaft;
      shaft.moveTo(10.5, 3);
      shaft.lineTo(14.5, 3);
      shaft.lineTo(14.5, 16);
      shaft.lineTo(17.5, 20.5);
      shaft.lineTo(7.5, 20.5);
      shaft.lineTo(10.5, 16);
      shaft.closeSubpath();
      p.setPen(Pen(Qt::black));
      p.setBrush(QColor(0x40, 0x40, 0x40));
      p.drawPath(shaft);
      break;
    }
    case ToolIcon::CombinedUltimate: {
      ChartFrame(p);
      CapacityCurves(p, 1.0);
      Letter(p, QStringLiteral("U"));
      break;
    }
    case ToolIcon::CombinedDesign: {
      ChartFrame(p);
      CapacityCurves(p, 0.55);
      Letter(p, QString(QChar(0x03A6)));  // phi, the resistance factor
      break;
    }
    // One settlement curve with three small open circles placed along it.
    case ToolIcon::LoadSettlement: {
      ChartFrame(p);
      QPainterPath curve;
      curve.moveTo(4.5, 4.5);
      curve.cubicTo(QPointF(12, 6), QPointF(17, 8), QPointF(18.5, 21.5));
      QPen pen = Pen(kCurve1, 1.6);
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawPath(curve);
      p.setPen(Pen(kCurve1));
      p.setBrush(kPaper);
      for (QPointF m : {QPointF(10, 5.8), QPointF(15.4, 8.8), QPointF(17.9, 15)})
        p.drawEllipse(m, 1.3, 1.3);
      break;
    }
  }
}

// A disabled picture: grey and faint.
QImage Greyed(QImage image) {
  // The image is converted to non-premultiplied ARGB32 so that colour and alpha can be set
  // independently. Grey = 96 + qGray/2 keeps every pixel between 96 and 223; alpha becomes 45
  // percent, so 255 turns into 114.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = line[x];
      const int grey = 96 + qGray(c) / 2;
      line[x] = qRgba(grey, grey, grey, qAlpha(c) * 45 / 100);
    }
  }
  return image;
}

class TToolIconEngine : public QIconEngine {
 public:
  explicit TToolIconEngine(ToolIcon kind) : kind_(kind) {}

  // The normal and active modes paint straight onto the target. Disabled mode renders into an
  // image scaled by the device pixel ratio, so the greyed picture stays sharp on high-density
  // screens, with a ratio of 1 when the painter has no device.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    if (mode != QIcon::Disabled) {
      PaintToolIcon(*painter, rect, kind_);
      return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      PaintToolIcon(p, QRectF(QPointF(0, 0), QSizeF(image.size())), kind_);
    }
    image = Greyed(image);
    image.setDevicePixelRatio(ratio);
    painter->drawImage(rect.topLeft(), image);
  }

  // The pixmap is exactly the requested size, and PaintToolIcon centres the square picture in it.
  // The icon state is ignored, so on and off look the same.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      PaintToolIcon(p, QRectF(QPointF(0, 0), QSizeF(size)), kind_);
    }
    if (mode == QIcon::Disabled) image = Greyed(image);
    (void)state;
    return QPixmap::fromImage(image);
  }

  // A square of the smaller side, matching the square that PaintToolIcon centres in a rect.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = qMin(size.width(), size.height());
    return {side, side};
  }

  QIconEngine* clone() const override { return new TToolIconEngine(kind_); }
  QString key() const override { return QStringLiteral("korven-tool"); }

 private:
  ToolIcon kind_;
};

}  // namespace

// For a 40-by-25 rect, side is 25, the origin moves 7.5 to the right, and the scale is 1. save()
// and restore() keep the caller's transform and render hints intact.
void PaintToolIcon(QPainter& painter, const QRectF& rect, ToolIcon kind) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const double side = qMin(rect.width(), rect.height());
  painter.translate(rect.left() + (rect.width() - side) / 2, rect.top() + (rect.height() - side) / 2);
  painter.scale(side / 25.0, side / 25.0);
  Draw(painter, kind);
  painter.restore();
}

// None gives a null QIcon, so an action keeps no picture, and no engine is made for it.
QIcon MakeToolIcon(ToolIcon kind) { return kind == ToolIcon::None ? QIcon() : QIcon(new TToolIconEngine(kind)); }

}  // namespace korven::window
