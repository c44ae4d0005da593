#include "korven/app/project.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "korven/input/wordreader.h"
#include "korven/units/numtext.h"
#include "korven/units/units.h"
#include "platform_files.h"

namespace korven::app {

namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string SystemMessage(int error) { return error ? std::strerror(error) : "unknown error"; }

}  // namespace

void WriteFileReplacing(const std::filesystem::path& path, std::string_view content) {
  namespace fs = std::filesystem;

  // A new file of our own in the same folder, so that the rename below
  // stays within one file system.
  std::random_device random;
  fs::path temporary;
  std::FILE* file = nullptr;
  int error = 0;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    temporary = path;  // its own name, whatever its letters, and a suffix
    temporary += ".~" + std::to_string(random() % 1000000);
    errno = 0;
    file = platform::CreateNewFile(temporary);
    error = errno;
    if (!file && error != EEXIST) break;
  }
  // The user knows the file by the name chosen, not by the temporary one.
  if (!file) throw SaveError("Cannot create file " + Quoted(path) + ". " + SystemMessage(error));

  bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  error = written ? 0 : errno;
  // The written data reaches the disk before the old file is replaced.
  if (written && !platform::FlushToDisk(file)) {
    written = false;
    error = errno;
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  std::error_code ignored;
  if (!written) {
    fs::remove(temporary, ignored);
    throw SaveError("Error writing file " + Quoted(path) + ". " + SystemMessage(error));
  }

  // Keep the permissions of the file being replaced.
  if (const auto status = fs::status(path, ignored); fs::is_regular_file(status))
    fs::permissions(temporary, status.permissions(), ignored);

  if (const std::string why = platform::ReplaceFile(temporary, path); !why.empty()) {
    fs::remove(temporary, ignored);
    throw SaveError("Error writing file " + Quoted(path) + ". " + why);
  }
}

TProjectModel::TProjectModel() : tables_(registry_) {
  NewProject();
}

void TProjectModel::ResetProject() {
  if (OnCloseChildWindows) OnCloseChildWindows();
  for (TGridTable* table : tables_.All()) table->HideTable();
  data_ = TProgramData();
  SetUnitSystem(kEnglishUnits);
}

void TProjectModel::NewProject() {
  ResetProject();
  for (TGridTable* table : tables_.All()) {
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
  for (TGridTable* table : tables_.All()) table->SetRowCount(0);
  std::string message;
  try {
    TWordReader reader;
    load(reader);
    ReadDataFile(reader, mode, data_, LayerGrid(), [this](int s) { SetUnitSystem(s); });
  } catch (const InOutError& e) {
    message = e.what();
  }

  for (TGridTable* table : tables_.All())
    if (table->RowCount() < table->MinRows()) table->SetRowCount(table->MinRows());
  // Opening sets the resistance-factor columns, not the comment.
  tables_.ShowResistanceFactors(data_.ILRFD == 1);
  SetModified(false);
  return message;
}

std::string TProjectModel::ProjectText() { return ComposeDataFile(data_, LayerGrid()); }

void TProjectModel::SaveProject() {
  const std::string text = ProjectText();
  WriteFileReplacing(data_.FileName, text);
  data_.CurrentFormat = true;
  SetModified(false);
}

void TProjectModel::SetUnitSystem(int system) {
  system = system > kSIUnits ? kSIUnits : (system < kEnglishUnits ? kEnglishUnits : system);
  TProgramData& d = data_;
  if (system != d.IUNIT) {
    const long double length = UnitsFactor(d.IUNIT, system, "L2");
    const long double load = UnitsFactor(d.IUNIT, system, "F2");
    const long double modulus = UnitsFactor(d.IUNIT, system, "F/L^2");
    for (long double* value : {&d.DSTART, &d.DIALIM, &d.TOPLENG, &d.BS, &d.DGH, &d.WTD})
      *value *= length;
    d.P *= load;
    d.Ec *= modulus;
    // DZ, RATIO, BELANGL, RUPL, FST and FSB keep their numbers.
  }
  d.IUNIT = system;
  for (TGridTable* table : tables_.All()) table->SetUnits(system);
  if (OnUnitSystemChanged) OnUnitSystemChanged();
}

bool TProjectModel::IsModified() const {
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
  if (field == value) return;
  field = value;
  modified_ = true;
}

void TProjectModel::StoreValue(long double& field, long double value) {
  // The digits a numeric edit shows.
  constexpr int kShownDigits = 18;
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
