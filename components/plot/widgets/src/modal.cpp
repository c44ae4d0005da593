/*
 * Runs a dialog modally, or hands it to an installed runner instead, whose return value becomes
 * the dialog's result as if exec had ended.
 */
#include "korven/plot/widgets/modal.h"

#include <QDialog>

namespace korven::plot {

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

}  // namespace korven::plot
