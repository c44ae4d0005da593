// Modal dialogs (the plot window's legend, active curves, graph caption,
// save attributes, page setup and print dialogs; the main window's print
// dialog) run through RunModal, so that tests install a runner that works
// the dialog's controls and closes it instead of blocking on a modal
// window.
#pragma once

#include <functional>

class QDialog;

namespace korven::ui {

// Works a dialog and returns its result (QDialog::Accepted or Rejected).
using TModalRunner = std::function<int(QDialog& dialog)>;

// Runs the dialog: exec(), or the installed runner.
int RunModal(QDialog& dialog);
// Installs a runner; an empty one restores exec().
void SetModalRunner(TModalRunner runner);

}  // namespace korven::ui
