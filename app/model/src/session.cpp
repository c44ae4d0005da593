#include "korven/app/session.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "korven/app/filenames.h"
#include "korven/app/runlocale.h"
#include "korven/platform/files.h"

namespace korven::app {

namespace {

namespace fs = std::filesystem;

// The file dialogs of the data file.
const std::vector<std::string> kOpenFilters{"KORVEN 2012(*.kvd)", "KORVEN 6.0(*.kvd)", "All Files(*.*)"};
constexpr int kOlderVersionFilter = 1;
const std::vector<std::string> kSaveFilters{"KORVEN 7.0(*.kvd)", "All File(*.*)"};
constexpr const char* kDefaultSuffix = "kvd";

bool IsFile(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

// Both name one file: the same absolute path, or (when they exist) the same
// file reached through links.
bool SamePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  const fs::path left = fs::absolute(a, ec).lexically_normal();
  if (ec) return false;
  const fs::path right = fs::absolute(b, ec).lexically_normal();
  if (ec) return false;
  if (left == right) return true;
  return fs::exists(left, ec) && fs::exists(right, ec) && fs::equivalent(left, right, ec) && !ec;
}

// Runs `action` when the scope ends, however it ends.
template <class F>
class AtExit {
 public:
  explicit AtExit(F action) : action_(std::move(action)) {}
  ~AtExit() { action_(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  F action_;
};

}  // namespace

TProjectSession::TProjectSession(TSessionFrame& frame) : frame_(frame) {
  project_.OnCloseChildWindows = [this] { frame_.CloseChildren(); };
  project_.OnUnitSystemChanged = [this] { frame_.ReloadChildren(); };
}

TProjectSession::~TProjectSession() {
  project_.OnCloseChildWindows = nullptr;
  project_.OnUnitSystemChanged = nullptr;
}

// ------------------------------------------------------------------ names

bool TProjectSession::IsUntitled() const { return FileName() == kUntitledFileName; }

std::string TProjectSession::Caption() const { return MainCaption(FileName()); }

std::string TProjectSession::TwinFileName(const char* extension) const { return TwinFile(FileName(), extension); }

bool TProjectSession::DataFileExists() const { return IsFile(FileName()); }

bool TProjectSession::TwinFileExists(const char* extension) const { return IsFile(TwinFileName(extension)); }

bool TProjectSession::SafetyFactorsApply() const { return Data().ILRFD == 2; }

bool TProjectSession::GraphAvailable(const TGraphDescriptor& graph) const {
  if (!plotsAvailable_ || !Exists(TwinFileName(kPlotExtension))) return false;
  return !(graph.NeedsBounds && Data().SettlementBounds == 0);
}

// ------------------------------------------------------ the calculation report

bool TProjectSession::ReportAvailable() const {
  if (IsUntitled()) return false;
  for (const char* extension : {kReportExtension, kPlotExtension, kNotesExtension})
    if (!TwinFileExists(extension)) return false;
  return true;
}

std::string TProjectSession::ReportRefusal() const {
  if (!ReportAvailable()) return kNoRunToReport;
  // The report is that of the data file as saved and analysed: changes made
  // since would be missing from it.
  if (project_.IsModified()) return kChangedSinceSaved;
  return {};
}

TFileRequest TProjectSession::ReportFileRequest() const {
  TFileRequest request;
  request.Title = "Export Report (PDF)";
  const fs::path data(FileName());
  request.StartPath = (data.parent_path() / (data.stem().string() + "-report.pdf")).string();
  request.Filters = {"PDF documents (*.pdf)", "All Files (*.*)"};
  request.DefaultSuffix = "pdf";
  request.MustExist = false;
  request.ConfirmOverwrite = true;
  return request;
}

std::string TProjectSession::ReportTargetRefusal(const std::string& target) const {
  for (const std::string& kept : {FileName(), TwinFileName(kReportExtension), TwinFileName(kPlotExtension),
                                  TwinFileName(kNotesExtension)}) {
    if (SamePath(target, kept)) return "The report cannot take the place of \"" + kept + "\", a file of the project.";
  }
  return {};
}

// ---------------------------------------------------------- file commands

bool TProjectSession::ConfirmDiscard() {
  if (!project_.IsModified()) return true;
  switch (frame_.Confirm(kSaveChanges)) {
    case Answer::Cancel: return false;
    case Answer::No: return true;
    case Answer::Yes: break;
  }
  // Go on only when the project was written: a cancelled Save As or a
  // failed save keeps it, so that nothing is lost.
  return Save() && !IsUntitled();
}

void TProjectSession::New() {
  if (ConfirmDiscard()) {
    project_.NewProject();
    ProjectReplaced();
  }
  SetPlotsAvailable(false);
  ShowResistanceColumns();
}

void TProjectSession::Open() {
  if (!ConfirmDiscard()) return;
  TFileRequest request;
  request.Title = "Open";
  std::error_code ignored;
  request.StartPath = fs::current_path(ignored).string();
  request.Filters = kOpenFilters;
  request.FilterIndex = openFilterIndex_;
  request.DefaultSuffix = kDefaultSuffix;
  request.MustExist = true;
  const std::string name = frame_.OpenFileName(request);
  if (name.empty()) return;
  if (request.FilterIndex >= 0) openFilterIndex_ = request.FilterIndex;
  OpenFile(name, OpenMode(), true, true);
}

void TProjectSession::OpenRecent(int index) {
  if (index < 0 || index >= recentFiles_.Count()) return;
  const std::string name = recentFiles_.At(index);
  if (!ConfirmDiscard()) return;
  OpenFile(name, OpenMode(), true, true);
}

void TProjectSession::OpenDropped(const std::string& fileName) {
  if (!ConfirmDiscard()) return;
  OpenFile(fileName, ReadMode::Current, true, false);
}

ReadMode TProjectSession::OpenMode() const {
  return openFilterIndex_ == kOlderVersionFilter ? ReadMode::OlderVersion : ReadMode::Current;
}

void TProjectSession::OpenFile(const std::string& fileName, ReadMode mode, bool changeFolder, bool remember) {
  if (changeFolder) {
    std::error_code ignored;
    fs::current_path(fs::absolute(fileName, ignored).parent_path(), ignored);
  }
  const std::string message = project_.OpenProject(fileName, mode);
  ProjectReplaced();
  if (!message.empty()) frame_.Information(message);
  SetPlotsAvailable(false);
  if (Exists(TwinFileName(kPlotExtension))) SetPlotsAvailable(ReadPlots(false));
  if (remember) {
    if (recentFiles_.Add(fileName)) frame_.RecentFilesChanged();
    ShowResistanceColumns();
  }
}

void TProjectSession::StartUp(const std::string& argument) {
  if (!argument.empty()) {
    const std::string name = CommandLineDataFile(argument);
    // A name that leads to no data file (a missing file, a folder, a FIFO, a
    // device) is named with the reason, and the new project stays.
    if (const std::string why = files::whyNotAFile(name); why.empty()) {
      std::error_code ignored;
      OpenFile(fs::absolute(name, ignored).lexically_normal().string(), ReadMode::Current, false, false);
    } else {
      frame_.Information("Cannot open file \"" + fs::path(name).make_preferred().string() + "\". " +
                         files::sentence(why) + " A new project is opened instead.");
    }
  }
  frame_.CaptionChanged();
  ShowResistanceColumns();
}

bool TProjectSession::Save() {
  if (IsUntitled()) return SaveAs();
  try {
    project_.SaveProject();
    frame_.Saved();
    return true;
  } catch (const SaveError& e) {
    frame_.Error(e.what());
    return false;
  }
}

bool TProjectSession::SaveAs() {
  TFileRequest request;
  request.Title = "Save " + DisplayName(FileName()) + " As";
  request.StartPath = FileName();
  request.Filters = kSaveFilters;
  request.DefaultSuffix = kDefaultSuffix;
  request.MustExist = false;
  request.ConfirmOverwrite = true;
  const std::string name = frame_.SaveFileName(request);
  bool saved = false;
  if (!name.empty()) {
    Data().FileName = name;
    frame_.CaptionChanged();
    try {
      project_.SaveProject();
      saved = true;
      frame_.Saved();
    } catch (const SaveError& e) {
      frame_.Error(e.what());
    }
  }
  SetPlotsAvailable(false);
  return saved;
}

// ---------------------------------------------------------- data commands

void TProjectSession::SetUnitSystem(int system) {
  if (Data().IUNIT == system) return;
  project_.SetUnitSystem(system);
  project_.SetModified(true);
}

void TProjectSession::SetDesignMethod(int ilrfd) {
  if (Data().ILRFD != ilrfd) project_.SetModified(true);
  project_.SetDesignMethod(ilrfd);
  ShowResistanceColumns();
  frame_.ReloadChildren();
}

void TProjectSession::SetComputationMethod(int ides) {
  Data().IDES = ides;
  const bool lengthGiven = ides == 2;
  frame_.CloseDataDialog(lengthGiven ? DataDialog::DesignLoad : DataDialog::ShaftLength);
  frame_.ShowDataDialog(lengthGiven ? DataDialog::ShaftLength : DataDialog::DesignLoad);
}

// ---------------------------------------------------------------- the run

void TProjectSession::RunAnalysis(TEngineRunner& engine) {
  // 1. The engine reads the data file: write it first. A cancelled Save As
  //    ends the run without a word; a failed save has shown its error.
  if (!Save() || IsUntitled()) return;

  // 2. The engine reads and writes numbers with a period, whatever the
  //    user's locale; restored when this function returns, however.
  const TRunNumericLocale numericLocale;

  // 3. The data folder becomes current: the engine opens names.dat there
  //    and writes TZDATA.DAT there.
  std::error_code error;
  const fs::path data = fs::absolute(FileName(), error).lexically_normal();
  const fs::path folder = data.parent_path();
  fs::current_path(folder, error);
  if (error) {
    frame_.Error("The folder \"" + folder.string() + "\" of the data file cannot be made the current folder.");
    return;
  }

  // 4. The run request, one path a line.
  const std::string request = RunRequestText(data.string());
  if (std::count(request.begin(), request.end(), '\n') != 6 || request.find('\r') != std::string::npos) {
    frame_.Error(
        "The name of the data file contains a line break, which the run-request file cannot carry. Save the "
        "project under another name and run it again.");
    return;
  }
  const fs::path namesFile = folder / kRunRequestFileName;
  try {
    WriteFileReplacing(namesFile, request);
  } catch (const SaveError& e) {
    frame_.Error("The run-request file \"" + namesFile.string() + "\" cannot be written: " + e.what());
    return;
  }

  // 5. and 6. Load the engine afresh and find its entry point. When it
  //    cannot be loaded nothing ran: the run request stays for a look.
  if (engineLoaded_) {
    frame_.Information(kReinitialize);
    return;
  }
  if (!engine.Load()) {
    frame_.Information(kInitializeFailed);
    return;
  }
  // 11. From here on the run request goes, and (10.) before it the engine,
  //     however the run ends.
  const AtExit removeRequest([&namesFile] {
    std::error_code ignored;
    fs::remove(namesFile, ignored);
  });
  engineLoaded_ = true;
  const AtExit unload([this, &engine] {
    engine.Unload();
    engineLoaded_ = false;
  });

  // 7. The run itself, on this thread.
  int status = 0;
  {
    frame_.Busy(true);
    const AtExit idle([this] { frame_.Busy(false); });
    status = engine.Call(kRequestAnalysis);
  }

  // 8. and 9. Completion with what the run's files say (the most efficient
  //    shaft, the warnings), then the graphs.
  frame_.RunCompleted(status == 0 ? kCompleted : kCompletedWithErrors,
                      ReadRunSummary(TwinFileName(kReportExtension), TwinFileName(kNotesExtension)));
  SetPlotsAvailable(false);
  if (Exists(TwinFileName(kPlotExtension))) SetPlotsAvailable(ReadPlots(true));
}

// ---------------------------------------------------------------- helpers

void TProjectSession::SetPlotsAvailable(bool available) {
  plotsAvailable_ = available;
  frame_.CommandsChanged();
}

bool TProjectSession::ReadPlots(bool reportErrors) {
  const bool read = graphs_.ReadPlotFile(TwinFileName(kPlotExtension), Data(), project_.LayerGrid());
  if (!read && reportErrors) frame_.Information(kPlotReadFailed);
  return read;
}

void TProjectSession::ShowResistanceColumns() {
  project_.Tables().ShowResistanceFactors(Data().ILRFD == 1);
  TGridTable& grid = project_.LayerGrid();
  if (grid.OnStructureChanged) grid.OnStructureChanged();
  frame_.CommandsChanged();
}

void TProjectSession::ProjectReplaced() {
  frame_.CaptionChanged();
  frame_.ReloadChildren();
}

}  // namespace korven::app
