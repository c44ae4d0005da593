// The data-entry dialogs of the project's scalar settings: small modeless
// windows (children of the main window's MDI area) that hold no data of their
// own. Each reads the project when it is activated and writes it back when
// it is deactivated; an invalid numeric entry keeps the dialog in front and
// stores nothing, and the dialog will not close until the entry is corrected.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "korven/ui/mdichild.h"

class QGridLayout;
class QLabel;

namespace korven {
class TDataEdit;
}

namespace korven::app {

class TProjectModel;

class TDataForm : public QWidget, public ui::TMdiChild {
  Q_OBJECT

 public:
  explicit TDataForm(TProjectModel& model, QWidget* parent = nullptr);

  TProjectModel& Model() const { return model_; }
  // The numeric edits, in tab order.
  const std::vector<TDataEdit*>& Edits() const { return edits_; }

  // Activation handler: every numeric edit takes the project's unit system
  // and the controls the project's values. After a refused deactivation the
  // entries stay as typed.
  void Activate();
  // Deactivation handler: when the focused control is a numeric edit whose
  // entry is invalid, the dialog comes back to the front and nothing is
  // stored (false); otherwise every control is stored into the project.
  bool Deactivate();
  // The main window's request before its menus and tool-bar commands.
  bool StoreValues() override { return Deactivate(); }
  // After a change of unit system (or of the project): new labels and the
  // project's numbers at once (a refused entry stays as typed).
  void LoadValues() override { Reload(); }
  void Reload();
  // Puts the keyboard focus into the first field (done when the dialog is
  // first shown).
  virtual void FocusFirstField();

 protected:
  // Project to controls and back.
  virtual void PutValues() = 0;
  virtual void TakeValues() = 0;
  // Whether the deactivation checks the focused entry first.
  virtual bool ValidatesOnDeactivate() const { return true; }
  // The close request: true when the dialog may close.
  virtual bool CloseAllowed();

  // A numeric edit with its label in `grid` at `row` (label in `column`,
  // edit in the next one); with a hint (tool tip) and a note under the edit.
  TDataEdit* AddEdit(QGridLayout* grid, int row, int column, const QString& caption,
                     const QString& unitsString, const QString& hint = {},
                     const QString& note = {});
  // A numeric edit whose label the caller places.
  TDataEdit* NewEdit(const QString& caption, const QString& unitsString, QLabel** label);
  // The value-change handler: typing in `edit` marks the project modified.
  void MarksChanges(TDataEdit* edit);
  // Shows a value in an edit as it is (no clamping), unless the edit holds
  // an entry whose deactivation was refused.
  void Put(TDataEdit* edit, long double value);
  // Stores an edit's value into `field` (through the project, which marks a
  // changed value); an edit whose text is no valid entry stores nothing.
  bool Read(TDataEdit* edit, long double& field);

  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TDataEdit* FocusedEdit() const;
  void WindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
  void BringBackLater();

  TProjectModel& model_;
  std::vector<TDataEdit*> edits_;
  QPointer<TDataEdit> held_;  // the entry whose deactivation was refused
  bool hooked_ = false;
  bool shown_ = false;
  bool closing_ = false;
};

}  // namespace korven::app
