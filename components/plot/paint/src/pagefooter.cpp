/*
 * Measures and paints the footer line of a printed page. PageFooterHeight reserves the band and
 * PaintPageFooter fills it, both using the plot font at eight points, so the band fits what is
 * painted. A thin rule sits above one text line that holds PageFooterLeft's text on the left and
 * PageFooterRight's on the right.
 */
#include "korven/plot/paint/pagefooter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "korven/plot/paint/plotpainter.h"

namespace korven::plot {

namespace {

// Eight points: small, and still readable on paper.
int FooterPixels(int dpi) { return std::max(6, dpi * 8 / 72); }

}  // namespace

// One footer text line plus an eighth of an inch for the rule and its gap: at 600 dpi that adds 75
// pixels.
int PageFooterHeight(int dpi) {
  const QFontMetrics metrics(PlotFont(FooterPixels(dpi)));
  return metrics.height() + dpi / 8;
}

QString PageFooterLeft(const TPageFooter& footer) {
  QString text = footer.Title.trimmed();
  // The three-space separator goes in only when both a title and a data file exist.
  if (!footer.DataFile.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("   ")) + footer.DataFile;
  return text;
}

QString PageFooterRight(const TPageFooter& footer) {
  QString text = footer.Date.toString(Qt::ISODate);
  if (!footer.Version.isEmpty()) text += QStringLiteral("   ") + footer.Version;
  return text;
}

void PaintPageFooter(QPainter& painter, const QRect& area, const TPageFooter& footer, int dpi) {
  painter.save();
  const QFont font = PlotFont(FooterPixels(dpi));
  painter.setFont(font);
  const QFontMetrics metrics(font, painter.device());
  // The text line sits flush with the area's bottom, and the rule is drawn a thirty-second of an
  // inch above its top.
  const int top = area.bottom() - metrics.height() + 1;
  painter.setPen(QPen(Qt::black, std::max(1, dpi / 150)));
  painter.drawLine(area.left(), top - dpi / 32, area.right(), top - dpi / 32);
  const QRect line(area.left(), top, area.width(), metrics.height());
  const QString right = PageFooterRight(footer);
  const int rightWidth = metrics.horizontalAdvance(right);
  // A long folder is shortened in its middle rather than running into the
  // date.
  const QString left = metrics.elidedText(PageFooterLeft(footer), Qt::ElideMiddle,
                                          std::max(0, area.width() - rightWidth - dpi / 4));
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, left);
  painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, right);
  painter.restore();
}

}  // namespace korven::plot
