// The report on paper: a PDF document, or a printer.
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "korven/report/report.h"

namespace korven::report {

namespace {

QPageLayout LayoutOf(TPaper paper) {
  return QPageLayout(QPageSize(paper == TPaper::Letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

bool Fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

// Paints every page on a device whose origin is the paper's corner, scaling
// the report's dots to the device's resolution.
bool PaintAll(const TReport& report, QPagedPaintDevice& device, QPainter& painter, double scale, QString* error) {
  for (int page = 0; page < report.PageCount(); ++page) {
    if (page > 0 && !device.newPage()) return Fail(error, QStringLiteral("A new page could not be started."));
    painter.save();
    painter.scale(scale, scale);
    report.PaintPage(painter, page);
    painter.restore();
  }
  return true;
}

}  // namespace

QByteArray ReportPdf(const TReport& report, const QString& title, QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(TReport::kDotsPerInch);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Korven"));
    pdf.setPageLayout(LayoutOf(report.Paper()));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      Fail(error, QStringLiteral("The PDF document could not be started."));
      return {};
    }
    if (!PaintAll(report, pdf, painter, 1.0, error)) return {};
    painter.end();
  }
  buffer.close();
  if (bytes.isEmpty()) Fail(error, QStringLiteral("The PDF document came out empty."));
  return bytes;
}

bool PrintReport(const TReport& report, QPrinter& printer, const QString& title, QString* error) {
  printer.setDocName(title);
  printer.setFullPage(true);
  printer.setPageLayout(LayoutOf(report.Paper()));
  QPainter painter;
  if (!painter.begin(&printer)) return Fail(error, QStringLiteral("The printer could not be started."));
  // The page's dots to the printer's: the pages are laid out once, at the
  // report's resolution, so that the printout breaks where the PDF does.
  const double scale = static_cast<double>(printer.resolution()) / TReport::kDotsPerInch;
  const bool ok = PaintAll(report, printer, painter, scale, error);
  painter.end();
  return ok;
}

}  // namespace korven::report
