// The current project: the project object (TProgramData), the soil tables of
// the main window and the modified state, with the operations New, Open,
// Save and the change of unit system.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "korven/app/datafile.h"
#include "korven/app/programdata.h"
#include "korven/app/soiltables.h"
#include "korven/input/gridtable.h"
#include "korven/input/wordreader.h"

namespace korven::app {

// Saving failed (folder not writable, disk full, ...). The old file, if any,
// is left as it was.
class SaveError : public std::runtime_error {
 public:
  explicit SaveError(const std::string& message) : std::runtime_error(message) {}
};

class TProjectModel {
 public:
  // Declares the soil tables and creates a new project.
  TProjectModel();
  TProjectModel(const TProjectModel&) = delete;
  TProjectModel& operator=(const TProjectModel&) = delete;

  // The project object. New and Open give it fresh values in place, so a
  // reference to it stays valid for the life of the model.
  TProgramData& Data() { return data_; }
  const TProgramData& Data() const { return data_; }
  TSoilTables& Tables() { return tables_; }
  TGridTable& LayerGrid() { return tables_.tblSoilLayers; }
  const TGridTable& LayerGrid() const { return tables_.tblSoilLayers; }

  // Closes the child windows and replaces the project by one with the
  // defaults: one sand layer with its bottom at 0, English units, not
  // modified.
  void NewProject();

  // Creates a new project and reads the file into it. Returns an empty
  // string when the whole file was read; otherwise the message of the input
  // error (a damaged or short file, or one that cannot be opened), to be
  // shown to the user. The values read before the error stay, tables left
  // with fewer rows than their minimum get it, and the project is not marked
  // modified.
  std::string OpenProject(const std::filesystem::path& fileName, ReadMode mode = ReadMode::Current);
  // The same with the file's content given.
  std::string OpenProjectText(std::string_view text, const std::string& fileName,
                              ReadMode mode = ReadMode::Current);

  // Writes the data file to FileName and clears the modified state. The text
  // goes to a temporary file in the same folder, which replaces the old file
  // only when it was written completely. Throws SaveError; the project then
  // stays modified.
  void SaveProject();
  // The data file text of the current project (as SaveProject writes it).
  std::string ProjectText();

  // Converts the project and every table to unit system s (clamped to 1..2).
  void SetUnitSystem(int system);

  // The modified flag or any changed grid table.
  bool IsModified() const;
  // false also clears the changed flag of every grid table.
  void SetModified(bool modified);

  // Chooses the design method (1 LRFD, 2 ASD): shows or hides the two
  // resistance-factor columns and sets the layer grid's comment.
  void SetDesignMethod(int ilrfd);

  // Store a value the user entered in a dialog. A value that differs from
  // the stored one marks the project modified, so that no entry is lost when
  // the program closes, whichever control it came from. Reals compare by the
  // text an edit shows (18 significant digits): a value that comes back from
  // an edit unchanged keeps its full precision and marks nothing.
  void StoreValue(int& field, int value);
  void StoreValue(long double& field, long double value);
  void StoreValue(std::string& field, const std::string& value);

  // Window hooks of the main window.
  std::function<void()> OnCloseChildWindows;
  // After a change of unit system: open dialogs show the new values and labels.
  std::function<void()> OnUnitSystemChanged;

 private:
  void ResetProject();
  std::string Open(const std::string& fileName, ReadMode mode,
                   const std::function<void(TWordReader&)>& load);

  TGridTableRegistry registry_;  // outlives the tables
  TSoilTables tables_;
  TProgramData data_;
  bool modified_ = false;
};

// Replaces `path` by a file holding `content`, as every file of Korven is
// replaced (korven/platform/files.h): written beside it, forced to the disk
// and checked, then put in its place; a read-only file or a folder of that
// name is refused, a symbolic link followed. Throws SaveError.
void WriteFileReplacing(const std::filesystem::path& path, std::string_view content);

}  // namespace korven::app
