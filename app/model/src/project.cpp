/*
 * Holds the open project, meaning the program data and its grid tables, and carries it through
 * new, open, save and unit changes. Opening resets to a new project, lets a reader fill the data
 * and tables, then pads the tables back to their minimum rows. Saving composes the text and
 * replaces the file. A model flag and each table's changed flag together tell whether there are
 * unsaved edits, and SetModified(false) clears both.
 */
#include "korven/app/project.h"


#include "korven/input/wordreader.h"
#include "korven/platform/files.h"
#include "korven/units/numtext.h"
#include "korven/units/units.h"


namespace korven::app {

namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

void WriteFileReplacing(const std::filesystem::path& path, std::string_view content) {
  // Every file of Korven is replaced the same way; the data file the user
  // typed is also forced to the disk before it takes the old one's place.
  files::Replacement set({.durable = true});
  const bool created = set.begin(path);
  // Creation, appending and commit must all succeed; any failure falls through to the error
  // report.
  if (created && set.append(content) && set.commit()) return;
  // The reason follows the file's name in the message of the replacement;
  // the user knows the file by the name chosen, never by a temporary one.
  std::string reason = set.error();
  // Example: a reason "site.dat: disk full" loses "site.dat: " and keeps "disk full".
  if (const size_t at = reason.find(path.string() + ": "); at != std::string::npos)
    reason.erase(0, at + path.string().size() + 2);
  // A failure after creation is reported as a write error, one before it as a creation error.
  throw SaveError((created ? "Error writing file " : "Cannot create file ") + Quoted(path) + ". " +
                  files::sentence(reason));
}

TProjectModel::TProjectModel() : tables_(registry_) {
  // A freshly built model already holds a new project's data and rows.
  NewProject();
}

void TProjectModel::ResetProject() {
  // Child windows are closed before the data is reset, so none keeps showing the old project.
  if (OnCloseChildWindows) OnCloseChildWindows();
  for (TGridTable* table : tables_.All()) table->HideTable();
  data_ = TProgramData();
  SetUnitSystem(kEnglishUnits);
}

void TProjectModel::NewProject() {
  ResetProject();
  for (TGridTable* table : tables_.All()) {
    // Emptying first drops the old rows before the minimum count of rows is restored.
    table->SetRowCount(0);
    table->SetRowCount(table->MinRows());
  }
  SetDesignMethod(data_.ILRFD);
  SetModified(false);
}

std::string TProjectModel::OpenProject(const std::filesystem::path& fileName, ReadMode mode) {
  return Open(fileName.string(), mode, [&](TWordReader& reader) { reader.Open(fileName); });
}

std::string TProjectModel::OpenProjectText(std::string_view text, const std::string& fileName,
                                           ReadMode mode) {
  return Open(fileName, mode, [&](TWordReader& reader) { reader.Load(text); });
}

std::string TProjectModel::Open(const std::string& fileName, ReadMode mode,
                                const std::function<void(TWordReader&)>& load) {
  NewProject();
  data_.FileName = fileName;
  // The tables are emptied so that only rows read from the file remain.
  for (TGridTable* table : tables_.All()) table->SetRowCount(0);
  std::string message;
  try {
    TWordReader reader;
    load(reader);
    // A read error arrives as InOutError and is returned as text; whatever was read before it
    // stays in the model.
    ReadDataFile(reader, mode, data_, LayerGrid(), [this](int s) { SetUnitSystem(s); });
  } catch (const InOutError& e) {
    message = e.what();
  }

  // The padding runs after success and failure alike, so even a broken file leaves each table at
  // its minimum rows.
  for (TGridTable* table : tables_.All())
    if (table->RowCount() < table->MinRows()) table->SetRowCount(table->MinRows());
  // Opening sets the resistance-factor columns, not the comment.
  tables_.ShowResistanceFactors(data_.ILRFD == 1);
  // An opened project counts as unmodified even when reading failed.
  SetModified(false);
  return message;
}

std::string TProjectModel::ProjectText() { return ComposeDataFile(data_, LayerGrid()); }

void TProjectModel::SaveProject() {
  const std::string text = ProjectText();
  WriteFileReplacing(data_.FileName, text);
  // This line is reached only after a successful write, because WriteFileReplacing throws on
  // failure.
  data_.CurrentFormat = true;
  SetModified(false);
}

void TProjectModel::SetUnitSystem(int system) {
  // Clamped to the range kEnglishUnits to kSIUnits; a value above kSIUnits becomes kSIUnits.
  system = system > kSIUnits ? kSIUnits : (system < kEnglishUnits ? kEnglishUnits : system);
  TProgramData& d = data_;
  if (system != d.IUNIT) {
    // Rescaling happens only on a real change of system, so values are never scaled twice;
    // lengths, the load P and Ec each use the factor of their own dimension.
    const long double length = UnitsFactor(d.IUNIT, system, "L2");
    const long double load = UnitsFactor(d.IUNIT, system, "F2");
    const long double modulus = UnitsFactor(d.IUNIT, system, "F/L^2");
    for (long double* value : {&d.DSTART, &d.DIALIM, &d.TOPLENG, &d.BS, &d.DGH, &d.WTD})
      *value *= length;
    d.P *= load;
    d.Ec *= modulus;
    // DZ, RATIO, BELANGL, RUPL, FST and FSB keep their numbers.
  }
  // The tables and the listener are updated even when the system did not change.
  d.IUNIT = system;
  for (TGridTable* table : tables_.All()) table->SetUnits(system);
  if (OnUnitSystemChanged) OnUnitSystemChanged();
}

bool TProjectModel::IsModified() const {
  // Either the model's own flag or any table's changed flag makes the project modified.
  if (modified_) return true;
  for (const TGridTable* table : tables_.All())
    if (table->IsChanged()) return true;
  return false;
}

void TProjectModel::SetModified(bool modified) {
  modified_ = modified;
  if (!modified)
    for (TGridTable* table : tables_.All()) table->SetChanged(false);
}

void TProjectModel::SetDesignMethod(int ilrfd) {
  data_.ILRFD = ilrfd;
  tables_.ShowResistanceFactors(ilrfd == 1);
  tables_.tblSoilLayers.SetComments(LayerComments(ilrfd == 1));
}

void TProjectModel::StoreValue(int& field, int value) {
  // An equal value leaves the modified flag untouched.
  if (field == value) return;
  field = value;
  modified_ = true;
}

void TProjectModel::StoreValue(long double& field, long double value) {
  // The digits a numeric edit shows.
  constexpr int kShownDigits = 18;
  // The values are compared as 18-digit text, so a difference past those digits neither replaces
  // the field nor marks the project modified.
  if (FormatGeneral(field, kShownDigits) == FormatGeneral(value, kShownDigits)) return;
  field = value;
  modified_ = true;
}

void TProjectModel::StoreValue(std::string& field, const std::string& value) {
  if (field == value) return;
  field = value;
  modified_ = true;
}

}  // namespace korven::app
