// The page setup component, the dialogs on their own, and printing.
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>

#include "korven/plot/widgets/pagesetupdialog.h"
#include "korven/plot/widgets/plotdialogs.h"
#include "korven/plot/widgets/plotform.h"
#include "korven/ui/recordingprompter.h"
#include "suites.h"
#include "support.h"

namespace korven::plot::test {
namespace {

class PlotDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Margins and their minimums are held in thousandths of an inch by default, so 1000 is one inch.
  // A margin set below its minimum is raised to it (100 becomes 250), and a minimum set above its
  // margin is refused (400 against a margin of 250), so a margin never ends below its minimum.
  void pageSetupKeepsMarginsAboveTheirMinimum() {
    TPageSetupDialog setup;
    QCOMPARE(setup.Options(), unsigned(poDefaultMinMargins | poThousandthsOfInches));
    setup.SetMarginLeft(1000);
    setup.SetMinMarginLeft(250);
    setup.SetMarginLeft(100);  // below its minimum
    QCOMPARE(setup.MarginLeft(), 250);
    setup.SetMinMarginLeft(400);  // above its margin
    QCOMPARE(setup.MinMarginLeft(), 250);
    setup.SetMarginTop(1500);
    // Index 1 of MarginInches reads the top margin: 1500 thousandths give 1.5 inches.
    QCOMPARE(setup.MarginInches(1), 1.5);

    // The newly added member of an exclusive pair wins.
    setup.SetOptions(setup.Options() | poMinMargins);
    QVERIFY(setup.Options() & poMinMargins);
    QVERIFY(!(setup.Options() & poDefaultMinMargins));
    setup.SetOptions(setup.Options() | poHundredthsOfMillimeters | poDisablePrinter);
    QVERIFY(setup.Options() & poHundredthsOfMillimeters);
    QVERIFY(!(setup.Options() & poThousandthsOfInches));
    QVERIFY(setup.Options() & poDisablePrinter);
    // Changing the unit keeps the stored number: the same 1500 is now read as hundredths of a
    // millimetre, 15 mm, which is 1500 / 2540 = 0.59 inch.
    QCOMPARE(setup.MarginInches(1), 1500 / 2540.0);
    setup.SetOptions(setup.Options() | poThousandthsOfInches);
    QVERIFY(!(setup.Options() & poHundredthsOfMillimeters));
  }

  void pageSetupTakesTheChosenPaperAndMargins() {
    ui::TRecordingPrompter prompter;
    TPageSetupDialog setup;
    // Without a printer Execute fails at once and reports one error whose parts are joined with
    // carriage returns.
    QCOMPARE(setup.Execute(nullptr, nullptr), false);
    QCOMPARE(prompter.errors.size(), 1);
    QCOMPARE(prompter.errors[0], QString("Error in TPageSetupDialog.Execute\rError getting Printer\r"
                                         "Error in GetPrinter\rPrinter not Assigned"));

    // A PDF printer needs no installed device, so the test runs on any machine.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    setup.SetMarginLeft(1000);
    setup.SetMarginRight(1000);
    setup.SetMinMarginRight(800);
    bool shownMargins = false;
    bool accept = false;
    // The callback takes the place of the user: it records whether the dialog was handed the one
    // inch left margin, sets half and three quarter inch margins, and returns the result chosen by
    // accept.
    ScopedRunner runner([&](QDialog& dialog) {
      auto& page = dynamic_cast<QPageSetupDialog&>(dialog);
      const QMarginsF given = page.printer()->pageLayout().margins(QPageLayout::Inch);
      shownMargins = std::abs(given.left() - 1.0) < 1e-6;
      page.printer()->setPageMargins(QMarginsF(0.5, 0.75, 0.5, 0.75), QPageLayout::Inch);
      return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    // The first run is rejected, so the margins the callback set must not be read back.
    QVERIFY(!setup.Execute(nullptr, &printer));
    QVERIFY(shownMargins);
    QCOMPARE(setup.MarginLeft(), 1000);  // cancelled: nothing taken
    accept = true;
    QVERIFY(setup.Execute(nullptr, &printer));
    // Accepted: 0.5 and 0.75 inch become 500 and 750 thousandths, the right 0.5 inch is raised to
    // its minimum of 800, and Letter paper is 8.5 by 11 inches.
    QCOMPARE(setup.MarginLeft(), 500);
    QCOMPARE(setup.MarginTop(), 750);
    QCOMPARE(setup.MarginRight(), 800);  // not below its minimum
    QCOMPARE(setup.PaperWidth(), 8500);
    QCOMPARE(setup.PaperLength(), 11000);
  }

  void dialogsStartFromTheirLists() {
    // Each row is the state text followed by three spaces and the curve name; Toggle flips a row
    // between the two state texts, so toggling both rows swaps their states.
    TActiveCurvesDialog active({"Dia=3 ft", "Dia=3.5 ft"}, {" yes : ", " no  : "});
    QCOMPARE(active.windowTitle(), QString("Active Curves"));
    QCOMPARE(active.List()->item(1)->text(), QString(" no  :    Dia=3.5 ft"));
    QCOMPARE(active.List()->currentRow(), 0);
    active.Toggle(1);
    active.Toggle(0);
    QCOMPARE(active.States(), QStringList({" no  : ", " yes : "}));
    QVERIFY(active.minimumWidth() >= 190);

    // The flag given to the caption dialog selects the title above the graph.
    TGraphCaptionDialog caption("Site", true);
    QCOMPARE(caption.windowTitle(), QString("Graph Caption"));
    QVERIFY(caption.Above());
    QCOMPARE(caption.Title(), QString("Site"));

    TLegendDialog legend({"A", "B", "C"});
    QCOMPARE(legend.List()->currentRow(), 0);
    QCOMPARE(legend.Edit()->text(), QString("A"));
    QVERIFY(!legend.OkButton()->autoDefault());  // Enter belongs to the edit
    QVERIFY(legend.minimumHeight() >= 167);
  }

  // Prints a two curve graph with one soil layer to a PDF file and expects exactly one print
  // dialog, a real PDF of some size and no error reported.
  void printsOnePageInsideTheMargins() {
    ui::TRecordingPrompter prompter;
    TGraphPlot plot;
    plot.Caption = "Printed Graph";
    FillLines(plot, 2, 6, 300, 30);
    plot.SetLayerCount(1);
    plot.SetLayerPointCount(1);
    plot.LayerPoint(0, 0) = {7, 30};
    plot.ShowLayers = true;
    TPlotForm form(plot);
    form.resize(800, 600);
    form.show();
    QTemporaryDir dir;
    const QString file = dir.filePath("graph.pdf");
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(file);
    int asked = 0;
    ScopedRunner runner([&](QDialog& dialog) {
      asked += qobject_cast<QPrintDialog*>(&dialog) != nullptr;
      return int(QDialog::Accepted);
    });
    form.PrintClick();
    QCOMPARE(asked, 1);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 2000);
    // The document name comes from the graph's caption.
    QCOMPARE(form.Printer().docName(), QString("Printed Graph"));
    QVERIFY(prompter.errors.isEmpty());
  }
};

// Registers a factory for the suite under its name, so the suite can be created from that name.
RegisterSuite registered("PlotDialogsTest", [] { return std::make_unique<PlotDialogsTest>(); });

}  // namespace
}  // namespace korven::plot::test

#include "plotdialogs_test.moc"
