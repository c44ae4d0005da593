/*
 * Keeps MDI subwindows and top-level windows within their visible space. KeepInView and
 * ClampToScreen first shrink a window to fit, never below its minimum size, then move it inside
 * the viewport or the screen's available geometry. ClampToScreen allows for the frame decorations.
 * CascadeUsable stacks the visible, non-minimized subwindows diagonally in creation order, each at
 * least half the viewport, and activates the last one.
 */
#include "korven/ui/mdiview.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <vector>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace korven::ui {

void KeepInView(QMdiSubWindow* sub) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || sub->isMaximized() || sub->isMinimized()) return;
  const QRect view = area->viewport()->rect();
  if (view.isEmpty()) return;
  const QSize fits = sub->size().boundedTo(view.size()).expandedTo(sub->minimumSize());
  if (fits != sub->size()) sub->resize(fits);
  const QRect frame = sub->geometry();
  // Clamps the left edge between view.left and the last position that keeps the frame inside. With
  // a 400-wide view and a 300-wide frame at x 250, x becomes 100; a frame wider than the view goes
  // to view.left.
  const int x = std::max(view.left(), std::min(frame.left(), view.right() + 1 - frame.width()));
  const int y = std::max(view.top(), std::min(frame.top(), view.bottom() + 1 - frame.height()));
  if (x != frame.left() || y != frame.top()) sub->move(x, y);
}

}  // namespace korven::ui

namespace korven::ui {

void CascadeUsable(QMdiArea* area) {
  if (!area) return;
  const QRect view = area->viewport()->rect();
  if (view.isEmpty()) return;
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
    if (sub->isVisible() && !sub->isMinimized()) windows.push_back(sub);
  if (windows.empty()) return;
  // Offsets each window by the title bar height plus 4 pixels, never less than 8.
  const int step = std::max(8, area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) + 4);
  const QSize half(view.width() / 2, view.height() / 2);
  // The steps of one pass leave each window at least half the area.
  const int perPass = std::max(1, std::min(view.width() - half.width(), view.height() - half.height()) / step + 1);
  const int passes = static_cast<int>(windows.size());
  const int count = std::min(passes, perPass);
  // With a 600x400 view and a step of 30, half is 300x200 and perPass is 200/30+1 = 7; three
  // windows give count 3 and room 540x340, the view less the largest offset.
  const QSize room(view.width() - (count - 1) * step, view.height() - (count - 1) * step);
  int k = 0;
  for (QMdiSubWindow* sub : windows) {
    if (sub->isMaximized()) sub->showNormal();
    const QSize wanted = sub->sizeHint().isValid() ? sub->sizeHint() : sub->size();
    // Room is never allowed below half the view, so half wins over room; the next line still caps
    // a large minimum size to the view.
    QSize size = wanted.expandedTo(half).expandedTo(sub->minimumSize()).boundedTo(room.expandedTo(half));
    size = size.boundedTo(view.size());
    // After perPass windows the offsets restart at the top-left corner, so with perPass 7 the
    // eighth window lies at offset 0.
    const int offset = (k % perPass) * step;
    sub->setGeometry(QRect(QPoint(view.left() + offset, view.top() + offset), size));
    sub->raise();
    ++k;
  }
  // The last window in creation order was also raised last, so it ends on top and active.
  area->setActiveSubWindow(windows.back());
}

void ClampToScreen(QWidget* window) {
  if (!window) return;
  // The screen holding the frame's centre is preferred, then the window's own screen, then the
  // primary one.
  QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center());
  if (!screen) screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  if (window->isMaximized() || window->isFullScreen()) return;
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  // The frame's decorations around the client area.
  const QSize decorations(frame.width() - inner.width(), frame.height() - inner.height());
  const QSize fits = inner.size().boundedTo(avail.size() - decorations).expandedTo(window->minimumSize());
  if (fits != inner.size()) window->resize(fits);
  const QSize outer = fits + decorations;
  // The frame geometry is read again after the resize, and the clamp uses the outer size, client
  // plus decorations.
  const int x = std::max(avail.left(), std::min(window->frameGeometry().left(), avail.right() + 1 - outer.width()));
  const int y = std::max(avail.top(), std::min(window->frameGeometry().top(), avail.bottom() + 1 - outer.height()));
  if (x != window->frameGeometry().left() || y != window->frameGeometry().top()) window->move(x, y);
}

}  // namespace korven::ui
