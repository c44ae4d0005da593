/*
 * Shared machinery of the data dialogs: building labelled numeric edits, moving values between the
 * project and the controls, and gating activation and closing on the focused entry. Subclasses
 * build their controls in the constructor with AddEdit or NewEdit and implement PutValues and
 * TakeValues. Activate, Reload and Deactivate wrap those with unit updates and validation, driven
 * by the MDI sub-window's WindowActive state or, for a top-level window, by ActivationChange.
 * held_ links these steps: Put leaves the refused entry alone and BringBackLater returns focus to
 * it, until a successful Deactivate or close clears it.
 */
#include "korven/dialogs/dataform.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

#include "korven/app/project.h"
#include "korven/input/assignerror.h"
#include "korven/input/dataedit.h"
#include "korven/ui/accesskeys.h"
#include "korven/ui/mdiview.h"

namespace korven::app {

TDataForm::TDataForm(TProjectModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  // "&Text Editor:" reaches its field even though the menu bar has "Da&ta".
  ui::OwnAccessKeysFirst(this);
}

// Each edit starts in the project's current unit system and is appended to edits_. The order of
// NewEdit/AddEdit calls is therefore the index that subclasses use with Edits().
TDataEdit* TDataForm::NewEdit(const QString& caption, const QString& unitsString, QLabel** label) {
  auto* edit = new TDataEdit(this);
  auto* editLabel = new QLabel(this);
  edit->SetCaption(caption);
  edit->SetUnitsString(unitsString);
  edit->SetUnits(model_.Data().IUNIT);
  edit->SetEditLabel(editLabel);
  // Room for a long figure or a short expression.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 14);
  edits_.push_back(edit);
  if (label) *label = editLabel;
  return edit;
}

TDataEdit* TDataForm::AddEdit(QGridLayout* grid, int row, int column, const QString& caption,
                              const QString& unitsString, const QString& hint, const QString& note) {
  QLabel* label = nullptr;
  TDataEdit* edit = NewEdit(caption, unitsString, &label);
  if (note.isEmpty()) {
    grid->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(edit, row, column + 1, Qt::AlignVCenter);
  } else {
    // The note sits under its edit, in a smaller hand.
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* noteLabel = new QLabel(note, box);
    QFont small = noteLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    noteLabel->setFont(small);
    noteLabel->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(edit);
    layout->addWidget(noteLabel);
    grid->addWidget(box, row, column + 1, Qt::AlignTop);
    // The label stays level with its edit, the note hangs below.
    label->setContentsMargins(0, (edit->sizeHint().height() - label->sizeHint().height()) / 2, 0, 0);
    grid->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignTop);
  }
  if (!hint.isEmpty()) {
    edit->setToolTip(hint);
    label->setToolTip(hint);
  }
  return edit;
}

void TDataForm::MarksChanges(TDataEdit* edit) {
  // Only user typing emits textEdited. setText from Put does not, so loading values never sets the
  // modified flag.
  connect(edit, &QLineEdit::textEdited, this, [this] { model_.SetModified(true); });
}

void TDataForm::Put(TDataEdit* edit, long double value) {
  // Skipping held_ lets the refused text survive Reload and Activate.
  if (edit == held_) return;
  edit->setText(edit->FormatValue(value));
}

bool TDataForm::Read(TDataEdit* edit, long double& field) {
  try {
    model_.StoreValue(field, edit->Number());
    return true;
  } catch (const AssignmentError&) {
    // Left for the user to correct; the project keeps its value.
    return false;
  }
}

// Only edits built through NewEdit count. Focus on a radio button, a plain line edit or nothing
// yields null, and callers then skip validation.
TDataEdit* TDataForm::FocusedEdit() const {
  QWidget* focused = focusWidget();
  if (!focused) return nullptr;
  for (TDataEdit* edit : edits_)
    if (edit == focused) return edit;
  return nullptr;
}

void TDataForm::Activate() {
  // Units are updated before the early return, so every edit follows the project's unit system,
  // held or not.
  for (TDataEdit* edit : edits_) edit->SetUnits(model_.Data().IUNIT);
  // A refused entry is still being corrected: nothing typed is replaced.
  if (held_) return;
  PutValues();
}

void TDataForm::Reload() {
  for (TDataEdit* edit : edits_) edit->SetUnits(model_.Data().IUNIT);
  PutValues();
}

bool TDataForm::Deactivate() {
  // Once a close has been accepted, later deactivations store nothing and never block.
  if (closing_) return true;
  if (ValidatesOnDeactivate()) {
    // Only the focused edit is validated here. Other edits with bad text are left to Read, which
    // skips them.
    if (TDataEdit* edit = FocusedEdit(); edit && !edit->Validate()) {
      held_ = edit;
      BringBackLater();
      return false;
    }
  }
  held_ = nullptr;
  TakeValues();
  return true;
}

void TDataForm::BringBackLater() {
  // Deferred to the event loop so the activation switch in progress finishes before the dialog
  // takes the front back. closing_ cancels it if the dialog closed in between.
  QTimer::singleShot(0, this, [this] {
    if (closing_) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
      sub->raise();
    } else if (isWindow()) {
      raise();
      activateWindow();
    }
    if (held_) held_->setFocus(Qt::OtherFocusReason);
  });
}

bool TDataForm::CloseAllowed() {
  TDataEdit* edit = FocusedEdit();
  return !edit || edit->Validate();
}

void TDataForm::FocusFirstField() {
  if (!edits_.empty()) {
    edits_.front()->setFocus(Qt::OtherFocusReason);
    edits_.front()->selectAll();
  }
}

void TDataForm::closeEvent(QCloseEvent* event) {
  if (!CloseAllowed()) {
    event->ignore();
    return;
  }
  // Dropping held_ lets Deactivate judge the focused entry afresh and store everything if it
  // passes.
  held_ = nullptr;
  if (!Deactivate()) {
    event->ignore();
    return;
  }
  // Set only after the values were stored, so any deactivation that follows the close returns at
  // once.
  closing_ = true;
  event->accept();
}

void TDataForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The initial focus and the placement check run on the first show only. The sub-window hook
  // below is retried on each show until the form sits in one.
  if (!shown_) {
    shown_ = true;
    FocusFirstField();
    // Seen whole where the area has room, once the area has placed it.
    QTimer::singleShot(0, this, [this] { ui::KeepInView(qobject_cast<QMdiSubWindow*>(parentWidget())); });
  }
  if (hooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    hooked_ = true;
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &TDataForm::WindowStateChanged);
  }
}

void TDataForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A dialog keeps the size of its content: its child window has no
  // maximize button.
  if (event->type() == QEvent::ParentChange) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  }
  // A dialog of its own (outside an MDI area) follows its window's
  // activation.
  if (event->type() == QEvent::ActivationChange && isWindow()) {
    if (isActiveWindow())
      Activate();
    else
      Deactivate();
  }
}

// Compares the WindowActive flag before and after. A state change that leaves activation as it
// was, such as minimising an inactive window, triggers neither handler.
void TDataForm::WindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
  const bool was = oldState.testFlag(Qt::WindowActive);
  const bool is = newState.testFlag(Qt::WindowActive);
  if (!was && is) Activate();
  if (was && !is) Deactivate();
}

}  // namespace korven::app
