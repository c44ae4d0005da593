/*
 * Builds the window that edits one grid table: a QTableWidget whose text cells mirror the table's
 * visible columns, with drop-down lists and push buttons placed over the cells of enumeration and
 * table columns, plus row buttons and a comment below. Any move out of a text cell goes through
 * CanMove and CommitCell: the selection model, mouse presses, the delegate's key filter and
 * application-wide focus changes all ask the form first, and an entry that the column's SetText
 * rejects stays in its reopened editor. The table calls back through hooks set in InstallHooks,
 * where a structure change runs Refresh and a value change runs CellChanged. The flags moving_ and
 * committing_ switch the commit check off while the form moves the cursor itself or is storing.
 * TTableWindowHandle is what the table holds: destroying it detaches and closes the window, while
 * closing or destroying the window goes through LeaveTable, which releases the handle so that it
 * does not close the window a second time.
 */
#include "korven/input/tableform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "korven/input/assignerror.h"
#include "korven/input/gridtable.h"
#include "korven/ui/mdiview.h"
#include "korven/ui/prompts.h"

namespace korven {

namespace {

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// Comments separate their lines with a carriage return.
QString CommentText(const std::string& text) {
  QString comment = FromStd(text);
  // QLabel breaks lines only at newlines.
  comment.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return comment;
}

// Dynamic properties on each cell widget let eventFilter find the row and grid column of the cell
// it covers.
constexpr const char* kRowProperty = "korvenRow";
constexpr const char* kColumnProperty = "korvenColumn";

}  // namespace

// ------------------------------------------------------------------ pieces

// Asks the window before the current cell moves, so that an invalid entry
// keeps the cursor in its cell.
class TCellSelectionModel : public QItemSelectionModel {
 public:
  TCellSelectionModel(QAbstractItemModel* model, TTableForm* form)
      : QItemSelectionModel(model, form), form_(form) {}

  // A refused change returns without calling the base class, so the current cell stays. A change
  // to the same index, or one made when there is no current cell yet, always passes.
  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    const QModelIndex from = currentIndex();
    if (index != from && from.isValid() && !form_->CanMove(from.row(), from.column())) return;
    QItemSelectionModel::setCurrentIndex(index, command);
  }

 private:
  TTableForm* form_;
};

// The cell editor: remembers the open editor so that its text can be
// committed before the cursor moves, and turns Enter into the table's own
// move.
class TCellDelegate : public QStyledItemDelegate {
 public:
  explicit TCellDelegate(TTableForm* form) : QStyledItemDelegate(form), form_(form) {}

  // Only the most recent editor is remembered. An editor that is not a QLineEdit leaves editor_
  // null, so EditorAt never returns it.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor_ = qobject_cast<QLineEdit*>(editor);
    // Typed where the value is shown.
    if (editor_) editor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editorIndex_ = index;
    return editor;
  }

  // Cleared only when the editor being destroyed is the remembered one, since a newer editor may
  // already have taken its place.
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (editor == editor_) editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }

  // The persistent index follows row insertions and removals; the result is null when the open
  // editor belongs to another cell.
  QLineEdit* EditorAt(int row, int column) const {
    if (editor_ && editorIndex_.isValid() && editorIndex_.row() == row &&
        editorIndex_.column() == column)
      return editor_;
    return nullptr;
  }

  // Puts the text being typed into the cell.
  void Flush(int row, int column) const {
    // Writes the editor's text into the item, which is where CommitCell reads the entry; the
    // const_cast is needed because a model index gives only a const model.
    if (QLineEdit* editor = EditorAt(row, column))
      setModelData(editor, const_cast<QAbstractItemModel*>(editorIndex_.model()), editorIndex_);
  }

 protected:
  // Enter is consumed here, before the base class can close the editor with its own hint, so the
  // form decides where the cursor goes next.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      const int key = keyEvent->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        form_->EnterPressed();
        return true;
      }
      // Left and Right move the caret within the entry, and on to the next
      // cell from the entry's end (or from a wholly selected entry), as in
      // a spreadsheet.
      auto* edit = qobject_cast<QLineEdit*>(object);
      if (edit && keyEvent->modifiers() == Qt::NoModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // In "12.5" with the caret at 4, Right moves to the next cell; with the caret at 2 it
        // moves the caret. An empty entry always moves.
        const bool whole = !edit->text().isEmpty() && edit->selectedText() == edit->text();
        const bool atEdge = !edit->hasSelectedText() &&
                            edit->cursorPosition() == (key == Qt::Key_Left ? 0 : edit->text().size());
        if (whole || atEdge || edit->text().isEmpty()) {
          form_->MoveAcross(key == Qt::Key_Left ? -1 : 1);
          return true;
        }
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  TTableForm* form_;
  mutable QPointer<QLineEdit> editor_;
  mutable QPersistentModelIndex editorIndex_;
};

class TTableGrid : public QTableWidget {
 public:
  explicit TTableGrid(TTableForm* form) : QTableWidget(form), form_(form) {}

  // hint_ stays invalid until Layout has measured the columns and rows.
  QSize sizeHint() const override { return hint_.isValid() ? hint_ : QTableWidget::sizeHint(); }
  QSize minimumSizeHint() const override {
    // Room for the header and one row; beyond that the scroll bars help.
    return {horizontalHeader()->sizeHint().height() * 2,
            horizontalHeader()->sizeHint().height() + verticalHeader()->defaultSectionSize() +
                2 * frameWidth()};
  }
  void SetHint(QSize hint) {
    hint_ = hint;
    updateGeometry();
  }

 protected:
  // Enter on the grid without an open editor makes the same move as Enter inside an editor.
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      form_->EnterPressed();
      event->accept();
      return;
    }
    // The drop-down list or button over the current cell, from the keyboard.
    const QModelIndex current = currentIndex();
    // Cell widgets take no focus, so the keyboard reaches them only through this branch.
    if (QWidget* widget = current.isValid() ? cellWidget(current.row(), current.column()) : nullptr) {
      const bool open = key == Qt::Key_Space || key == Qt::Key_F4 ||
                        (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
      if (open) {
        if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->showPopup();
        if (auto* button = qobject_cast<QPushButton*>(widget)) button->click();
        event->accept();
        return;
      }
    }
    QTableWidget::keyPressEvent(event);
  }

  // The check runs before the base class, so a click elsewhere neither selects nor starts editing
  // while the entry is invalid; clicks on cell widgets are handled in TTableForm::eventFilter.
  void mousePressEvent(QMouseEvent* event) override {
    const QModelIndex target = indexAt(event->position().toPoint());
    const QModelIndex current = currentIndex();
    if (target.isValid() && current.isValid() && target != current &&
        !form_->CanMove(current.row(), current.column())) {
      event->accept();
      return;
    }
    QTableWidget::mousePressEvent(event);
  }

  // Tab from the last cell (Shift+Tab from the first) leaves the grid for
  // the window's buttons instead of wrapping around.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex current = currentIndex();
    // The edges stop Tab only while the row buttons are shown; otherwise the base class moves as
    // usual.
    if (current.isValid() && form_->buttonRow_->isVisible()) {
      if (action == MoveNext && current.row() == rowCount() - 1 && current.column() == columnCount() - 1)
        return {};
      if (action == MovePrevious && current.row() == 0 && current.column() == 0) return {};
    }
    return QTableWidget::moveCursor(action, modifiers);
  }

  // An editor closed by Tab at an edge where moveCursor finds no cell is closed without a move,
  // and the focus goes on to the next or previous widget.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    if ((next || previous) && !moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier).isValid()) {
      QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
      QWidget::focusNextPrevChild(next);
      return;
    }
    QTableWidget::closeEditor(editor, hint);
  }

 private:
  TTableForm* form_;
  QSize hint_;
};

// The table's hold on its window. Destroying it (the table hides its window
// or goes away) closes the window without asking.
class TTableWindowHandle : public TTableWindow {
 public:
  // Registers itself in the form so that LeaveTable can release it.
  TTableWindowHandle(TTableForm* form, QWidget* container, QMdiArea* area, bool modal)
      : form_(form), container_(container), area_(area), modal_(modal) {
    form->handle_ = this;
  }
  // form_ is null after Release or once the form is gone. The container is hidden at once and
  // deleted when control returns to the event loop.
  ~TTableWindowHandle() override {
    if (form_) {
      form_->handle_ = nullptr;
      form_->Detach();
    }
    if (container_) {
      container_->hide();
      container_->deleteLater();
    }
  }

  // The first show fits the window to the grid, keeps it in view and focuses the first field;
  // later shows only bring it forward.
  void ShowWindow() override {
    if (!container_ || !form_) return;
    const bool first = !shown_;
    shown_ = true;
    if (first) form_->FitWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(container_.data())) {
      if (sub->isMinimized()) sub->showNormal();
      sub->show();
      if (first) ui::KeepInView(sub);
      if (area_) area_->setActiveSubWindow(sub);
    } else {
      container_->show();
      container_->raise();
      container_->activateWindow();
    }
    if (first) form_->FocusFirstField();
  }
  bool IsModal() const override { return modal_; }

  // The window closes itself; the handle must leave it alone.
  void Release() {
    // After Release the destructor touches neither the form nor its container.
    form_ = nullptr;
    container_ = nullptr;
  }

 private:
  QPointer<TTableForm> form_;
  QPointer<QWidget> container_;
  QPointer<QMdiArea> area_;
  bool modal_;
  bool shown_ = false;
};

// ------------------------------------------------------------------ TTableForm

TTableForm::TTableForm(TGridTable& table, QWidget* parent) : QWidget(parent), table_(&table) {
  // Raised before shownRows_ and the grid are sized from the row count.
  if (table.RowCount() < table.MinRows()) table.SetRowCount(table.MinRows());

  grid_ = new TTableGrid(this);
  // Replaces the default selection model so that every change of the current cell passes through
  // CanMove; the form is its parent.
  grid_->setSelectionModel(new TCellSelectionModel(grid_->model(), this));
  delegate_ = new TCellDelegate(this);
  grid_->setItemDelegate(delegate_);
  // Any typing, click or key starts an edit of a text cell.
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setTabKeyNavigation(true);
  grid_->setWordWrap(false);
  grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->horizontalHeader()->setHighlightSections(false);
  // The row number of the current cell stands out, also where a drop-down
  // list covers the cell.
  grid_->verticalHeader()->setHighlightSections(true);
  grid_->setCornerButtonEnabled(false);
  // The top-left header cell shows the table's TopLeft text.
  corner_ = grid_->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner_) corner_->installEventFilter(this);

  addButton_ = new QPushButton(tr("&Add Row"), this);
  insertButton_ = new QPushButton(tr("&Insert Row"), this);
  deleteButton_ = new QPushButton(tr("&Delete Row"), this);
  buttonRow_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(buttonRow_);
  buttons->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* button : {addButton_, insertButton_, deleteButton_}) {
    button->setAutoDefault(false);
    // Each row button is at least 81 pixels wide.
    button->setMinimumWidth(std::max(button->sizeHint().width(), 81));
    buttons->addWidget(button);
  }
  buttons->addStretch(1);

  commentLabel_ = new QLabel(this);
  commentLabel_->setTextFormat(Qt::PlainText);
  commentLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A narrow window cuts the comment rather than growing past the area.
  commentLabel_->setMinimumWidth(1);
  helpPicture_ = new QLabel(this);
  helpPicture_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addWidget(buttonRow_);
  layout->addWidget(commentLabel_);
  layout->addWidget(helpPicture_);

  connect(addButton_, &QPushButton::clicked, this, &TTableForm::AddRowClick);
  connect(insertButton_, &QPushButton::clicked, this, &TTableForm::InsertRowClick);
  connect(deleteButton_, &QPushButton::clicked, this, &TTableForm::DeleteRowClick);
  // Application-wide focus changes let FocusChanged see the focus leave the grid for any other
  // widget.
  connect(qApp, &QApplication::focusChanged, this, &TTableForm::FocusChanged);

  // Focusing the form focuses the grid.
  setFocusProxy(grid_);
  shownRows_ = std::min(table.RowCount(), kMaxShownRows);
  InstallHooks();
  Refresh();
}

TTableForm::~TTableForm() {
  // Disconnected first, so FocusChanged is no longer called once destruction has begun.
  disconnect(qApp, &QApplication::focusChanged, this, &TTableForm::FocusChanged);
  // Qt destroys the window (its parent went away): give the table back its
  // freedom to make a new one.
  LeaveTable();
}

QTableWidget* TTableForm::Grid() const { return grid_; }

int TTableForm::TableColumnOf(int gridColumn) const {
  // Out-of-range grid columns give -1.
  if (gridColumn < 0 || gridColumn >= static_cast<int>(visible_.size())) return -1;
  return visible_[static_cast<std::size_t>(gridColumn)];
}

int TTableForm::GridColumnOf(int tableColumn) const {
  const auto it = std::find(visible_.begin(), visible_.end(), tableColumn);
  return it == visible_.end() ? -1 : static_cast<int>(it - visible_.begin());
}

void TTableForm::InstallHooks() {
  if (!table_) return;
  // The hooks capture this form, so they must be removed (RemoveHooks, Detach) before the form
  // goes away or before the table gets another window.
  table_->OnStructureChanged = [this] { Refresh(); };
  table_->OnCellChanged = [this](int column, int row) { CellChanged(column, row); };
}

void TTableForm::RemoveHooks() {
  if (!table_) return;
  table_->OnStructureChanged = nullptr;
  table_->OnCellChanged = nullptr;
}

void TTableForm::Detach() {
  RemoveHooks();
  table_ = nullptr;
}

// The order matters: the hooks are removed first, handle_ is cleared and the handle released, so
// that when ReleaseWindow destroys the handle its destructor neither detaches again nor hides and
// deletes this window.
void TTableForm::LeaveTable() {
  if (!table_) return;
  TGridTable* table = table_;
  Detach();
  if (!handle_) return;
  TTableWindowHandle* handle = handle_;
  handle_ = nullptr;
  handle->Release();
  auto released = table->ReleaseWindow();  // destroyed here; leaves this window alone
}

// ------------------------------------------------------------------ refresh

int TTableForm::ColumnWidth(int tableColumn) const {
  const QFontMetrics metrics = grid_->horizontalHeader()->fontMetrics();
  const auto textWidth = [&metrics](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  const TColumn& column = table_->Column(tableColumn);
  // The column computes its own width from a text-measuring callback and the screen's horizontal
  // DPI.
  int width = column.Width(textWidth, logicalDpiX());
  // The header's own margins, so that the caption is never cut.
  width += 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid_->horizontalHeader());
  // A drop-down list shows its longest item whole: several items begin alike.
  if (const auto* enumColumn = dynamic_cast<const TEnumColumn*>(&column)) {
    // A combo box that is never shown measures the widest item; 4 pixels are added as a margin.
    QComboBox probe;
    for (const std::string& item : enumColumn->Items()) probe.addItem(FromStd(item));
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    width = std::max(width, probe.sizeHint().width() + 4);
  }
  // A row's button shows its whole caption ("3: Decomposed Geo. Layer Data"
  // is wider than the column's two inches).
  if (const auto* tableCol = dynamic_cast<const TTableColumn*>(&column)) {
    // The caption of every row is measured, since captions differ per row.
    for (int r = 0; r < table_->RowCount(); ++r) {
      QPushButton probe(FromStd(tableCol->ButtonCaption(r)));
      width = std::max(width, probe.sizeHint().width() + 4);
    }
  }
  return width;
}

void TTableForm::Refresh() {
  if (!table_) return;
  // moving_ keeps CanMove from committing while the grid is being resized and rebuilt; the old
  // value is restored, not false, so that calls made while moving_ is already set keep it.
  const bool wasMoving = moving_;
  moving_ = true;

  // Columns shown or hidden (the resistance factors of the layer table
  // follow the design method) and a new comment change the window's size.
  const std::vector<int> wereVisible = visible_;
  const QString wasComment = commentLabel_->text();
  visible_.clear();
  for (int c = 0; c < table_->ColumnCount(); ++c)
    if (table_->Column(c).Visible()) visible_.push_back(c);
  const int rows = table_->RowCount();
  // Keeps shownRows_ within 1..min(rows, 10), or at 0 without rows: with rows 3 and shownRows_ 10
  // it becomes 3; with rows 0 it becomes 0.
  shownRows_ = std::clamp(shownRows_, std::min(rows, 1), std::min(rows, kMaxShownRows));

  // Taken before the row and column counts change.
  const QModelIndex keep = grid_->currentIndex();
  grid_->setColumnCount(static_cast<int>(visible_.size()));
  grid_->setRowCount(rows);

  for (int g = 0; g < static_cast<int>(visible_.size()); ++g) {
    const TColumn& column = table_->Column(visible_[static_cast<std::size_t>(g)]);
    QStringList lines;
    for (int i = 0; i < column.CaptionLineCount(); ++i) lines << FromStd(column.CaptionLine(i)).trimmed();
    auto* header = new QTableWidgetItem(lines.join(QLatin1Char('\n')));
    grid_->setHorizontalHeaderItem(g, header);
    for (int r = 0; r < rows; ++r) {
      QTableWidgetItem* item = grid_->item(r, g);
      if (!item) {
        item = new QTableWidgetItem;
        grid_->setItem(r, g, item);
      }
      // Cells under drop-down lists and buttons carry no text and cannot be edited.
      if (column.UsesEditors()) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setText(QString());
      } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setText(FromStd(column.GetText(r)));
      }
    }
  }
  QStringList rowNumbers;
  // Rows are numbered per row group: with RowGroup 2, rows 0 and 1 show "1" and rows 2 and 3 show
  // "2".
  for (int r = 0; r < rows; ++r) rowNumbers << QString::number(r / table_->RowGroup() + 1);
  grid_->setVerticalHeaderLabels(rowNumbers);

  // Rebuilt on every refresh; setCellWidget deletes the widget it replaces.
  BuildEditors();

  // The current cell stays where it was, within the table.
  if (rows > 0 && !visible_.empty()) {
    const int row = keep.isValid() ? std::min(keep.row(), rows - 1) : 0;
    const int column = keep.isValid() ? std::min(keep.column(), static_cast<int>(visible_.size()) - 1) : 0;
    // setCurrentCell runs only when the cell must change, while moving_ is still set, so no commit
    // is attempted.
    if (!keep.isValid() || keep.row() != row || keep.column() != column) grid_->setCurrentCell(row, column);
  }

  setWindowTitle(FromStd(table_->WindowCaption()));
  if (corner_) corner_->update();
  commentLabel_->setText(CommentText(table_->Comments()));
  commentLabel_->setVisible(!table_->Comments().empty());
  const QPixmap picture = table_->HelpPicture().empty() ? QPixmap() : QPixmap(FromStd(table_->HelpPicture()));
  helpPicture_->setPixmap(picture);
  helpPicture_->setVisible(!picture.isNull());
  UpdateButtons();
  moving_ = wasMoving;
  Layout();
  // Only a visible window is refitted, and only when the shown columns or the comment changed.
  if (isVisible() && (visible_ != wereVisible || commentLabel_->text() != wasComment)) FitWindow();
}

void TTableForm::BuildEditors() {
  const int rows = table_->RowCount();
  for (int g = 0; g < static_cast<int>(visible_.size()); ++g) {
    const int tableColumn = visible_[static_cast<std::size_t>(g)];
    TColumn& column = table_->Column(tableColumn);
    for (int r = 0; r < rows; ++r) {
      if (!column.UsesEditors()) {
        if (grid_->cellWidget(r, g)) grid_->removeCellWidget(r, g);
        continue;
      }
      QWidget* editor = nullptr;
      if (auto* enumColumn = dynamic_cast<TEnumColumn*>(&column)) {
        auto* combo = new QComboBox;
        for (const std::string& item : enumColumn->Items()) combo->addItem(FromStd(item));
        combo->setMaxVisibleItems(11);
        // The table counts items from 1 and the combo box from 0: a value of 1 selects index 0.
        combo->setCurrentIndex(enumColumn->GetInteger(r) - 1);
        // activated fires only on the user's choice, not on setCurrentIndex from CellChanged; an
        // unchanged choice is not written, so the project is not marked modified.
        connect(combo, &QComboBox::activated, this, [this, tableColumn, r](int index) {
          if (!table_ || index < 0) return;
          TColumn& target = table_->Column(tableColumn);
          if (target.GetInteger(r) == index + 1) return;
          target.SetInteger(r, index + 1);
          table_->SetChanged(true);
        });
        editor = combo;
      } else if (auto* tableCol = dynamic_cast<TTableColumn*>(&column)) {
        auto* button = new QPushButton(FromStd(tableCol->ButtonCaption(r)));
        button->setAutoDefault(false);
        // The current entry is committed first; when it is invalid the subtable is not opened.
        connect(button, &QPushButton::clicked, this, [this, tableColumn, r] {
          if (!table_ || !StoreValues()) return;
          if (auto* target = dynamic_cast<TTableColumn*>(&table_->Column(tableColumn)))
            target->ShowSubtable(r);
        });
        editor = button;
      }
      if (!editor) continue;
      // The grid keeps the keyboard: the controls are reached through their
      // cells (Space, F4 or Alt+Down) and with the mouse.
      editor->setFocusPolicy(Qt::NoFocus);
      editor->setProperty(kRowProperty, r);
      editor->setProperty(kColumnProperty, g);
      // The form filters mouse and wheel events of the widget so that it can move the current cell
      // or pass the scroll on.
      editor->installEventFilter(this);
      grid_->setCellWidget(r, g, editor);
    }
  }
}

void TTableForm::Layout() {
  if (!table_) return;
  QHeaderView* top = grid_->horizontalHeader();
  QHeaderView* left = grid_->verticalHeader();

  // Row height: the text, and the controls over the cells.
  int rowHeight = grid_->fontMetrics().height() + 8;
  for (int g = 0; g < static_cast<int>(visible_.size()); ++g)
    if (QWidget* editor = grid_->rowCount() > 0 ? grid_->cellWidget(0, g) : nullptr)
      rowHeight = std::max(rowHeight, editor->sizeHint().height() + 2);
  left->setMinimumSectionSize(rowHeight);
  left->setDefaultSectionSize(rowHeight);
  for (int r = 0; r < grid_->rowCount(); ++r) grid_->setRowHeight(r, rowHeight);

  for (int g = 0; g < static_cast<int>(visible_.size()); ++g)
    grid_->setColumnWidth(g, ColumnWidth(visible_[static_cast<std::size_t>(g)]));

  // Column 0: the TopLeft text plus two blanks, at least a third of an inch.
  const QFontMetrics metrics = left->fontMetrics();
  // A third of an inch is logicalDpiX() / 3 pixels.
  int leftWidth = std::max(metrics.horizontalAdvance(FromStd(table_->TopLeft()) + QStringLiteral("  ")),
                           logicalDpiX() / 3);
  leftWidth = std::max(leftWidth, left->sizeHint().width());
  leftWidth += 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, left);
  left->setFixedWidth(leftWidth);

  const int frame = 2 * grid_->frameWidth();
  int width = frame + leftWidth;
  for (int g = 0; g < grid_->columnCount(); ++g) width += grid_->columnWidth(g);
  // A vertical scroll bar is allowed for when not all rows are shown.
  if (shownRows_ < grid_->rowCount())
    width += grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
  int headerHeight = top->sizeHint().height();
  // With 3 rows of 24 pixels this is 72 pixels plus the header and the frame; without rows there
  // is room for one.
  const int height = frame + headerHeight + rowHeight * std::max(shownRows_, 1);
  grid_->SetHint(QSize(width, height));
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  // The table is told that the layout has changed.
  if (table_->OnResize) table_->OnResize();
}

void TTableForm::FitWindow() {
  // Activated first so that the new size hints count in adjustSize.
  if (layout()) layout()->activate();
  QWidget* container = parentWidget() ? parentWidget() : this;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(container)) {
    // A maximized or minimized window keeps its size.
    if (sub->isMaximized() || sub->isMinimized()) return;
    sub->adjustSize();
    // No larger than the area shows: beyond that the grid scrolls.
    if (QMdiArea* area = sub->mdiArea()) {
      const QSize room = area->viewport()->size();
      const QSize wanted = sub->size();
      // Only a window larger than the viewport in either direction is cut down: with room 800x600
      // and wanted 1000x400 the size becomes 800 wide and 400 plus a scroll bar high, at most 600.
      if (room.isValid() && !room.isEmpty() && wanted != wanted.boundedTo(room)) {
        QSize size = wanted.boundedTo(room);
        // Columns that scroll need room for their scroll bar under the rows.
        if (size.width() < wanted.width())
          size.setHeight(std::min(room.height(),
                                  wanted.height() + style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        sub->resize(size);
      }
    }
    if (sub->isVisible()) ui::KeepInView(sub);
  } else if (isWindow()) {
    adjustSize();
  }
}

void TTableForm::UpdateButtons() {
  // The row buttons show only when the row count may vary.
  const bool variable = table_->MinRows() != table_->MaxRows();
  buttonRow_->setVisible(variable);
  const int rows = table_->RowCount();
  addButton_->setEnabled(rows != table_->MaxRows());
  insertButton_->setEnabled(rows != table_->MaxRows());
  deleteButton_->setEnabled(table_->MinRows() < rows);
}

// ------------------------------------------------------------------ cells

bool TTableForm::IsTextCell(int row, int gridColumn) const {
  // Rows outside the table, hidden columns and columns with drop-down lists or buttons are not
  // text cells.
  if (!table_ || row < 0 || row >= table_->RowCount()) return false;
  const int column = TableColumnOf(gridColumn);
  return column >= 0 && !table_->Column(column).UsesEditors();
}

void TTableForm::CellChanged(int tableColumn, int row) {
  const int g = GridColumnOf(tableColumn);
  // Columns that are hidden, and rows the grid does not have yet, are ignored.
  if (g < 0 || !table_ || row < 0 || row >= grid_->rowCount()) return;
  TColumn& column = table_->Column(tableColumn);
  if (auto* combo = qobject_cast<QComboBox*>(grid_->cellWidget(row, g))) {
    combo->setCurrentIndex(column.GetInteger(row) - 1);
  } else if (auto* button = qobject_cast<QPushButton*>(grid_->cellWidget(row, g))) {
    if (auto* tableCol = dynamic_cast<TTableColumn*>(&column)) {
      button->setText(FromStd(tableCol->ButtonCaption(row)));
      // Another material's caption may be longer than the column.
      if (button->sizeHint().width() + 4 > grid_->columnWidth(g)) {
        Layout();
        FitWindow();
      }
    }
  } else if (!column.UsesEditors()) {
    const QString text = FromStd(column.GetText(row));
    if (QTableWidgetItem* item = grid_->item(row, g)) item->setText(text);
    // The entry being typed in that cell shows the committed value too.
    if (QLineEdit* editor = delegate_->EditorAt(row, g)) editor->setText(text);
  }
}

void TTableForm::RewriteTextCells() {
  for (int g = 0; g < static_cast<int>(visible_.size()); ++g) {
    const TColumn& column = table_->Column(visible_[static_cast<std::size_t>(g)]);
    if (column.UsesEditors()) continue;
    for (int r = 0; r < table_->RowCount() && r < grid_->rowCount(); ++r)
      if (QTableWidgetItem* item = grid_->item(r, g)) item->setText(FromStd(column.GetText(r)));
  }
}

bool TTableForm::CommitCell(int row, int gridColumn) {
  // Cells that are not text cells have nothing to commit.
  if (!IsTextCell(row, gridColumn)) return true;
  TColumn& column = table_->Column(TableColumnOf(gridColumn));
  const QTableWidgetItem* item = grid_->item(row, gridColumn);
  const std::string text = item ? item->text().toStdString() : std::string();
  // Only an entry the user changed is stored: passing through a cell does
  // not make the project modified.
  if (text == column.GetText(row)) return true;
  // While SetText runs, and while its error is shown, committing_ makes CanMove and FocusChanged
  // let everything pass, so no second commit starts.
  committing_ = true;
  try {
    column.SetText(row, text);
  } catch (const AssignmentError& e) {
    ui::Information(this, FromStd(e.what()));
    committing_ = false;
    return false;
  }
  committing_ = false;
  if (table_) {
    table_->SetChanged(true);
    // All text cells are shown again from the table, not only the one just stored.
    RewriteTextCells();
  }
  return true;
}

bool TTableForm::CanMove(int fromRow, int fromColumn) {
  // Moves made by the form itself, moves during a commit, and moves once the table is gone are
  // always allowed.
  if (moving_ || committing_ || !table_) return true;
  // A half-typed entry is first written to its item so that it is checked too.
  delegate_->Flush(fromRow, fromColumn);
  if (CommitCell(fromRow, fromColumn)) return true;
  ReopenEditor(fromRow, fromColumn);
  return false;
}

void TTableForm::ReopenEditor(int row, int gridColumn) {
  if (QLineEdit* editor = delegate_->EditorAt(row, gridColumn)) {
    editor->setFocus(Qt::OtherFocusReason);
    return;
  }
  grid_->setFocus(Qt::OtherFocusReason);
  // Without an open editor, one is opened on the cell.
  grid_->edit(grid_->model()->index(row, gridColumn));
}

bool TTableForm::StoreValues() {
  if (!table_) return true;
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) return true;
  delegate_->Flush(current.row(), current.column());
  if (CommitCell(current.row(), current.column())) return true;
  ReopenEditor(current.row(), current.column());
  return false;
}

bool TTableForm::MoveToCell(int row, int gridColumn) {
  if (row < 0 || row >= grid_->rowCount() || gridColumn < 0 || gridColumn >= grid_->columnCount())
    return false;
  grid_->setCurrentCell(row, gridColumn);
  const QModelIndex current = grid_->currentIndex();
  // CanMove may have refused the move; comparing with the current cell tells whether it happened.
  return current.row() == row && current.column() == gridColumn;
}

void TTableForm::MoveAcross(int step) {
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) return;
  const int column = current.column() + step;
  // At the first or last column nothing moves.
  if (column >= 0 && column < grid_->columnCount()) MoveToCell(current.row(), column);
}

void TTableForm::EnterPressed() {
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid() || !table_) return;
  // Down the column; from its last row to the top of the next column that
  // takes typed entries; from the last one back to the first.
  int row = current.row() + 1;
  int column = current.column();
  if (row >= grid_->rowCount()) {
    row = 0;
    const int columns = grid_->columnCount();
    int next = -1;
    for (int step = 1; step <= columns; ++step) {
      // With 4 columns and the cursor in column 3, the candidates are 0, 1, 2 and finally 3
      // itself.
      const int candidate = (column + step) % columns;
      if (IsTextCell(0, candidate)) {
        next = candidate;
        break;
      }
    }
    // Without any text column the cursor stays in its column, at the top.
    if (next < 0) next = column;
    column = next;
  }
  if (!MoveToCell(row, column)) return;
  // An editor is opened on the new text cell so that typing goes on at once.
  if (IsTextCell(row, column) && !delegate_->EditorAt(row, column)) grid_->edit(grid_->currentIndex());
}

void TTableForm::FocusFirstField() {
  if (grid_->rowCount() > 0 && grid_->columnCount() > 0) {
    const bool wasMoving = moving_;
    // moving_ lets the jump to the first cell pass without committing the entry it leaves.
    moving_ = true;
    grid_->setCurrentCell(0, 0);
    moving_ = wasMoving;
  }
  grid_->setFocus(Qt::OtherFocusReason);
  const QModelIndex current = grid_->currentIndex();
  if (current.isValid() && IsTextCell(current.row(), current.column()) &&
      !delegate_->EditorAt(current.row(), current.column()))
    grid_->edit(current);
}

void TTableForm::FocusChanged(QWidget* old, QWidget* now) {
  if (!table_ || committing_ || moving_ || !now) return;
  const auto inGrid = [this](QWidget* w) { return w && (w == grid_ || grid_->isAncestorOf(w)); };
  // Acts only when the focus goes from the grid (or its editor) to a widget outside it.
  if (!inGrid(old) || inGrid(now)) return;
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) return;
  // On failure CommitCell has already shown the message.
  if (CommitCell(current.row(), current.column())) return;
  // The focus returns to the faulty entry (and with it this window).
  QTimer::singleShot(0, this, [this, row = current.row(), column = current.column()] {
    if (table_ && isVisible()) ReopenEditor(row, column);
  });
}

// ------------------------------------------------------------------ buttons

bool TTableForm::CheckCurrentRow() {
  const QModelIndex current = grid_->currentIndex();
  // The current row must lie within the table before a row group is inserted or deleted there.
  if (current.isValid() && current.row() >= 0 && current.row() < table_->RowCount()) return true;
  ui::Error(this, QStringLiteral("Grid.Row not in valid range"));
  return false;
}

void TTableForm::AddRowClick() {
  if (!table_ || !StoreValues()) return;
  // A MaxRows of 0 sets no limit.
  if (table_->MaxRows() > 0 && table_->RowCount() >= table_->MaxRows()) return;
  // The window grows by one row group only while it shows all rows.
  if (shownRows_ == table_->RowCount()) shownRows_ = std::min(shownRows_ + table_->RowGroup(), kMaxShownRows);
  // With the hooks off, adding the row group does not refresh halfway; Refresh runs once
  // afterwards.
  RemoveHooks();
  table_->AddRowGroup();
  InstallHooks();
  table_->SetChanged(true);
  Refresh();
  FitWindow();
  // Typing goes on in the first new row, which comes into view.
  ReturnToGrid(table_->RowCount() - table_->RowGroup());
}

void TTableForm::ReturnToGrid(int row) {
  if (!table_ || grid_->rowCount() == 0 || grid_->columnCount() == 0) return;
  // Clamped because the row may lie past the end after a deletion.
  row = std::clamp(row, 0, grid_->rowCount() - 1);
  const int column = std::max(grid_->currentColumn(), 0);
  grid_->setFocus(Qt::OtherFocusReason);
  MoveToCell(row, column);
  grid_->scrollTo(grid_->model()->index(row, column));
}

void TTableForm::InsertRowClick() {
  if (!table_ || !StoreValues() || !CheckCurrentRow()) return;
  if (table_->MaxRows() > 0 && table_->RowCount() >= table_->MaxRows()) return;
  const int row = grid_->currentRow();
  table_->SetChanged(true);
  if (shownRows_ == table_->RowCount()) shownRows_ = std::min(shownRows_ + table_->RowGroup(), kMaxShownRows);
  table_->InsertRowGroup(row);
  FitWindow();
  ReturnToGrid(row);
}

void TTableForm::DeleteRowClick() {
  if (!table_ || !StoreValues() || !CheckCurrentRow()) return;
  if (table_->RowCount() <= table_->MinRows()) return;
  const int row = grid_->currentRow();
  table_->SetChanged(true);
  // The cell under the cursor goes away with its row: nothing to commit.
  const bool wasMoving = moving_;
  // The row's deletion moves the current cell; moving_ keeps CanMove from committing the cell that
  // is being removed.
  moving_ = true;
  table_->DeleteRowGroup(row);
  moving_ = wasMoving;
  FitWindow();
  ReturnToGrid(row);
}

// ------------------------------------------------------------------ events

void TTableForm::SnapToCells() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub || sub->isMaximized() || sub->isMinimized() || grid_->rowCount() == 0 ||
      grid_->columnCount() == 0)
    return;
  const QSize view = grid_->viewport()->size();
  // Rows: as many whole ones as fit, and no room below the last row.
  const int rowHeight = grid_->rowHeight(0);
  // With a 250-pixel view and 24-pixel rows, 10 rows fit and 10 pixels are extra; at least 1 and
  // at most all rows count.
  const int rows = std::clamp(view.height() / std::max(rowHeight, 1), 1, grid_->rowCount());
  const int extraHeight = view.height() - rows * rowHeight;
  // Columns: end at the right edge of the last column seen whole.
  int right = 0;
  for (int c = 0; c < grid_->columnCount(); ++c) {
    const int edge = grid_->columnViewportPosition(c) + grid_->columnWidth(c);
    // columnViewportPosition includes the horizontal scroll, so only columns seen whole count.
    if (edge <= view.width()) right = std::max(right, edge);
  }
  // When no column is seen whole, the width is left as it is.
  const int extraWidth = right > 0 ? view.width() - right : 0;
  shownRows_ = rows;
  // The window is only ever made smaller here.
  if (extraHeight > 0 || extraWidth > 0) sub->resize(sub->width() - extraWidth, sub->height() - extraHeight);
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event) {
  // The parent is the MDI subwindow; the factory installs this filter on it.
  if (watched == parentWidget()) {
    // A resize by hand ends with the mouse button's release.
    if (event->type() == QEvent::MouseButtonPress) pressedSize_ = parentWidget()->size();
    if (event->type() == QEvent::MouseButtonRelease && pressedSize_.isValid() &&
        pressedSize_ != parentWidget()->size()) {
      pressedSize_ = QSize();
      // Queued, so the subwindow finishes handling the release before the size is snapped.
      QTimer::singleShot(0, this, &TTableForm::SnapToCells);
    }
    return false;
  }
  if (watched == corner_ && event->type() == QEvent::Paint) {
    // Drawn as a header section carrying the TopLeft text.
    auto* corner = static_cast<QWidget*>(watched);
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.palette = grid_->horizontalHeader()->palette();
    option.state |= QStyle::State_Enabled;
    option.state &= ~QStyle::State_Sunken;
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.orientation = Qt::Horizontal;
    option.text = table_ ? FromStd(table_->TopLeft()) : QString();
    option.textAlignment = Qt::AlignCenter;
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
  }
  const QVariant row = watched->property(kRowProperty);
  const QVariant column = watched->property(kColumnProperty);
  if (row.isValid() && column.isValid()) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      // Entering a drop-down list makes its cell the current one; an invalid
      // entry elsewhere keeps the cursor where it is.
      grid_->setFocus(Qt::MouseFocusReason);
      // A refused move swallows the click, so the drop-down list does not open.
      if (!MoveToCell(row.toInt(), column.toInt())) return true;
    } else if (event->type() == QEvent::Wheel) {
      // Scrolling over the grid never changes a soil type by accident.
      QCoreApplication::sendEvent(grid_->viewport(), event);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TTableForm::closeEvent(QCloseEvent* event) {
  // The window stays open while the current entry is invalid.
  if (table_ && !StoreValues()) {
    event->ignore();
    return;
  }
  // Leaving the table before the close is accepted keeps the handle from closing the window a
  // second time.
  LeaveTable();
  event->accept();
}

// ------------------------------------------------------------------ factory

void InstallTableWindowFactory(QMdiArea* area) {
  // The QPointer turns null when the area is destroyed; later windows then become top-level
  // windows.
  QPointer<QMdiArea> mdiArea(area);
  TGridTable::SetWindowFactory([mdiArea](TGridTable& table, bool modal) -> std::unique_ptr<TTableWindow> {
    // A modal window, or one without an area, is its own container and is deleted when it closes.
    if (modal || !mdiArea) {
      auto* form = new TTableForm(table);
      form->setAttribute(Qt::WA_DeleteOnClose);
      if (modal) form->setWindowModality(Qt::ApplicationModal);
      return std::make_unique<TTableWindowHandle>(form, form, nullptr, modal);
    }
    auto* form = new TTableForm(table);
    QMdiSubWindow* sub = mdiArea->addSubWindow(
        form, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing the subwindow deletes it and the form inside it, whose destructor calls LeaveTable.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Resizing the window by hand ends on whole rows and columns.
    sub->installEventFilter(form);
    // The program's own picture in the title, as on the other children.
    sub->setWindowIcon(mdiArea->window()->windowIcon());
    return std::make_unique<TTableWindowHandle>(form, sub, mdiArea, false);
  });
}

}  // namespace korven
