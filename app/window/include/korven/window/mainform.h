// The main window of korvenw: a multiple-document frame over the project
// session (app::TProjectSession), whose children are the data-entry dialogs,
// the table windows of the soil profile, the result graphs, the elevation
// view, the report window and the help.
//
// The session owns the project, the result graphs and the recent files and
// makes the decisions of the file and data commands and of the analysis
// run; the window keeps the frame: the menus and the tool bar built from the
// command table (commands.h), the child windows, the settings (settings.h),
// the text editor, the manual files, the status bar, and what the session
// asks of a window (questions, file dialogs and messages through
// korven::ui::Prompter(), the caption, the enabling of the commands, the
// message after a run). Every command has one handler
// named after its menu item (FileNewClick, CompRunClick, DataTitleClick,
// ...) and each tool-bar button one named after its hint (ToolNewClick, ...).
//
// Plugging in the other windows:
//
// * Data-entry dialogs. The seven Data-menu dialogs are opened through
//   ShowDataDialog(kind), which brings an open one to the front or asks the
//   dialog factory for a new widget (SetDataDialogFactory), puts it into an
//   MDI sub-window, marks it open and frees it when it closes. The factory
//   receives the main window for the project (Project()) and the text
//   editor (WordProcessor(), SetWordProcessor()). A dialog implements
//   korven::ui::TMdiChild: StoreValues is its deactivation handler,
//   LoadValues its activation handler (run again after a unit change).
//   Without a factory the dialog commands do nothing.
//
// * Table windows. "Soil &Layer Data" calls ShowTable() on the layer grid;
//   the grid's window factory (TGridTable::SetWindowFactory) makes the
//   window and puts it into the MDI area with AddChildWindow().
//
// * Plot windows. The graph commands call ShowPlot() on the graphs of
//   Graphs(); the plot window factory (TGraphPlot::SetWindowFactory) puts
//   its window into the MDI area with AddChildWindow().
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "korven/app/session.h"
#include "korven/window/commands.h"
#include "korven/window/enginelibrary.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;

namespace korven::report {
struct TReportSource;
}

namespace korven::window {

class TElevationForm;
class THelpWindow;
class TReportWindow;

using app::DataDialog;

class TMainForm;
// Makes the widget of a data-entry dialog (nullptr: none). The main window
// owns the widget from then on.
using DataDialogFactory = std::function<QWidget*(DataDialog kind, TMainForm& form)>;

class TMainForm : public QMainWindow, private app::TSessionFrame {
  Q_OBJECT

 public:
  // Manuals in the program's folder (the help itself is built in:
  // helpwindow.h).
  static constexpr const char* kUsersManual = "Korven 2012 Users Manual.pdf";
  static constexpr const char* kTechnicalManual = "KorvenTechnicalManual.bat";
  // The page that tells whether a newer version exists.
  static constexpr const char* kUpdateCheckPage = "https://www.maltrex.com/korven/update-check?version=2012.7.17";
  // The window list shows at most this many children.
  static constexpr int kMaxWindowItems = 50;

  // Reads the settings (text editor, recent files, window geometry) and
  // creates a new project. StartUp then opens the command-line file and
  // the elevation view.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Start-up: opens the data file named by the first argument (".kvd"
  // appended when its name has no period) when it is a file; else says
  // which file cannot be opened and why, and keeps the new project; sets the
  // caption and shows the elevation view.
  void StartUp(const QStringList& arguments);

  app::TProjectSession& Session() { return session_; }
  const app::TProjectSession& Session() const { return session_; }
  app::TProjectModel& Project() { return session_.Project(); }
  app::TResultGraphs& Graphs() { return session_.Graphs(); }
  const app::TRecentFiles& RecentFiles() const { return session_.RecentFiles(); }
  bool PlotsAvailable() const { return session_.PlotsAvailable(); }
  QMdiArea* MdiArea() const { return mdiArea_; }
  // Puts a child widget into the MDI area and shows it; the sub-window is
  // freed when it closes and takes the widget with it, and the main window
  // frees its sub-windows before the project and the graphs. A window that
  // a model also refers to (a TPlotWindow, a TTableWindow) must therefore
  // not own the widget outright: hold it through a QPointer, or let the
  // model release the window when the widget is destroyed.
  QMdiSubWindow* AddChildWindow(QWidget* widget);

  const QString& WordProcessor() const { return wordProcessor_; }
  void SetWordProcessor(const QString& program) { wordProcessor_ = program; }

  // The engine library; by default EngineFileName() in the program's folder.
  void SetEnginePath(const QString& path) { engine_.SetPath(path); }
  // Folder of the help and manual files; by default the program's folder.
  void SetProgramFolder(const QString& folder) { programFolder_ = folder; }

  // Data-entry dialogs (see the top of this file).
  static void SetDataDialogFactory(DataDialogFactory factory);
  // Brings the open dialog of this kind to the front, or creates it.
  void ShowDataDialog(DataDialog kind) override;
  // Closes the dialog of this kind when it is open.
  void CloseDataDialog(DataDialog kind) override;
  // The open dialog of this kind, or nullptr.
  QWidget* DataDialogWindow(DataDialog kind) const;

  // The elevation view, or nullptr when none is open.
  TElevationForm* ElevationView() const;
  // The report window and the help window, or nullptr when none is open.
  TReportWindow* ReportWindow() const;
  THelpWindow* HelpWindow() const;
  // Opens the report window on the output report of the data file, or
  // brings the open one to the front with the report read again.
  void ShowReportWindow();
  // The status bar's two fields: the file saved last, the last run's result.
  QString SavedStatus() const;
  QString RunStatus() const;
  // Marks the caption when the project has changes that are not saved
  // ("[*]"); the window also looks by itself a few times a second, since a
  // typed value changes the project without telling it.
  void UpdateModified();

  // Asks the active child window to store its values; false when it
  // refused (an invalid entry), in which case the command is dropped.
  bool StoreActiveChild();
  // Opens a data file as the Open command does after its dialog:
  // `changeFolder` makes its folder current, `remember` puts it at the top
  // of the recent files and sets the resistance-factor columns.
  void OpenDataFile(const QString& fileName, app::ReadMode mode, bool changeFolder, bool remember);

  // The action of a command; nullptr for a row that stands for a list.
  QAction* Action(Command command) const;
  // The "&Graphics" menu item of a result graph.
  QAction* GraphAction(const TGraphPlot& graph) const;
  // A "&Graphics" menu item: shows the graph's plot window.
  void GraphClick(TGraphPlot& graph);

 public slots:
  // File menu.
  void FileNewClick();
  void FileOpenClick();
  void FileSaveClick();
  void FileSaveAsClick();
  // The calculation report of the last run (korven/report/report.h): the
  // same document as `korven report`, as a PDF file or on a printer.
  void FileExportReportClick();
  void FilePrintReportClick();
  void RecentFileClick(int index);
  void FileExitClick();
  // Data menu.
  void DataTitleClick();
  void UnitsEnglishClick();
  void UnitsSIClick();
  void DesignASDClick();
  void DesignLRFDClick();
  void DataShaftClick();
  void DataLayersClick();
  void DataSafetyClick();
  void MethodLengthClick();
  void MethodLoadClick();
  void DataWaterClick();
  void DataOptionsClick();
  // Computation menu.
  void CompRunClick();
  void CompViewOutputClick();
  void CompInputTextClick();
  void CompNotesClick();
  void CompOutputTextClick();
  void CompElevationClick();
  // Window menu.
  void WindowCascadeClick();
  void WindowArrangeClick();
  void WindowCloseChildClick();
  // Help menu.
  void HelpContentsClick();
  void HelpManualClick();
  void HelpTechnicalClick();
  void HelpAboutClick();
  void HelpUpdatesClick();
  // Tool bar.
  void ToolNewClick();
  void ToolOpenClick();
  void ToolSaveClick();
  void ToolRunClick();
  void ToolLayersClick();
  void ToolOutputClick();
  void ToolElevationClick();
  void ToolCombineClick();
  void ToolCombineDClick();
  void ToolSettlementClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // What the session asks of its window.
  app::Answer Confirm(const std::string& question) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  std::string OpenFileName(app::TFileRequest& request) override;
  std::string SaveFileName(app::TFileRequest& request) override;
  void CaptionChanged() override;
  void ReloadChildren() override;
  void CloseChildren() override;
  void CommandsChanged() override { UpdateCommands(); }
  void RecentFilesChanged() override;
  void Busy(bool busy) override;
  void RunCompleted(const std::string& completion, const app::TRunSummary& result) override;
  void Saved() override;

  void CreateCommands();
  QMenu* MenuOf(Menu id);
  void AddList(QMenu* menu, CommandList list);
  void MenuAboutToShow(Menu id);
  // Applies the enabling rules and check marks of the commands in `menu`
  // (Menu::None: of every command).
  void UpdateCommands(Menu menu = Menu::None);
  void UpdateRecentItems();
  void UpdateWindowItems();
  void ReadSettings();
  void WriteSettings();
  void OpenTextFile(const QString& fileName);
  void OpenHelpFile(const char* name);
  void PlaceAtRight(QMdiSubWindow* sub, const QSize& wanted);
  QString TwinFileName(const char* extension) const;
  // Export Report and Print Report (reportcommands.cpp): the session
  // decides whether there is a report to make and where it may go; these
  // lay it out and put it in a PDF file or on a printer.
  void ExportReport();
  void PrintReport();
  // The run of the saved project taken up for its report, with the load
  // tests added to the settlement graphs; nullptr after saying why not.
  std::unique_ptr<report::TReportSource> ReportSource();

  app::TProjectSession session_;
  TLibraryEngineRunner engine_;
  QString wordProcessor_;
  QString programFolder_;
  std::array<QPointer<QMdiSubWindow>, app::kDataDialogCount> dialogs_{};
  std::unique_ptr<QPrinter> printer_;  // keeps the choices of the print dialog
  QPointer<QMdiSubWindow> elevation_;
  QPointer<QMdiSubWindow> report_;
  QPointer<QMdiSubWindow> help_;
  QLabel* savedStatus_ = nullptr;
  QLabel* runStatus_ = nullptr;

  QMdiArea* mdiArea_ = nullptr;
  std::array<QMenu*, static_cast<std::size_t>(Menu::ToolBar)> menus_{};  // by Menu
  std::array<QAction*, kCommandCount> actions_{};  // by Command
  std::array<QAction*, app::TRecentFiles::kCapacity> recentActions_{};
  QAction* recentSeparator_ = nullptr;
  std::array<QAction*, app::TResultGraphs::kGraphCount> graphActions_{};  // by row of kResultGraphs
  QAction* windowSeparator_ = nullptr;
  std::array<QAction*, kMaxWindowItems> windowActions_{};
};

}  // namespace korven::window
