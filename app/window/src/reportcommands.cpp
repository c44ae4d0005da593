// File | Export Report (PDF)... and File | Print Report...: the calculation
// report of the last run, made by the same library as `korven report` from
// the same files, so that the document is the same. The session decides
// whether there is a report to make and which file may take it; this lays
// the pages out and puts them in a file or on a printer.
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "korven/app/filenames.h"
#include "korven/ui/modal.h"
#include "korven/report/print.h"
#include "korven/report/report.h"
#include "korven/window/mainform.h"

namespace korven::window {

namespace {

constexpr const char* kProgram = "Korven ";

// Waits with the hourglass while the pages are laid out and written.
struct TWaitCursor {
  TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

std::string Title(const std::string& dataFile) {
  return std::filesystem::path(dataFile).stem().string() + " - calculation report";
}

}  // namespace

std::unique_ptr<report::TReportSource> TMainForm::ReportSource() {
  if (const std::string refusal = session_.ReportRefusal(); !refusal.empty()) {
    Information(refusal);
    return nullptr;
  }
  std::string error;
  std::unique_ptr<report::TReportSource> source;
  {
    TWaitCursor wait;
    source = report::LoadReportSource(session_.FileName(), kProgram + std::string(app::kProgramVersion), error);
  }
  if (!source) {
    Information("The report cannot be made: " + error + ". Run the analysis again.");
    return nullptr;
  }
  // Load tests added to the load-settlement graphs are the curves after the
  // diameters'; each is drawn once on every settlement graph of the report.
  const int diameters = source->Graphs.pltAxial.CurveCount();
  const app::TResultGraphs& graphs = session_.Graphs();
  for (const TGraphPlot* graph : {&graphs.pltAxial, &graphs.pltUpper, &graphs.pltLower}) {
    for (int i = diameters; i < graph->CurveCount(); ++i) {
      const TLine& curve = graph->Curve(i);
      const bool known = std::any_of(source->Measured.begin(), source->Measured.end(), [&](const TMeasuredCurve& m) {
        return m.Name == curve.Name && m.Points.size() == curve.Points().size();
      });
      if (!known) source->Measured.push_back(TMeasuredCurve{curve.Name, curve.Points()});
    }
  }
  return source;
}

void TMainForm::ExportReport() {
  const std::unique_ptr<report::TReportSource> source = ReportSource();
  if (!source) return;
  app::TFileRequest request = session_.ReportFileRequest();
  const std::string name = SaveFileName(request);
  if (name.empty()) return;
  if (const std::string refusal = session_.ReportTargetRefusal(name); !refusal.empty()) {
    Error(refusal);
    return;
  }
  QString error;
  QByteArray pdf;
  {
    TWaitCursor wait;
    const report::TReport report(*source, report::TPaper::A4);
    pdf = report::ReportPdf(report, QString::fromStdString(Title(session_.FileName())), &error);
  }
  if (pdf.isEmpty()) {
    Error(error.toStdString());
    return;
  }
  try {
    app::WriteFileReplacing(name, std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
  } catch (const app::SaveError& e) {
    Error(e.what());
  }
}

void TMainForm::PrintReport() {
  const std::unique_ptr<report::TReportSource> source = ReportSource();
  if (!source) return;
  const QString title = QString::fromStdString(Title(session_.FileName()));
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setDocName(title);
  QPrintDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(tr("Print Report"));
  if (ui::RunModal(dialog) != QDialog::Accepted) return;
  // The pages are laid out for the paper of the printer: letter or A4.
  const bool letter = printer_->pageLayout().pageSize().id() == QPageSize::Letter;
  QString error;
  bool printed = false;
  {
    TWaitCursor wait;
    const report::TReport report(*source, letter ? report::TPaper::Letter : report::TPaper::A4);
    printed = report::PrintReport(report, *printer_, title, &error);
  }
  if (!printed) Error(error.toStdString());
}

}  // namespace korven::window
