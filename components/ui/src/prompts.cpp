/*
 * Shows the application's messages and file dialogs through a replaceable prompter. The free
 * functions all go to Prompter(). It returns the prompter given to SetPrompter, or a built-in one
 * backed by Qt message boxes and file dialogs when none is set. Message texts get their carriage
 * returns turned into newlines and the display name as title. File requests are passed by
 * reference so that the chosen filter's index goes back to the caller.
 */
#include "korven/ui/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace korven::ui {

namespace {

QString BoxTitle() {
  const QString name = QGuiApplication::applicationDisplayName();
  return name.isEmpty() ? QStringLiteral("Korven") : name;
}

// Message texts separate their lines with a carriage return.
QString Lines(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

// The extension of a filter's first pattern: "png" for "PNG image (*.png)";
// empty for "All files (*)".
QString FilterSuffix(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  const QRegularExpressionMatch match = pattern.match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

class QtPrompter : public TPrompter {
 public:
  void Information(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, BoxTitle(), Lines(text), QMessageBox::Ok);
  }
  void Error(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, BoxTitle(), Lines(text), QMessageBox::Ok);
  }
  // Yes is the default button; any button other than Yes or No gives Cancel.
  Answer Confirm(QWidget* parent, const QString& text) override {
    const auto button = QMessageBox::question(parent, BoxTitle(), Lines(text),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    if (button == QMessageBox::Yes) return Answer::Yes;
    if (button == QMessageBox::No) return Answer::No;
    return Answer::Cancel;
  }
  // Enter picks the action button, Escape picks Ok; only a click on the action button returns
  // true.
  bool Offer(QWidget* parent, const QString& text, const QString& action) override {
    QMessageBox box(QMessageBox::Information, BoxTitle(), Lines(text), QMessageBox::Ok, parent);
    QPushButton* chosen = box.addButton(action, QMessageBox::AcceptRole);
    box.setDefaultButton(chosen);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == chosen;
  }
  QString OpenFileName(QWidget* parent, FileRequest& request) override {
    return Run(parent, request, QFileDialog::AcceptOpen);
  }
  QString SaveFileName(QWidget* parent, FileRequest& request) override {
    return Run(parent, request, QFileDialog::AcceptSave);
  }

 private:
  static QString Run(QWidget* parent, FileRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title, request.startPath);
    dialog.setAcceptMode(mode);
    dialog.setNameFilters(request.filters);
    // An index out of range leaves the dialog's own default filter selected.
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
      dialog.selectNameFilter(request.filters.at(request.filterIndex));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.defaultSuffix.isEmpty() && mode == QFileDialog::AcceptSave) {
      // A name typed without an extension gets the chosen filter's, so that
      // "PNG image (*.png)" and "graph" give graph.png, not graph.bmp.
      const auto follow = [&dialog, &request](const QString& filter) {
        const QString suffix = FilterSuffix(filter);
        dialog.setDefaultSuffix(suffix.isEmpty() ? request.defaultSuffix : suffix);
      };
      // The suffix follows the filter selected when the dialog opens and each one picked later. A
      // filter without an extension, such as "All files (*)", restores request.defaultSuffix.
      follow(dialog.selectedNameFilter());
      // The dialog is the connection's context, so the connection ends with the dialog, whose
      // references the lambda captures.
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    }
    if (mode == QFileDialog::AcceptOpen) {
      dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
      dialog.setFileMode(QFileDialog::AnyFile);
      if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A cancelled dialog returns an empty string and leaves request.filterIndex as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Becomes -1 when the selected filter is not one of request.filters.
    request.filterIndex = request.filters.indexOf(dialog.selectedNameFilter());
    return dialog.selectedFiles().constFirst();
  }
};

// The pointer is stored without being owned; null selects the built-in prompter, so
// SetPrompter(nullptr) restores it.
TPrompter*& Current() {
  static TPrompter* current = nullptr;
  return current;
}

}  // namespace

TPrompter& Prompter() {
  static QtPrompter qtPrompter;
  return Current() ? *Current() : qtPrompter;
}

void SetPrompter(TPrompter* prompter) { Current() = prompter; }

void Information(QWidget* parent, const QString& text) { Prompter().Information(parent, text); }
void Error(QWidget* parent, const QString& text) { Prompter().Error(parent, text); }
Answer Confirm(QWidget* parent, const QString& text) { return Prompter().Confirm(parent, text); }
bool Offer(QWidget* parent, const QString& text, const QString& action) {
  return Prompter().Offer(parent, text, action);
}

}  // namespace korven::ui
