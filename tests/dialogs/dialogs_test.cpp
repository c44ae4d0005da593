/*
 * Drives the main window's data dialogs and soil tables through Qt Test the way a user would:
 * opening each dialog, typing, tabbing, using access keys, clicking into another child window and
 * closing. After each step it checks the project model and the messages collected by the recording
 * prompter. Each test gets a fresh TMainForm from init, with the data windows installed, a known
 * editor path and an extra line edit in a child window of its own; cleanup destroys it and clears
 * the two factories. Flush lets queued events and deferred deletions run, so closed subwindows are
 * gone before the window list is counted.
 */
#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

#include "korven/app/project.h"
#include "korven/app/datawindows.h"
#include "korven/app/soiltables.h"
#include "korven/dialogs/datadialogs.h"
#include "korven/input/tableform.h"
#include "korven/window/mainform.h"
#include "korven/input/dataedit.h"
#include "korven/ui/recordingprompter.h"

using namespace korven;
using namespace korven::app;
using korven::window::DataDialog;
using korven::window::TMainForm;

class TestDialogs : public QObject {
  Q_OBJECT

 private:
  // Temporary folder that holds the settings for the whole run; initTestCase points QSettings at
  // it.
  QTemporaryDir settings_;
  // Recreated in init and destroyed in cleanup, so no dialog state carries over from one test to
  // the next.
  std::unique_ptr<TMainForm> main_;
  QMdiArea* area_ = nullptr;
  QLineEdit* elsewhere_ = nullptr;  // a field in another child window
  // Points into main_, so it is valid only until cleanup resets main_.
  TProjectModel* model_ = nullptr;

  // A dialog's parent is its MDI subwindow; the cast gives null for a form that is not inside one.
  static QMdiSubWindow* SubOf(QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }
  // Runs pending events and then delivers deferred deletions, which processEvents alone does not
  // do, so windows closed with deleteLater are really removed.
  static void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Selecting all first makes the typed keys replace the old text instead of adding to it.
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // The user clicks into another child window.
  void ClickElsewhere() {
    QTest::mouseClick(elsewhere_, Qt::LeftButton);
    Flush();
  }
  static QString Label(TDataEdit* edit) { return edit->EditLabel()->text(); }

  // Asks the main window to show the dialog and returns its form, which is the same form again
  // when that kind is already open.
  TDataForm* Show(DataDialog kind) {
    main_->ShowDataDialog(kind);
    return qobject_cast<TDataForm*>(main_->DataDialogWindow(kind));
  }
  TDataForm* Find(DataDialog kind) { return qobject_cast<TDataForm*>(main_->DataDialogWindow(kind)); }
  // The close request; true when the dialog closed.
  bool Close(DataDialog kind) {
    main_->CloseDataDialog(kind);
    Flush();
    return !main_->DataDialogWindow(kind);
  }

 private slots:
  void initTestCase() {
    // Settings of the tests stay out of the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    // Both formats are redirected, so neither one writes to the user's settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
  }
  // Waiting until the window is active matters because the focus checks compare
  // QApplication::focusWidget, which follows the active window.
  void init() {
    main_ = std::make_unique<TMainForm>();
    InstallDataWindows(*main_);
    area_ = main_->MdiArea();
    main_->resize(1400, 900);
    main_->SetWordProcessor("/usr/bin/editor");
    elsewhere_ = new QLineEdit;
    // The extra field sits in its own child window away from the dialogs, so clicking it takes
    // activation from the dialog under test.
    main_->AddChildWindow(elsewhere_)->setGeometry(900, 600, 200, 80);
    main_->show();
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    model_ = &main_->Project();
  }
  // Destroying the window first and then flushing lets its deferred deletions finish before the
  // static factories are cleared.
  void cleanup() {
    main_.reset();
    Flush();
    TMainForm::SetDataDialogFactory(nullptr);
    TGridTable::SetWindowFactory(nullptr);
  }

  // The kind travels as an int and is cast back in the test; the title row has no first label
  // because its focus goes to the title edit.
  void eachDialogOpensOnceWithItsCaptionAndFocus_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firstLabel");
    QTest::newRow("title") << int(DataDialog::Title) << "Project Title" << "";
    QTest::newRow("shaft") << int(DataDialog::ShaftProperties) << "Drilled-Shaft Properties"
                           << "Minimum Shaft Diameter, B, to be Considered (ft)";
    QTest::newRow("length") << int(DataDialog::ShaftLength) << "Drilled Shaft Length"
                            << "Enter the proposed &length (ft)";
    QTest::newRow("load") << int(DataDialog::DesignLoad) << "Specification of Design Load"
                          << "Enter the &design load (tons)";
    QTest::newRow("water") << int(DataDialog::WaterTable) << "Water Table"
                           << "&Depth of water table (ft)";
    QTest::newRow("safety") << int(DataDialog::FactorsOfSafety) << "Factor of Safety (F.S.)"
                            << "The F.S. applied to the ultimate &side friction";
    QTest::newRow("options") << int(DataDialog::ControlOptions) << "Control Options"
                             << "Output Increment (ft)";
  }

  // Showing the same kind twice must return the same form and add no subwindow. After closing, a
  // Flush is needed before the count drops by one, and the model must not be marked modified.
  void eachDialogOpensOnceWithItsCaptionAndFocus() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, firstLabel);
    const auto k = static_cast<DataDialog>(kind);
    TDataForm* form = Show(k);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(area_->activeSubWindow(), SubOf(form));
    if (firstLabel.isEmpty()) {
      QCOMPARE(QApplication::focusWidget(), static_cast<TTitleForm*>(form)->TitleEdit());
    } else {
      QCOMPARE(QApplication::focusWidget(), form->Edits().front());
      QCOMPARE(Label(form->Edits().front()), firstLabel);
    }
    const int windows = static_cast<int>(area_->subWindowList().size());
    QCOMPARE(Show(k), form);
    QCOMPARE(static_cast<int>(area_->subWindowList().size()), windows);
    QVERIFY(Close(k));
    QVERIFY(!Find(k));
    Flush();
    QCOMPARE(static_cast<int>(area_->subWindowList().size()), windows - 1);
    QVERIFY2(!model_->IsModified(), "opening and closing a dialog changes nothing");
  }

  // Field 6 carries access key M in its label, so Alt+M jumps to it from the second field, past
  // the ones in between.
  void shaftDialogShowsItsFieldsAndNotes() {
    TDataForm* form = Show(DataDialog::ShaftProperties);
    const auto& e = form->Edits();
    QCOMPARE(e.size(), std::size_t(7));
    QCOMPARE(Label(e[2]), QString("&Ratio of Base Diameter to Shaft Diameter,  Bb/B"));
    QCOMPARE(Label(e[3]), QString("&Angle of Bell with Respect to Vertical,  Ang  (deg)"));
    QCOMPARE(Label(e[6]), QString::fromUtf8("&Modulus of Elasticity of Drilled Shaft  (lbs/in\u00B2)"));
    QCOMPARE(e[0]->toolTip(), QString("Practical minimum value is 2 ft or 0.6 m"));
    QCOMPARE(double(e[3]->MaxVal()), 90.0);
    QCOMPARE(double(e[6]->MaxVal()), 300000000.0);
    // Field 4's upper limit is the long double maximum.
    QCOMPARE(double(e[4]->MaxVal()), double(std::numeric_limits<long double>::max()));
    auto* notes = static_cast<TShaftPropertiesForm*>(form)->Notes();
    QVERIFY(notes->isReadOnly());
    QVERIFY(notes->toPlainText().startsWith(
        "Shaft diameter, B, is automatically incremented in 6-inch or 0.15 m increments between the "
        "specified minimum \nand maximum diameters.\n\nFor shafts in cohesive soils"));
    QVERIFY(notes->toPlainText().endsWith("Bells should not be specified for shafts in cohesionless soils or rock."));

    // Tab walks the fields in order; an access key reaches its field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), e[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), e[6]);
  }

  // An entry that cannot be evaluated is reported once focus leaves. The dialog becomes active
  // again with the focus and the text kept, and BELANGL stays 30 until a valid entry is stored on
  // close.
  void invalidEntryBringsTheDialogBackAndBlocksTheClose() {
    korven::ui::TRecordingPrompter prompter;
    model_->Data().BELANGL = 30;
    TDataForm* form = Show(DataDialog::ShaftProperties);
    TDataEdit* angle = form->Edits()[3];
    QCOMPARE(angle->text(), QString("30"));
    Retype(angle, "45x");

    ClickElsewhere();
    QCOMPARE(prompter.informations,
             QStringList{"Entry could not be evaluated:\rinvalid character(s) in expression"});
    QCOMPARE(area_->activeSubWindow(), SubOf(form));
    QCOMPARE(QApplication::focusWidget(), angle);
    QCOMPARE(angle->text(), QString("45x"));
    QCOMPARE(double(model_->Data().BELANGL), 30.0);

    // A close attempt with the same bad text reports again and leaves the dialog open.
    QVERIFY(!Close(DataDialog::ShaftProperties));
    QCOMPARE(prompter.informations.size(), 2);
    QVERIFY(Find(DataDialog::ShaftProperties));
    QCOMPARE(angle->text(), QString("45x"));

    Retype(angle, "45");
    QVERIFY(Close(DataDialog::ShaftProperties));
    QCOMPARE(double(model_->Data().BELANGL), 45.0);
    QVERIFY(model_->IsModified());
    QCOMPARE(prompter.informations.size(), 2);
  }

  void valuesBeyondTheLimitsShowAsTheyAre() {
    // A file may hold values beyond an edit's limit: the dialog shows them as
    // they are and changes them only with the user's knowledge.
    korven::ui::TRecordingPrompter prompter;
    model_->Data().DSTART = 40;
    model_->Data().BS = 150;
    TDataForm* form = Show(DataDialog::ShaftProperties);
    QCOMPARE(form->Edits()[0]->text(), QString("40"));
    QCOMPARE(form->Edits()[5]->text(), QString("150"));

    // Closing checks the field with the focus: the limit, with a message.
    QCOMPARE(QApplication::focusWidget(), form->Edits()[0]);
    // The limit of field 0 is 30, so the first close puts 30 into the field but leaves DSTART at
    // 40; the second close stores 30.
    QVERIFY(!Close(DataDialog::ShaftProperties));
    QCOMPARE(prompter.informations, QStringList{"Entry must be less than or equal to 30"});
    QCOMPARE(form->Edits()[0]->text(), QString("30"));
    QCOMPARE(double(model_->Data().DSTART), 40.0);
    QVERIFY(Close(DataDialog::ShaftProperties));
    QCOMPARE(double(model_->Data().DSTART), 30.0);
    // A field the user never entered keeps the file's value.
    QCOMPARE(double(model_->Data().BS), 150.0);
  }

  // Tabbing out of a value above the limit sets the field to the limit and keeps the focus on it.
  void outOfRangeEntryTakesTheLimit() {
    korven::ui::TRecordingPrompter prompter;
    TDataForm* form = Show(DataDialog::ShaftProperties);
    Retype(form->Edits()[0], "45");
    QTest::keyClick(form->Edits()[0], Qt::Key_Tab);
    Flush();
    QCOMPARE(prompter.informations, QStringList{"Entry must be less than or equal to 30"});
    QCOMPARE(form->Edits()[0]->text(), QString("30"));
    QCOMPARE(QApplication::focusWidget(), form->Edits()[0]);
  }

  // MethodLengthClick sets IDES to 2 and opens the length dialog with the focus in it. Switching
  // to the load method stores the typed 30 in DGH, closes the length dialog and opens the load
  // dialog. Storing the load later sets DGH back to 0.
  void shaftLengthThenDesignLoadKeepsOnlyTheLoad() {
    main_->MethodLengthClick();
    QCOMPARE(model_->Data().IDES, 2);
    auto* length = static_cast<TLoadingForm*>(Find(DataDialog::ShaftLength));
    QVERIFY(length);
    QTest::keyClicks(QApplication::focusWidget(), "30");
    main_->MethodLoadClick();
    Flush();
    QCOMPARE(model_->Data().IDES, 1);
    QVERIFY(!Find(DataDialog::ShaftLength));
    QCOMPARE(double(model_->Data().DGH), 30.0);

    auto* load = static_cast<TLoadingForm*>(Find(DataDialog::DesignLoad));
    QVERIFY(load);
    QCOMPARE(QApplication::focusWidget(), load->FirstEdit());
    QTest::keyClicks(load->FirstEdit(), "500");
    ClickElsewhere();
    QCOMPARE(double(model_->Data().P), 500.0);
    QCOMPARE(double(model_->Data().DGH), 0.0);
    const QStringList lines = QString::fromStdString(model_->ProjectText()).split("\r\n");
    QVERIFY2(lines[2].startsWith("1 "), qPrintable(lines[2]));
  }

  // Under compression the length dialog disables the reduction field while the load dialog keeps
  // it enabled; both reset IUPL and RUPL to 1 once compression is stored.
  void compressionResetsTheUpliftFactor_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("enabledUnderCompression");
    QTest::newRow("shaft length") << int(DataDialog::ShaftLength) << false;
    QTest::newRow("design load") << int(DataDialog::DesignLoad) << true;
  }

  void compressionResetsTheUpliftFactor() {
    QFETCH(int, kind);
    QFETCH(bool, enabledUnderCompression);
    const auto k = static_cast<DataDialog>(kind);
    model_->Data().IUPL = 2;
    model_->Data().RUPL = 0.5L;
    auto* form = static_cast<TLoadingForm*>(Show(k));
    QVERIFY(form->UpliftButton()->isChecked());
    QCOMPARE(form->ReductionEdit()->text(), QString("0.5"));
    QVERIFY(form->ReductionEdit()->isEnabled());
    QCOMPARE(form->CompressionButton()->text(), QString("C&ompression"));
    QCOMPARE(form->UpliftButton()->text(), QString("&Uplift "));

    QTest::keyClick(form, Qt::Key_O, Qt::AltModifier);  // the access key chooses compression
    // QTRY_VERIFY polls until the button is checked, allowing for events still queued after the
    // key press.
    QTRY_VERIFY(form->CompressionButton()->isChecked());
    QCOMPARE(form->ReductionEdit()->isEnabled(), enabledUnderCompression);
    ClickElsewhere();
    QCOMPARE(model_->Data().IUPL, 1);
    QCOMPARE(double(model_->Data().RUPL), 1.0);
    QVERIFY2(model_->IsModified(), "the loading is a change to save");

    // Uplift with a factor, stored when the dialog is left.
    model_->SetModified(false);
    Show(k);
    form->UpliftButton()->click();
    QVERIFY(form->ReductionEdit()->isEnabled());
    Retype(form->ReductionEdit(), "0.8");
    QVERIFY(Close(k));
    QCOMPARE(model_->Data().IUPL, 2);
    QCOMPARE(double(model_->Data().RUPL), 0.8);
    QVERIFY(model_->IsModified());
  }

  // Switching to SI relabels and converts the fields of every open dialog at once.
  void unitSwitchRelabelsAndConvertsOpenDialogs() {
    model_->Data().DSTART = 3;
    TDataForm* shaft = Show(DataDialog::ShaftProperties);
    TDataForm* options = Show(DataDialog::ControlOptions);
    QCOMPARE(Label(shaft->Edits()[0]), QString("Minimum Shaft Diameter, B, to be Considered (ft)"));
    main_->UnitsSIClick();
    QCOMPARE(Label(shaft->Edits()[0]), QString("Minimum Shaft Diameter, B, to be Considered (m)"));
    // 3 / 3.280839895 in 18 significant digits.
    QCOMPARE(shaft->Edits()[0]->text(), QString("0.9144000000036576"));
    QCOMPARE(Label(shaft->Edits()[6]), QString::fromUtf8("&Modulus of Elasticity of Drilled Shaft  (kN/m\u00B2)"));
    QCOMPARE(Label(options->Edits()[0]), QString("Output Increment (m)"));
    QCOMPARE(options->Edits()[0]->text(), QString("1"));

    // Leaving the dialogs stores nothing new: the converted values keep
    // their digits.
    const long double converted = model_->Data().DSTART;
    model_->SetModified(false);
    // Closing stores a value equal to the converted DSTART, so the project is not marked modified.
    Close(DataDialog::ShaftProperties);
    QCOMPARE(model_->Data().DSTART, converted);
    QVERIFY(!model_->IsModified());
  }

  // The title field takes at most 80 characters, so the 81st key typed is dropped, and Return
  // leaves the text as it is.
  void titleIsOneLineOfEightyCharacters() {
    auto* form = static_cast<TTitleForm*>(Show(DataDialog::Title));
    QCOMPARE(form->TitleEdit()->text(), QString("New Pile"));
    const QString typed = QString(81, QLatin1Char('x'));
    Retype(form->TitleEdit(), typed);
    QCOMPARE(form->TitleEdit()->text(), typed.left(80));
    QTest::keyClick(form->TitleEdit(), Qt::Key_Return);
    QCOMPARE(form->TitleEdit()->text(), typed.left(80));
    QVERIFY(Close(DataDialog::Title));
    QCOMPARE(QString::fromStdString(model_->Data().TITLE), typed.left(80));
    QVERIFY(model_->IsModified());
  }

  void optionsStoreTheirChangesAsModified() {
    korven::ui::TRecordingPrompter prompter;
    auto* form = static_cast<TControlOptionsForm*>(Show(DataDialog::ControlOptions));
    // The path shown comes from SetWordProcessor in init.
    QCOMPARE(form->EditorPath()->text(), QString("/usr/bin/editor"));
    QVERIFY(form->LinearButton()->isChecked());
    QCOMPARE(form->LinearButton()->text(),
             QString("Use linear interpolation from zero at ground to \nmaximum values at 10 pile diameters."));

    // Only the end-bearing choice changes: the project asks to be saved.
    form->MaximumButton()->click();
    // Choosing the maximum button sets IEBS to 0 once focus leaves the dialog.
    ClickElsewhere();
    QCOMPARE(model_->Data().IEBS, 0);
    QVERIFY(model_->IsModified());

    // Only the output increment changes.
    model_->SetModified(false);
    Show(DataDialog::ControlOptions);
    Retype(form->Edits()[0], "0.5");
    // The prompter answers the next file request with this name and records the request's start
    // path and whether the file must exist.
    prompter.fileNames = {"/usr/bin/vi"};
    form->BrowseButton()->click();
    QCOMPARE(prompter.openRequests.size(), 1);
    QCOMPARE(prompter.openRequests[0].startPath, QString("/usr/bin/editor"));
    QVERIFY(prompter.openRequests[0].mustExist);
    QCOMPARE(form->EditorPath()->text(), QString("/usr/bin/vi"));
    QVERIFY(Close(DataDialog::ControlOptions));
    QCOMPARE(double(model_->Data().DZ), 0.5);
    QVERIFY(model_->IsModified());
    // Closing the dialog also hands the chosen editor path back to the main window.
    QCOMPARE(main_->WordProcessor(), QString("/usr/bin/vi"));
  }

  // The main window's "Da&ta" menu and the options dialog's "&Text Editor:"
  // share Alt+T: while the dialog is active its own access keys win, and the
  // keys it does not use still open the menus.
  void dialogAccessKeysWinOverTheMenuBar() {
    korven::ui::TRecordingPrompter prompter;
    auto* form = static_cast<TControlOptionsForm*>(Show(DataDialog::ControlOptions));
    QCOMPARE(QApplication::focusWidget(), form->Edits()[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    Flush();
    // No popup opened, so the dialog's own access key took the press.
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QApplication::focusWidget(), form->EditorPath());

    // A button's access key presses it.
    prompter.fileNames = {"/usr/bin/vi"};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    QTRY_COMPARE(prompter.openRequests.size(), 1);
    QCOMPARE(form->EditorPath()->text(), QString("/usr/bin/vi"));

    // Alt+F is no key of the dialog: the File menu opens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    Flush();
    QCOMPARE(QApplication::activePopupWidget(), main_->findChild<QMenu*>("FileMenu"));
    QApplication::activePopupWidget()->close();
    Flush();

    // In another dialog Alt+T is the menu's again.
    Show(DataDialog::WaterTable);
    // The water table dialog has no T access key, so Alt+T opens the Data menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    Flush();
    QCOMPARE(QApplication::activePopupWidget(), main_->findChild<QMenu*>("DataMenu"));
    QApplication::activePopupWidget()->close();
    Flush();
  }

  // One key typed into the water table field marks the project at once, before the field is
  // stored.
  void typingInAWatchedEditMarksAtOnce() {
    TDataForm* water = Show(DataDialog::WaterTable);
    QVERIFY(!model_->IsModified());
    QTest::keyClicks(water->Edits()[0], "1");
    QVERIFY(model_->IsModified());

    // The reduction factor is not watched: only its stored change counts.
    QVERIFY(Close(DataDialog::WaterTable));
    model_->SetModified(false);
    auto* load = static_cast<TLoadingForm*>(Show(DataDialog::DesignLoad));
    load->UpliftButton()->click();
    QTest::keyClicks(load->ReductionEdit(), "9");
    QVERIFY(!model_->IsModified());
  }

  void newProjectClosesTheDialogs() {
    korven::ui::TRecordingPrompter prompter;
    TDataForm* water = Show(DataDialog::WaterTable);
    Retype(water->Edits()[0], "12x");
    // An invalid entry stops the command before anything is replaced.
    main_->FileNewClick();
    Flush();
    QCOMPARE(prompter.informations.size(), 1);
    QVERIFY(Find(DataDialog::WaterTable));
    QVERIFY(prompter.questions.isEmpty());

    Retype(water->Edits()[0], "12");
    Show(DataDialog::FactorsOfSafety);
    // The prompter answers No to the save question, so the new project replaces the data without
    // saving. It closes both dialogs, leaves WTD at 0 and leaves the model unmodified.
    prompter.answers = {korven::ui::Answer::No};
    main_->FileNewClick();
    Flush();
    QCOMPARE(prompter.questions, QStringList{"Do you want to save any changes?"});
    QVERIFY(!Find(DataDialog::WaterTable));
    QVERIFY(!Find(DataDialog::FactorsOfSafety));
    QCOMPARE(double(model_->Data().WTD), 0.0);
    QVERIFY(!model_->IsModified());
  }

  // Ctrl+Tab moves to another subwindow, and Ctrl+F4 stores the typed 6 before the water table
  // dialog closes.
  void keyboardClosesAndSwitchesChildWindows() {
    TDataForm* water = Show(DataDialog::WaterTable);
    TDataForm* safety = Show(DataDialog::FactorsOfSafety);
    QCOMPARE(area_->activeSubWindow(), SubOf(safety));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    Flush();
    QVERIFY(area_->activeSubWindow() != SubOf(safety));

    main_->ShowDataDialog(DataDialog::WaterTable);
    QCOMPARE(area_->activeSubWindow(), SubOf(water));
    QTest::keyClicks(QApplication::focusWidget(), "6");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    Flush();
    QVERIFY(!Find(DataDialog::WaterTable));
    QCOMPARE(double(model_->Data().WTD), 6.0);

    // The layer table closes the same way, its entry stored first.
    main_->DataLayersClick();
    auto* layers = qobject_cast<TTableForm*>(area_->activeSubWindow()->widget());
    QVERIFY(layers);
    layers->MoveToCell(0, 1);
    QTest::keyClicks(QApplication::focusWidget(), "25");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    Flush();
    QVERIFY(!model_->LayerGrid().Window());
    // After Ctrl+F4 the layer grid has no window, and the typed 25 is read back from kColDepth of
    // row 0.
    QCOMPARE(double(model_->LayerGrid().Cell(kColDepth, 0).AsFloat()), 25.0);
  }

  // LRFD adds two columns to the five of the ASD layout and extends the comment; ASD removes them
  // again.
  void layerTableFollowsTheDesignMethod() {
    main_->DataLayersClick();
    auto* layers = qobject_cast<TTableForm*>(area_->activeSubWindow()->widget());
    QVERIFY(layers);
    QCOMPARE(layers->windowTitle(), QString("Soil Layer Data "));
    QCOMPARE(layers->Grid()->columnCount(), 5);
    QCOMPARE(layers->CommentLabel()->text(), QString::fromStdString(LayerComments(false)).replace('\r', '\n'));
    main_->DesignLRFDClick();
    QCOMPARE(layers->Grid()->columnCount(), 7);
    QCOMPARE(layers->Grid()->horizontalHeaderItem(5)->text(), QString("LRFD Resistance Factor\n(Side Friction)"));
    QVERIFY(layers->CommentLabel()->text().contains(QString::fromUtf8("\n\u00B7 Options for entering LRFD")));
    main_->DesignASDClick();
    QCOMPARE(layers->Grid()->columnCount(), 5);

    // The tool-bar button opens it again once closed.
    QVERIFY(SubOf(layers)->close());
    Flush();
    main_->Action("ToolLayers")->trigger();
    QVERIFY(model_->LayerGrid().Window());
    QVERIFY(qobject_cast<TTableForm*>(area_->activeSubWindow()->widget()));
  }

  // Switching the design method while the layer table is open refits its
  // window, as adding a row does: every column and row in view, the header
  // and the whole comment shown, and no gap once switched back.
  void layerTableRefitsToTheDesignMethod() {
    main_->DataLayersClick();
    auto* layers = qobject_cast<TTableForm*>(area_->activeSubWindow()->widget());
    QVERIFY(layers);
    QMdiSubWindow* sub = SubOf(layers);
    Flush();
    const QSize asd = sub->size();
    // After a Flush lets the layout settle, checks that the grid shows every column and the first
    // row without scroll bars, that the header has its full size hint, and that the comment has
    // its full height for its width inside the form.
    const auto fitsWhole = [&](const char* method) {
      Flush();
      QTableWidget* grid = layers->Grid();
      QVERIFY2(!grid->horizontalScrollBar()->isVisible(), method);
      QVERIFY2(!grid->verticalScrollBar()->isVisible(), method);
      const int last = grid->columnCount() - 1;
      QVERIFY2(grid->columnViewportPosition(last) + grid->columnWidth(last) <= grid->viewport()->width(), method);
      QVERIFY2(grid->horizontalHeader()->height() >= grid->horizontalHeader()->sizeHint().height(), method);
      QVERIFY2(grid->rowViewportPosition(0) + grid->rowHeight(0) <= grid->viewport()->height(), method);
      QLabel* comment = layers->CommentLabel();
      QVERIFY2(comment->height() >= comment->heightForWidth(comment->width()), method);
      QVERIFY2(comment->geometry().bottom() < layers->height(), method);
      QVERIFY2(layers->height() <= sub->contentsRect().height(), method);
    };
    fitsWhole("ASD");
    main_->DesignLRFDClick();
    fitsWhole("LRFD");
    QVERIFY(sub->width() > asd.width());
    QVERIFY(sub->height() > asd.height());
    main_->DesignASDClick();
    fitsWhole("ASD again");
    // Switching back must restore the exact ASD size, so the window also shrinks.
    QCOMPARE(sub->size(), asd);
  }

  // Choosing each of the nine materials in row 0 relabels the button in column 2 with the row
  // number and the template's caption. The button opens a table with two rows and that many
  // columns, a caption ending in the row number, and no add-row button; a comment shows only for
  // types 1 and 2.
  void everyMaterialOpensItsTable() {
    main_->DataLayersClick();
    auto* layers = qobject_cast<TTableForm*>(area_->activeSubWindow()->widget());
    auto* combo = qobject_cast<QComboBox*>(layers->Grid()->cellWidget(0, 0));
    QCOMPARE(combo->count(), 9);
    for (int type = 1; type <= 9; ++type) {
      combo->setCurrentIndex(type - 1);
      // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
      // emitted by hand.
      emit combo->activated(type - 1);
      TGridTable* templ = model_->Tables().Template(type);
      auto* button = qobject_cast<QPushButton*>(layers->Grid()->cellWidget(0, 2));
      QCOMPARE(button->text(), QString("1: ") + QString::fromStdString(templ->Caption()));
      button->click();
      auto* material = qobject_cast<TTableForm*>(area_->activeSubWindow()->widget());
      QVERIFY(material && material != layers);
      QCOMPARE(material->windowTitle(), QString::fromStdString(templ->Caption()) + " 1");
      QCOMPARE(material->Grid()->columnCount(), templ->ColumnCount());
      QCOMPARE(material->Grid()->rowCount(), 2);
      QVERIFY(!material->AddRowButton()->isVisible());
      QCOMPARE(material->CommentLabel()->isVisible(), type <= 2);
      if (type == 2)
        QVERIFY(material->CommentLabel()->text().startsWith(
            "The user may optionally enter blow counts only in cases the cohesion is not readily available.\n"));
      main_->ShowDataDialog(DataDialog::Title);  // back to the layer grid by another window
      area_->setActiveSubWindow(SubOf(layers));
    }
    Flush();
    // Each change of material replaced the table and its window: one left.
    int materials = 0;
    for (QMdiSubWindow* sub : area_->subWindowList())
      if (auto* form = qobject_cast<TTableForm*>(sub->widget()); form && form != layers) ++materials;
    QCOMPARE(materials, 1);
  }

  // Showing an open dialog again reloads its fields from the model, so a value changed while the
  // dialog was inactive appears, 7.5 here.
  void activationShowsTheProjectsCurrentValues() {
    TDataForm* water = Show(DataDialog::WaterTable);
    ClickElsewhere();
    model_->Data().WTD = 7.5L;
    Show(DataDialog::WaterTable);
    QCOMPARE(water->Edits()[0]->text(), QString("7.5"));
  }
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test; the moc include
// supplies the meta-object code for Q_OBJECT in this file.
QTEST_MAIN(TestDialogs)
#include "dialogs_test.moc"
