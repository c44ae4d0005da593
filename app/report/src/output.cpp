// The report on paper: a PDF document (and, in print.cpp, a printer).
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "korven/report/report.h"
#include "paging.h"

namespace korven::report {

namespace {

bool Fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

QPageLayout PageLayoutOf(TPaper paper) {
  return QPageLayout(QPageSize(paper == TPaper::Letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

bool PaintPages(const TReport& report, QPagedPaintDevice& device, QPainter& painter, double scale, QString* error) {
  for (int page = 0; page < report.PageCount(); ++page) {
    if (page > 0 && !device.newPage()) return Fail(error, QStringLiteral("A new page could not be started."));
    painter.save();
    painter.scale(scale, scale);
    report.PaintPage(painter, page);
    painter.restore();
  }
  return true;
}

QByteArray ReportPdf(const TReport& report, const QString& title, QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(TReport::kDotsPerInch);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Korven"));
    pdf.setPageLayout(PageLayoutOf(report.Paper()));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      Fail(error, QStringLiteral("The PDF document could not be started."));
      return {};
    }
    if (!PaintPages(report, pdf, painter, 1.0, error)) return {};
    painter.end();
  }
  buffer.close();
  if (bytes.isEmpty()) Fail(error, QStringLiteral("The PDF document came out empty."));
  return bytes;
}

}  // namespace korven::report
