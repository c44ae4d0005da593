// A child window's own access keys before those of the main window's menu
// bar.
//
// Qt resolves Alt+letter in one shortcut map per top-level window, so a
// dialog inside the multiple-document area shares its access keys with the
// menu bar: "&Text Editor:" of the options dialog and the menu "Da&ta" are
// both Alt+T, and the menu bar, registered first, takes the key. While the
// keyboard focus is in a window handed to OwnAccessKeysFirst, an access key
// that it shares with the menu bar is its own: the buddy of a label gets the
// focus, a button gets the focus and is pressed (a letter that several of its
// controls carry moves the focus among them, as Qt does). Any other key
// reaches the menu bar as before.
#pragma once

class QWidget;

namespace korven::ui {

void OwnAccessKeysFirst(QWidget* window);

}  // namespace korven::ui
