#include "korven/app/datawindows.h"

#include <QPointer>

#include "korven/dialogs/datadialogs.h"
#include "korven/input/tableform.h"
#include "korven/window/mainform.h"

namespace korven::app {

void InstallDataWindows(window::TMainForm& form) {
  window::TMainForm::SetDataDialogFactory([](window::DataDialog kind, window::TMainForm& main) -> QWidget* {
    // The text editor is the main window's setting; a dialog may outlive
    // the window by a moment while both close.
    QPointer<window::TMainForm> owner(&main);
    TWordProcessorAccess editor{
        [owner] { return owner ? owner->WordProcessor() : QString(); },
        [owner](const QString& path) {
          if (owner) owner->SetWordProcessor(path);
        }};
    return CreateDataForm(kind, main.Project(), std::move(editor));
  });
  InstallTableWindowFactory(form.MdiArea());
}

}  // namespace korven::app
