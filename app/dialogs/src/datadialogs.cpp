#include "korven/dialogs/datadialogs.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "korven/app/project.h"

namespace korven::app {

TDataDialogs::TDataDialogs(TProjectModel& model, QMdiArea* area, QObject* parent)
    : QObject(parent), model_(model), area_(area) {}

TDataDialogs::~TDataDialogs() { DiscardAll(); }

TDataForm* TDataDialogs::Create(Kind kind) {
  switch (kind) {
    case Title: return new TTitleForm(model_);
    case ShaftProperties: return new TShaftPropertiesForm(model_);
    case ShaftLength: return new TShaftLengthForm(model_);
    case DesignLoad: return new TDesignLoadForm(model_);
    case WaterTable: return new TWaterTableForm(model_);
    case SafetyFactors: return new TSafetyFactorsForm(model_);
    case ControlOptions: {
      // The dialog may outlive this object by a moment while it closes.
      QPointer<TDataDialogs> self(this);
      return new TControlOptionsForm(
          model_, [self] { return self && self->WordProcessor ? self->WordProcessor() : QString(); },
          [self](const QString& path) {
            if (self && self->SetWordProcessor) self->SetWordProcessor(path);
          });
    }
  }
  return nullptr;
}

TDataForm* TDataDialogs::Show(Kind kind) {
  QPointer<TDataForm>& slot = forms_[static_cast<std::size_t>(kind)];
  if (slot) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(slot->parentWidget())) {
      if (sub->isMinimized()) sub->showNormal();
      if (area_) area_->setActiveSubWindow(sub);
    } else {
      slot->raise();
      slot->activateWindow();
    }
    return slot;
  }

  TDataForm* form = Create(kind);
  slot = form;
  connect(form, &TDataForm::Closed, this, [this, kind] { forms_[static_cast<std::size_t>(kind)] = nullptr; });
  form->Activate();
  if (area_) {
    QMdiSubWindow* sub = area_->addSubWindow(
        form, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    area_->setActiveSubWindow(sub);
  } else {
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form->activateWindow();
  }
  form->FocusFirstField();
  return form;
}

bool TDataDialogs::Close(Kind kind) {
  TDataForm* form = Find(kind);
  if (!form) return true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return sub->close();
  return form->close();
}

void TDataDialogs::DiscardAll() {
  for (auto& form : forms_) {
    if (!form) continue;
    TDataForm* f = form;
    form = nullptr;
    f->Discard();
  }
}

void TDataDialogs::SpecifyShaftLength() {
  model_.Data().IDES = 2;
  Close(DesignLoad);
  Show(ShaftLength);
}

void TDataDialogs::SpecifyDesignLoad() {
  model_.Data().IDES = 1;
  Close(ShaftLength);
  Show(DesignLoad);
}

void TDataDialogs::UnitSystemChanged() {
  for (auto& form : forms_)
    if (form) form->Reload();
}

}  // namespace korven::app
