// The analysis run of the main window: saving first, names.dat, the engine
// library loaded from a path and released, the completion messages, the
// plot data read back, the numeric locale around the engine call.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <string>

#include "korven/units/numtext.h"
#include "korven/window/enginelibrary.h"
#include "korven/window/reportwindow.h"
#include "testsupport.h"

using namespace korven;
using namespace korven::window;

namespace {

// Shown when a run completes without trouble; the tests match it with startsWith, because the
// shaft summary and warning counts follow it after a blank line.
const QString kCompleted =
    QStringLiteral("Computations are completed.\nPlease, check output file for results or error messages.");
// Shown instead of kCompleted when the run notes hold an ERROR block or the engine returns a
// nonzero status, as the two tests below show.
const QString kCompletedWithErrors = QStringLiteral(
    "Computations are completed, but there may be errors.\nPlease, check output file for results or error "
    "messages.");

// The lines of fake-engine.log as key=value pairs, in order.
QStringList FakeLog(const QString& folder) {
  // Lines are decoded with the local 8-bit codec and empty lines are dropped; an empty read gives
  // an empty list, which the locale test reports as "the engine was not called".
  return QString::fromLocal8Bit(test::ReadAll(QDir(folder).filePath("fake-engine.log"))).split('\n', Qt::SkipEmptyParts);
}

// Passing nullptr only queries LC_NUMERIC and leaves it unchanged, so tests can take it before and
// after a run to prove the engine call restores the process locale; a null answer becomes "" so
// the comparison still works.
std::string Numeric() {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  return current ? current : "";
}

// A report without the lines that name the run's folder and time.
QByteArray WithoutRunLines(QByteArray report) {
  // Splitting on '\n' leaves any '\r' inside each line, and the join puts back the same
  // separators, so the result differs from the input only by the dropped lines.
  QList<QByteArray> lines = report.split('\n');
  lines.removeIf([](const QByteArray& line) {
    // A line counts as the date line only when it holds both "Date:  " and "Time:  " with their
    // two blanks; these lines and the path line differ between two folders and two runs.
    return (line.contains("Date:  ") && line.contains("Time:  ")) || line.contains("Path to file locations");
  });
  return lines.join('\n');
}

}  // namespace

// Each test copies an example into a folder of its own through the fixture, and prompter_ records
// every message, offer and save request instead of showing it, so the tests count and read them.
class TRunTest : public QObject, protected test::TMainFormFixture {
  Q_OBJECT

 private:
  // A fresh folder holding a copy of an example, with a blank in its name.
  QString Project(const QString& folderName, const QString& example = QStringLiteral("sand-clay-english.kvd")) {
    // The copy is always named "pier 4.kvd", so the tests look for "pier 4.kvo", "pier 4.kvp" and
    // "pier 4.kvr" beside it.
    return CopyOfExample(folderName, QStringLiteral("pier 4.kvd"), example);
  }

  // The engine path is set before the file is opened, and messages from opening are cleared so
  // that later size checks count only those of the run.
  void OpenForRun(const QString& file, const QString& engine) {
    form_->SetEnginePath(engine);
    form_->OpenDataFile(file, app::ReadMode::Current, true, true);
    prompter_->informations.clear();
  }

 private slots:
  void initTestCase() { StartSuite(); }

  // The fake engine's variables are cleared first, so a value set by an earlier test never steers
  // the fake engine in the next one.
  void init() {
    qunsetenv("KORVEN_FAKE_STATUS");
    qunsetenv("KORVEN_FAKE_PLOT");
    qunsetenv("KORVEN_FAKE_REPORT");
    qunsetenv("KORVEN_FAKE_NOTES");
    StartTest();
  }

  void cleanup() { EndTest(); }

  void runsTheEngineAndReadsItsResults() {
    const QString file = Project(QStringLiteral("real run"));
    OpenForRun(file, QStringLiteral(KORVEN_CALC_PATH));
    form_->Project().Data().TITLE = "Bridge bent 4";
    // The title is changed and the project marked modified, so the run must save first; the file's
    // first line then proves the save happened.
    form_->Project().SetModified(true);
    const std::string before = Numeric();

    form_->CompRunClick();

    // The message offers the report, with the most efficient shaft.
    QVERIFY(prompter_->informations.isEmpty());
    QCOMPARE(prompter_->offers.size(), 1);
    QVERIFY(prompter_->offers.first().startsWith(kCompleted + "\n\nMost efficient shaft: stem 3.00 ft, base 3.00 ft"));
    QVERIFY(prompter_->errors.isEmpty());
    QVERIFY(!form_->Project().IsModified());  // saved before the run
    QVERIFY(test::ReadAll(file).startsWith("Bridge bent 4"));
    const QString folder = QFileInfo(file).absolutePath();
    // Each of these files must sit beside the data file after a real run.
    for (const char* twin : {"pier 4.kvo", "pier 4.kvp", "pier 4.kvr", "TZDATA.DAT"})
      QVERIFY2(QFileInfo::exists(QDir(folder).filePath(twin)), twin);
    // After a successful run names.dat is gone; when the engine cannot be loaded it stays, as
    // missingEngineIsReported checks.
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath("names.dat")));
    // The run leaves the process in the project's folder, compared as a canonical path so a linked
    // temporary folder still matches.
    QCOMPARE(QDir::currentPath(), QFileInfo(folder).canonicalFilePath());
    QVERIFY(form_->PlotsAvailable());
    QVERIFY(form_->Graphs().pltSkin.CurveCount() == 3);  // 3 to 4 ft in half-foot steps
    QCOMPARE(Numeric(), before);
    QVERIFY(test::ReadAll(QDir(folder).filePath("pier 4.kvo")).contains("Name of input data file     : pier 4.kvd"));

    // A second run loads the engine afresh.
    form_->CompRunClick();
    // The prompter keeps every offer, so a second successful run makes the count two.
    QCOMPARE(prompter_->offers.size(), 2);
  }

  // A run whose input checks write an ERROR block (a clay of 40 lb/ft^3,
  // lighter than water) completes with the message that warns of errors,
  // and its graphs are still read.
  void anErrorBlockOfTheEngineGivesTheSecondMessage() {
    const QString file = Project(QStringLiteral("light clay"));
    QByteArray text = test::ReadAll(file);
    // Checked first so that the replace below cannot silently change nothing if the example's clay
    // lines differ.
    QVERIFY(text.contains("0 120 0.0 1000") && text.contains("0 120 0.0 1500"));
    text.replace("0 120 0.0 1000", "0 40 0.0 1000").replace("0 120 0.0 1500", "0 40 0.0 1500");
    {
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text);
    }
    OpenForRun(file, QStringLiteral(KORVEN_CALC_PATH));
    form_->CompRunClick();
    QVERIFY(prompter_->informations.isEmpty());
    QCOMPARE(prompter_->offers.size(), 1);
    QVERIFY2(prompter_->offers.first().startsWith(kCompletedWithErrors + "\n\n"), qPrintable(prompter_->offers.first()));
    QVERIFY2(prompter_->offers.first().contains("error"), qPrintable(prompter_->offers.first()));
    QVERIFY(form_->PlotsAvailable());
    // The ERROR block is looked for in the run notes (.kvr), not in the report.
    QVERIFY(test::ReadAll(QDir(QFileInfo(file).absolutePath()).filePath("pier 4.kvr")).contains("*ERROR*"));
  }

  void handsTheEngineNamesDatInTheClassicLocale() {
    // Any locale other than "C" shows whether the call is wrapped.
    if (!std::setlocale(LC_NUMERIC, "C.UTF-8") && !std::setlocale(LC_NUMERIC, "C.utf8"))
      QSKIP("no C.UTF-8 locale on this machine");
    const std::string userLocale = Numeric();
    SetUserDecimalSeparator(',');
    const QString file = Project(QStringLiteral("fake run"));
    OpenForRun(file, QStringLiteral(KORVEN_FAKE_ENGINE));

    form_->CompRunClick();

    const QString folder = QFileInfo(file).absolutePath();
    const QStringList log = FakeLog(folder);
    QVERIFY2(!log.isEmpty(), "the engine was not called");
    // The fake engine logs the request, its working folder and the LC_NUMERIC it saw, then one
    // entry for each line of names.dat.
    QCOMPARE(log.value(0), QStringLiteral("request=17"));
    QCOMPARE(log.value(1), QStringLiteral("folder=") + QFileInfo(folder).canonicalFilePath());
    QCOMPARE(log.value(2), QStringLiteral("numeric=C"));
    const QString path = QFileInfo(file).absoluteFilePath();
    // After two leading entries, names.dat lists the data file and then the .kvo, .kvp and .kvr
    // paths made from it by swapping the extension.
    const QStringList names{"names=2012.7.17", "names=0", "names=" + path,
                            "names=" + QString(path).replace(".kvd", ".kvo"),
                            "names=" + QString(path).replace(".kvd", ".kvp"),
                            "names=" + QString(path).replace(".kvd", ".kvr")};
    QCOMPARE(log.mid(3), names);
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath("names.dat")));
    // Restored afterwards.
    QCOMPARE(Numeric(), userLocale);
    QCOMPARE(UserDecimalSeparator(), ',');
    SetUserDecimalSeparator('.');
    // The application's separator and the process locale are put back, so later tests start from
    // the period and "C".
    std::setlocale(LC_NUMERIC, "C");
  }

  void nonzeroStatusWarnsAndStillLoadsTheGraphs() {
    const QString file = Project(QStringLiteral("status three"));
    const QString plot = QDir(work_.path()).filePath("source.kvp");
    QVERIFY(test::WriteAll(plot, test::PlotText(3)));
    // A status of 3 makes the fake engine report failure, while KORVEN_FAKE_PLOT still gives it a
    // plot file to leave.
    qputenv("KORVEN_FAKE_STATUS", "3");
    qputenv("KORVEN_FAKE_PLOT", plot.toLocal8Bit());
    OpenForRun(file, QStringLiteral(KORVEN_FAKE_ENGINE));
    // No plots before the run, so plots afterwards can only have come from this run.
    QVERIFY(!form_->PlotsAvailable());

    form_->CompRunClick();

    // The fake engine wrote no report: nothing to offer.
    QCOMPARE(prompter_->informations.size(), 1);
    // With no report there is nothing to offer, so the message arrives as a plain information with
    // the error wording.
    QVERIFY(prompter_->informations.first().startsWith(kCompletedWithErrors + "\n\nThe output file could not be read."));
    QVERIFY(form_->PlotsAvailable());
    QCOMPARE(form_->Graphs().pltSkin.PointCount(), 4);
    QVERIFY(form_->Action(Command::ToolCombine)->isEnabled());
    QVERIFY(!QFileInfo::exists(QDir(QFileInfo(file).absolutePath()).filePath("names.dat")));
  }

  // The message after a run, the status bar and the report offered, from
  // the files a fake engine leaves: a report in SI units with 30 warning
  // blocks, run notes with two.
  void headlineComesFromTheRunFiles() {
    const QString file = Project(QStringLiteral("headline"));
    const QString notes = QDir(work_.path()).filePath("headline.kvr");
    // The run notes this fake engine leaves hold two warning blocks, matching "2 in the run notes"
    // below.
    QVERIFY(test::WriteAll(notes, " 15 76 0 76\n\n*** WARNING ***\nA\n\n       INCREASE THE SOIL DEPTH TO GIVE\n"));
    qputenv("KORVEN_FAKE_REPORT", test::GoldenFile("gravel-si-lrfd", ".kvo").toLocal8Bit());
    qputenv("KORVEN_FAKE_NOTES", notes.toLocal8Bit());
    OpenForRun(file, QStringLiteral(KORVEN_FAKE_ENGINE));
    // With acceptOffers set, the prompter takes the offered action, so the report window should
    // open.
    prompter_->acceptOffers = true;

    form_->CompRunClick();

    // The whole text is compared: figures come from the SI report and counts from both files.
    QCOMPARE(prompter_->offers,
             QStringList{kCompleted +
                         "\n\nMost efficient shaft: stem 1.2 m, base 1.2 m, length 12 m; ultimate capacity 8657.34 kN."
                         "\nWarnings and errors: 30 in the report, 2 in the run notes. Read them before using the "
                         "figures."});
    QCOMPARE(prompter_->offerActions, QStringList{"Open Report"});
    QVERIFY(prompter_->informations.isEmpty());
    QVERIFY2(form_->RunStatus().startsWith("Last run (pier 4.kvd, "), qPrintable(form_->RunStatus()));
    QVERIFY(form_->RunStatus().endsWith(
        "stem 1.2 m, base 1.2 m, length 12 m, ultimate capacity 8657.34 kN; warnings: 30 in the report, 2 in the "
        "run notes"));
    QVERIFY2(form_->SavedStatus().startsWith("Saved " + QFileInfo(file).absoluteFilePath()),
             qPrintable(form_->SavedStatus()));
    // The offer was taken: the report window shows this report.
    TReportWindow* report = form_->ReportWindow();
    QVERIFY(report != nullptr);
    QCOMPARE(QFileInfo(report->FileName()).fileName(), QStringLiteral("pier 4.kvo"));
    QCOMPARE(report->Marks().size(), std::size_t{30});

    // Declined, the message leaves the windows as they are.
    prompter_->acceptOffers = false;
    report->parentWidget()->close();
    // Closing the subwindow is finished through the event loop, so the test waits with QTRY_VERIFY
    // until the form no longer holds the window.
    QTRY_VERIFY(form_->ReportWindow() == nullptr);
    form_->CompRunClick();
    QCOMPARE(prompter_->offers.size(), 2);
    QVERIFY(form_->ReportWindow() == nullptr);
  }

  void damagedPlotFileIsReported() {
    const QString file = Project(QStringLiteral("damaged plot"));
    const QString plot = QDir(work_.path()).filePath("damaged.kvp");
    // A header and then a row with a word where a number belongs: reading it must fail.
    QVERIFY(test::WriteAll(plot, " 1 4 3\r\n0 0 0 oops\r\n"));
    qputenv("KORVEN_FAKE_PLOT", plot.toLocal8Bit());
    OpenForRun(file, QStringLiteral(KORVEN_FAKE_ENGINE));

    form_->CompRunClick();

    // The completion message comes first, then the error about the plot; the graphs stay
    // unavailable and the combine tool disabled.
    QCOMPARE(prompter_->informations.size(), 2);
    QVERIFY(prompter_->informations.first().startsWith(kCompleted));
    QCOMPARE(prompter_->informations.last(), QStringLiteral("An error occured in running the main program."));
    QVERIFY(!form_->PlotsAvailable());
    QVERIFY(!form_->Action(Command::ToolCombine)->isEnabled());
  }

  void missingEngineIsReported() {
    QFETCH(QString, engine);
    const QString file = Project(QStringLiteral("no engine"));
    OpenForRun(file, engine);
    const std::string before = Numeric();

    form_->CompRunClick();

    // Each data row fails at a different stage of loading, yet all give this one message, and the
    // locale is untouched.
    QCOMPARE(prompter_->informations, QStringList{QStringLiteral("Attempt to initialize DLL failed")});
    QVERIFY(!form_->PlotsAvailable());
    QCOMPARE(Numeric(), before);
    // Nothing ran: the run request stays for a look, no report appeared.
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("names.dat")));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath("pier 4.kvo")));
    // Removed by the test because a failed run leaves it behind.
    QFile::remove(QDir(folder).filePath("names.dat"));
  }
  void missingEngineIsReported_data() {
    QTest::addColumn<QString>("engine");
    // A path in a folder that does not exist, a text file under a library's name, and a real
    // library lacking the entry point.
    QTest::newRow("no such file") << QDir(work_.path()).filePath("nowhere/korvencalc.so");
    // A file that is not a library.
    const QString text = QDir(work_.path()).filePath("korvencalc.txt");
    test::WriteAll(text, "not a library");
    QTest::newRow("not a library") << text;
    // A library without the entry point.
    QTest::newRow("no entry point") << QStringLiteral(KORVEN_NO_ENTRY_ENGINE);
  }

  void untitledRunEndsSilentlyWhenSaveAsIsCancelled() {
    const QString folder = QDir(work_.path()).filePath("untitled");
    QDir().mkpath(folder);
    // The empty folder is made current, so any names.dat or engine log the run wrote would show up
    // in it.
    QDir::setCurrent(folder);
    form_->SetEnginePath(QStringLiteral(KORVEN_FAKE_ENGINE));
    form_->FileNewClick();

    // Running an untitled project first asks for a file name; cancelling ends the run with no
    // message at all.
    form_->CompRunClick();  // the save dialog answers "" (cancel)

    QCOMPARE(prompter_->saveRequests.size(), 1);
    QCOMPARE(prompter_->saveRequests.first().title, QStringLiteral("Save NewShaft As"));
    QVERIFY(prompter_->informations.isEmpty());
    QVERIFY(prompter_->errors.isEmpty());
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());  // no names.dat, no engine log
    QCOMPARE(QString::fromStdString(form_->Project().Data().FileName), QStringLiteral("NewShaft.kvd"));
  }

  void failedSaveStopsTheRun() {
    const QString file = Project(QStringLiteral("failed save"));
    OpenForRun(file, QStringLiteral(KORVEN_FAKE_ENGINE));
    // A folder that does not exist cannot take the data file.
    const QString gone = QDir(work_.path()).filePath("gone/pier 4.kvd");
    // Only the name in memory is pointed at a missing folder, so the save before the run must
    // fail.
    form_->Project().Data().FileName = gone.toStdString();

    form_->CompRunClick();

    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY(prompter_->errors.first().contains("pier 4.kvd"));
    QVERIFY(prompter_->informations.isEmpty());
    // Neither the engine log nor names.dat exists, so the engine was never called after the failed
    // save.
    QVERIFY(!QFileInfo::exists(QDir(QFileInfo(file).absolutePath()).filePath("fake-engine.log")));
    QVERIFY(!QFileInfo::exists(QDir(QFileInfo(file).absolutePath()).filePath("names.dat")));
  }

  void dataFileNameWithALineBreakIsRefused() {
    // names.dat holds one path a line: such a name would send the engine's
    // output to other files.
    const QString folder = QDir(work_.path()).filePath("line break");
    QDir().mkpath(folder);
    // A real file whose name contains a newline.
    const QString file = QDir(folder).filePath("pier\n4.kvd");
    QVERIFY(test::CopyExample(QStringLiteral("sand-clay-english.kvd"), file));
    OpenForRun(file, QStringLiteral(KORVEN_FAKE_ENGINE));

    form_->CompRunClick();

    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY(prompter_->errors.first().contains("line break"));
    QVERIFY(prompter_->informations.isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath("names.dat")));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath("fake-engine.log")));
  }

  void commaLocaleRunMatchesTheCommandLineRunner() {
    // Qt takes the process locale from the environment; a German user runs
    // the analysis with LC_ALL=de_DE.UTF-8.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
      QSKIP("the de_DE.UTF-8 locale is not installed (CI generates it with locale-gen)");
    // Confirms the locale really gives a comma before the run.
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));

    const QString file = Project(QStringLiteral("comma locale"), QStringLiteral("five-layers-english-asd.kvd"));
    const QString folder = QFileInfo(file).absolutePath();
    OpenForRun(file, QStringLiteral(KORVEN_CALC_PATH));
    form_->CompRunClick();
    QCOMPARE(prompter_->offers.size(), 1);
    QVERIFY(prompter_->offers.first().startsWith(kCompleted));
    // The run must leave the comma locale in place, then the test restores the previous one.
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));  // restored
    std::setlocale(LC_ALL, previous.c_str());

    QMap<QString, QByteArray> window;
    for (const char* twin : {"pier 4.kvo", "pier 4.kvp", "pier 4.kvr"})
      window[twin] = test::ReadAll(QDir(folder).filePath(twin));
    QVERIFY(window["pier 4.kvp"].contains("E+"));

    // The untouched example through korven run, in a folder of its own:
    // a data file saved with commas would not give the same figures.
    const QString pristine = Project(QStringLiteral("comma locale cli"), QStringLiteral("five-layers-english-asd.kvd"));
    const QString cliFolder = QFileInfo(pristine).absolutePath();
    QProcess cli;
    cli.setWorkingDirectory(cliFolder);
    // The command-line runner works in a second, untouched copy of the same example in its own
    // folder.
    cli.start(QStringLiteral(KORVEN_CLI_PATH), {QStringLiteral("run"), pristine});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);

    // All three files must match byte for byte; the report is compared without its date and path
    // lines, which differ between the two runs.
    for (auto it = window.cbegin(); it != window.cend(); ++it) {
      QByteArray expected = test::ReadAll(QDir(cliFolder).filePath(it.key()));
      QByteArray actual = it.value();
      if (it.key().endsWith(".kvo")) {
        expected = WithoutRunLines(expected);
        actual = WithoutRunLines(actual);
      }
      QVERIFY2(actual == expected, qPrintable(it.key()));
    }
  }
};

// ----------------------------------------------------------- library holder

class TLibraryHolderTest : public QObject {
  Q_OBJECT

 private slots:
  // One holder passes through three failures, each checked by its exact message: lookup before any
  // load, a missing file, and a file that is no library.
  void reportsEachFailureByItsText() {
    TLibraryHolder holder;
    try {
      holder.Lookup("_ISHAFT");
      QFAIL("a lookup without a library must fail");
    } catch (const LibraryError& e) {
      QCOMPARE(QString(e.what()), QStringLiteral("Library is not open"));
    }
    holder.SetPath(QStringLiteral("/nonexistent/korvencalc.so"));
    try {
      holder.Load();
      QFAIL("loading a missing file must fail");
    } catch (const LibraryError& e) {
      QCOMPARE(QString(e.what()), QStringLiteral("Library could not be located"));
    }
    QTemporaryDir dir;
    const QString text = QDir(dir.path()).filePath("korvencalc.so");
    QVERIFY(test::WriteAll(text, "not a library"));
    holder.SetPath(text);
    try {
      holder.Load();
      QFAIL("loading a text file must fail");
    } catch (const LibraryError& e) {
      QCOMPARE(QString(e.what()), QStringLiteral("Library failed to properly initialize"));
    }
  }

  void loadsLooksUpAndReleases() {
    TLibraryHolder holder;
    holder.SetPath(QStringLiteral(KORVEN_FAKE_ENGINE));
    holder.Load();
    // A second Load on a loaded holder does nothing.
    holder.Load();  // already loaded: nothing happens
    QVERIFY(holder.IsLoaded());
    QVERIFY(holder.Lookup("_ISHAFT") != nullptr);
    // An unknown name gives nullptr rather than an exception, unlike a lookup with no library
    // open.
    QVERIFY(holder.Lookup("NoSuchFunction") == nullptr);
    // Changing the path unloads the current library, so Load must be called again.
    holder.SetPath(QStringLiteral(KORVEN_CALC_PATH));  // releases the first
    QVERIFY(!holder.IsLoaded());
    holder.Load();
    QVERIFY(holder.Lookup("ISHAFT") != nullptr);
    holder.Release();
    QVERIFY(!holder.IsLoaded());
  }
};

// A main of its own runs two test classes under one QApplication; each object lives in its own
// scope, so it is destroyed before the next suite starts.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int status = 0;
  {
    TLibraryHolderTest holder;
    // The statuses are OR'd together, so a failure in either suite makes the exit code nonzero.
    status |= QTest::qExec(&holder, argc, argv);
  }
  {
    TRunTest run;
    status |= QTest::qExec(&run, argc, argv);
  }
  return status;
}

#include "run_test.moc"
