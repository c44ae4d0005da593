#include "korven/dialogs/shaftpicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace korven::app {

namespace {

// The sketch is laid out in a box of these units and scaled to fit.
constexpr qreal kWidth = 220;
constexpr qreal kHeight = 360;

// Shaft geometry in sketch units.
constexpr qreal kAxis = 120;          // centre line
constexpr qreal kGround = 46;         // ground surface
constexpr qreal kStem = 26;           // half of B
constexpr qreal kBellTop = 236;       // top of the bell
constexpr qreal kBellBottom = 292;    // where the bell reaches its full width
constexpr qreal kBase = 302;          // base of the shaft
constexpr qreal kBase2 = 68;          // half of Bb
constexpr qreal kUpperZone = 92;      // bottom of the upper exclusion zone
constexpr qreal kLowerZone = 190;     // top of the lower exclusion zone

const QColor kConcrete(0xD8, 0xD8, 0xD4);
const QColor kOutline(0x30, 0x30, 0x30);
const QColor kSoil(0xE9, 0xDF, 0xC8);
const QColor kDimension(0x1F, 0x4E, 0x9A);
const QColor kZoneHatch(0x8A, 0x3B, 0x2E);

void Arrowhead(QPainter& p, QPointF tip, QPointF from) {
  const QLineF line(tip, from);
  const qreal angle = qDegreesToRadians(line.angle());
  constexpr qreal size = 7;
  constexpr qreal spread = 0.38;
  const QPointF a = tip + QPointF(std::cos(angle + spread) * size, -std::sin(angle + spread) * size);
  const QPointF b = tip + QPointF(std::cos(angle - spread) * size, -std::sin(angle - spread) * size);
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(a);
  head.lineTo(b);
  head.closeSubpath();
  p.fillPath(head, p.pen().color());
}

// A dimension line with arrowheads at both ends.
void Dimension(QPainter& p, QPointF a, QPointF b) {
  p.drawLine(a, b);
  Arrowhead(p, a, b);
  Arrowhead(p, b, a);
}

// Diagonal hatching inside `box`, drawn as lines so that it scales with the
// sketch.
void Hatch(QPainter& p, const QRectF& box, qreal spacing) {
  p.save();
  p.setClipRect(box, Qt::IntersectClip);
  p.setPen(QPen(kZoneHatch, 1));
  for (qreal x = box.left() - box.height(); x < box.right(); x += spacing)
    p.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
  p.restore();
}

void Label(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align) {
  p.drawText(box, static_cast<int>(align), text);
}

}  // namespace

TShaftPicture::TShaftPicture(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setToolTip(tr("B: shaft diameter; Bb: base diameter; Ang: angle of the bell with the vertical; "
                "Lue, Lle: upper and lower zones without side friction"));
}

QSize TShaftPicture::sizeHint() const {
  // The sketch's proportions, about 20 lines of text high.
  const int height = fontMetrics().height() * 20;
  return {static_cast<int>(height * kWidth / kHeight), height};
}

QSize TShaftPicture::minimumSizeHint() const {
  const int unit = fontMetrics().height();
  return {unit * 9, unit * 14};
}

void TShaftPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter, QRectF(rect()), font());
}

void TShaftPicture::Paint(QPainter& p, const QRectF& target, const QFont& font) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // Paper.
  p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1));
  p.setBrush(Qt::white);
  p.drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));

  const qreal scale = std::min(target.width() / kWidth, target.height() / kHeight);
  p.translate(target.center().x() - kWidth * scale / 2, target.center().y() - kHeight * scale / 2);
  p.scale(scale, scale);

  QFont labelFont = font;
  labelFont.setPixelSize(15);
  labelFont.setItalic(true);
  p.setFont(labelFont);

  // Soil around the shaft.
  p.setPen(Qt::NoPen);
  p.setBrush(kSoil);
  p.drawRect(QRectF(8, kGround, kWidth - 16, kBase + 12 - kGround));

  // Ground surface with its hatch marks.
  p.setPen(QPen(kOutline, 1.6));
  p.drawLine(QPointF(8, kGround), QPointF(kWidth - 8, kGround));
  p.setPen(QPen(kOutline, 1));
  for (qreal x = 14; x < kWidth - 10; x += 9) {
    if (x > kAxis - kStem - 6 && x < kAxis + kStem + 2) continue;
    p.drawLine(QPointF(x, kGround), QPointF(x - 6, kGround + 6));
  }

  // The shaft: stem, bell and base.
  QPainterPath shaft;
  shaft.moveTo(kAxis - kStem, kGround - 10);
  shaft.lineTo(kAxis + kStem, kGround - 10);
  shaft.lineTo(kAxis + kStem, kBellTop);
  shaft.lineTo(kAxis + kBase2, kBellBottom);
  shaft.lineTo(kAxis + kBase2, kBase);
  shaft.lineTo(kAxis - kBase2, kBase);
  shaft.lineTo(kAxis - kBase2, kBellBottom);
  shaft.lineTo(kAxis - kStem, kBellTop);
  shaft.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kConcrete);
  p.drawPath(shaft);

  // The two zones without side friction, hatched.
  Hatch(p, QRectF(kAxis - kStem, kGround, 2 * kStem, kUpperZone - kGround), 7);
  Hatch(p, QRectF(kAxis - kStem, kLowerZone, 2 * kStem, kBellTop - kLowerZone), 7);

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kOutline, 1.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(shaft);
  p.setPen(QPen(kOutline, 0.8, Qt::DashLine));
  p.drawLine(QPointF(kAxis - kStem, kUpperZone), QPointF(kAxis + kStem, kUpperZone));
  p.drawLine(QPointF(kAxis - kStem, kLowerZone), QPointF(kAxis + kStem, kLowerZone));
  p.drawLine(QPointF(kAxis - kStem, kBellTop), QPointF(kAxis + kStem, kBellTop));
  // Centre line.
  p.setPen(QPen(QColor(0x70, 0x70, 0x70), 0.8, Qt::DashDotLine));
  p.drawLine(QPointF(kAxis, kGround - 18), QPointF(kAxis, kBase + 8));

  // Dimensions.
  p.setPen(QPen(kDimension, 1.2));
  // Lue and Lle, left of the shaft, with extension lines.
  const qreal dimX = kAxis - kStem - 24;
  p.setPen(QPen(kDimension, 0.8));
  for (qreal y : {kGround, kUpperZone, kLowerZone, kBellTop})
    p.drawLine(QPointF(dimX - 4, y), QPointF(kAxis - kStem - 2, y));
  p.setPen(QPen(kDimension, 1.2));
  Dimension(p, QPointF(dimX, kGround), QPointF(dimX, kUpperZone));
  Dimension(p, QPointF(dimX, kLowerZone), QPointF(dimX, kBellTop));
  Label(p, QRectF(4, kGround, dimX - 8, kUpperZone - kGround), QStringLiteral("Lue"),
        Qt::AlignRight | Qt::AlignVCenter);
  Label(p, QRectF(4, kLowerZone, dimX - 8, kBellTop - kLowerZone), QStringLiteral("Lle"),
        Qt::AlignRight | Qt::AlignVCenter);

  // B across the stem, between the two zones.
  const qreal bY = (kUpperZone + kLowerZone) / 2 + 8;
  Dimension(p, QPointF(kAxis - kStem + 1, bY), QPointF(kAxis + kStem - 1, bY));
  Label(p, QRectF(kAxis - kStem, bY - 24, 2 * kStem, 22), QStringLiteral("B"),
        Qt::AlignHCenter | Qt::AlignBottom);

  // Bb under the base.
  const qreal bbY = kBase + 22;
  p.setPen(QPen(kDimension, 0.8));
  p.drawLine(QPointF(kAxis - kBase2, kBase + 2), QPointF(kAxis - kBase2, bbY + 4));
  p.drawLine(QPointF(kAxis + kBase2, kBase + 2), QPointF(kAxis + kBase2, bbY + 4));
  p.setPen(QPen(kDimension, 1.2));
  Dimension(p, QPointF(kAxis - kBase2, bbY), QPointF(kAxis + kBase2, bbY));
  Label(p, QRectF(kAxis - kBase2, bbY + 2, 2 * kBase2, 22), QStringLiteral("Bb"),
        Qt::AlignHCenter | Qt::AlignTop);

  // Ang: between the vertical through the bell's shoulder and its side.
  const QPointF shoulder(kAxis + kStem, kBellTop);
  p.setPen(QPen(kDimension, 0.8, Qt::DashLine));
  p.drawLine(shoulder, QPointF(kAxis + kStem, kBellBottom + 6));
  p.setPen(QPen(kDimension, 1.2));
  const qreal radius = 34;
  const qreal side = QLineF(shoulder, QPointF(kAxis + kBase2, kBellBottom)).angle();  // degrees, counter-clockwise
  QRectF arc(shoulder.x() - radius, shoulder.y() - radius, 2 * radius, 2 * radius);
  p.drawArc(arc, static_cast<int>(270 * 16), static_cast<int>((side - 270) * 16));
  // The label sits in the soil just outside the bell, level with the arc.
  const qreal labelY = kBellTop + radius * 0.8;
  const qreal sideX = kAxis + kStem + (kBase2 - kStem) * (labelY - kBellTop) / (kBellBottom - kBellTop);
  Label(p, QRectF(sideX + 5, labelY - 10, kWidth - sideX - 5, 20), QStringLiteral("Ang"),
        Qt::AlignLeft | Qt::AlignVCenter);

  // What the hatching means.
  QFont legendFont = font;
  legendFont.setPixelSize(13);
  p.setFont(legendFont);
  const QRectF swatch(12, 12, 16, 12);
  p.setBrush(kConcrete);
  p.setPen(Qt::NoPen);
  p.drawRect(swatch);
  Hatch(p, swatch, 5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kOutline, 0.8));
  p.drawRect(swatch);
  p.setPen(kOutline);
  p.drawText(QRectF(swatch.right() + 6, 6, kWidth - swatch.right() - 10, 24),
             Qt::AlignLeft | Qt::AlignVCenter, QObject::tr("no side friction"));
  p.restore();
}

}  // namespace korven::app
