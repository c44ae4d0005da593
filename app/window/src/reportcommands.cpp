// File | Export Report (PDF)... and File | Print Report...: the calculation
// report of the last run, made by the same library as `korven report` from
// the same files, so that the document is the same.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "korven/app/filenames.h"
#include "korven/plot/widgets/modal.h"
#include "korven/report/report.h"
#include "korven/ui/prompts.h"
#include "korven/window/mainform.h"

namespace korven::window {

namespace {

std::string ToPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

constexpr const char* kProgram = "Korven ";

// Waits with the hourglass while the pages are laid out and written.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString Title(const QString& dataFile) {
  return QFileInfo(dataFile).completeBaseName() + QStringLiteral(" - calculation report");
}

}  // namespace

bool TMainForm::ReportAvailable() const {
  if (IsUntitled()) return false;
  for (const char* extension : {app::kReportExtension, app::kPlotExtension, app::kNotesExtension})
    if (!QFileInfo(TwinFileName(extension)).isFile()) return false;
  return true;
}

std::unique_ptr<report::TReportSource> TMainForm::ReportSource() {
  if (!StoreActiveChild()) return nullptr;
  if (!ReportAvailable()) {
    ui::Information(this, tr("There is no analysis of this project to report yet. Run the analysis first."));
    return nullptr;
  }
  // The report is that of the data file as saved and analysed: changes
  // made since would be missing from it.
  if (project_.IsModified()) {
    ui::Information(this, tr("The project has changed since it was saved. Run the analysis first, so that the "
                             "report shows the project as it is now."));
    return nullptr;
  }
  std::string error;
  std::unique_ptr<report::TReportSource> source;
  {
    TWaitCursor wait;
    source = report::LoadReportSource(ToPath(DataFileName()), kProgram + std::string(app::kProgramVersion), error);
  }
  if (!source) {
    ui::Information(this, tr("The report cannot be made: %1. Run the analysis again.")
                              .arg(QString::fromStdString(error)));
    return nullptr;
  }
  // Load tests added to the load-settlement graphs are the curves after the
  // diameters'; each is drawn once on every settlement graph of the report.
  const int diameters = source->Graphs.pltAxial.CurveCount();
  for (const TGraphPlot* graph : {&graphs_.pltAxial, &graphs_.pltUpper, &graphs_.pltLower}) {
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

void TMainForm::FileExportReportClick() {
  const std::unique_ptr<report::TReportSource> source = ReportSource();
  if (!source) return;
  const QFileInfo data(DataFileName());
  ui::FileRequest request;
  request.title = tr("Export Report (PDF)");
  request.startPath = data.dir().filePath(data.completeBaseName() + QStringLiteral("-report.pdf"));
  request.filters = {tr("PDF documents (*.pdf)"), tr("All Files (*.*)")};
  request.defaultSuffix = QStringLiteral("pdf");
  request.mustExist = false;
  request.confirmOverwrite = true;
  const QString name = ui::Prompter().SaveFileName(this, request);
  if (name.isEmpty()) return;
  // The document never takes the place of the data file or a file of its run.
  for (const QString& kept : {DataFileName(), TwinFileName(app::kReportExtension), TwinFileName(app::kPlotExtension),
                              TwinFileName(app::kNotesExtension)}) {
    if (QFileInfo(name).absoluteFilePath() == QFileInfo(kept).absoluteFilePath() ||
        (QFileInfo::exists(name) && QFileInfo(name).canonicalFilePath() == QFileInfo(kept).canonicalFilePath())) {
      ui::Error(this, tr("The report cannot take the place of \"%1\", a file of the project.")
                          .arg(QDir::toNativeSeparators(kept)));
      return;
    }
  }
  QString error;
  QByteArray pdf;
  {
    TWaitCursor wait;
    const report::TReport report(*source, report::TPaper::A4);
    pdf = report::ReportPdf(report, Title(DataFileName()), &error);
  }
  if (pdf.isEmpty()) {
    ui::Error(this, error);
    return;
  }
  try {
    app::WriteFileReplacing(ToPath(name), std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
  } catch (const app::SaveError& e) {
    ui::Error(this, QString::fromStdString(e.what()));
  }
}

void TMainForm::FilePrintReportClick() {
  const std::unique_ptr<report::TReportSource> source = ReportSource();
  if (!source) return;
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setDocName(Title(DataFileName()));
  QPrintDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(tr("Print Report"));
  if (plot::RunModal(dialog) != QDialog::Accepted) return;
  // The pages are laid out for the paper of the printer: letter or A4.
  const bool letter = printer_->pageLayout().pageSize().id() == QPageSize::Letter;
  QString error;
  bool printed = false;
  {
    TWaitCursor wait;
    const report::TReport report(*source, letter ? report::TPaper::Letter : report::TPaper::A4);
    printed = report::PrintReport(report, *printer_, Title(DataFileName()), &error);
  }
  if (!printed) ui::Error(this, error);
}

}  // namespace korven::window
