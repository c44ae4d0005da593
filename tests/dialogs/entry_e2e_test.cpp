// A project entered from scratch at the keyboard, through the dialogs and
// the table windows of the main window: saved, analysed by the engine and
// opened again with every value in place.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "korven/app/datawindows.h"
#include "korven/app/soiltables.h"
#include "korven/dialogs/datadialogs.h"
#include "korven/input/dataedit.h"
#include "korven/input/tableform.h"
#include "korven/test/qtfiles.h"
#include "korven/ui/recordingprompter.h"
#include "korven/window/mainform.h"

using namespace korven;
using namespace korven::app;
using korven::window::DataDialog;
using korven::window::Command;
using korven::window::TMainForm;

class TestEntryEndToEnd : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir settings_;
  QTemporaryDir work_;
  std::unique_ptr<TMainForm> main_;

  static QWidget* Focus() { return QApplication::focusWidget(); }
  static void Type(const QString& text) { QTest::keyClicks(Focus(), text); }
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(), key, modifiers);
  }
  // Types the entries into consecutive fields, Tab between them.
  static void Fields(const QStringList& entries) {
    for (int i = 0; i < entries.size(); ++i) {
      if (i > 0) Key(Qt::Key_Tab);
      Type(entries[i]);
    }
  }
  static void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Ctrl+F4 closes the active child window, storing what it shows.
  void CloseActive() {
    Key(Qt::Key_F4, Qt::ControlModifier);
    Settle();
  }
  TTableForm* ActiveTable() const {
    QMdiSubWindow* sub = main_->MdiArea()->activeSubWindow();
    return sub ? qobject_cast<TTableForm*>(sub->widget()) : nullptr;
  }
  // Chooses item `index` of the drop-down list over the current cell, from
  // the keyboard.
  static void ChooseInList(TTableForm* form, int index) {
    QTableWidget* grid = form->Grid();
    auto* combo = qobject_cast<QComboBox*>(grid->cellWidget(grid->currentRow(), grid->currentColumn()));
    QVERIFY(combo);
    QTest::keyClick(grid, Qt::Key_F4);
    QTRY_VERIFY(combo->view()->isVisible());
    for (int i = combo->currentIndex(); i < index; ++i) QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    // The offscreen platform leaves the closed list's window as the focus
    // window; a desktop gives the activation back to the main window.
    QWidget* main = form->window();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
  }

 private slots:
  void initTestCase() {
    korven::test::UseSettingsFolder(settings_.path());
  }

  void projectEnteredAtTheKeyboardRunsAndComesBack() {
    korven::ui::TRecordingPrompter prompter;
    main_ = std::make_unique<TMainForm>();
    InstallDataWindows(*main_);
    main_->SetEnginePath(QStringLiteral(KORVEN_CALC_PATH));
    main_->resize(1500, 1000);
    main_->StartUp({});
    main_->show();
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    TProjectModel& project = main_->Project();

    // Title.
    main_->Action(Command::DataTitle)->trigger();
    Type("Pier 7 - belled shaft, sand over clay");
    CloseActive();

    // The shaft: 3 to 4 ft stems, a bell of 2.5 times the stem at 30
    // degrees, 5 ft at the top without side friction.
    main_->Action(Command::DataShaft)->trigger();
    Fields({"3", "4", "2.5", "30", "5", "0", "3600000"});
    CloseActive();

    // A design load, the water table and the factors of safety.
    main_->Action(Command::MethodLoad)->trigger();
    Type("150");
    CloseActive();
    main_->Action(Command::DataWater)->trigger();
    Type("10");
    CloseActive();
    main_->Action(Command::DataSafety)->trigger();
    Fields({"2", "3"});
    CloseActive();
    QCOMPARE(main_->MdiArea()->subWindowList().size(), 1);  // the elevation view

    // Two layers: sand to 15 ft over clay to 80 ft.
    main_->Action(Command::DataLayers)->trigger();
    TTableForm* layers = ActiveTable();
    QVERIFY(layers);
    QTableWidget* grid = layers->Grid();
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 0);
    Key(Qt::Key_Right);
    Type("15");
    Key(Qt::Key_Return);
    Key(Qt::Key_A, Qt::AltModifier);  // Add Row
    QTRY_COMPARE(grid->rowCount(), 2);
    layers->FocusFirstField();
    Key(Qt::Key_Down);
    ChooseInList(layers, kClay - 1);
    Key(Qt::Key_Right);
    Type("80");
    Key(Qt::Key_Return);

    // The sand layer's table: unit weight, friction angle, blow counts, Ko,
    // beta at the top and at the bottom.
    layers->FocusFirstField();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);
    TTableForm* sand = ActiveTable();
    QVERIFY(sand && sand != layers);
    QCOMPARE(sand->windowTitle(), QString("Sand Layer Data 1"));
    Fields({"115", "32", "15", "0", "0", "120", "34", "25", "0", "0"});
    CloseActive();

    // The clay layer's table: unit weight, cohesion, blow counts, alpha, Nc.
    main_->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(layers->parentWidget()));
    layers->FocusFirstField();
    Key(Qt::Key_Down);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);
    TTableForm* clay = ActiveTable();
    QVERIFY(clay && clay != layers);
    QCOMPARE(clay->windowTitle(), QString("Clay Layer Data 2"));
    Fields({"125", "2500", "0", "0", "0", "125", "4000", "0", "0", "0"});
    CloseActive();
    QVERIFY(prompter.informations.isEmpty());
    QVERIFY(project.IsModified());

    // Save (Ctrl+S asks for a name) and run.
    const QString file = QDir(work_.path()).filePath("pier7.kvd");
    prompter.fileNames = {file};
    QTest::keyClick(main_.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(file));
    QVERIFY(!project.IsModified());
    main_->Action(Command::CompRun)->trigger();
    // The message names the shaft and offers the report.
    QVERIFY(prompter.informations.isEmpty());
    QCOMPARE(prompter.offers.size(), 1);
    QVERIFY2(prompter.offers.first().startsWith("Computations are completed.\nPlease, check output file for results or "
                                                "error messages.\n\nMost efficient shaft: stem "),
             qPrintable(prompter.offers.first()));
    QVERIFY(main_->PlotsAvailable());
    QFile report(QDir(work_.path()).filePath("pier7.kvo"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray reportText = report.readAll();
    QVERIFY(reportText.contains("Pier 7 - belled shaft, sand over clay"));
    QVERIFY(!reportText.contains("NEED ANOTHER SOIL LAYER"));

    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray savedText = saved.readAll();
    const QList<QByteArray> lines = savedText.split('\n');
    QCOMPARE(lines[0], QByteArray("Pier 7 - belled shaft, sand over clay\r"));
    QCOMPARE(lines[2], QByteArray("1 1 1 1 1 2\r"));
    QCOMPARE(lines[3], QByteArray("3 4 2.5 30 5 0 3600000\r"));
    QCOMPARE(lines[4], QByteArray("2 10 150 2 3\r"));

    // A new project, then the saved one again: every value in place.
    main_->Action(Command::FileNew)->trigger();
    QCOMPARE(QString::fromStdString(project.Data().TITLE), QString("New Pile"));
    prompter.fileNames = {file};
    main_->Action(Command::FileOpen)->trigger();
    Settle();
    const TProgramData& d = project.Data();
    QCOMPARE(QString::fromStdString(d.TITLE), QString("Pier 7 - belled shaft, sand over clay"));
    QCOMPARE(d.IDES, 1);
    QCOMPARE(double(d.P), 150.0);
    QCOMPARE(double(d.WTD), 10.0);
    QCOMPARE(double(d.FST), 2.0);
    QCOMPARE(double(d.RATIO), 2.5);
    QCOMPARE(double(d.BELANGL), 30.0);
    TGridTable& grid2 = project.LayerGrid();
    QCOMPARE(grid2.RowCount(), 2);
    QCOMPARE(grid2.Cell(kColSoilType, 1).AsInteger(), int(kClay));
    QCOMPARE(double(grid2.Cell(kColDepth, 1).AsFloat()), 80.0);
    QCOMPARE(grid2.Cell(kColLayerData, 0).AsTable()->Cell(2, 1).AsInteger(), 25);
    QCOMPARE(double(grid2.Cell(kColLayerData, 1).AsTable()->Cell(1, 1).AsFloat()), 4000.0);
    QCOMPARE(QByteArray::fromStdString(project.ProjectText()), savedText);

    // The dialogs show them too.
    main_->Action(Command::DataShaft)->trigger();
    auto* shaft = qobject_cast<TDataForm*>(main_->DataDialogWindow(DataDialog::ShaftProperties));
    QStringList shown;
    for (TDataEdit* edit : shaft->Edits()) shown << edit->text();
    QCOMPARE(shown, (QStringList{"3", "4", "2.5", "30", "5", "0", "3600000"}));
    main_.reset();
  }
};

QTEST_MAIN(TestEntryEndToEnd)
#include "entry_e2e_test.moc"
