// Placement of the windows inside the main window's multiple-document area.
#pragma once

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace korven::ui {

// Moves a child window that reaches beyond the visible part of its MDI area
// back inside it, shrinking it (not below its minimum size) when it is
// larger than the area, so that a newly opened dialog or table is seen
// whole without scrolling the area.
void KeepInView(QMdiSubWindow* sub);

// Window | Cascade: the open children (minimized ones aside) one title bar
// apart, each at a working size: as large as it wants up to what the area
// leaves after the steps, and never smaller than half the area or its own
// minimum, so that no window shrinks to a bare title bar. When the steps
// reach the bottom of the area they start again at the top.
void CascadeUsable(QMdiArea* area);

// Moves and shrinks a top-level window (a restored geometry from another,
// larger screen or another scale) so that it lies wholly on the screen's
// available area.
void ClampToScreen(QWidget* window);

}  // namespace korven::ui
