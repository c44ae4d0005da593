#include "korven/ui/mdiview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace korven::ui {

void KeepInView(QMdiSubWindow* sub) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || sub->isMaximized() || sub->isMinimized()) return;
  const QRect view = area->viewport()->rect();
  const QRect frame = sub->geometry();
  const int x = std::max(view.left(), std::min(frame.left(), view.right() + 1 - frame.width()));
  const int y = std::max(view.top(), std::min(frame.top(), view.bottom() + 1 - frame.height()));
  if (x != frame.left() || y != frame.top()) sub->move(x, y);
}

}  // namespace korven::ui
