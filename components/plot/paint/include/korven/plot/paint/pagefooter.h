// The small footer of a printed page: the project's title and data file on
// the left, the date and the program's version on the right, over a thin
// rule, so that a sheet found on a desk says where it came from. Used by the
// graphs' and the elevation view's printed pages.
#pragma once

#include <QDate>
#include <QRect>
#include <QString>

class QPainter;

namespace korven::plot {

struct TPageFooter {
  QString Title;     // the project's title
  QString DataFile;  // the data file, with its folder
  QString Version;   // "Korven 2012.7.17"
  QDate Date = QDate::currentDate();
};

// The height of the band the footer takes at the bottom of a page of
// `dpi` pixels per inch, gap above included.
int PageFooterHeight(int dpi);

// Paints the footer in the lowest PageFooterHeight pixels of `area`.
void PaintPageFooter(QPainter& painter, const QRect& area, const TPageFooter& footer, int dpi);

// The footer's two texts, as painted: left and right.
QString PageFooterLeft(const TPageFooter& footer);
QString PageFooterRight(const TPageFooter& footer);

}  // namespace korven::plot
