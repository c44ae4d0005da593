// Modal questions and messages of the application: information boxes, the
// save-changes question, error boxes and the file dialogs. Every window goes
// through the current TPrompter, so tests install a recording one and never
// block on a modal window.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace korven::ui {

enum class Answer { Yes, No, Cancel };

// What a file dialog is asked for, and what it hands back.
struct FileRequest {
  QString title;
  QString startPath;       // folder or file the dialog starts with
  QStringList filters;     // "KORVEN 2012 (*.kvd)", ... in order
  int filterIndex = 0;     // in: the filter shown first; out: the one chosen
  QString defaultSuffix;   // appended to a name typed without extension
  bool mustExist = true;   // open: the file must exist
  bool confirmOverwrite = true;  // save: ask before replacing a file
};

class TPrompter {
 public:
  virtual ~TPrompter() = default;
  // A modal information box with an OK button.
  virtual void Information(QWidget* parent, const QString& text) = 0;
  // A modal error box with an OK button.
  virtual void Error(QWidget* parent, const QString& text) = 0;
  // A confirmation box with Yes, No and Cancel.
  virtual Answer Confirm(QWidget* parent, const QString& text) = 0;
  // File dialogs; an empty result means the user cancelled.
  virtual QString OpenFileName(QWidget* parent, FileRequest& request) = 0;
  virtual QString SaveFileName(QWidget* parent, FileRequest& request) = 0;
  // A modal information box that also offers one thing to do next (a button
  // captioned `action` beside OK): true when the user chose it. By default
  // an information box that offers nothing.
  virtual bool Offer(QWidget* parent, const QString& text, const QString& action) {
    (void)action;
    Information(parent, text);
    return false;
  }
};

// The prompter in use: the Qt message boxes and file dialogs unless a test
// installed another one.
TPrompter& Prompter();
// Installs `prompter` (not owned); nullptr restores the Qt one.
void SetPrompter(TPrompter* prompter);

// Shorthands over Prompter().
void Information(QWidget* parent, const QString& text);
void Error(QWidget* parent, const QString& text);
Answer Confirm(QWidget* parent, const QString& text);
bool Offer(QWidget* parent, const QString& text, const QString& action);

}  // namespace korven::ui
