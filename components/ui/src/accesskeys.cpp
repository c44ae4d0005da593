#include "korven/ui/accesskeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>

namespace korven::ui {

namespace {

const char* const kOwnAccessKeys = "korvenOwnAccessKeys";

// The controls of `window` that the access key `pressed` reaches, in the
// order they were made: the buddies of labels and the buttons whose text
// marks the key.
QList<QWidget*> Targets(QWidget* window, const QKeySequence& pressed) {
  QList<QWidget*> targets;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(window)) continue;
    QWidget* target = nullptr;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(child)) {
      target = label->buddy();
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
      target = button;
      text = button->text();
    }
    if (!target || !target->isEnabled() || !target->isVisibleTo(window)) continue;
    if (QKeySequence::mnemonic(text) == pressed && !targets.contains(target)) targets.append(target);
  }
  return targets;
}

void Reach(const QList<QWidget*>& targets) {
  if (targets.size() == 1) {
    QWidget* target = targets.front();
    target->setFocus(Qt::ShortcutFocusReason);
    if (auto* button = qobject_cast<QAbstractButton*>(target)) button->animateClick();
    return;
  }
  // Several controls carry the letter: the focus moves on to the next.
  const qsizetype current = targets.indexOf(QApplication::focusWidget());
  targets.at((current + 1) % targets.size())->setFocus(Qt::ShortcutFocusReason);
}

// The window with the keyboard focus that takes its own access keys first.
QWidget* FocusedOwner() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (w->property(kOwnAccessKeys).toBool()) return w;
  return nullptr;
}

// Sees every shortcut event of the application. An access key that the
// shortcut map found ambiguous (the menu bar has it too) goes to the focused
// window when that window has it; unambiguous keys are Qt's as ever.
class AccessKeyRouter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return QObject::eventFilter(watched, event);
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    if (!shortcut->isAmbiguous()) return false;
    QWidget* owner = FocusedOwner();
    if (!owner) return false;
    const QList<QWidget*> targets = Targets(owner, shortcut->key());
    if (targets.isEmpty()) return false;
    Reach(targets);
    return true;
  }
};

}  // namespace

void OwnAccessKeysFirst(QWidget* window) {
  window->setProperty(kOwnAccessKeys, true);
  static QPointer<AccessKeyRouter> router;
  if (!router && qApp) {
    router = new AccessKeyRouter;
    router->setParent(qApp);
    qApp->installEventFilter(router);
  }
}

}  // namespace korven::ui
