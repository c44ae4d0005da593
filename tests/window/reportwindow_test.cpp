// The report window: the output report shown line for line in a fixed-width
// font, find with F3 and Shift+F3, the warning and error blocks marked and
// stepped through with F8 and Shift+F8, read again after each run, printed
// and exported to PDF with its lines whole.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "korven/ui/modal.h"
#include "korven/window/reportwindow.h"
#include "testsupport.h"

using namespace korven;
using namespace korven::window;

class TReportWindowTest : public QObject, protected test::TMainFormFixture {
  Q_OBJECT

 private:
  int folders_ = 0;

  // A project in a folder of its own; its report is a kept output of the
  // examples (`report` empty: none yet).
  QString Project(const QString& report) {
    const QString file =
        CopyOfExample(QString::number(++folders_), QStringLiteral("pier.kvd"), QStringLiteral("gravel-si-lrfd.kvd"));
    if (!report.isEmpty() && !QFile::copy(report, QFileInfo(file).dir().filePath("pier.kvo")))
      qFatal("cannot copy the report");
    form_->OpenDataFile(file, app::ReadMode::Current, true, true);
    return file;
  }

  TReportWindow* Open() {
    form_->ShowReportWindow();
    TReportWindow* window = form_->ReportWindow();
    window->TextView()->setFocus();
    return window;
  }

  static QString Selected(TReportWindow* window) { return window->TextView()->textCursor().selectedText(); }
  static int Line(TReportWindow* window) { return window->TextView()->textCursor().blockNumber(); }
  static QString Label(TReportWindow* window) { return window->findChild<QLabel*>("WarningLabel")->text(); }

 private slots:
  void initTestCase() { StartSuite(); }

  void init() {
    StartTest();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() {
    EndTest();
    ui::SetModalRunner({});
    qunsetenv("KORVEN_FAKE_REPORT");
  }

  void showsTheReportLineForLine() {
    const QString golden = test::GoldenFile("gravel-si-lrfd", ".kvo");
    Project(golden);
    TReportWindow* window = Open();

    QVERIFY(window->HasReport());
    QCOMPARE(window->windowTitle(), QStringLiteral("Output - pier.kvo"));
    QCOMPARE(window->TextView()->toPlainText(), QString::fromUtf8(test::ReadAll(golden)).remove('\r'));
    // Every letter as wide as the next (a font's fixed-pitch flag is not
    // always set where it should be).
    const QFontMetrics metrics(window->TextView()->font());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")));
    QCOMPARE(window->TextView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Thirty warning blocks of five lines, each line washed.
    QCOMPARE(window->Marks().size(), std::size_t{30});
    QCOMPARE(window->TextView()->extraSelections().size(), 30 * 5);
    QCOMPARE(Label(window), QStringLiteral("30 warnings or errors"));
    QVERIFY(form_->Action(Command::CompViewOutput)->isEnabled());
  }

  // No report yet, or a file that is no report: the window says so or shows
  // what it can, and never fails.
  void missingOrDamagedReports() {
    const QString file = Project({});
    TReportWindow* window = Open();
    QVERIFY(!window->HasReport());
    QVERIFY(window->TextView()->toPlainText().startsWith("There is no output file pier.kvo yet."));
    QVERIFY(!window->Command("Print")->isEnabled());
    QVERIFY(!window->Command("ExportPdf")->isEnabled());
    QVERIFY(!window->Command("NextWarning")->isEnabled());

    const QString report = QString(file).replace(".kvd", ".kvo");
    QVERIFY(test::WriteAll(report, QByteArray("\0\xff\xfe WARNING\r\nA\xe9\x01\n", 17)));
    window->Reload();
    QVERIFY(window->HasReport());
    QCOMPARE(window->TextView()->toPlainText(), QString::fromLatin1(" \xff\xfe WARNING\nA\xe9 \n"));
    QCOMPARE(window->Marks().size(), std::size_t{1});

    QVERIFY(QFile::remove(report));
    QVERIFY(QDir().mkdir(report));  // a folder under the report's name
    window->Reload();
    QVERIFY(!window->HasReport());
  }

  void findGoesOnAndWraps() {
    Project(test::GoldenFile("gravel-si-lrfd", ".kvo"));
    TReportWindow* window = Open();
    const QString text = window->TextView()->toPlainText();
    const QString needle = QStringLiteral("DIAMETER OF STEM");
    QVERIFY(text.count(needle) >= 3);

    QTest::keyClick(window->TextView(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(window->FindField()->hasFocus());
    QTest::keyClicks(window->FindField(), needle);  // found while typing
    QCOMPARE(Selected(window), needle);
    const int first = window->TextView()->textCursor().selectionStart();
    QCOMPARE(first, text.indexOf(needle));

    QTest::keyClick(window->FindField(), Qt::Key_F3);
    QCOMPARE(window->TextView()->textCursor().selectionStart(), text.indexOf(needle, first + 1));
    QTest::keyClick(window->FindField(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(window->TextView()->textCursor().selectionStart(), first);
    // Before the first, Shift+F3 goes on from the end.
    QTest::keyClick(window->FindField(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(window->TextView()->textCursor().selectionStart(), text.lastIndexOf(needle));
    QTest::keyClick(window->FindField(), Qt::Key_F3);
    QCOMPARE(window->TextView()->textCursor().selectionStart(), first);

    // A text that is not there leaves the place and says so.
    window->FindField()->setText(QStringLiteral("NO SUCH WORDS"));
    QVERIFY(!window->FindNext());
    QCOMPARE(window->TextView()->textCursor().selectionStart(), first);
    QVERIFY(window->FindField()->toolTip().contains("is not in the report"));
  }

  void stepsThroughTheWarnings() {
    Project(test::GoldenFile("gravel-si-lrfd", ".kvo"));
    TReportWindow* window = Open();
    const std::vector<app::TReportMark> marks = window->Marks();
    QVERIFY(marks.size() >= 3);

    QTest::keyClick(window->TextView(), Qt::Key_F8);
    QCOMPARE(window->CurrentMark(), 0);
    QCOMPARE(Line(window), marks[0].LastLine);  // the whole block selected
    QVERIFY(Selected(window).startsWith("                 WARNING MESSAGE"));
    QCOMPARE(Label(window), QStringLiteral("Warning 1 of 30"));
    QTest::keyClick(window->TextView(), Qt::Key_F8);
    QCOMPARE(window->CurrentMark(), 1);
    QTest::keyClick(window->TextView(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(window->CurrentMark(), 0);
    // Before the first: on from the last.
    QTest::keyClick(window->TextView(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(window->CurrentMark(), 29);
    QCOMPARE(Label(window), QStringLiteral("Warning 30 of 30"));
    QTest::keyClick(window->TextView(), Qt::Key_F8);
    QCOMPARE(window->CurrentMark(), 0);

    // From a place between blocks, the next is the one below it.
    QTextCursor cursor(window->TextView()->document()->findBlockByNumber(marks[2].FirstLine - 1));
    window->TextView()->setTextCursor(cursor);
    QCOMPARE(window->CurrentMark(), -1);
    window->NextMark();
    QCOMPARE(window->CurrentMark(), 2);
  }

  // The open window reads the report again after every run, where the
  // reader was; Computation | View Output brings it to the front.
  void readsTheReportAgainAfterARun() {
    Project({});
    TReportWindow* window = Open();
    QVERIFY(!window->HasReport());
    form_->SetEnginePath(QStringLiteral(KORVEN_FAKE_ENGINE));
    qputenv("KORVEN_FAKE_REPORT", test::GoldenFile("gravel-si-lrfd", ".kvo").toLocal8Bit());

    form_->CompRunClick();
    QCOMPARE(prompter_->offers.size(), 1);
    QCOMPARE(form_->ReportWindow(), window);
    QVERIFY(window->HasReport());
    QCOMPARE(window->Marks().size(), std::size_t{30});

    QScrollBar* scroll = window->TextView()->verticalScrollBar();
    scroll->setValue(40);
    qputenv("KORVEN_FAKE_REPORT", test::GoldenFile("two-clays-si-das-12-4", ".kvo").toLocal8Bit());
    form_->CompRunClick();
    QVERIFY(window->TextView()->toPlainText().contains("ULTIMATE LOAD CAPACITY"));
    QVERIFY(window->Marks().empty());
    QCOMPARE(Label(window), QStringLiteral("No warnings or errors"));
    QCOMPARE(scroll->value(), 40);

    form_->CompElevationClick();
    form_->CompViewOutputClick();
    QCOMPARE(form_->MdiArea()->activeSubWindow()->widget(), window);
  }

  // Print and Export PDF keep the report's lines whole on the page: the
  // longest line comes back from the PDF in one piece.
  void printsAndExportsWholeLines() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QString file = Project(test::GoldenFile("gravel-si-lrfd", ".kvo"));
    const QString folder = QFileInfo(file).absolutePath();
    TReportWindow* window = Open();
    auto text = [](const QString& pdf) {
      QProcess p;
      p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
      p.waitForFinished(30000);
      return QString::fromUtf8(p.readAllStandardOutput());
    };

    const QString exported = QDir(folder).filePath("out.pdf");
    prompter_->fileNames.push_back(exported);
    window->ExportPdf();
    QVERIFY(prompter_->errors.isEmpty());
    QCOMPARE(prompter_->saveRequests.last().startPath, QDir(folder).filePath("pier-output.pdf"));
    const QString pdf = text(exported);
    QVERIFY(pdf.contains("THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE APPEARS TO BE THE FOLLOWING ONE:"));
    QVERIFY(pdf.contains("pier.kvo"));
    QVERIFY(pdf.contains("Page 1 of "));

    // The print dialog's choice of a PDF file.
    const QString printed = QDir(folder).filePath("printed.pdf");
    ui::SetModalRunner([&](QDialog& dialog) {
      auto* print = qobject_cast<QPrintDialog*>(&dialog);
      if (!print) return int(QDialog::Rejected);
      print->printer()->setOutputFormat(QPrinter::PdfFormat);
      print->printer()->setOutputFileName(printed);
      return int(QDialog::Accepted);
    });
    window->Print();
    const QString onPaper = text(printed);
    QVERIFY(onPaper.contains("THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE APPEARS TO BE THE FOLLOWING ONE:"));
    QVERIFY(onPaper.contains("Page 1 of "));

    // The run's own files are never written over.
    const QByteArray report = test::ReadAll(QDir(folder).filePath("pier.kvo"));
    prompter_->fileNames.push_back(QDir(folder).filePath("pier.kvo"));
    window->ExportPdf();
    QCOMPARE(prompter_->errors.size(), 1);
    QCOMPARE(test::ReadAll(QDir(folder).filePath("pier.kvo")), report);
  }
};

QTEST_MAIN(TReportWindowTest)
#include "reportwindow_test.moc"
