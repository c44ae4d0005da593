#include "korven/dialogs/datadialogs.h"

namespace korven::app {

TDataForm* CreateDataForm(DataFormKind kind, TProjectModel& model, TWordProcessorAccess wordProcessor) {
  TDataForm* form = nullptr;
  switch (kind) {
    case DataFormKind::Title: form = new TTitleForm(model); break;
    case DataFormKind::ShaftProperties: form = new TShaftPropertiesForm(model); break;
    case DataFormKind::ShaftLength: form = new TShaftLengthForm(model); break;
    case DataFormKind::DesignLoad: form = new TDesignLoadForm(model); break;
    case DataFormKind::WaterTable: form = new TWaterTableForm(model); break;
    case DataFormKind::SafetyFactors: form = new TSafetyFactorsForm(model); break;
    case DataFormKind::ControlOptions:
      form = new TControlOptionsForm(model, std::move(wordProcessor.get), std::move(wordProcessor.set));
      break;
  }
  if (form) form->Activate();
  return form;
}

}  // namespace korven::app
