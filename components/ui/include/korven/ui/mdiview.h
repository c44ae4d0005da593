// Placement of the windows inside the main window's multiple-document area.
#pragma once

class QMdiSubWindow;

namespace korven::ui {

// Moves a child window that reaches beyond the visible part of its MDI area
// back inside it (as far as it fits), so that a newly opened dialog or
// table is seen whole without scrolling the area.
void KeepInView(QMdiSubWindow* sub);

}  // namespace korven::ui
