// The project session behind the main window, without a window: it owns the
// project, the twelve result graphs and the recent files; it makes the
// decisions of the file commands (New, Open, Save, Save As, a recent or a
// dropped file, the file named at start-up), of the unit system, the design
// method and the computation method; and it runs the analysis.
//
// What it needs of a window — a question, a file name, a message, opening or
// closing a child window, refreshing the commands — it asks its
// TSessionFrame. The engine is reached through a TEngineRunner: the main
// window's loads the engine library afresh for every run, tests hand in a
// fake. Paths are the file system's own bytes.
#pragma once

#include <string>
#include <vector>

#include "korven/app/datafile.h"
#include "korven/app/project.h"
#include "korven/app/recentfiles.h"
#include "korven/app/resultgraphs.h"
#include "korven/app/runresult.h"

namespace korven::app {

// The modeless data-entry dialogs of the Data menu.
enum class DataDialog {
  Title,
  ShaftProperties,
  ShaftLength,
  DesignLoad,
  WaterTable,
  FactorsOfSafety,
  ControlOptions,
};
inline constexpr int kDataDialogCount = 7;

// Messages of the session.
inline constexpr const char* kSaveChanges = "Do you want to save any changes?";
inline constexpr const char* kReinitialize = "Attempt to reinitialize DLL";
inline constexpr const char* kInitializeFailed = "Attempt to initialize DLL failed";
inline constexpr const char* kCompleted =
    "Computations are completed.\nPlease, check output file for results or error messages.";
inline constexpr const char* kNoRunToReport =
    "There is no analysis of this project to report yet. Run the analysis first.";
inline constexpr const char* kChangedSinceSaved =
    "The project has changed since it was saved. Run the analysis first, so that the report shows the project as "
    "it is now.";
inline constexpr const char* kCompletedWithErrors =
    "Computations are completed, but there may be errors.\nPlease, check output file for results or "
    "error messages.";

// The request code of an analysis run.
inline constexpr int kRequestAnalysis = 17;

enum class Answer { Yes, No, Cancel };

// What a file dialog is asked for, and what it hands back.
struct TFileRequest {
  std::string Title;
  std::string StartPath;             // folder or file the dialog starts with
  std::vector<std::string> Filters;  // "KORVEN 2012(*.kvd)", ... in order
  int FilterIndex = 0;               // in: the filter shown first; out: the one chosen
  std::string DefaultSuffix;         // appended to a name typed without extension
  bool MustExist = true;             // open: the file must exist
  bool ConfirmOverwrite = true;      // save: ask before replacing a file
};

// The window around a session.
class TSessionFrame {
 public:
  virtual ~TSessionFrame() = default;

  // Modal questions and messages.
  virtual Answer Confirm(const std::string& question) = 0;
  virtual void Information(const std::string& text) = 0;
  virtual void Error(const std::string& text) = 0;
  // File dialogs: the absolute path of the file chosen, "" when cancelled.
  virtual std::string OpenFileName(TFileRequest& request) = 0;
  virtual std::string SaveFileName(TFileRequest& request) = 0;

  // The data file's name changed: the caption follows.
  virtual void CaptionChanged() {}
  // The open child windows show the project's values again (after a new or
  // opened project, a change of unit system or of design method).
  virtual void ReloadChildren() {}
  // The project is about to be replaced: the child windows that edit it
  // close (storing what they show first).
  virtual void CloseChildren() {}
  // Something the commands' enabling depends on changed (the plots, the
  // design method).
  virtual void CommandsChanged() {}
  // The recent files changed: they are written to the settings at once.
  virtual void RecentFilesChanged() {}
  virtual void ShowDataDialog(DataDialog) {}
  virtual void CloseDataDialog(DataDialog) {}
  // The engine computes (true) or has returned (false): the hourglass.
  virtual void Busy(bool) {}
  // The engine has returned: `completion` is the completion message of the
  // run status, `result` what the run's files say. The default shows both
  // (RunMessage) in an information box.
  virtual void RunCompleted(const std::string& completion, const TRunSummary& result) {
    Information(RunMessage(completion, result));
  }
  // The project was written to its data file.
  virtual void Saved() {}
};

// The engine library as the run sees it.
class TEngineRunner {
 public:
  virtual ~TEngineRunner() = default;
  // Loads the engine afresh and finds its entry point; false when either
  // fails, and then nothing stays loaded.
  virtual bool Load() = 0;
  // Calls the entry point of the loaded engine; returns the run status.
  virtual int Call(int request) = 0;
  // Unloads the engine.
  virtual void Unload() = 0;
};

class TProjectSession {
 public:
  explicit TProjectSession(TSessionFrame& frame);
  ~TProjectSession();
  TProjectSession(const TProjectSession&) = delete;
  TProjectSession& operator=(const TProjectSession&) = delete;

  TProjectModel& Project() { return project_; }
  const TProjectModel& Project() const { return project_; }
  TProgramData& Data() { return project_.Data(); }
  const TProgramData& Data() const { return project_.Data(); }
  TResultGraphs& Graphs() { return graphs_; }
  const TResultGraphs& Graphs() const { return graphs_; }
  TRecentFiles& RecentFiles() { return recentFiles_; }
  const TRecentFiles& RecentFiles() const { return recentFiles_; }
  // The graphs hold the results of this project's data file.
  bool PlotsAvailable() const { return plotsAvailable_; }

  // The data file and its twins.
  const std::string& FileName() const { return project_.Data().FileName; }
  bool IsUntitled() const;
  std::string Caption() const;
  std::string TwinFileName(const char* extension) const;

  // What the commands' enabling asks.
  bool DataFileExists() const;
  bool TwinFileExists(const char* extension) const;
  // The factors of safety apply: the design method is ASD.
  bool SafetyFactorsApply() const;
  // A graph item of the "&Graphics" menu is enabled: the plots are read and
  // the plot data file is still there; the bound graphs also need the bound
  // curves.
  bool GraphAvailable(const TGraphDescriptor& graph) const;

  // ---- File commands (the frame has asked the active child to store its
  // values first).
  // The question before the project is replaced or the program closes:
  // true when the command may go on.
  bool ConfirmDiscard();
  void New();
  // Asks for a file and opens it; the dialog's filter chooses the reading
  // mode, which recent files then use too.
  void Open();
  void OpenRecent(int index);
  // A file dropped on the window: opened in the current form, after the
  // save-changes question; the recent files stay as they are.
  void OpenDropped(const std::string& fileName);
  // Opens a data file as Open does after its dialog: `changeFolder` makes
  // its folder current, `remember` puts it at the top of the recent files
  // and sets the resistance-factor columns.
  void OpenFile(const std::string& fileName, ReadMode mode, bool changeFolder, bool remember);
  // Start-up with the first command-line argument (may be empty): the data
  // file it names (".kvd" appended when its name has no period) opens when
  // it is a file; else the frame is told which file cannot be opened and
  // why, and the new project stays.
  void StartUp(const std::string& argument);
  // Save and Save As; true when the project was written.
  bool Save();
  bool SaveAs();

  // ---- Data commands.
  void SetUnitSystem(int system);   // 1 English, 2 SI
  void SetDesignMethod(int ilrfd);  // 1 LRFD, 2 ASD
  void SetComputationMethod(int ides);  // 1 design load given, 2 shaft length given

  // ---- The calculation report of the last run (drawn by the window side:
  // it needs Qt Gui). These are its decisions.
  // Export Report and Print Report are offered: the project has a name and
  // the files of its run (report, plot data, notes) exist.
  bool ReportAvailable() const;
  // Why the report cannot be made now, "" when it can: there is no run yet,
  // or the project changed since it was saved (the report would not show
  // the project as it is).
  std::string ReportRefusal() const;
  // The file dialog of Export Report: a PDF proposed beside the data file
  // (NAME-report.pdf).
  TFileRequest ReportFileRequest() const;
  // Why `target` cannot take the report, "" when it can: it is the data file
  // or one of its run files, which the document never replaces.
  std::string ReportTargetRefusal(const std::string& target) const;

  // ---- The run: save, numeric locale, folder, names.dat, load the engine,
  // call it, read the plot data, unload it, remove names.dat, restore the
  // locale.
  void RunAnalysis(TEngineRunner& engine);

 private:
  void SetPlotsAvailable(bool available);
  bool ReadPlots(bool reportErrors);
  void ShowResistanceColumns();
  void ProjectReplaced();
  ReadMode OpenMode() const;

  TSessionFrame& frame_;
  TProjectModel project_;
  TResultGraphs graphs_;
  TRecentFiles recentFiles_;
  bool plotsAvailable_ = false;
  int openFilterIndex_ = 0;
  bool engineLoaded_ = false;  // only while a run holds the engine
};

}  // namespace korven::app
