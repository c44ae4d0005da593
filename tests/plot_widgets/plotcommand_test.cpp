// korven plot: the graphs of an analysed project written without a display
// by korven-plot, which korven starts; korven itself never loads Qt.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "korven/test/qtfiles.h"
#include "suites.h"
#include "support.h"

namespace korven::plot::test {
namespace {

struct Result {
  int code = -1;
  QString out, err;
};

Result Korven(const QStringList& args) {
  QProcess process;
  process.start(KORVEN_CLI_PATH, args);
  Result result;
  if (!process.waitForFinished(60000)) return result;
  result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  result.err = QString::fromLocal8Bit(process.readAllStandardError());
  return result;
}

// A copy of an example in a temporary folder, analysed by korven run.
struct Project {
  QTemporaryDir dir;
  QString file;
  explicit Project(const QString& example) {
    file = dir.filePath(example);
    korven::test::CopyExample(example, file);
  }
};

class PlotCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void writesEveryAvailableGraph() {
    Project rock("rock-socket-under-soil-english.kvd");
    QCOMPARE(Korven({"run", rock.file}).code, 0);
    const QString out = rock.dir.filePath("pictures");
    const Result r = Korven({"plot", rock.file, "--out", out, "--width", "3", "--height", "2.5", "--dpi", "100"});
    QCOMPARE(r.code, 0);
    const QStringList names = {"skin",       "tip",      "total",           "design-skin", "design-tip",
                               "design-total", "combined", "combined-design", "settlement", "elevation"};
    for (const QString& name : names) {
      const QString picture = out + "/rock-socket-under-soil-english-" + name + ".png";
      QVERIFY2(r.out.contains("wrote " + picture), qPrintable(r.out));
      QCOMPARE(QImage(picture).size(), QSize(300, 250));
    }
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), names.size());
    // The bound graphs of a rock tip are not written, and the note says why.
    QVERIFY2(r.out.contains("not written: settlement-upper, settlement-lower, settlement-combined: "),
             qPrintable(r.out));
    QVERIFY(r.err.isEmpty());

    Project soil("sand-clay-english.kvd");
    QCOMPARE(Korven({"run", soil.file}).code, 0);
    QString bare = soil.file;
    bare.chop(4);  // a name without a period means NAME.kvd
    const Result svg = Korven({"plot", bare, "--format", "svg"});
    QCOMPARE(svg.code, 0);
    QCOMPARE(svg.out.count("wrote "), 13);
    QVERIFY(QFileInfo::exists(soil.dir.filePath("sand-clay-english-elevation.svg")));
    QVERIFY(QFileInfo::exists(soil.dir.filePath("sand-clay-english-settlement-combined.svg")));
    QVERIFY(!svg.out.contains("not written"));
  }

  void refusesWhatItCannotDraw() {
    Project soil("sand-clay-english.kvd");
    Result r = Korven({"plot", soil.file});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("sand-clay-english.kvp not found: run the analysis first"), qPrintable(r.err));

    QCOMPARE(Korven({"run", soil.file}).code, 0);
    // The data file changed after the run: the graphs would be stale.
    std::filesystem::last_write_time(soil.file.toStdString(),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    r = Korven({"plot", soil.file});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("is older than"), qPrintable(r.err));
    std::filesystem::last_write_time(soil.dir.filePath("sand-clay-english.kvp").toStdString(),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(2));

    // A damaged load test names its line and nothing is written.
    const QString csv = soil.dir.filePath("test.csv");
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("load_tons,settlement_in\n0,0\n100,0.2\n200,abc\n");
    file.close();
    const QString out = soil.dir.filePath("out");
    r = Korven({"plot", soil.file, "--out", out, "--measured", csv});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("test.csv, line 4: \"abc\" is not a number."), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(out));

    // A good one is drawn on the four settlement graphs.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("load_tons,settlement_in\n0,0\n100,0.2\n200,0.5\n");
    file.close();
    r = Korven({"plot", soil.file, "--out", out, "--measured", csv});
    QCOMPARE(r.code, 0);

    // Refused before anything is written, the folder of --out included: a
    // picture in the place of a file the command reads, a picture too large.
    const QString load = soil.dir.filePath("pictures/sand-clay-english-settlement.png");
    QDir().mkpath(soil.dir.filePath("pictures"));
    QVERIFY(QFile::copy(csv, load));
    struct Refusal {
      QStringList args;
      QString message;
    } refusals[] = {
        {{"plot", soil.file, "--out", soil.dir.filePath("pictures"), "--measured", load},
         "the picture " + load + " would replace " + load + ", which this command reads; nothing was written"},
        {{"plot", soil.file, "--out", soil.dir.filePath("new"), "--width", "100", "--height", "100", "--dpi", "2400"},
         "a picture of that size and resolution would take too much memory"},
    };
    for (const Refusal& refusal : refusals) {
      r = Korven(refusal.args);
      QCOMPARE(r.code, 1);
      QVERIFY2(r.err.contains(refusal.message), qPrintable(r.err));
      QVERIFY(r.out.isEmpty());
    }
    QVERIFY(!QFileInfo::exists(soil.dir.filePath("new")));
    QCOMPARE(QDir(soil.dir.filePath("pictures")).entryList(QDir::Files), QStringList{"sand-clay-english-settlement.png"});

    // A picture that cannot be written (a full disk under one) fails the
    // command: no other picture is written, and none is said to be.
    const QString full = soil.dir.filePath("full");
    QDir().mkpath(full);
    QVERIFY(QFile::link("/dev/full", full + "/sand-clay-english-tip.svg"));
    r = Korven({"plot", soil.file, "--out", full, "--format", "svg"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("sand-clay-english-tip.svg: no space left on device; no picture was written"), qPrintable(r.err));
    QVERIFY(!r.out.contains("wrote"));
    QCOMPARE(QDir(full).entryList(QDir::Files | QDir::System), QStringList{"sand-clay-english-tip.svg"});

    struct Case {
      QStringList args;
      QString message;
    } cases[] = {
        {{"plot"}, "no data file given"},
        {{"plot", soil.file, "--format", "gif"}, "--format must be png, svg, pdf or bmp"},
        {{"plot", soil.file, "--width", "1"}, "--width must be a number of inches from 2 to 100"},
        {{"plot", soil.file, "--dpi", "72.5"}, "--dpi must be a whole number"},
        {{"plot", soil.file, "--colour"}, "unknown option '--colour'"},
        {{"plot", soil.file, "--out"}, "--out needs a value"},
    };
    for (const Case& c : cases) {
      r = Korven(c.args);
      QCOMPARE(r.code, 2);
      QVERIFY2(r.err.contains(c.message), qPrintable(r.err));
    }
  }

  void korvenItselfNeverLoadsQt() {
    // The libraries a program loads are named in its dynamic section.
    QFile korven(KORVEN_CLI_PATH);
    QVERIFY(korven.open(QIODevice::ReadOnly));
    const QByteArray binary = korven.readAll();
    QVERIFY(!binary.contains("libQt6"));
    QFile plot(KORVEN_PLOT_PATH);
    QVERIFY(plot.open(QIODevice::ReadOnly));
    const QByteArray plotBinary = plot.readAll();
    QVERIFY(plotBinary.contains("libQt6Gui"));
    // korven-plot draws with Qt Gui alone: no widgets, no print support.
    QVERIFY(!plotBinary.contains("libQt6Widgets"));
    QVERIFY(!plotBinary.contains("libQt6PrintSupport"));
    QCOMPARE(QFileInfo(KORVEN_PLOT_PATH).absolutePath(), QFileInfo(KORVEN_CLI_PATH).absolutePath());
  }
};

RegisterSuite registered("PlotCommandTest", [] { return std::make_unique<PlotCommandTest>(); });

}  // namespace
}  // namespace korven::plot::test

#include "plotcommand_test.moc"
