// The main window: menus and tool bar, caption, files and recent files,
// settings, start-up, the design method, the graph commands, text files,
// help, the child-window interface and the data-dialog seam.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <sys/stat.h>

#include "korven/app/soiltables.h"
#include "korven/ui/mdichild.h"
#include "korven/window/aboutbox.h"
#include "korven/window/elevationform.h"
#include "korven/window/helpwindow.h"
#include "testsupport.h"

using namespace korven;
using namespace korven::window;

namespace {

// The texts of a menu's items in order; "-" for a visible separator.
QStringList MenuTexts(QMenu* menu) {
  // Collects the texts a user would see in the menu. Hidden actions are left out, so a menu's list
  // and count include only its visible items.
  QStringList texts;
  for (QAction* action : menu->actions()) {
    if (!action->isVisible()) continue;
    if (action->isSeparator())
      texts << QStringLiteral("-");
    else
      texts << action->text();
  }
  return texts;
}

// Finds a menu-bar menu by its exact text, mnemonic ampersand included, so "&File" matches but
// "File" does not. Returns null when no title matches.
QMenu* TopMenu(TMainForm& form, const QString& title) {
  for (QAction* action : form.menuBar()->actions())
    if (action->text() == title) return action->menu();
  return nullptr;
}

// Emits a menu's aboutToShow as opening it does.
void Popup(QMenu* menu) { emit menu->aboutToShow(); }

// A child window that records the store requests and may refuse them.
class TRecordingChild : public QWidget, public ui::TMdiChild {
 public:
  // Counts every store request. The return value is how the child accepts or refuses: false makes
  // the window stop the command that asked.
  bool StoreValues() override {
    ++stores;
    return accept;
  }
  // Counts reloads, so a test can see that a change such as the unit system pushed new values into
  // open children.
  void LoadValues() override { ++loads; }
  int stores = 0;
  int loads = 0;
  // Starts out accepting, so commands go ahead unless a test turns this off.
  bool accept = true;
};

// A plot window that records which graph asked for it.
struct TRecordingPlotWindow : TPlotWindow {
  // Keeps references only: the plot and the log list must outlive this window. The test's factory
  // lambda captures the log by reference.
  explicit TRecordingPlotWindow(TGraphPlot& plot, QList<TGraphPlot*>& log) : plot_(plot), log_(log) {}
  // Shows nothing; it appends the address of the graph that asked. The test then compares
  // addresses to see which graph a command opened.
  void ShowWindow() override { log_ << &plot_; }
  TGraphPlot& plot_;
  QList<TGraphPlot*>& log_;
};

// Receives the file URLs the help commands open.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  // The URLs in the order they were received. Two help commands give two entries.
  QList<QUrl> urls;
 public slots:
  // QDesktopServices calls this slot by the name "open" given to setUrlHandler, so the slot name
  // and that string must stay the same.
  void open(const QUrl& url) { urls << url; }
};

}  // namespace

// form_, prompter_, work_, settingsDir_ and startFolder_ are not declared here; they come from
// TMainFormFixture. prompter_ answers every dialog from queues the tests fill, so the tests never
// block on a real dialog.
class TMainFormTest : public QObject, protected test::TMainFormFixture {
  Q_OBJECT

 private:
  // A folder inside the test's work area, chosen by name, so each test keeps its files apart.
  QString Folder(const QString& name) { return WorkFolder(name); }
  // Copies an example data file into the named work folder under the given name and returns its
  // path. The default example is used unless a test picks another.
  QString Example(const QString& folder, const QString& name,
                  const QString& example = QStringLiteral("sand-clay-english.kvd")) {
    return CopyOfExample(folder, name, example);
  }
  // The project's current data file name as a QString, for comparisons against the paths the tests
  // build.
  QString FileName() const { return QString::fromStdString(form_->Project().Data().FileName); }

 private slots:
  // Runs once before all tests, unlike init, which runs before each one.
  void initTestCase() { StartSuite(); }

  // The settings are redirected before StartTest, so whatever it creates reads the private empty
  // settings and not the user's.
  void init() {
    // Every test starts from empty settings.
    test::UsePrivateSettings(settingsDir_.path());
    StartTest();
  }

  // Both factories are reset because the lambdas tests install capture locals such as shown and
  // made by reference. Left in place, a later test would call into a dead stack frame.
  void cleanup() {
    EndTest();
    TGraphPlot::SetWindowFactory(nullptr);
    TMainForm::SetDataDialogFactory(nullptr);
  }

  // Checks the exact menu-bar titles, menu items, separators and shortcuts. The trailing spaces in
  // two Graphics items are compared as they stand.
  void menusHoldEveryItemInOrder() {
    const QStringList titles{"&File", "Da&ta", "&Computation", "&Graphics", "&Window", "&Help"};
    QStringList bar;
    for (QAction* action : form_->menuBar()->actions()) bar << action->text();
    QCOMPARE(bar, titles);

    // File has two separators here. The recent-file entries appear only once a menu has been
    // popped with files remembered.
    QCOMPARE(MenuTexts(TopMenu(*form_, "&File")),
             (QStringList{"&New", "&Open...", "&Save", "Save &As...", "-", "Export &Report (PDF)...",
                          "&Print Report...", "-", "E&xit"}));
    QCOMPARE(MenuTexts(TopMenu(*form_, "Da&ta")),
             (QStringList{"&Title", "&Units", "Design Method (ASD or LRFD)", "&Drilled-Shaft Properties",
                          "Soil &Layer Data", "&Factor of Safety (Allowable Stress Design)",
                          "&Computation Methods", "&Water Table", "Control &Options..."}));
    QCOMPARE(MenuTexts(form_->findChild<QMenu*>("UnitsMenu")),
             (QStringList{"&English Units (lbs, in)", "&SI Units (kN, m)"}));
    QCOMPARE(MenuTexts(form_->findChild<QMenu*>("DesignMenu")),
             (QStringList{"ASD (Allowable Stress Design)", "LRFD (Load Resistance Factor Design)"}));
    QCOMPARE(MenuTexts(form_->findChild<QMenu*>("MethodMenu")),
             (QStringList{"Specify the shaft length", "Specify the design load"}));
    QCOMPARE(MenuTexts(TopMenu(*form_, "&Computation")),
             (QStringList{"&Run Analysis", "View O&utput", "Edit I&nput Text", "Edit &Processor-Run Notes",
                          "Edit &Output Text", "&View Shaft Elevation"}));
    QCOMPARE(MenuTexts(TopMenu(*form_, "&Graphics")),
             (QStringList{"Ultimate &Skin Friction vs Depth", "Ultimate &Tip Resistance vs Depth",
                          "Ultimate Total &Capacity vs Depth", "-", "ASD/LRFD Skin Friction vs Depth ",
                          "ASD/LRFD Tip Resistance vs Depth ", "ASD/LRFD Total Capacity vs Depth", "-",
                          "C&ombined Plots vs Depth (ultimate)", "Combined Plots vs Depth (ASD/LRFD)", "-",
                          "Axial Load vs Settlement (averaged)", "Axial Load vs Settlement (upper bound)",
                          "Axial Load vs Settlement (lower bound)", "Combined Plots of Load vs Settlement"}));
    QCOMPARE(MenuTexts(TopMenu(*form_, "&Help")),
             (QStringList{"&Contents", "&User's Manual", "&Technical Manual", "&About...", "&Check for Updates"}));
    // Only these three commands are checked for shortcuts.
    QCOMPARE(form_->Action(Command::FileNew)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(form_->Action(Command::FileOpen)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(form_->Action(Command::FileSave)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

    // Ten tool-bar buttons with their hints, in order.
    QStringList hints;
    // Separators are skipped. Every real button must carry an icon as well as the hint compared
    // below.
    for (QAction* action : form_->findChild<QToolBar*>("ToolBar")->actions())
      if (!action->isSeparator()) {
        hints << action->toolTip();
        QVERIFY(!action->icon().isNull());
      }
    QCOMPARE(hints, (QStringList{"New File", "Open File", "Save File", "Run Data File", "Soil layer Data",
                                 "View Output", "View Soil Profile", "Combined Plot (Ultimate)",
                                 "Combined Plot (LRFD/ASD)", "Load vs. Settlement"}));
  }

  // The caption names the data file and marks unsaved changes ("[*]" is
  // where Qt shows the mark); the status bar names the file saved.
  void captionFollowsTheDataFile() {
    // The caption is "KORVEN", the version, then the project name. "[*]" always ends it as the
    // place where Qt draws the modified mark.
    QCOMPARE(form_->windowTitle(), QStringLiteral("KORVEN 2012.7.17 - NewShaft[*]"));
    QVERIFY(!form_->isWindowModified());
    // "site.a.kvd" shows as "Site": the caption capitalises the first letter and drops the name
    // from the first dot on.
    form_->OpenDataFile(Example("caption", "site.a.kvd"), app::ReadMode::Current, true, true);
    QCOMPARE(form_->windowTitle(), QStringLiteral("KORVEN 2012.7.17 - Site[*]"));
    QVERIFY(!form_->isWindowModified());
    // A change made without telling the window (a typed value) is seen too.
    form_->Project().SetModified(true);
    // Polled with QTRY because nothing tells the window about this change directly; the test waits
    // until the window notices and sets the mark.
    QTRY_VERIFY(form_->isWindowModified());
    // No save has happened yet, so the status text is empty.
    QVERIFY(form_->SavedStatus().isEmpty());
    // The prompter hands this path to the next Save As dialog, in queue order.
    prompter_->fileNames.push_back(QDir(Folder("caption")).filePath("pier 7.kvd"));
    form_->FileSaveAsClick();
    QCOMPARE(form_->windowTitle(), QStringLiteral("KORVEN 2012.7.17 - Pier 7[*]"));
    QVERIFY(!form_->isWindowModified());
    // The status names the full saved path followed by " at " and a time. Only the prefix is
    // compared, so the time does not matter.
    QVERIFY(form_->SavedStatus().startsWith("Saved " + QDir(Folder("caption")).filePath("pier 7.kvd") + " at "));
    // A "[*]" of the file's own name is no mark.
    prompter_->fileNames.push_back(QDir(Folder("caption")).filePath("a[*]b.kvd"));
    form_->FileSaveAsClick();
    // "a[*]b" becomes "A[*][*]b": Qt shows a doubled "[*][*]" as a literal "[*]", so only the
    // final "[*]" acts as the modified mark.
    QCOMPARE(form_->windowTitle(), QStringLiteral("KORVEN 2012.7.17 - A[*][*]b[*]"));
    // The first request was titled with the project name at that moment, "Site", not the later
    // "Pier 7".
    QCOMPARE(prompter_->saveRequests.first().title, QStringLiteral("Save Site As"));
    QCOMPARE(prompter_->saveRequests.first().filters,
             (QStringList{"KORVEN 7.0(*.kvd)", "All File(*.*)"}));
    QCOMPARE(prompter_->saveRequests.first().defaultSuffix, QStringLiteral("kvd"));
  }

  // The index of the chosen filter decides how the file is read. Index 1 reads the older form, so
  // CurrentFormat comes out false.
  void openUsesTheFilterForTheReadingMode() {
    const QString file = Example("open", "old.kvd");
    prompter_->fileNames.push_back(file);
    prompter_->chosenFilter = 1;  // "KORVEN 6.0(*.kvd)": the older-version form
    form_->FileOpenClick();
    QCOMPARE(prompter_->openRequests.size(), 1);
    QCOMPARE(prompter_->openRequests.first().title, QStringLiteral("Open"));
    QCOMPARE(prompter_->openRequests.first().filters,
             (QStringList{"KORVEN 2012(*.kvd)", "KORVEN 6.0(*.kvd)", "All Files(*.*)"}));
    QCOMPARE(FileName(), file);
    QVERIFY(!form_->Project().Data().CurrentFormat);
    // Opening changes the process's current folder to the file's folder, in canonical form, so
    // symlinks in the temporary path are resolved.
    QCOMPARE(QDir::currentPath(), QFileInfo(Folder("open")).canonicalFilePath());
    QCOMPARE(form_->RecentFiles().At(0), file.toStdString());

    // A recent file opens with the filter chosen last.
    prompter_->chosenFilter = 0;
    // new.kvd goes to the top of the recent list, which puts old.kvd at index 1 for
    // RecentFileClick below.
    prompter_->fileNames.push_back(Example("open", "new.kvd"));
    form_->FileOpenClick();
    QVERIFY(form_->Project().Data().CurrentFormat);
    form_->RecentFileClick(1);
    QCOMPARE(FileName(), file);
    // old.kvd was first opened in the older form, yet it now reads as current because the last
    // chosen filter was 0.
    QVERIFY(form_->Project().Data().CurrentFormat);
  }

  // Each replacing command asks once when the project is modified. Cancel keeps everything, Yes
  // saves first, and No drops the changes.
  void confirmDiscardBeforeReplacingTheProject() {
    const QString file = Example("discard", "pier.kvd");
    form_->OpenDataFile(file, app::ReadMode::Current, true, true);
    form_->Project().Data().TITLE = "Edited";
    form_->Project().SetModified(true);

    prompter_->answers = {ui::Answer::Cancel};
    form_->FileNewClick();
    QCOMPARE(prompter_->questions, QStringList{"Do you want to save any changes?"});
    QCOMPARE(FileName(), file);

    prompter_->answers = {ui::Answer::Yes};  // saves, then goes on
    form_->FileNewClick();
    QCOMPARE(FileName(), QStringLiteral("NewShaft.kvd"));
    // The save went into the original file, whose text begins with the edited title.
    QVERIFY(test::ReadAll(file).startsWith("Edited"));

    // Untitled: Yes opens Save As; cancelling it keeps the project.
    form_->Project().SetModified(true);
    // With no queued file name the Save As dialog comes back cancelled. New then stops and the
    // project stays modified.
    prompter_->answers = {ui::Answer::Yes};
    form_->FileNewClick();
    QCOMPARE(prompter_->saveRequests.size(), 1);
    QVERIFY(form_->Project().IsModified());

    // No throws the changes away and starts a new, unmodified project.
    prompter_->answers = {ui::Answer::No};
    form_->FileNewClick();
    QVERIFY(!form_->Project().IsModified());
  }

  void failedSaveKeepsTheProject() {
    // Yes with a save that fails must not throw the edits away.
    form_->OpenDataFile(Example("failed save", "pier.kvd"), app::ReadMode::Current, true, true);
    // The folder does not exist, so saving to this path fails.
    const QString gone = QDir(work_.path()).filePath("no folder/pier.kvd");
    form_->Project().Data().FileName = gone.toStdString();
    form_->Project().Data().TITLE = "Edited";
    form_->Project().SetModified(true);
    prompter_->answers = {ui::Answer::Yes};
    form_->FileNewClick();
    // The failed save is reported once as an error. After that New stops, keeping the name, the
    // title and the modified flag.
    QCOMPARE(prompter_->errors.size(), 1);
    QCOMPARE(FileName(), gone);
    QCOMPARE(QString::fromStdString(form_->Project().Data().TITLE), QStringLiteral("Edited"));
    QVERIFY(form_->Project().IsModified());
  }

  void recentFilesMoveToTopAndAreKept() {
    QStringList files;
    // Eleven files are copied but only ten are opened at first, to fill the list to its limit of
    // 10.
    for (int i = 1; i <= 11; ++i) files << Example("recent", QStringLiteral("f%1.kvd").arg(i));
    for (int i = 0; i < 10; ++i) form_->OpenDataFile(files[i], app::ReadMode::Current, true, true);
    QCOMPARE(form_->RecentFiles().Count(), 10);
    // The newest is first: after f1..f10 the order is f10, f9, ..., f1.
    QCOMPARE(form_->RecentFiles().At(0), files[9].toStdString());

    // The tenth-newest moves to the top.
    form_->OpenDataFile(files[0], app::ReadMode::Current, true, true);
    QCOMPARE(form_->RecentFiles().At(0), files[0].toStdString());
    QCOMPARE(form_->RecentFiles().At(1), files[9].toStdString());
    QCOMPARE(form_->RecentFiles().At(9), files[1].toStdString());
    // An eleventh file drops the oldest.
    form_->OpenDataFile(files[10], app::ReadMode::Current, true, true);
    QCOMPARE(form_->RecentFiles().At(0), files[10].toStdString());
    QCOMPARE(form_->RecentFiles().At(9), files[2].toStdString());

    // The menu: numbered, shortened in the current folder.
    QDir::setCurrent(Folder("recent"));
    QMenu* file = TopMenu(*form_, "&File");
    // Popping the menu fills in the recent-file entries.
    Popup(file);
    QStringList texts = MenuTexts(file);
    // New, Open, Save, Save As, the two report items between separators,
    // the ten files, a separator and Exit.
    QCOMPARE(texts.size(), 4 + 1 + 2 + 1 + 10 + 1 + 1);
    QCOMPARE(texts.at(8), QStringLiteral("&1 f11.kvd"));
    // The tenth entry's mnemonic goes on its "0", written "1&0", since "&10" would take only the
    // "1".
    QCOMPARE(texts.at(17), QStringLiteral("1&0 f3.kvd"));
    QCOMPARE(texts.at(18), QStringLiteral("-"));
    QDir::setCurrent(work_.path());
    Popup(file);
    // From the work folder the entry is shown relative to it, as "recent/f11.kvd".
    QCOMPARE(MenuTexts(file).at(8), QStringLiteral("&1 recent/f11.kvd"));

    // Written to the settings at once, read back by the next window.
    QSettings settings(QStringLiteral("Maltrex"), QStringLiteral("KORVEN"));
    QCOMPARE(settings.value("2012.7.17/File1").toString(), files[10]);
    QCOMPARE(settings.value("2012.7.17/File10").toString(), files[2]);
    // The old window is destroyed first, so the new one reads only what is already stored in the
    // settings.
    form_.reset();
    form_ = std::make_unique<TMainForm>();
    QCOMPARE(form_->RecentFiles().Count(), 10);
    QCOMPARE(form_->RecentFiles().At(1), files[0].toStdString());
  }

  // Closing the window writes the editor and geometry. A new window reads them back.
  void settingsKeepTheEditorAndTheWindow() {
    form_->SetWordProcessor(QStringLiteral("/usr/bin/gedit"));
    form_->setGeometry(40, 50, 700, 500);
    form_->show();
    QVERIFY(form_->close());
    QSettings settings(QStringLiteral("Maltrex"), QStringLiteral("KORVEN"));
    QCOMPARE(settings.value("2012.7.17/Word Processor").toString(), QStringLiteral("/usr/bin/gedit"));
    form_ = std::make_unique<TMainForm>();
    QCOMPARE(form_->WordProcessor(), QStringLiteral("/usr/bin/gedit"));
    QCOMPARE(form_->size(), QSize(700, 500));
    // A window saved on a larger screen (or at another scale) comes back
    // wholly on this one.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Twice the screen's size and starting 100 pixels from the corner, so this geometry cannot fit
    // as stored.
    form_->setGeometry(screen.right() - 100, screen.bottom() - 100, screen.width() * 2, screen.height() * 2);
    form_->show();
    QVERIFY(form_->close());
    form_ = std::make_unique<TMainForm>();
    // The message prints the restored position and size if it spills off the available area.
    QVERIFY2(screen.contains(form_->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(form_->x()).arg(form_->y()).arg(form_->width()).arg(form_->height())));
    // Fresh empty settings: the editor falls back to the default "xdg-open".
    test::UsePrivateSettings(settingsDir_.path());
    form_ = std::make_unique<TMainForm>();
    QCOMPARE(form_->WordProcessor(), QStringLiteral("xdg-open"));
  }

  // Closing asks like the other replacing commands. Cancel makes close return false and leaves the
  // window shown.
  void closingAsksAndCanBeCancelled() {
    form_->show();
    form_->Project().SetModified(true);
    prompter_->answers = {ui::Answer::Cancel};
    QVERIFY(!form_->close());
    QVERIFY(form_->isVisible());
    prompter_->answers = {ui::Answer::No};
    QVERIFY(form_->close());
  }

  void startUpOpensTheNamedFile() {
    const QString file = Example("startup", "site.kvd");
    // The argument has no extension; ".kvd" is added to find site.kvd.
    form_->StartUp({QDir(Folder("startup")).filePath("site")});
    QCOMPARE(FileName(), file);
    QCOMPARE(form_->windowTitle(), QStringLiteral("KORVEN 2012.7.17 - Site[*]"));
    // A file named at start-up is not added to the recent list and does not change the current
    // folder, unlike File | Open.
    QCOMPARE(form_->RecentFiles().Count(), 0);        // not remembered
    QCOMPARE(QDir::currentPath(), startFolder_);      // folder unchanged
    QVERIFY(form_->ElevationView() != nullptr);       // the elevation view opens at once

    QVERIFY(prompter_->informations.isEmpty());
  }

  // A start-up name that leads to no data file is named, with the reason,
  // and a new project opens: a missing file, a folder, a FIFO, a device.
  void startUpNamesAFileItCannotOpen() {
    const QString folder = Folder("startup-bad");
    QDir(folder).mkdir("dir.kvd");
    const QString fifo = QDir(folder).filePath("pipe.kvd");
    // A named pipe readable and writable by the owner only; the call must succeed for the FIFO
    // case to run.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = QDir(folder).filePath("zero.kvd");
    // A symlink to /dev/zero, so the name leads to a device.
    QVERIFY(QFile::link("/dev/zero", device));
    const struct {
      QString argument;
      QString shown;
      QString reason;
    } cases[] = {
        {QDir(folder).filePath("missing"), QDir(folder).filePath("missing.kvd"), "No such file or directory."},
        {QDir(folder).filePath("dir.kvd"), QDir(folder).filePath("dir.kvd"), "It is a directory."},
        {fifo, fifo, "It is a FIFO (named pipe), not a file."},
        {device, device, "It is a device, not a file."},
    };
    for (const auto& c : cases) {
      prompter_->informations.clear();
      form_ = std::make_unique<TMainForm>();
      form_->StartUp({c.argument});
      QCOMPARE(FileName(), QStringLiteral("NewShaft.kvd"));
      QCOMPARE(form_->windowTitle(), QStringLiteral("KORVEN 2012.7.17 - NewShaft[*]"));
      QCOMPARE(prompter_->informations,
               QStringList{"Cannot open file \"" + c.shown + "\". " + c.reason + " A new project is opened instead."});
    }
  }

  // LRFD shows the two resistance-factor columns and turns off the factor-of-safety command. ASD
  // reverses both. Each check follows a Popup, as a user sees the state after opening the menu.
  void designMethodShowsTheResistanceFactors() {
    TGridTable& grid = form_->Project().LayerGrid();
    QMenu* data = TopMenu(*form_, "Da&ta");
    form_->DesignLRFDClick();
    Popup(data);
    QVERIFY(grid.Column(app::kColSideResistanceFactor).Visible());
    QVERIFY(grid.Column(app::kColEndResistanceFactor).Visible());
    QVERIFY(!form_->Action(Command::DataSafety)->isEnabled());
    // ILRFD is 1 for LRFD, and the switch marks the project modified.
    QCOMPARE(form_->Project().Data().ILRFD, 1);
    QVERIFY(form_->Project().IsModified());
    Popup(form_->findChild<QMenu*>("DesignMenu"));
    QVERIFY(form_->Action(Command::DesignLRFD)->isChecked());

    form_->DesignASDClick();
    Popup(data);
    QVERIFY(!grid.Column(app::kColSideResistanceFactor).Visible());
    QVERIFY(form_->Action(Command::DataSafety)->isEnabled());
    Popup(form_->findChild<QMenu*>("DesignMenu"));
    QVERIFY(form_->Action(Command::DesignASD)->isChecked());
  }

  void unitsAndComputationModeCarryCheckMarks() {
    // With DSTART at 3 (feet), switching to SI gives 3 × 0.3048 = 0.9144 (metres), checked within
    // 1e-9 since the value is floating point.
    form_->Project().Data().DSTART = 3;
    form_->UnitsSIClick();
    // IUNIT is 2 for SI units.
    QCOMPARE(form_->Project().Data().IUNIT, 2);
    QVERIFY(qAbs(double(form_->Project().Data().DSTART) - 0.9144) < 1e-9);
    Popup(form_->findChild<QMenu*>("UnitsMenu"));
    QVERIFY(form_->Action(Command::UnitsSI)->isChecked());
    form_->UnitsEnglishClick();
    Popup(form_->findChild<QMenu*>("UnitsMenu"));
    QVERIFY(form_->Action(Command::UnitsEnglish)->isChecked());

    form_->MethodLoadClick();
    // Choosing to specify the design load sets IDES to 1.
    QCOMPARE(form_->Project().Data().IDES, 1);
    Popup(form_->findChild<QMenu*>("MethodMenu"));
    QVERIFY(form_->Action(Command::MethodLoad)->isChecked());
  }

  void graphCommandsFollowThePlotData() {
    QList<TGraphPlot*> shown;
    // Graph windows are replaced by recorders, so no window appears and the test can read which
    // graph each command opened.
    TGraphPlot::SetWindowFactory(
        [&shown](TGraphPlot& plot) { return std::make_unique<TRecordingPlotWindow>(plot, shown); });
    const QString file = Example("graphs", "pier.kvd");
    // The plot data file sits beside the data file, with the .kvp extension.
    const QString plot = QString(file).replace(".kvd", ".kvp");
    QVERIFY(test::WriteAll(plot, test::PlotText(3)));
    QMenu* graphics = TopMenu(*form_, "&Graphics");

    // Opening the data file also reads its .kvp file, with no message.
    form_->OpenDataFile(file, app::ReadMode::Current, true, true);  // reads the .kvp quietly
    QVERIFY(form_->PlotsAvailable());
    Popup(graphics);
    // The items of the menu, in order, against the graphs in menu order.
    QList<QAction*> items;
    for (QAction* action : graphics->actions())
      if (!action->isSeparator()) items << action;
    const auto graphs = form_->Graphs().All();
    QCOMPARE(items.size(), static_cast<qsizetype>(graphs.size()));
    // The menu items, without separators, map one to one and in the same order onto the graphs
    // from Graphs().All().
    for (std::size_t i = 0; i < graphs.size(); ++i) QCOMPARE(form_->GraphAction(*graphs[i]), items[i]);
    for (QAction* item : items) QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    for (Command tool : {Command::ToolCombine, Command::ToolCombineD, Command::ToolSettlement})
      QVERIFY(form_->Action(tool)->isEnabled());

    // Each item shows its own graph.
    for (std::size_t i = 0; i < graphs.size(); ++i) {
      items[static_cast<qsizetype>(i)]->trigger();
      QCOMPARE(shown.last(), graphs[i]);
    }
    // The three tool buttons open the ultimate combined plot, the ASD/LRFD combined plot and the
    // load-settlement plot.
    form_->Action(Command::ToolCombine)->trigger();
    QCOMPARE(shown.last(), &form_->Graphs().pltCombine);
    form_->Action(Command::ToolCombineD)->trigger();
    QCOMPARE(shown.last(), &form_->Graphs().pltCombineD);
    form_->Action(Command::ToolSettlement)->trigger();
    QCOMPARE(shown.last(), &form_->Graphs().pltAxial);

    // A tip in rock: no bound curves.
    QVERIFY(test::WriteAll(plot, test::PlotText(0)));
    form_->OpenDataFile(file, app::ReadMode::Current, true, true);
    Popup(graphics);
    // Items 9, 10 and 11 (upper bound, lower bound and the combined load-settlement plot) go off;
    // the other nine stay on.
    for (int i = 0; i < 12; ++i) QCOMPARE(items[i]->isEnabled(), i != 9 && i != 10 && i != 11);

    // The plot data file deleted: the menu is off, the buttons stay on
    // until the next New, Open or Save As.
    QFile::remove(plot);
    // The menu checks the file again when it is popped. The tool buttons are not refreshed until
    // New, Open or Save As.
    Popup(graphics);
    for (QAction* item : items) QVERIFY(!item->isEnabled());
    QVERIFY(form_->Action(Command::ToolCombine)->isEnabled());
    form_->FileNewClick();
    QVERIFY(!form_->Action(Command::ToolCombine)->isEnabled());
    QVERIFY(!form_->PlotsAvailable());
  }

  void textFilesOpenInTheWordProcessor() {
    const QString folder = Folder("text files");
    // The name holds a space and double quotes, to show it is passed to the editor as a single
    // argument.
    const QString file = Example("text files", "pier \"4\".kvd");
    // An editor that writes its arguments, one per line.
    const QString editor = QDir(folder).filePath("editor.sh");
    const QString log = QDir(folder).filePath("editor.log");
    // The script writes each argument on its own line into the log, so the log shows how the
    // command line was split.
    QVERIFY(test::WriteAll(editor, ("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + log + "'\n").toLocal8Bit()));
    // Owner read, write and execute, so the script can be started.
    QFile(editor).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    form_->OpenDataFile(file, app::ReadMode::Current, true, true);
    form_->SetWordProcessor(editor);

    QMenu* comp = TopMenu(*form_, "&Computation");
    Popup(comp);
    QVERIFY(form_->Action(Command::CompInputText)->isEnabled());
    // Notes and output text stay off while their files (.kvr and the output) do not exist.
    QVERIFY(!form_->Action(Command::CompNotes)->isEnabled());
    QVERIFY(!form_->Action(Command::CompOutputText)->isEnabled());

    form_->CompInputTextClick();
    // The editor runs as a separate process, so the test waits up to 10 seconds for the log to
    // appear.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(log) && !test::ReadAll(log).isEmpty(), 10000);
    QCOMPARE(QString::fromLocal8Bit(test::ReadAll(log)), file + "\n");  // one argument, quotes and blank kept

    // The report is missing: the button says so instead of starting the editor.
    form_->ToolOutputClick();
    QCOMPARE(prompter_->informations.size(), 1);
    // The missing report is the .kvo beside the data file; its name appears in the message.
    QVERIFY(prompter_->informations.first().contains("pier \"4\".kvo"));

    // Once the .kvr file exists, the next Popup turns the notes command on.
    QVERIFY(test::WriteAll(QString(file).replace(".kvd", ".kvr"), "notes"));
    Popup(comp);
    QVERIFY(form_->Action(Command::CompNotes)->isEnabled());

    // A failed start names the command and where to choose another editor.
    const QString missing = QDir(folder).filePath("no such editor");
    form_->SetWordProcessor(missing);
    form_->CompNotesClick();
    // The message shows the command as run, with the file name quoted, then where to choose
    // another editor.
    QCOMPARE(prompter_->informations.last(),
             "An error occurred in running the Word Processor\n\nThe command was: " + missing + " \"" +
                 QString(file).replace(".kvd", ".kvr") +
                 "\"\nChoose the text editor in Data | Control Options... (Text Editor).");
  }

  void helpOpensFilesFromTheProgramFolder() {
    TUrlCatcher catcher;
    // Both schemes are routed to the catcher so that no real viewer or browser opens.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    const QString folder = Folder("program");
    form_->SetProgramFolder(folder);
    QVERIFY(test::WriteAll(QDir(folder).filePath("Korven 2012 Users Manual.pdf"), "%PDF"));

    form_->HelpManualClick();
    QCOMPARE(catcher.urls.size(), 1);
    // The manual is found in the program folder and opened as a local file URL.
    QCOMPARE(catcher.urls.first().toLocalFile(), QDir(folder).filePath("Korven 2012 Users Manual.pdf"));

    form_->HelpTechnicalClick();  // not there
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(prompter_->informations.size(), 1);
    // The technical manual is not there: no URL is opened, and the message names
    // KorvenTechnicalManual.bat.
    QVERIFY(prompter_->informations.first().contains("KorvenTechnicalManual.bat"));

    form_->HelpUpdatesClick();
    QCOMPARE(catcher.urls.size(), 2);
    // The update URL carries the program version.
    QVERIFY(catcher.urls.last().toString().contains("2012.7.17"));
    // The handlers are removed because the catcher is a local that dies at the end of this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  }

  // Help | Contents needs no file beside the program: the user's sections
  // of the README and the data-file description are built in, and the link
  // between them is followed.
  void helpContentsShowsTheBuiltInHelp() {
    // The program folder is empty, so anything shown comes from the built-in help.
    form_->SetProgramFolder(Folder("empty program folder"));
    form_->HelpContentsClick();
    QVERIFY(prompter_->informations.isEmpty());
    THelpWindow* help = form_->HelpWindow();
    QVERIFY(help != nullptr);
    const QString guide = help->Browser()->toPlainText();
    QVERIFY(guide.contains("Starting the application"));
    QVERIFY(guide.contains("Running analyses"));
    // Only the user's sections are included; the other README sections are left out.
    QVERIFY(!guide.contains("Building by hand"));
    QVERIFY(!guide.contains("Fuzzing"));

    // A relative link from the guide leads to the data-file description.
    help->Browser()->setSource(help->Browser()->source().resolved(QUrl("docs/data-file.md")));
    QVERIFY(help->Browser()->toPlainText().contains("DIALIM"));
    // A link into the sources says that it is no help page.
    help->Browser()->setSource(QUrl(QString::fromLatin1(kHelpGuide)).resolved(QUrl("bench/README.md")));
    QVERIFY(help->Browser()->toPlainText().contains("not of its help"));

    // The help stays open when the project is replaced; a second Contents
    // brings it to the front.
    form_->FileNewClick();
    form_->HelpContentsClick();
    // The same help window is reused and made the active child, not created again.
    QCOMPARE(form_->HelpWindow(), help);
    QCOMPARE(form_->MdiArea()->activeSubWindow()->widget(), help);
  }

  void aboutBoxTexts() {
    // A fixed date keeps the expected text independent of the day the test runs.
    TAboutBox about(nullptr, QDate(2024, 3, 9));
    QCOMPARE(about.windowTitle(), QStringLiteral("About KORVEN"));
    QCOMPARE(about.ProductText(), QStringLiteral("KORVEN"));
    QCOMPARE(about.VersionText(), QStringLiteral("Version 2012.7.17"));
    QCOMPARE(about.DescriptionText(),
             QStringLiteral("A program for analyzing the axial capacity and short-term settlement of drilled "
                            "shafts under axial loading."));
    // The date is compared through the default locale's short format, so the test passes under any
    // locale.
    QCOMPARE(about.DateText(), QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat));

    // The menu command shows it modally; it closes with its OK button.
    bool seen = false;
    // The timer fires once the modal dialog's event loop is running and accepts the box. Without
    // it HelpAboutClick would never return.
    QTimer::singleShot(0, [&seen] {
      if (auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget())) {
        seen = true;
        box->accept();
      }
    });
    form_->HelpAboutClick();
    QVERIFY(seen);
    // No modal widget is left once the command returns.
    QVERIFY(!QApplication::activeModalWidget());
  }

  // Each command's menu or tool button first asks the active child to store its values.
  void activeChildStoresBeforeCommands() {
    auto* child = new TRecordingChild;
    child->setWindowTitle(QStringLiteral("Title & Notes"));
    form_->AddChildWindow(child);
    form_->show();

    // Popping each of these four menus makes exactly one store request.
    for (const char* menu : {"&File", "Da&ta", "&Computation", "&Help"}) {
      const int before = child->stores;
      Popup(TopMenu(*form_, menu));
      QCOMPARE(child->stores, before + 1);
    }

    // A refusing child stops the tool-bar command before anything happens.
    form_->Project().SetModified(true);
    child->accept = false;
    // A refusing child stops New before it asks about saving, and stops Run before it requests a
    // file name.
    form_->Action(Command::ToolNew)->trigger();
    QVERIFY(prompter_->questions.isEmpty());
    form_->Action(Command::ToolRun)->trigger();
    QVERIFY(prompter_->saveRequests.isEmpty());
    child->accept = true;

    // The unit system changed: open children show the new values.
    const int loads = child->loads;
    form_->UnitsSIClick();
    // Changing units reloads open children, possibly more than once, so only an increase is
    // checked.
    QVERIFY(child->loads > loads);

    // The window list names every child.
    QMenu* windows = TopMenu(*form_, "&Window");
    Popup(windows);
    // The title's "&" is doubled in the list, so it shows as text and not as a mnemonic. A
    // separator comes before the children.
    QCOMPARE(MenuTexts(windows), (QStringList{"&Cascade", "&Arrange Icons", "-", "Title && Notes"}));
    // The child's parent is its MDI sub-window. Closing it takes both the entry and the separator
    // off the list.
    child->parentWidget()->close();
    Popup(windows);
    QCOMPARE(MenuTexts(windows), (QStringList{"&Cascade", "&Arrange Icons"}));
  }

  void arrangeIconsLinesUpMinimisedChildren() {
    form_->resize(900, 700);
    form_->show();
    // Arranging depends on real sizes, so the window must be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QList<QMdiSubWindow*> subs;
    for (int i = 0; i < 3; ++i) {
      auto* child = new QWidget;
      child->setWindowTitle(QStringLiteral("child %1").arg(i));
      subs << form_->AddChildWindow(child);
    }
    subs[0]->showMinimized();
    subs[2]->showMinimized();
    // The minimised children are moved to scattered places, and subs[0] ends up to the right of
    // subs[2], so the arranged order does not follow their earlier positions.
    subs[0]->move(300, 40);
    subs[2]->move(10, 10);
    form_->WindowArrangeClick();
    const int bottom = form_->MdiArea()->viewport()->height();
    // QRect's bottom is inclusive (top + height - 1), so bottom + 1 equals the viewport height
    // when an icon sits on the lower edge.
    QCOMPARE(subs[0]->geometry().bottom() + 1, bottom);
    QCOMPARE(subs[0]->x(), 0);
    QCOMPARE(subs[2]->geometry().bottom() + 1, bottom);
    QCOMPARE(subs[2]->x(), subs[0]->width());
    // Only minimised children are lined up; the normal one is left alone.
    QVERIFY(!subs[1]->isMinimized());
  }

  void dataDialogsOpenThroughTheFactory() {
    QList<DataDialog> made;
    // Each call records the kind asked for and returns a titled plain widget as the dialog.
    TMainForm::SetDataDialogFactory([&made](DataDialog kind, TMainForm&) {
      made << kind;
      auto* widget = new QWidget;
      widget->setWindowTitle(QStringLiteral("dialog %1").arg(static_cast<int>(kind)));
      return widget;
    });
    form_->DataTitleClick();
    // A dialog already open is brought forward, so the factory runs once for Title.
    form_->DataTitleClick();  // brought to the front, not made again
    QCOMPARE(made, QList<DataDialog>{DataDialog::Title});
    form_->DataShaftClick();
    form_->DataWaterClick();
    form_->DataOptionsClick();
    form_->DataSafetyClick();
    // Title, Shaft, Water, Options and Safety make five.
    QCOMPARE(made.size(), 5);

    form_->MethodLengthClick();
    QVERIFY(form_->DataDialogWindow(DataDialog::ShaftLength));
    form_->MethodLoadClick();
    QCOMPARE(form_->Project().Data().IDES, 1);
    QVERIFY(form_->DataDialogWindow(DataDialog::DesignLoad));
    // Choosing the design-load method closes the shaft-length dialog. The test waits because it is
    // freed later, through the event loop.
    QTRY_VERIFY(!form_->DataDialogWindow(DataDialog::ShaftLength));  // closed and freed

    // A new project closes the dialogs; the elevation view stays.
    form_->CompElevationClick();
    form_->FileNewClick();
    // A new project closes the open data dialogs; the test waits until they are gone.
    QTRY_VERIFY(!form_->DataDialogWindow(DataDialog::Title));
    QVERIFY(form_->ElevationView());
  }

  void droppedFileOpensWithoutTouchingTheRecentFiles() {
    const QString file = Example("drop", "dropped.kvd");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The window must accept the drag of a .kvd file URL for the drop to be delivered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    // Waited for, because the drop's open may run later, through the event loop.
    QTRY_COMPARE(FileName(), file);
    QCOMPARE(form_->RecentFiles().Count(), 0);
    // Unlike a start-up name, a dropped file changes the current folder to its own, while still
    // leaving the recent list alone.
    QCOMPARE(QDir::currentPath(), QFileInfo(Folder("drop")).canonicalFilePath());
  }
};

// QTEST_MAIN builds the application and runs each private slot in turn. The .moc include below is
// needed for the Q_OBJECT classes defined in this file.
QTEST_MAIN(TMainFormTest)
#include "mainform_test.moc"
