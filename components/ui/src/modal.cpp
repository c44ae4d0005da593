/*
 * Runs a dialog modally through an optional replaceable runner, which decides the result stored on
 * the dialog; otherwise exec runs.
 */
#include "korven/ui/modal.h"

#include <QDialog>

namespace korven::ui {

namespace {
TModalRunner& Runner() {
  static TModalRunner runner;
  return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
  if (Runner()) {
    const int result = Runner()(dialog);
    dialog.setResult(result);
    return result;
  }
  return dialog.exec();
}

void SetModalRunner(TModalRunner runner) { Runner() = std::move(runner); }

}  // namespace korven::ui
