/*
 * Exercises the table form window against a small soil layer table whose third column picks one of
 * three two-row material tables. In init a main window with an MDI area is opened and
 * InstallTableWindowFactory(area_) is called with that area, so a table's ShowTable puts its form
 * into the area. Each test builds its own Tables, opens a form, drives it with keys, mouse clicks
 * and buttons, and checks both the widget grid and the table model. cleanup deletes the windows
 * before clearing the factory. Where a test creates a recording prompter, the messages the form
 * raises are captured for comparison.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "korven/input/gridtable.h"
#include "korven/input/tableform.h"
#include "korven/ui/recordingprompter.h"

using namespace korven;

namespace {

using Captions = std::vector<std::string>;

// A layer grid in miniature: soil type, depth, the layer's material table,
// a stress column; two material templates of two fixed rows.
struct Tables {
  // All tables share one registry; the layer table's material column names its choices by the
  // identifiers 1, 2 and 3, which are the ones given to sand, clay and decomposed below.
  TGridTableRegistry registry;
  TGridTable layers{registry};
  TGridTable sand{registry};
  TGridTable clay{registry};
  TGridTable decomposed{registry};

  Tables() {
    // The tuple holds a pointer, so the setters act on the members themselves and not on a copy.
    for (auto [table, id, caption] : {std::tuple{&sand, 1, "Sand Layer Data"},
                                      std::tuple{&clay, 2, "Clay Layer Data"},
                                      std::tuple{&decomposed, 3, "Decomposed Geo. Layer Data"}}) {
      table->SetIdentifier(id);
      table->SetCaption(caption);
      // Equal minimum and maximum fix the material tables at two rows; the test at 150 expects
      // such a form to hide its row buttons.
      table->SetMinRows(2);
      table->SetMaxRows(2);
      table->SetTopLeft("Location, 1=Top, 2=Bottom");
      table->Add<TFloatColumn>(Captions{"Total Unit Weight"}, "F/L2^3");
      table->Add<TIntColumn>(Captions{"Blow Counts -Optional-"}, 0, 0, 100);
    }
    // The "\r" separates lines; the form's label is expected to show it as "\n" (see 153).
    sand.SetComments("First line of the comment\rsecond line");
    layers.SetIdentifier(10);
    layers.SetCaption("Soil Layer Data");
    layers.SetMinRows(1);
    layers.SetMaxRows(20);
    layers.SetTopLeft("Layer");
    // Cell takes the column first and the row second, so Cell(0, r) is row r's soil type.
    // MoveToCell and TypeInCell take the row first.
    layers.Add<TEnumColumn>(Captions{"Soil Type"}, Captions{"sand", "clay", "decomposed rock"});
    // The header shows the caption parts on separate lines with trailing spaces dropped and the
    // unit in parentheses, as checked at 126.
    layers.Add<TFloatColumn>(Captions{"Depth at Bottom ", "of each Layer"}, "L2");
    layers.Add<TTableColumn>(Captions{"Layer  Data"}, TGridTableList{1, 2, 3});
    layers.Add<TFloatColumn>(Captions{"Max. Side ", "Friction"}, "F/L2^2");
    // Row counts are set only after all columns are added.
    layers.SetRowCount(1);
    sand.SetRowCount(2);
    clay.SetRowCount(2);
    decomposed.SetRowCount(2);
  }
};

}  // namespace

class TestTableForm : public QObject {
  Q_OBJECT

 private:
  // Setting the area as central widget makes the main window its parent, so resetting main_ also
  // deletes the area and every sub-window in it.
  std::unique_ptr<QMainWindow> main_;
  QMdiArea* area_ = nullptr;

  // Searches the area's sub-windows for the form showing this table; gives nullptr once the form's
  // window has closed and been deleted.
  TTableForm* FormOf(const TGridTable& table) {
    for (QMdiSubWindow* sub : area_->subWindowList())
      if (auto* form = qobject_cast<TTableForm*>(sub->widget()); form && form->Table() == &table)
        return form;
    return nullptr;
  }

  // The zero wait lets posted events such as showing and focusing run before the caller checks the
  // form. No wait happens when no form appeared.
  TTableForm* Open(TGridTable& table) {
    table.ShowTable();
    TTableForm* form = FormOf(table);
    if (form) QTest::qWait(0);
    return form;
  }

  // The in-place editor is found as the focused line edit; this is nullptr while focus rests on
  // the grid itself.
  static QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

  // Types an entry into the current cell of `form` and presses `key`.
  static void TypeInCell(TTableForm* form, int row, int column, const QString& text,
                         Qt::Key key = Qt::Key_Return) {
    // A failed QVERIFY2 returns from this helper only; the calling test goes on, but the failure
    // is recorded.
    form->MoveToCell(row, column);
    QLineEdit* editor = Editor();
    QVERIFY2(editor, "the current cell is open for typing");
    // Selecting all makes the typed text replace the old entry instead of being inserted into it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(QApplication::focusWidget(), key);
  }

  // Runs pending deleteLater deletions, so closed windows are really gone before a test checks
  // subWindowList or Window().
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

 private slots:
  void init() {
    main_ = std::make_unique<QMainWindow>();
    area_ = new QMdiArea;
    main_->setCentralWidget(area_);
    main_->resize(1400, 900);
    main_->show();
    main_->activateWindow();
    // Waiting for activation lets later focus checks, such as hasFocus at 134, pass.
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    InstallTableWindowFactory(area_);
  }
  void cleanup() {
    main_.reset();
    Flush();
    // The factory is cleared only after the windows it made are deleted.
    TGridTable::SetWindowFactory(nullptr);
  }

  void opensWithCaptionsUnitsAndFocus() {
    Tables t;
    TTableForm* form = Open(t.layers);
    QVERIFY(form);
    // The title is the caption followed by a space and a suffix, which is empty for this table and
    // "1" for the sand form at 149.
    QCOMPARE(form->windowTitle(), QString("Soil Layer Data "));
    QTableWidget* grid = form->Grid();
    QCOMPARE(grid->columnCount(), 4);
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Depth at Bottom\nof each Layer (ft)"));
    QCOMPARE(grid->horizontalHeaderItem(3)->text(), QString("Max. Side\nFriction (lbs/ft^2)"));
    QVERIFY(qobject_cast<QComboBox*>(grid->cellWidget(0, 0)));
    auto* button = qobject_cast<QPushButton*>(grid->cellWidget(0, 2));
    QVERIFY(button);
    QCOMPARE(button->text(), QString("1: Sand Layer Data"));
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 0);
    QVERIFY(grid->hasFocus());
    QVERIFY(form->AddRowButton()->isVisible());
    QVERIFY(!form->CommentLabel()->isVisible());

    // The unit system changes under the open window: labels and numbers follow.
    t.layers.Cell(1, 0).SetFloat(10);
    // Setting the model's value updates the open grid without any further call.
    QCOMPARE(grid->item(0, 1)->text(), QString("10"));
    t.layers.SetUnits(2);
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Depth at Bottom\nof each Layer (m)"));
    // 10 ft shown in metric: 10 × 0.3048 = 3.048 m, and the header unit changes with it.
    QCOMPARE(grid->item(0, 1)->text(), QString("3.048"));

    // A material table of fixed size: no row buttons; its comment below.
    button->click();
    TTableForm* sub = FormOf(*t.layers.Cell(2, 0).AsTable());
    QVERIFY(sub);
    QCOMPARE(sub->windowTitle(), QString("Sand Layer Data 1"));
    QVERIFY(!sub->AddRowButton()->isVisible());
    QVERIFY(!sub->DeleteRowButton()->isVisible());
    QVERIFY(sub->CommentLabel()->isVisible());
    QCOMPARE(sub->CommentLabel()->text(), QString("First line of the comment\nsecond line"));
    QCOMPARE(sub->Grid()->horizontalHeaderItem(0)->text(), QString("Total Unit Weight (kN/m^3)"));
    QCOMPARE(area_->activeSubWindow()->widget(), sub);
  }

  void typedEntryIsCommittedInTheColumnsFormat() {
    korven::ui::TRecordingPrompter prompter;
    Tables t;
    TTableForm* form = Open(t.layers);
    // The entry is evaluated as an expression: "12+3" stores 15 and shows "15" without any
    // message.
    TypeInCell(form, 0, 1, "12+3");
    QCOMPARE(static_cast<double>(t.layers.Cell(1, 0).AsFloat()), 15.0);
    QCOMPARE(form->Grid()->item(0, 1)->text(), QString("15"));
    QVERIFY(t.layers.IsChanged());
    QVERIFY(prompter.informations.isEmpty());
    // Enter from the only row goes on to the top of the next typed column.
    QCOMPARE(form->Grid()->currentColumn(), 3);
    QCOMPARE(form->Grid()->currentRow(), 0);
  }

  void passingThroughCellsChangesNothing() {
    Tables t;
    TTableForm* form = Open(t.layers);
    form->MoveToCell(0, 1);
    form->MoveToCell(0, 3);
    // Moving through cells without typing stores successfully and leaves the table unchanged.
    QVERIFY(form->StoreValues());
    QVERIFY(!t.layers.IsChanged());
  }

  void invalidEntryKeepsTheCursorAndRefusesTheClose() {
    korven::ui::TRecordingPrompter prompter;
    Tables t;
    TTableForm* form = Open(t.layers);
    // An entry that cannot be evaluated raises one message and leaves the cursor, the editor text
    // and the model value (still 0) as they were.
    TypeInCell(form, 0, 1, "12x");
    QCOMPARE(prompter.informations,
             QStringList{"Entry could not be evaluated:\rinvalid character(s) in expression"});
    QCOMPARE(form->Grid()->currentRow(), 0);
    QCOMPARE(form->Grid()->currentColumn(), 1);
    QVERIFY(Editor());
    QCOMPARE(Editor()->text(), QString("12x"));
    QCOMPARE(static_cast<double>(t.layers.Cell(1, 0).AsFloat()), 0.0);

    // Clicking another cell does not leave it either.
    const QRect other = form->Grid()->visualItemRect(form->Grid()->item(0, 3));
    QTest::mouseClick(form->Grid()->viewport(), Qt::LeftButton, {}, other.center());
    QCOMPARE(form->Grid()->currentColumn(), 1);
    // The click is refused with the same message again, so the count rises to 2.
    QCOMPARE(prompter.informations.size(), 2);

    // Nor does closing the window.
    QMdiSubWindow* sub = area_->activeSubWindow();
    // Closing is refused too; the third message is shown and the table still has its window.
    QVERIFY(!sub->close());
    QCOMPARE(prompter.informations.size(), 3);
    QVERIFY(t.layers.Window());

    // The valid text is typed without Enter; closing then stores it (12) and deletes the window.
    Editor()->selectAll();
    QTest::keyClicks(Editor(), "12");
    QVERIFY(sub->close());
    Flush();
    QVERIFY(!t.layers.Window());
    QCOMPARE(static_cast<double>(t.layers.Cell(1, 0).AsFloat()), 12.0);
    QVERIFY(area_->subWindowList().isEmpty());

    // The table opens a new window afterwards.
    QVERIFY(Open(t.layers));
  }

  void integerCellsKeepTheirLimitsWhileEdited() {
    korven::ui::TRecordingPrompter prompter;
    Tables t;
    TTableForm* form = Open(t.sand);
    // The integer column was added with limits 0 and 100. "101" breaks the range and "2.5" is not
    // an integer; the messages come in that order.
    TypeInCell(form, 0, 1, "101");
    TypeInCell(form, 0, 1, "2.5");
    QCOMPARE(prompter.informations,
             (QStringList{"Entry must be between 0 and 100.", "Entry must be an integer."}));
    TypeInCell(form, 0, 1, "40");
    QCOMPARE(t.sand.Cell(1, 0).AsInteger(), 40);
  }

  void enterWalksDownThenAcross() {
    Tables t;
    // Three rows let Enter walk down column 1 before it moves to the next typed column.
    t.layers.SetRowCount(3);
    TTableForm* form = Open(t.layers);
    QTableWidget* grid = form->Grid();
    TypeInCell(form, 0, 1, "5");
    QCOMPARE(grid->currentRow(), 1);
    TypeInCell(form, 1, 1, "10");
    TypeInCell(form, 2, 1, "20");
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 3);
    form->MoveToCell(2, 3);
    // Enter from the last row of the last typed column wraps to row 0 of column 1, the first typed
    // column; column 0 holds the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(static_cast<double>(t.layers.Cell(1, 2).AsFloat()), 20.0);
  }

  // Unlike Enter, the arrow keys do stop on the button column 2.
  void arrowsMoveWithinAnEntryThenAcross() {
    Tables t;
    TTableForm* form = Open(t.layers);
    QTableWidget* grid = form->Grid();
    form->MoveToCell(0, 1);
    QTest::keyClick(Editor(), Qt::Key_Right);  // the whole entry selected: on to the next cell
    QCOMPARE(grid->currentColumn(), 2);
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(grid->currentColumn(), 1);
    Editor()->setText("123");
    // With the cursor at 1, Left moves it to 0 inside the entry. Only a second Left leaves the
    // cell, storing 123.
    Editor()->setCursorPosition(1);
    QTest::keyClick(Editor(), Qt::Key_Left);  // within the entry
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(Editor()->cursorPosition(), 0);
    QTest::keyClick(Editor(), Qt::Key_Left);  // from its start: the cell to the left
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(static_cast<double>(t.layers.Cell(1, 0).AsFloat()), 123.0);
  }

  void rowButtonsFollowTheLimits() {
    korven::ui::TRecordingPrompter prompter;
    Tables t;
    // 19 rows leaves room for exactly one more under the maximum of 20.
    t.layers.SetRowCount(19);
    TTableForm* form = Open(t.layers);
    QVERIFY(form->AddRowButton()->isEnabled());
    QVERIFY(form->DeleteRowButton()->isEnabled());
    form->AddRowButton()->click();
    QCOMPARE(t.layers.RowCount(), 20);
    QCOMPARE(form->Grid()->rowCount(), 20);
    QCOMPARE(form->Grid()->currentRow(), 19);  // typing goes on in the new row
    QVERIFY(form->Grid()->hasFocus() || form->Grid()->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!form->AddRowButton()->isEnabled());
    QVERIFY(!form->InsertRowButton()->isEnabled());
    QVERIFY(form->DeleteRowButton()->isEnabled());
    QVERIFY(t.layers.IsChanged());

    // Insert and delete act at the cursor's row and renumber the material
    // tables below it.
    while (t.layers.RowCount() > 2) t.layers.DeleteRowGroup(t.layers.RowCount() - 1);
    QVERIFY(form->InsertRowButton()->isEnabled());
    t.layers.Cell(0, 1).SetInteger(2);
    form->MoveToCell(1, 1);
    // Inserting at row 1 pushes the clay row to row 2. The new row gets soil type 1, and the
    // button numbers follow the rows, so row 2 reads "3: Clay Layer Data".
    form->InsertRowButton()->click();
    QCOMPARE(t.layers.RowCount(), 3);
    QCOMPARE(t.layers.Cell(0, 1).AsInteger(), 1);
    QCOMPARE(t.layers.Cell(0, 2).AsInteger(), 2);
    QCOMPARE(qobject_cast<QPushButton*>(form->Grid()->cellWidget(2, 2))->text(),
             QString("3: Clay Layer Data"));
    form->MoveToCell(0, 1);
    // Two deletions at row 0 remove both sand rows and leave the clay row. At the minimum of one
    // row Delete is disabled.
    form->DeleteRowButton()->click();
    form->DeleteRowButton()->click();
    QCOMPARE(t.layers.RowCount(), 1);
    QCOMPARE(t.layers.Cell(0, 0).AsInteger(), 2);
    QVERIFY(!form->DeleteRowButton()->isEnabled());
    QVERIFY(form->AddRowButton()->isEnabled());

    // Without a current row Insert and Delete say so.
    t.layers.AddRowGroup();
    // With no current index, Delete reports an error and the row count stays at 2.
    form->Grid()->setCurrentIndex(QModelIndex());
    form->DeleteRowButton()->click();
    QCOMPARE(prompter.errors, QStringList{"Grid.Row not in valid range"});
    QCOMPARE(t.layers.RowCount(), 2);
  }

  void tallTableOpensTenRowsHigh() {
    Tables t;
    // Fifteen rows exceed the ten shown, so a vertical scroll bar appears; the integer division
    // shows that exactly ten whole rows fit the viewport.
    t.layers.SetRowCount(15);
    TTableForm* form = Open(t.layers);
    QTableWidget* grid = form->Grid();
    QCOMPARE(form->ShownRows(), 10);
    QVERIFY(grid->verticalScrollBar()->isVisible());
    const int rowHeight = grid->rowHeight(0);
    const int visibleRows = grid->viewport()->height() / rowHeight;
    QCOMPARE(visibleRows, 10);
    // All columns fit: no horizontal scroll bar.
    QVERIFY(!grid->horizontalScrollBar()->isVisible());

    // A short table is as high as its rows; adding rows grows the window.
    Tables few;
    few.layers.SetRowCount(2);
    TTableForm* small = Open(few.layers);
    QCOMPARE(small->ShownRows(), 2);
    const int before = small->parentWidget()->height();
    // Below ten rows the window grows with each added row instead of scrolling.
    small->AddRowButton()->click();
    QTest::qWait(0);
    QCOMPARE(small->ShownRows(), 3);
    QVERIFY(small->parentWidget()->height() > before);
    QVERIFY(!small->Grid()->verticalScrollBar()->isVisible());
  }

  void resizingByHandEndsOnWholeRows() {
    Tables t;
    t.layers.SetRowCount(12);
    TTableForm* form = Open(t.layers);
    QMdiSubWindow* sub = area_->activeSubWindow();
    const int rowHeight = form->Grid()->rowHeight(0);
    // The user drags the bottom edge to show part of a row more, then lets go.
    QTest::mousePress(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, sub->height() - 2));
    // The window is dragged to two and a third rows shorter. Starting from the ten shown rows this
    // gives 7 2/3 rows, which the form rounds down to 7 whole rows. The two waits let the form's
    // follow-up resize settle.
    sub->resize(sub->width() + 37, sub->height() - 2 * rowHeight - rowHeight / 3);
    QTest::mouseRelease(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, sub->height() - 2));
    QTest::qWait(0);
    QTest::qWait(0);
    QCOMPARE(form->Grid()->viewport()->height() % rowHeight, 0);
    QCOMPARE(form->ShownRows(), 7);
    // No blank beyond the last column either.
    const int last = form->Grid()->columnCount() - 1;
    // The last column ends exactly at the viewport's right edge even though the window grew 37
    // pixels wider.
    QCOMPARE(form->Grid()->columnViewportPosition(last) + form->Grid()->columnWidth(last),
             form->Grid()->viewport()->width());
  }

  void dropDownListChoosesTheMaterial() {
    Tables t;
    t.layers.SetRowCount(2);
    t.layers.Cell(1, 0).SetFloat(7);
    TTableForm* form = Open(t.layers);
    auto* combo = qobject_cast<QComboBox*>(form->Grid()->cellWidget(1, 0));
    QCOMPARE(combo->currentIndex(), 0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
    // would emit it.
    combo->setCurrentIndex(1);
    emit combo->activated(1);  // as the user's choice does
    // List index 1 stores soil type 2 and swaps row 1's material table for clay. The button's
    // number 2 is the row's 1-based number.
    QCOMPARE(t.layers.Cell(0, 1).AsInteger(), 2);
    QCOMPARE(t.layers.Cell(2, 1).AsTable()->Caption(), std::string("Clay Layer Data"));
    QCOMPARE(qobject_cast<QPushButton*>(form->Grid()->cellWidget(1, 2))->text(),
             QString("2: Clay Layer Data"));
    QVERIFY(t.layers.IsChanged());

    // A material whose caption is wider than the column widens it: the
    // button shows its whole caption.
    emit combo->activated(2);
    auto* button = qobject_cast<QPushButton*>(form->Grid()->cellWidget(1, 2));
    QCOMPARE(button->text(), QString("2: Decomposed Geo. Layer Data"));
    QVERIFY(button->sizeHint().width() <= form->Grid()->columnWidth(2));
    emit combo->activated(1);

    // The model's change shows in the list; the open material window of a
    // replaced table goes with it.
    t.layers.Cell(2, 0).AsTable()->ShowTable();
    QVERIFY(FormOf(*t.layers.Cell(2, 0).AsTable()));
    t.layers.Cell(0, 0).SetInteger(2);
    QCOMPARE(qobject_cast<QComboBox*>(form->Grid()->cellWidget(0, 0))->currentIndex(), 1);
    Flush();
    QCOMPARE(area_->subWindowList().size(), 1);

    // From the keyboard: F4 on the cell opens the list.
    form->MoveToCell(0, 0);
    // F4 opens the list's popup, which is hidden again so no popup outlives the test.
    QTest::keyClick(form->Grid(), Qt::Key_F4);
    QVERIFY(qobject_cast<QComboBox*>(form->Grid()->cellWidget(0, 0))->view()->isVisible());
    qobject_cast<QComboBox*>(form->Grid()->cellWidget(0, 0))->hidePopup();
  }

  void rowGroupsAreNumberedByGroup() {
    TGridTableRegistry registry;
    TGridTable table(registry);
    // With a row group of 2 the row header numbers groups and not rows. Deleting at row 2 removes
    // its whole group, leaving 2 rows.
    table.SetRowGroup(2);
    table.SetMinRows(2);
    table.SetMaxRows(8);
    table.Add<TFloatColumn>(Captions{"Value"});
    table.SetRowCount(4);
    TTableForm* form = Open(table);
    QStringList numbers;
    for (int r = 0; r < 4; ++r) numbers << form->Grid()->verticalHeaderItem(r)->text();
    QCOMPARE(numbers, (QStringList{"1", "1", "2", "2"}));
    form->MoveToCell(2, 0);
    form->DeleteRowButton()->click();
    QCOMPARE(table.RowCount(), 2);
  }

  void tabWalksTheCellsThenTheButtons() {
    Tables t;
    TTableForm* form = Open(t.layers);
    // Tab commits the entry like Enter does but moves to column 2, the button column.
    TypeInCell(form, 0, 1, "4", Qt::Key_Tab);
    QCOMPARE(form->Grid()->currentColumn(), 2);
    QCOMPARE(static_cast<double>(t.layers.Cell(1, 0).AsFloat()), 4.0);
    form->MoveToCell(0, 3);
    // Tab from the last column leaves the grid for the Add button; Backtab returns into the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->AddRowButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(form->Grid()->isAncestorOf(QApplication::focusWidget()) ||
            QApplication::focusWidget() == form->Grid());
  }

  void hiddenTableClosesItsWindow() {
    Tables t;
    Open(t.layers);
    // Hiding the table closes its window and clears the table's change callback. The cell set
    // afterwards checks that no deleted form is called.
    t.layers.HideTable();
    Flush();
    QVERIFY(area_->subWindowList().isEmpty());
    QVERIFY(!t.layers.OnCellChanged);
    t.layers.Cell(1, 0).SetFloat(3);  // no window to tell
  }
};

// QTEST_MAIN creates the application and runs each private slot, with init and cleanup around
// every test.
QTEST_MAIN(TestTableForm)
#include "tableform_test.moc"
