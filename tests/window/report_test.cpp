// File | Export Report (PDF)... and File | Print Report...: after a run of
// the engine through names.dat, the application writes and prints the same
// document as `korven report`, read back with poppler's pdftotext.
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "korven/ui/modal.h"
#include "korven/units/numtext.h"
#include "testsupport.h"

using namespace korven;
using namespace korven::window;

namespace {

QString Run(const QString& program, const QStringList& args, int* code = nullptr) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, args);
  process.waitForFinished(60000);
  if (code) *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return QString::fromUtf8(process.readAll());
}

// The text of a PDF document, or an empty string when it is none.
QString PdfText(const QString& pdf) {
  int code = -1;
  const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &code);
  return code == 0 ? text : QString();
}

}  // namespace

class TReportTest : public QObject, protected test::TMainFormFixture {
  Q_OBJECT

 private:
  QString file_;

  QString In(const QString& name) const { return QFileInfo(file_).dir().filePath(name); }

 private slots:
  void initTestCase() { StartSuite(); }

  void init() {
    StartTest();
    // A folder and a name with blanks: the engine's names.dat names them.
    file_ = CopyOfExample(QString::fromLatin1(QTest::currentTestFunction()) + " run", QStringLiteral("pier 4.kvd"),
                          QStringLiteral("weak-rock-socket-si.kvd"));
    form_->SetEnginePath(QStringLiteral(KORVEN_CALC_PATH));
    form_->OpenDataFile(file_, app::ReadMode::Current, true, true);
  }

  void cleanup() {
    korven::ui::SetModalRunner({});
    EndTest();
  }

  // Before the first run there is nothing to report; after it, both
  // commands are offered.
  void offeredOnceTheProjectHasBeenRun() {
    QMenu* file = form_->findChild<QMenu*>(QStringLiteral("FileMenu"));
    emit file->aboutToShow();
    QVERIFY(!form_->Action(Command::FileExportReport)->isEnabled());
    QVERIFY(!form_->Action(Command::FilePrintReport)->isEnabled());
    form_->FileExportReportClick();
    QCOMPARE(prompter_->informations.size(), 1);
    QVERIFY(prompter_->informations.last().contains("Run the analysis first"));
    QVERIFY(prompter_->saveRequests.isEmpty());

    form_->CompRunClick();
    emit file->aboutToShow();
    QVERIFY(form_->Action(Command::FileExportReport)->isEnabled());
    QVERIFY(form_->Action(Command::FilePrintReport)->isEnabled());
  }

  // The exported document is the one korven report writes for the same run,
  // and the printout has the same pages.
  void exportsAndPrintsTheDocumentOfKorvenReport() {
    form_->CompRunClick();
    prompter_->informations.clear();

    // The application shows figures with the user's decimal comma; the
    // report keeps the period, as korven report does.
    SetUserDecimalSeparator(',');
    prompter_->fileNames.push_back(In("exported.pdf"));
    form_->FileExportReportClick();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('\n')));
    QVERIFY2(prompter_->informations.isEmpty(), qPrintable(prompter_->informations.join('\n')));
    QCOMPARE(prompter_->saveRequests.size(), 1);
    // Proposed beside the data file.
    QCOMPARE(QFileInfo(prompter_->saveRequests.first().startPath).absoluteFilePath(),
             QFileInfo(In("pier 4-report.pdf")).absoluteFilePath());

    int code = -1;
    const QString made =
        Run(QStringLiteral(KORVEN_CLI_PATH), {QStringLiteral("report"), file_, QStringLiteral("--out"), In("cli.pdf")}, &code);
    QCOMPARE(code, 0);
    QVERIFY2(!made.contains("analysing"), qPrintable(made));  // the application's run was taken up as it is
    const QString cli = PdfText(In("cli.pdf"));
    QVERIFY2(!cli.isEmpty(), "pdftotext (poppler-utils) is needed");
    QVERIFY(cli.contains("Abutment B"));
    QVERIFY(cli.contains("depth= 0 - 4.5; Clay"));  // the elevation, with its period
    QCOMPARE(PdfText(In("exported.pdf")), cli);

    korven::ui::SetModalRunner([&](QDialog& dialog) {
      auto* print = qobject_cast<QPrintDialog*>(&dialog);
      if (!print) return static_cast<int>(QDialog::Rejected);
      print->printer()->setOutputFormat(QPrinter::PdfFormat);
      print->printer()->setOutputFileName(In("printed.pdf"));
      print->printer()->setPageSize(QPageSize(QPageSize::A4));
      return static_cast<int>(QDialog::Accepted);
    });
    form_->FilePrintReportClick();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('\n')));
    QCOMPARE(PdfText(In("printed.pdf")), cli);
    QCOMPARE(UserDecimalSeparator(), ',');
    SetUserDecimalSeparator('.');
  }

  // The report is that of the saved project's run: edits since, or run
  // files that no longer match, give a message and no document.
  void refusesWhatWouldNotAgreeWithTheRun() {
    form_->CompRunClick();
    prompter_->informations.clear();

    form_->Project().Data().TITLE = "Changed";
    form_->Project().SetModified(true);
    prompter_->fileNames.push_back(In("changed.pdf"));
    form_->FileExportReportClick();
    QCOMPARE(prompter_->informations.size(), 1);
    QVERIFY(prompter_->informations.last().contains("has changed since it was saved"));
    QVERIFY(!QFileInfo::exists(In("changed.pdf")));

    form_->Project().SetModified(false);
    QVERIFY(test::WriteAll(In("pier 4.kvr"), test::ReadAll(In("pier 4.kvr")) + "edited\n"));
    form_->FileExportReportClick();
    QCOMPARE(prompter_->informations.size(), 2);
    QVERIFY2(prompter_->informations.last().contains("pier 4.kvr is not what the analysis"),
             qPrintable(prompter_->informations.last()));
    QVERIFY(!QFileInfo::exists(In("changed.pdf")));
  }

  // A file of the project is never replaced by the document.
  void neverReplacesAFileOfTheProject() {
    form_->CompRunClick();
    const QByteArray report = test::ReadAll(In("pier 4.kvo"));
    prompter_->fileNames.push_back(In("pier 4.kvo"));
    form_->FileExportReportClick();
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY(prompter_->errors.first().contains("pier 4.kvo"));
    QCOMPARE(test::ReadAll(In("pier 4.kvo")), report);
  }
};

QTEST_MAIN(TReportTest)
#include "report_test.moc"
