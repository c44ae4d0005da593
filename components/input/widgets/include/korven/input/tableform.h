// TTableForm: the window in which the engineer edits one grid table. A
// spreadsheet-like grid with the column captions (float columns with their
// unit label) over the data, the row-group numbers down the left, a drop-down
// list per row in enumeration columns (the soil type) and a push button per
// row in table columns (the layer's material table); "&Add Row",
// "&Insert Row" and "&Delete Row" when the row count may change; the table's
// comment under the buttons.
//
// Every cell entry is checked: the text of a cell is committed to the table
// whenever the user leaves the cell, and the user cannot leave a cell, the
// grid or the window while the entry is invalid (an information box names
// the fault, the entry stays for correction).
//
// The table owns its window: InstallTableWindowFactory makes TTableForm the
// window of every grid table, as a child of the main window's MDI area.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <vector>

#include "korven/ui/mdichild.h"

class QLabel;
class QMdiArea;
class QPushButton;
class QTableWidget;

namespace korven {

class TGridTable;
class TTableGrid;
class TCellDelegate;
class TTableWindowHandle;
class TCellSelectionModel;

class TTableForm : public QWidget, public ui::TMdiChild {
  Q_OBJECT

 public:
  // At most this many data rows are shown; a scroll bar reaches the others.
  static constexpr int kMaxShownRows = 10;

  // A window over `table`; it installs the table's hooks. The table's row
  // count is raised to its minimum.
  explicit TTableForm(TGridTable& table, QWidget* parent = nullptr);
  ~TTableForm() override;

  TGridTable* Table() const { return table_; }
  QTableWidget* Grid() const;
  QPushButton* AddRowButton() const { return addButton_; }
  QPushButton* InsertRowButton() const { return insertButton_; }
  QPushButton* DeleteRowButton() const { return deleteButton_; }
  QLabel* CommentLabel() const { return commentLabel_; }
  // Data rows the window is sized for.
  int ShownRows() const { return shownRows_; }
  // The table column shown in grid column `gridColumn`, or -1.
  int TableColumnOf(int gridColumn) const;
  // The grid column of a table column, or -1 when it is hidden.
  int GridColumnOf(int tableColumn) const;

  // Commits the entry of the current cell (also while it is being typed).
  // An invalid entry is reported, stays in the cell with the cursor in it,
  // and the result is false.
  bool StoreValues() override;
  // Shows the table's values again.
  void LoadValues() override { Refresh(); }
  // Puts the keyboard focus into the grid's first field.
  void FocusFirstField();

  // Makes the current cell (row, grid column) after committing the current
  // entry; false when the entry is invalid and the move is refused.
  bool MoveToCell(int row, int gridColumn);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TTableGrid;
  friend class TCellDelegate;
  friend class TTableWindowHandle;
  friend class TCellSelectionModel;

  // The table went away (or gave up this window): drop the hooks and the
  // link to it.
  void Detach();
  // This window goes away on its own (closed or destroyed): detach, and let
  // the table drop its handle without destroying this window again.
  void LeaveTable();
  void InstallHooks();
  void RemoveHooks();
  void Refresh();
  void Layout();
  void FitWindow();
  // After a resize by hand: whole rows and whole columns, no room beyond.
  void SnapToCells();
  void BuildEditors();
  void CellChanged(int tableColumn, int row);
  void RewriteTextCells();
  bool IsTextCell(int row, int gridColumn) const;
  bool CommitCell(int row, int gridColumn);
  bool CanMove(int fromRow, int fromColumn);
  void ReopenEditor(int row, int gridColumn);
  void EnterPressed();
  void MoveAcross(int step);
  void FocusChanged(QWidget* old, QWidget* now);
  void AddRowClick();
  void InsertRowClick();
  void DeleteRowClick();
  bool CheckCurrentRow();
  // After a row button: the keyboard goes back to the grid, in `row`.
  void ReturnToGrid(int row);
  void UpdateButtons();
  int ColumnWidth(int tableColumn) const;

  TGridTable* table_;
  TTableWindowHandle* handle_ = nullptr;
  TTableGrid* grid_;
  TCellDelegate* delegate_;
  QPushButton* addButton_;
  QPushButton* insertButton_;
  QPushButton* deleteButton_;
  QWidget* buttonRow_;
  QLabel* commentLabel_;
  QLabel* helpPicture_;
  std::vector<int> visible_;  // table column of each grid column
  int shownRows_ = 0;
  QWidget* corner_ = nullptr;  // the top-left header cell
  QSize pressedSize_;          // the window's size when a resize by hand began
  bool moving_ = false;        // a move of the current cell of our own
  bool committing_ = false;
};

// Makes TTableForm the window of every grid table. Modeless windows become
// children of `area` (top-level windows when it is null); modal ones are
// application-modal top-level windows.
void InstallTableWindowFactory(QMdiArea* area);

}  // namespace korven
