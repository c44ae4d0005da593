// The report on a printer.
#include "korven/report/print.h"

#include <QPainter>
#include <QPrinter>

#include "paging.h"

namespace korven::report {

bool PrintReport(const TReport& report, QPrinter& printer, const QString& title, QString* error) {
  printer.setDocName(title);
  printer.setFullPage(true);
  printer.setPageLayout(PageLayoutOf(report.Paper()));
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("The printer could not be started.");
    return false;
  }
  // The page's dots to the printer's: the pages are laid out once, at the
  // report's resolution, so that the printout breaks where the PDF does.
  const double scale = static_cast<double>(printer.resolution()) / TReport::kDotsPerInch;
  const bool ok = PaintPages(report, printer, painter, scale, error);
  painter.end();
  return ok;
}

}  // namespace korven::report
