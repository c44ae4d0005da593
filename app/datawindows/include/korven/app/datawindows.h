// The data-entry windows in the main window: the seven dialogs of the Data
// menu and the table windows of the layer grid and the material tables.
#pragma once

namespace korven::window {
class TMainForm;
}

namespace korven::app {

// Makes the main window open the data-entry dialogs through its dialog
// factory and every grid table's window as a child of its MDI area. Called
// once at start-up.
void InstallDataWindows(window::TMainForm& form);

}  // namespace korven::app
