// What the main window asks of the windows inside its multiple-document area
// (data-entry dialogs, table windows, plot windows, the elevation view).
//
// A child widget implements TMdiChild next to QWidget. The main window finds
// it in the widget of the active sub-window and asks it to store what it
// shows before the File, Data, Computation and Help menus open and before
// every tool-bar command, so that a value typed into a dialog reaches the
// project before the project is saved, run or replaced. A window whose entry
// is invalid answers false: it keeps its old values in the project, comes to
// the front and tells the user why, and the main window then drops the
// command instead of acting on stale values.
//
// To refuse being closed (an entry that does not pass its check), a child
// ignores its QCloseEvent as any Qt widget does; the main window treats a
// child that is still open after a close request as a refusal.
#pragma once

class QWidget;

namespace korven::ui {

class TMdiChild {
 public:
  virtual ~TMdiChild() = default;

  // Stores the values shown in the window into the project (the window's
  // deactivation handler). Returns false when an entry is invalid; nothing
  // is stored then.
  virtual bool StoreValues() = 0;

  // Shows the project's current values again (the activation handler):
  // called after the unit system changed and when the project was replaced
  // while the window stayed open. The default does nothing.
  virtual void LoadValues() {}
};

// The child interface of a widget (the widget itself or, for a
// QMdiSubWindow, the widget it holds), or nullptr.
TMdiChild* MdiChildOf(QWidget* widget);

}  // namespace korven::ui
