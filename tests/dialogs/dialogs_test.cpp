#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "korven/app/project.h"
#include "korven/dialogs/datadialogs.h"
#include "korven/input/dataedit.h"
#include "korven/ui/recordingprompter.h"

using namespace korven;
using namespace korven::app;

class TestDialogs : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QMainWindow> main_;
  QMdiArea* area_ = nullptr;
  QLineEdit* elsewhere_ = nullptr;  // a field in another child window
  std::unique_ptr<TProjectModel> model_;
  std::unique_ptr<TDataDialogs> dialogs_;
  QString wordProcessor_;

  static QMdiSubWindow* SubOf(QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }
  static void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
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

 private slots:
  void init() {
    main_ = std::make_unique<QMainWindow>();
    area_ = new QMdiArea;
    main_->setCentralWidget(area_);
    main_->resize(1400, 900);
    elsewhere_ = new QLineEdit;
    area_->addSubWindow(elsewhere_)->setGeometry(900, 600, 200, 80);
    main_->show();
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    model_ = std::make_unique<TProjectModel>();
    dialogs_ = std::make_unique<TDataDialogs>(*model_, area_);
    model_->OnUnitSystemChanged = [this] { dialogs_->UnitSystemChanged(); };
    wordProcessor_ = "/usr/bin/editor";
    dialogs_->WordProcessor = [this] { return wordProcessor_; };
    dialogs_->SetWordProcessor = [this](const QString& path) { wordProcessor_ = path; };
  }
  void cleanup() {
    dialogs_.reset();
    main_.reset();
    model_.reset();
    Flush();
  }

  void eachDialogOpensOnceWithItsCaptionAndFocus_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firstLabel");
    QTest::newRow("title") << int(TDataDialogs::Title) << "Project Title" << "";
    QTest::newRow("shaft") << int(TDataDialogs::ShaftProperties) << "Drilled-Shaft Properties"
                           << "Minimum Shaft Diameter, B, to be Considered (ft)";
    QTest::newRow("length") << int(TDataDialogs::ShaftLength) << "Drilled Shaft Length"
                            << "Enter the proposed &length (ft)";
    QTest::newRow("load") << int(TDataDialogs::DesignLoad) << "Specification of Design Load"
                          << "Enter the &design load (tons)";
    QTest::newRow("water") << int(TDataDialogs::WaterTable) << "Water Table"
                           << "&Depth of water table (ft)";
    QTest::newRow("safety") << int(TDataDialogs::SafetyFactors) << "Factor of Safety (F.S.)"
                            << "The F.S. applied to the ultimate &side friction";
    QTest::newRow("options") << int(TDataDialogs::ControlOptions) << "Control Options"
                             << "Output Increment (ft)";
  }

  void eachDialogOpensOnceWithItsCaptionAndFocus() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, firstLabel);
    const auto k = static_cast<TDataDialogs::Kind>(kind);
    TDataForm* form = dialogs_->Show(k);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(area_->activeSubWindow(), SubOf(form));
    if (firstLabel.isEmpty()) {
      QCOMPARE(QApplication::focusWidget(), static_cast<TTitleForm*>(form)->TitleEdit());
    } else {
      QCOMPARE(QApplication::focusWidget(), form->Edits().front());
      QCOMPARE(Label(form->Edits().front()), firstLabel);
    }
    const int windows = static_cast<int>(area_->subWindowList().size());
    QCOMPARE(dialogs_->Show(k), form);
    QCOMPARE(static_cast<int>(area_->subWindowList().size()), windows);
    QVERIFY(dialogs_->Close(k));
    QVERIFY(!dialogs_->Find(k));
    Flush();
    QCOMPARE(static_cast<int>(area_->subWindowList().size()), windows - 1);
    QVERIFY2(!model_->IsModified(), "opening and closing a dialog changes nothing");
  }

  void shaftDialogShowsItsFieldsAndNotes() {
    TDataForm* form = dialogs_->Show(TDataDialogs::ShaftProperties);
    const auto& e = form->Edits();
    QCOMPARE(e.size(), std::size_t(7));
    QCOMPARE(Label(e[2]), QString("&Ratio of Base Diameter to Shaft Diameter,  Bb/B"));
    QCOMPARE(Label(e[3]), QString("&Angle of Bell with Respect to Vertical,  Ang  (deg)"));
    QCOMPARE(Label(e[6]), QString::fromUtf8("&Modulus of Elasticity of Drilled Shaft  (lbs/in\u00B2)"));
    QCOMPARE(e[0]->toolTip(), QString("Practical minimum value is 2 ft or 0.6 m"));
    QCOMPARE(double(e[3]->MaxVal()), 90.0);
    QCOMPARE(double(e[6]->MaxVal()), 300000000.0);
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

  void invalidEntryBringsTheDialogBackAndBlocksTheClose() {
    korven::ui::TRecordingPrompter prompter;
    model_->Data().BELANGL = 30;
    TDataForm* form = dialogs_->Show(TDataDialogs::ShaftProperties);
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

    QVERIFY(!dialogs_->Close(TDataDialogs::ShaftProperties));
    QCOMPARE(prompter.informations.size(), 2);
    QVERIFY(dialogs_->Find(TDataDialogs::ShaftProperties));
    QCOMPARE(angle->text(), QString("45x"));

    Retype(angle, "45");
    QVERIFY(dialogs_->Close(TDataDialogs::ShaftProperties));
    QCOMPARE(double(model_->Data().BELANGL), 45.0);
    QVERIFY(model_->IsModified());
    QCOMPARE(prompter.informations.size(), 2);
  }

  void outOfRangeEntryTakesTheLimit() {
    korven::ui::TRecordingPrompter prompter;
    TDataForm* form = dialogs_->Show(TDataDialogs::ShaftProperties);
    Retype(form->Edits()[0], "45");
    QTest::keyClick(form->Edits()[0], Qt::Key_Tab);
    Flush();
    QCOMPARE(prompter.informations, QStringList{"Entry must be less than or equal to 30"});
    QCOMPARE(form->Edits()[0]->text(), QString("30"));
    QCOMPARE(QApplication::focusWidget(), form->Edits()[0]);
  }

  void shaftLengthThenDesignLoadKeepsOnlyTheLoad() {
    dialogs_->SpecifyShaftLength();
    QCOMPARE(model_->Data().IDES, 2);
    auto* length = static_cast<TLoadingForm*>(dialogs_->Find(TDataDialogs::ShaftLength));
    QVERIFY(length);
    QTest::keyClicks(QApplication::focusWidget(), "30");
    dialogs_->SpecifyDesignLoad();
    QCOMPARE(model_->Data().IDES, 1);
    QVERIFY(!dialogs_->Find(TDataDialogs::ShaftLength));
    QCOMPARE(double(model_->Data().DGH), 30.0);

    auto* load = static_cast<TLoadingForm*>(dialogs_->Find(TDataDialogs::DesignLoad));
    QVERIFY(load);
    QCOMPARE(QApplication::focusWidget(), load->FirstEdit());
    QTest::keyClicks(load->FirstEdit(), "500");
    ClickElsewhere();
    QCOMPARE(double(model_->Data().P), 500.0);
    QCOMPARE(double(model_->Data().DGH), 0.0);
    const QStringList lines = QString::fromStdString(model_->ProjectText()).split("\r\n");
    QVERIFY2(lines[2].startsWith("1 "), qPrintable(lines[2]));
  }

  void compressionResetsTheUpliftFactor_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("enabledUnderCompression");
    QTest::newRow("shaft length") << int(TDataDialogs::ShaftLength) << false;
    QTest::newRow("design load") << int(TDataDialogs::DesignLoad) << true;
  }

  void compressionResetsTheUpliftFactor() {
    QFETCH(int, kind);
    QFETCH(bool, enabledUnderCompression);
    const auto k = static_cast<TDataDialogs::Kind>(kind);
    model_->Data().IUPL = 2;
    model_->Data().RUPL = 0.5L;
    auto* form = static_cast<TLoadingForm*>(dialogs_->Show(k));
    QVERIFY(form->UpliftButton()->isChecked());
    QCOMPARE(form->ReductionEdit()->text(), QString("0.5"));
    QVERIFY(form->ReductionEdit()->isEnabled());
    QCOMPARE(form->CompressionButton()->text(), QString("C&ompression"));
    QCOMPARE(form->UpliftButton()->text(), QString("&Uplift "));

    QTest::keyClick(form, Qt::Key_O, Qt::AltModifier);  // the access key chooses compression
    QTRY_VERIFY(form->CompressionButton()->isChecked());
    QCOMPARE(form->ReductionEdit()->isEnabled(), enabledUnderCompression);
    ClickElsewhere();
    QCOMPARE(model_->Data().IUPL, 1);
    QCOMPARE(double(model_->Data().RUPL), 1.0);
    QVERIFY2(model_->IsModified(), "the loading is a change to save");

    // Uplift with a factor, stored when the dialog is left.
    model_->SetModified(false);
    dialogs_->Show(k);
    form->UpliftButton()->click();
    QVERIFY(form->ReductionEdit()->isEnabled());
    Retype(form->ReductionEdit(), "0.8");
    QVERIFY(dialogs_->Close(k));
    QCOMPARE(model_->Data().IUPL, 2);
    QCOMPARE(double(model_->Data().RUPL), 0.8);
    QVERIFY(model_->IsModified());
  }

  void unitSwitchRelabelsAndConvertsOpenDialogs() {
    model_->Data().DSTART = 3;
    TDataForm* shaft = dialogs_->Show(TDataDialogs::ShaftProperties);
    TDataForm* options = dialogs_->Show(TDataDialogs::ControlOptions);
    QCOMPARE(Label(shaft->Edits()[0]), QString("Minimum Shaft Diameter, B, to be Considered (ft)"));
    model_->SetUnitSystem(2);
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
    dialogs_->Close(TDataDialogs::ShaftProperties);
    QCOMPARE(model_->Data().DSTART, converted);
    QVERIFY(!model_->IsModified());
  }

  void titleIsOneLineOfEightyCharacters() {
    auto* form = static_cast<TTitleForm*>(dialogs_->Show(TDataDialogs::Title));
    QCOMPARE(form->TitleEdit()->text(), QString("New Pile"));
    const QString typed = QString(81, QLatin1Char('x'));
    Retype(form->TitleEdit(), typed);
    QCOMPARE(form->TitleEdit()->text(), typed.left(80));
    QTest::keyClick(form->TitleEdit(), Qt::Key_Return);
    QCOMPARE(form->TitleEdit()->text(), typed.left(80));
    QVERIFY(dialogs_->Close(TDataDialogs::Title));
    QCOMPARE(QString::fromStdString(model_->Data().TITLE), typed.left(80));
    QVERIFY(model_->IsModified());
  }

  void optionsStoreTheirChangesAsModified() {
    korven::ui::TRecordingPrompter prompter;
    auto* form = static_cast<TControlOptionsForm*>(dialogs_->Show(TDataDialogs::ControlOptions));
    QCOMPARE(form->EditorPath()->text(), QString("/usr/bin/editor"));
    QVERIFY(form->LinearButton()->isChecked());
    QCOMPARE(form->LinearButton()->text(),
             QString("Use linear interpolation from zero at ground to \nmaximum values at 10 pile diameters."));

    // Only the end-bearing choice changes: the project asks to be saved.
    form->MaximumButton()->click();
    ClickElsewhere();
    QCOMPARE(model_->Data().IEBS, 0);
    QVERIFY(model_->IsModified());

    // Only the output increment changes.
    model_->SetModified(false);
    dialogs_->Show(TDataDialogs::ControlOptions);
    Retype(form->Edits()[0], "0.5");
    prompter.fileNames = {"/usr/bin/vi"};
    form->BrowseButton()->click();
    QCOMPARE(prompter.openRequests.size(), 1);
    QCOMPARE(prompter.openRequests[0].startPath, QString("/usr/bin/editor"));
    QVERIFY(prompter.openRequests[0].mustExist);
    QCOMPARE(form->EditorPath()->text(), QString("/usr/bin/vi"));
    QVERIFY(dialogs_->Close(TDataDialogs::ControlOptions));
    QCOMPARE(double(model_->Data().DZ), 0.5);
    QVERIFY(model_->IsModified());
    QCOMPARE(wordProcessor_, QString("/usr/bin/vi"));
  }

  void typingInAWatchedEditMarksAtOnce() {
    TDataForm* water = dialogs_->Show(TDataDialogs::WaterTable);
    QVERIFY(!model_->IsModified());
    QTest::keyClicks(water->Edits()[0], "1");
    QVERIFY(model_->IsModified());

    // The reduction factor is not watched: only its stored change counts.
    QVERIFY(dialogs_->Close(TDataDialogs::WaterTable));
    model_->SetModified(false);
    auto* load = static_cast<TLoadingForm*>(dialogs_->Show(TDataDialogs::DesignLoad));
    load->UpliftButton()->click();
    QTest::keyClicks(load->ReductionEdit(), "9");
    QVERIFY(!model_->IsModified());
  }

  void discardedDialogsStoreNothing() {
    korven::ui::TRecordingPrompter prompter;
    TDataForm* water = dialogs_->Show(TDataDialogs::WaterTable);
    Retype(water->Edits()[0], "12x");
    dialogs_->Show(TDataDialogs::SafetyFactors);
    dialogs_->DiscardAll();
    Flush();
    QVERIFY(!dialogs_->Find(TDataDialogs::WaterTable));
    QVERIFY(!dialogs_->Find(TDataDialogs::SafetyFactors));
    QCOMPARE(area_->subWindowList().size(), 1);  // the other window only
    QCOMPARE(double(model_->Data().WTD), 0.0);
  }

  void activationShowsTheProjectsCurrentValues() {
    TDataForm* water = dialogs_->Show(TDataDialogs::WaterTable);
    ClickElsewhere();
    model_->Data().WTD = 7.5L;
    dialogs_->Show(TDataDialogs::WaterTable);
    QCOMPARE(water->Edits()[0]->text(), QString("7.5"));
  }
};

QTEST_MAIN(TestDialogs)
#include "dialogs_test.moc"
