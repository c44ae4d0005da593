/*
 * Maps each DataDialog kind to its form class; only the control-options form receives the
 * text-editor accessors.
 */
#include "korven/dialogs/datadialogs.h"

namespace korven::app {

TDataForm* CreateDataForm(DataDialog kind, TProjectModel& model, TWordProcessorAccess wordProcessor) {
  TDataForm* form = nullptr;
  switch (kind) {
    case DataDialog::Title: form = new TTitleForm(model); break;
    case DataDialog::ShaftProperties: form = new TShaftPropertiesForm(model); break;
    case DataDialog::ShaftLength: form = new TShaftLengthForm(model); break;
    case DataDialog::DesignLoad: form = new TDesignLoadForm(model); break;
    case DataDialog::WaterTable: form = new TWaterTableForm(model); break;
    case DataDialog::FactorsOfSafety: form = new TSafetyFactorsForm(model); break;
    case DataDialog::ControlOptions:
      form = new TControlOptionsForm(model, std::move(wordProcessor.get), std::move(wordProcessor.set));
      break;
  }
  // A kind with no case returns null. Otherwise Activate fills the new form with the project's
  // units and values before its opener shows it.
  if (form) form->Activate();
  return form;
}

}  // namespace korven::app
