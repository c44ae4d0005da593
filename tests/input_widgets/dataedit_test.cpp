/*
 * Qt Test checks of TDataEdit, a line edit that evaluates typed expressions and checks the result
 * against its minimum, maximum, integer and hexadecimal settings when the user leaves it or
 * presses Enter. Most tests build a Form, which is a shown and active window holding a label, the
 * edit and a second line edit. They type with Type, leave with Leave, and then compare the shown
 * text, Number, the Exited signal and where the focus ends. Tests that can raise a report create a
 * TRecordingPrompter first and read the reported messages from its informations list, where an
 * empty list means nothing was reported.
 */
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <QVBoxLayout>
#include <limits>

#include "korven/input/assignerror.h"
#include "korven/input/dataedit.h"
#include "korven/input/evaluator.h"
#include "korven/ui/recordingprompter.h"

using korven::TDataEdit;

class TestDataEdit : public QObject {
  Q_OBJECT

 private:
  // An edit and a second control to leave it for, in an active window.
  struct Form {
    QWidget window;
    TDataEdit* edit;
    QLabel* label;
    QLineEdit* other;
    Form() {
      auto* layout = new QVBoxLayout(&window);
      label = new QLabel(&window);
      edit = new TDataEdit(&window);
      other = new QLineEdit(&window);
      layout->addWidget(label);
      layout->addWidget(edit);
      layout->addWidget(other);
      edit->SetEditLabel(label);
      window.show();
      window.activateWindow();
      // Key clicks and focus changes reach the edit only once the window is active, so the
      // constructor waits for activation before giving the edit the focus.
      QVERIFY(QTest::qWaitForWindowActive(&window));
      edit->setFocus();
    }
    void Type(const QString& text) {
      edit->setFocus();
      // Selecting all lets a leading digit replace the old value. A leading operator would instead
      // extend the selected value, as operatorKeyExtendsAFullySelectedValue shows.
      edit->selectAll();
      QTest::keyClicks(edit, text);
    }
    void Leave() {
      // Moving the focus to the second control is what makes the edit evaluate and check its
      // entry.
      other->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();  // the focus comes back after a report
    }
  };

 private slots:
  // The shown column is the text after leaving. For an accepted entry it is the canonical value.
  // Out of range, it is the limit, although the entry is still reported and not accepted. For an
  // entry that cannot be evaluated, it is the typed text left as it was. A message containing "\r"
  // is one report with a line break inside it.
  void leavingEvaluatesAndChecksTheEntry_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("expression") << "" << "2*3" << "6" << "";
    QTest::newRow("canonical form") << "" << "2.50" << "2.5" << "";
    QTest::newRow("below the minimum") << "min2" << "1" << "2"
                                       << "Entry must be greater than or equal to 2";
    QTest::newRow("above the maximum") << "max90" << "91" << "90"
                                       << "Entry must be less than or equal to 90";
    QTest::newRow("integer with a fraction") << "int" << "72.5" << "72.5"
                                             << "Entry must be an integer.";
    QTest::newRow("integer not a number") << "int" << "abc" << "abc"
                                          << "Entry must be a valid integer.";
    QTest::newRow("integer ok") << "int" << "70+2" << "72" << "";
    QTest::newRow("not a number") << "" << "45x" << "45x"
                                  << "Entry could not be evaluated:\rinvalid character(s) in expression";
    QTest::newRow("blank") << "" << "" << ""
                           << "Entry could not be evaluated:\rentry cannot be blank";
    // 255 shows as $00FF, padded to four hexadecimal digits.
    QTest::newRow("hexadecimal") << "hex" << "255" << "$00FF" << "";
  }

  void leavingEvaluatesAndChecksTheEntry() {
    QFETCH(QString, setup);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    korven::ui::TRecordingPrompter prompter;
    Form form;
    if (setup == "min2") form.edit->SetMinVal(2);
    if (setup == "max90") form.edit->SetMaxVal(90);
    if (setup == "int") form.edit->SetIntegerOnly(true);
    if (setup == "hex") form.edit->SetHex(true);
    QSignalSpy exited(form.edit, &TDataEdit::Exited);

    form.Type(typed);
    // Typing an empty string leaves the selected old value in place, so the blank row clears the
    // field explicitly.
    if (typed.isEmpty()) form.edit->clear();
    form.Leave();

    QCOMPARE(form.edit->text(), shown);
    // Exited fires once for each leaving, whether the entry is accepted or rejected.
    QCOMPARE(exited.count(), 1);
    QCOMPARE(form.edit->Accepted(), message.isEmpty());
    if (message.isEmpty()) {
      QVERIFY(prompter.informations.isEmpty());
      QVERIFY(form.other->hasFocus());
    } else {
      QCOMPARE(prompter.informations, QStringList{message});
      QVERIFY2(form.edit->hasFocus(), "the focus comes back to the faulty entry");
    }
  }

  void showsTenDigitsAndKeepsThePrecision() {
    korven::ui::TRecordingPrompter prompter;
    Form form;
    // Values converted between unit systems: the start of the number shows,
    // the value behind it is the one given, also after leaving the field.
    const long double converted[] = {0.762000000003048L, 24821128.3971272354L};
    const char* shown[] = {"0.762", "24821128.4"};
    for (int i = 0; i < 2; ++i) {
      form.edit->SetNumber(converted[i]);
      QCOMPARE(form.edit->text(), QString(shown[i]));
      form.edit->setFocus();
      form.Leave();
      QCOMPARE(form.edit->text(), QString(shown[i]));
      QVERIFY(form.edit->Number() == converted[i]);
    }
    // A computed entry keeps its full value; a typed one is taken as typed,
    // even when it is the text shown before.
    form.Type("1/3");
    form.Leave();
    QCOMPARE(form.edit->text(), QString("0.3333333333"));
    QVERIFY(std::fabs(form.edit->Number() - 1.0L / 3) < 1e-15L);
    form.edit->SetNumber(converted[0]);
    // Typing the same text that was shown replaces the converted value with exactly 0.762.
    form.Type("0.762");
    form.Leave();
    QVERIFY(form.edit->Number() == 0.762L);
    QVERIFY(prompter.informations.isEmpty());
  }

  void enterValidatesSelectsAndIsSwallowed() {
    korven::ui::TRecordingPrompter prompter;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new TDataEdit(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // With a default button, an Enter that left the edit would accept the dialog and change its
    // result from 0.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "12+3");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), QString("15"));
    // After a valid Enter the result is left selected, so the next keys replace it.
    QCOMPARE(edit->selectedText(), QString("15"));
    QVERIFY2(dialog.isVisible() && dialog.result() == 0, "Enter must not reach the default button");

    // A faulty entry on Enter: reported each time the user presses Enter.
    edit->selectAll();
    QTest::keyClicks(edit, "3+");
    QTest::keyClick(edit, Qt::Key_Return);
    // Processing events between the two presses ends the first gesture, so the second press is
    // reported again. Both Return and Enter validate.
    QCoreApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(prompter.informations.size(), 2);
    QCOMPARE(edit->text(), QString("3+"));
  }

  void operatorKeyExtendsAFullySelectedValue() {
    korven::ui::TRecordingPrompter prompter;
    Form form;
    form.edit->setText("12");
    form.edit->selectAll();
    QTest::keyClicks(form.edit, "*3");
    QCOMPARE(form.edit->text(), QString("12*3"));
    QTest::keyClick(form.edit, Qt::Key_Return);
    QCOMPARE(form.edit->text(), QString("36"));

    // A digit replaces the selection as in any edit; so does an operator
    // over a partial selection.
    form.edit->selectAll();
    QTest::keyClicks(form.edit, "5");
    QCOMPARE(form.edit->text(), QString("5"));
    form.edit->setText("123");
    // Selecting "12" of "123" and typing "-" replaces the selection, giving "-3".
    form.edit->setSelection(0, 2);
    QTest::keyClicks(form.edit, "-");
    QCOMPARE(form.edit->text(), QString("-3"));
  }

  void hexadecimalFormReadsBack() {
    TDataEdit edit;
    edit.SetHex(true);
    edit.SetNumber(255);
    QCOMPARE(edit.text(), QString("$00FF"));
    QCOMPARE(static_cast<double>(korven::EvaluateEntry("$00FF")), 255.0);
    QCOMPARE(static_cast<double>(edit.Number()), 255.0);
    edit.SetNumber(12);
    QCOMPARE(edit.text(), QString("$000C"));
    edit.SetNumber(-1);
    // -1 shows as eight hexadecimal digits, which is 32-bit two's complement, and still reads back
    // as -1. Turning hexadecimal off shows the value in decimal again.
    QCOMPARE(edit.text(), QString("$FFFFFFFF"));
    QCOMPARE(static_cast<double>(edit.Number()), -1.0);
    edit.SetHex(false);
    QCOMPARE(edit.text(), QString("-1"));
  }

  void labelShowsCaptionAndUnits() {
    QWidget window;
    auto* label = new QLabel(&window);
    auto* edit = new TDataEdit(&window);
    edit->SetCaption("Output &Increment");
    // "L2" shows as ft in units 1 and m in units 2. SetUnits clamps 0 to 1 and 7 to 3, and in
    // units 3 the units string is shown as written. An empty string drops the parentheses. The
    // label is the edit's buddy, so its & mnemonic focuses the edit, and it follows the edit's
    // enabled state.
    edit->SetUnitsString("L2");
    edit->SetEditLabel(label);
    QCOMPARE(label->text(), QString("Output &Increment (ft)"));
    QCOMPARE(label->buddy(), edit);
    edit->SetUnits(2);
    QCOMPARE(label->text(), QString("Output &Increment (m)"));
    edit->SetUnits(0);
    QCOMPARE(edit->Units(), 1);
    edit->SetUnits(7);
    QCOMPARE(edit->Units(), 3);
    QCOMPARE(label->text(), QString("Output &Increment (L2)"));
    edit->SetUnits(1);
    edit->SetUnitsString(QString::fromUtf8("F/L\u00B2"));
    QCOMPARE(label->text(), QString::fromUtf8("Output &Increment (lbs/in\u00B2)"));
    edit->SetUnitsString("");
    QCOMPARE(label->text(), QString("Output &Increment"));
    edit->setEnabled(false);
    QVERIFY(!label->isEnabled());
    edit->setEnabled(true);
    QVERIFY(label->isEnabled());
  }

  void limitsStayOrdered() {
    TDataEdit edit;
    // By default the text is 0 and the maximum is the largest long double. Each limit is held so
    // that the minimum never exceeds the maximum, and raising the minimum above the number raises
    // the number with it.
    QCOMPARE(edit.text(), QString("0"));
    QCOMPARE(edit.MaxVal(), std::numeric_limits<long double>::max());
    edit.SetMinVal(5);
    QCOMPARE(edit.text(), QString("5"));  // the number follows a minimum above it
    edit.SetMaxVal(3);
    QCOMPARE(static_cast<double>(edit.MaxVal()), 5.0);  // not below the minimum
    edit.SetMinVal(9);
    QCOMPARE(static_cast<double>(edit.MinVal()), 5.0);  // not above the maximum
    edit.SetMaxVal(100);
    edit.SetNumber(250);
    QCOMPARE(edit.text(), QString("100"));
    // In integer-only mode the limits are clamped to the 32-bit signed range, 2147483647 and
    // -2147483648.
    edit.SetIntegerOnly(true);
    edit.SetMaxVal(1e12L);
    QCOMPARE(static_cast<double>(edit.MaxVal()), 2147483647.0);
    edit.SetMinVal(-1e12L);
    QCOMPARE(static_cast<double>(edit.MinVal()), -2147483648.0);

    // Number on text that cannot be evaluated throws AssignmentError instead of returning a value.
    edit.setText("abc");
    bool raised = false;
    try {
      (void)edit.Number();
    } catch (const korven::AssignmentError&) {
      raised = true;
    }
    QVERIFY(raised);
  }

  void validateReportsOncePerGesture() {
    korven::ui::TRecordingPrompter prompter;
    Form form;
    form.Type("45x");
    QVERIFY(!form.edit->Validate());
    // The window's handler asking again in the same gesture: no second box.
    QVERIFY(!form.edit->Validate());
    // The error stays pending after the suppressed second call.
    QVERIFY(form.edit->HasPendingError());
    QCOMPARE(prompter.informations.size(), 1);
    // Processing events ends the gesture, so the next Validate shows a second report.
    QCoreApplication::processEvents();
    QVERIFY(!form.edit->Validate());
    QCOMPARE(prompter.informations.size(), 2);
    QCoreApplication::processEvents();
    form.Type("45");
    QVERIFY(form.edit->Validate());
    QCOMPARE(static_cast<double>(form.edit->Number()), 45.0);
  }
};

// QTEST_MAIN creates the application object that the widgets need. The .moc include is required
// because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDataEdit)
#include "dataedit_test.moc"
