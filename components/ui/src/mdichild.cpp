/*
 * Returns the TMdiChild behind a widget: the widget itself, or an MDI subwindow's content widget;
 * null otherwise.
 */
#include "korven/ui/mdichild.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace korven::ui {

TMdiChild* MdiChildOf(QWidget* widget) {
  if (!widget) return nullptr;
  if (auto* child = dynamic_cast<TMdiChild*>(widget)) return child;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) return dynamic_cast<TMdiChild*>(sub->widget());
  return nullptr;
}

}  // namespace korven::ui
