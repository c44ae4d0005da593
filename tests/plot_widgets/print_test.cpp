// Printing a graph on a machine without a printer: Print and Page Setup are
// offered, the print dialog proposes the application's PDF file, and the
// page carries the graph and its footer.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "korven/plot/widgets/plotform.h"
#include "korven/ui/recordingprompter.h"
#include "suites.h"
#include "support.h"

namespace korven::plot::test {
namespace {

// Runs pdftotext with "-" as the output, so the text arrives on standard output. It gives up after
// 60 seconds. It returns an empty string on a timeout or a nonzero exit, and the test turns that
// into a failure. simplified() collapses line breaks into single spaces, so phrases that wrap on
// the page still match.
QString PdfWords(const QString& pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!text.waitForFinished(60000) || text.exitCode() != 0) return {};
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

class PlotPrintTest : public QObject {
  Q_OBJECT

 private slots:
  void printsToThePdfProposedWithoutAPrinter() {
    // The test only holds when no printer is installed, because it expects the print dialog to
    // propose the PDF file rather than a printer.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("this machine has a printer");
    QTemporaryDir dir;
    const QString proposed = dir.filePath("pier 4-total.pdf");
    // The source captures dir and proposed by reference. It is cleared right after PrintClick,
    // while both are still alive.
    TPlotForm::SetPrintSource([&](const TGraphPlot&) {
      TPrintSource source;
      source.PdfFile = proposed;
      source.Footer.Title = "Pier 4 east";
      source.Footer.DataFile = dir.filePath("pier 4.kvd");
      source.Footer.Version = "Korven 2012.7.17";
      return source;
    });
    TGraphPlot plot;
    plot.Caption = "Ultimate Total Capacity vs Depth";
    plot.XCaption = "Ultimate Total Capacity ";
    plot.YCaption = "Depth ";
    // Three curves, so the page can be checked for the label of the third.
    FillLines(plot, 3, 6, 100, 40);
    TPlotForm form(plot);
    form.resize(800, 600);
    form.show();
    // Lets the shown form lay out and paint before its menu is queried.
    QApplication::processEvents();

    // Emitting aboutToShow runs the menu's handlers as opening it would, without showing the menu.
    emit form.PlotMenu()->aboutToShow();
    QVERIFY(form.MenuItems().Print->isEnabled());
    QVERIFY(form.MenuItems().PageSetup->isEnabled());

    QString offered;
    bool pdf = false;
    int pageSetups = 0;
    // Answers each modal dialog instead of showing it. A page setup dialog is counted and
    // accepted. Any other dialog is taken to be the print dialog, and dynamic_cast throws if it is
    // not. Its printer's proposed file and format are recorded before it is accepted.
    ScopedRunner runner([&](QDialog& dialog) {
      if (qobject_cast<QPageSetupDialog*>(&dialog)) {
        ++pageSetups;
        return static_cast<int>(QDialog::Accepted);
      }
      auto& print = dynamic_cast<QPrintDialog&>(dialog);
      offered = print.printer()->outputFileName();
      pdf = print.printer()->outputFormat() == QPrinter::PdfFormat;
      return static_cast<int>(QDialog::Accepted);
    });
    ui::TRecordingPrompter prompter;
    form.PageSetupClick();
    QCOMPARE(pageSetups, 1);
    QVERIFY(prompter.errors.isEmpty());
    form.PrintClick();
    TPlotForm::SetPrintSource(nullptr);
    QCOMPARE(offered, proposed);
    QVERIFY(pdf);
    // Expects the caption, the third curve's label, the footer fields and today's date in ISO
    // form.
    const QString words = PdfWords(proposed);
    QVERIFY2(!words.isEmpty(), "pdftotext (poppler-utils) reads the page");
    for (const QString& part : {QStringLiteral("Ultimate Total Capacity"), QStringLiteral("Curve #3"),
                                QStringLiteral("Pier 4 east"), QStringLiteral("pier 4.kvd"),
                                QDate::currentDate().toString(Qt::ISODate), QStringLiteral("Korven 2012.7.17")})
      QVERIFY2(words.contains(part), qPrintable(part + " not in: " + words));
  }
};

RegisterSuite registered("PlotPrintTest", [] { return std::make_unique<PlotPrintTest>(); });

}  // namespace
}  // namespace korven::plot::test

#include "print_test.moc"
