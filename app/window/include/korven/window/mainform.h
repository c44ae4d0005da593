// The main window of korvenw: a multiple-document frame whose children are
// the data-entry dialogs, the table windows of the soil profile, the result
// graphs and the elevation view. It owns the project (TProjectModel), the
// twelve result graphs (TResultGraphs), the menus and the tool bar, the file
// commands with the recent files, the settings, and the analysis run, which
// saves the data file, writes names.dat, loads the engine library from the
// program's folder, calls it, reads the plot data back and unloads it.
//
// Every command has one handler named after its menu item (FileNewClick,
// CompRunClick, DataTitleClick, ...) and each tool-bar button one named
// after its hint (ToolNewClick, ...). Messages and file dialogs go through
// korven::ui::Prompter().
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

#include "korven/app/datafile.h"
#include "korven/app/project.h"
#include "korven/app/recentfiles.h"
#include "korven/app/resultgraphs.h"

class QAction;
class QActionGroup;
class QPrinter;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace korven::report {
struct TReportSource;
}

namespace korven::window {

class TElevationForm;
class TLibraryHolder;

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

class TMainForm;
// Makes the widget of a data-entry dialog (nullptr: none). The main window
// owns the widget from then on.
using DataDialogFactory = std::function<QWidget*(DataDialog kind, TMainForm& form)>;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Settings: QSettings(kOrganisation, kApplication), group kSettingsGroup.
  static constexpr const char* kOrganisation = "Maltrex";
  static constexpr const char* kApplication = "KORVEN";
  static constexpr const char* kSettingsGroup = "2012.7.17";
  // Help files in the program's folder.
  static constexpr const char* kHelpContents = "Korven_2012.chm";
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
  // appended when its name has no period) when it exists, else keeps the
  // new project; sets the caption and shows the elevation view.
  void StartUp(const QStringList& arguments);

  app::TProjectModel& Project() { return project_; }
  app::TResultGraphs& Graphs() { return graphs_; }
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
  const app::TRecentFiles& RecentFiles() const { return recentFiles_; }
  bool PlotsAvailable() const { return plotsAvailable_; }
  // Selected filter of the Open dialog: 1 is the older-version form.
  int OpenFilterIndex() const { return openFilterIndex_; }

  // The engine library; by default EngineFileName() in the program's folder.
  const QString& EnginePath() const { return enginePath_; }
  void SetEnginePath(const QString& path) { enginePath_ = path; }
  // Folder of the help and manual files; by default the program's folder.
  const QString& ProgramFolder() const { return programFolder_; }
  void SetProgramFolder(const QString& folder) { programFolder_ = folder; }

  // Data-entry dialogs (see the top of this file).
  static void SetDataDialogFactory(DataDialogFactory factory);
  // Brings the open dialog of this kind to the front, or creates it.
  void ShowDataDialog(DataDialog kind);
  // Closes the dialog of this kind when it is open.
  void CloseDataDialog(DataDialog kind);
  // The open dialog of this kind, or nullptr.
  QWidget* DataDialogWindow(DataDialog kind) const;

  // The elevation view, or nullptr when none is open.
  TElevationForm* ElevationView() const;

  // Asks the active child window to store its values; false when it
  // refused (an invalid entry), in which case the command is dropped.
  bool StoreActiveChild();
  // The question before the project is replaced or the program closed:
  // true when the command may go on.
  bool ConfirmDiscard();
  // Save and Save As; true when the project was written.
  bool Save();
  bool SaveAs();
  // Opens a data file as the Open command does after its dialog:
  // `changeFolder` makes its folder current, `remember` puts it at the top
  // of the recent files and sets the resistance-factor columns.
  void OpenDataFile(const QString& fileName, app::ReadMode mode, bool changeFolder, bool remember);
  // Opens a text file in the word processor.
  void OpenTextFile(const QString& fileName);
  // A file dropped on the window: after the save-changes question it is
  // opened in the current form; the recent files stay as they are.
  void OpenDroppedFile(const QString& fileName);

  QAction* Action(const char* name) const;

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
  void CompInputTextClick();
  void CompNotesClick();
  void CompOutputTextClick();
  void CompElevationClick();
  // Graphics menu.
  void GraphSkinClick();
  void GraphTipClick();
  void GraphTotalClick();
  void GraphFSSkinClick();
  void GraphFSTipClick();
  void GraphFSTotalClick();
  void GraphCombineClick();
  void GraphCombineDClick();
  void GraphAxialClick();
  void GraphUpperClick();
  void GraphLowerClick();
  void GraphCombinedSettleClick();
  // Window menu.
  void WindowCascadeClick();
  void WindowArrangeClick();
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

  // Menu pop-ups: refresh the items (and store the active child first for
  // File, Data, Computation and Help).
  void FileMenuPopup();
  void DataMenuPopup();
  void UnitsMenuPopup();
  void DesignMenuPopup();
  void MethodMenuPopup();
  void CompMenuPopup();
  void GraphicsMenuPopup();
  void WindowMenuPopup();
  void HelpMenuPopup();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void ReadSettings();
  void WriteSettings();
  void WriteRecentFiles();
  void RememberFile(const QString& fileName);
  void UpdateRecentItems();
  void SetCaption();
  void SetPlotsAvailable(bool available);
  bool ReadPlots(bool reportErrors);
  void ShowResistanceColumns();
  void RunAnalysis();
  void ShowGraph(TGraphPlot& graph);
  void OpenHelpFile(const char* name);
  void ProjectReplaced();
  void RefreshChildren();
  void CloseChildWindows();
  void MenuStoreChild(QMenu* menu);
  QString DataFileName() const;
  QString TwinFileName(const char* extension) const;
  bool IsUntitled() const;
  // The report can be asked for: the project has a name and its run files.
  bool ReportAvailable() const;
  // The run of the saved project taken up for its report, with the load
  // tests added to the settlement graphs; nullptr after saying why not.
  std::unique_ptr<report::TReportSource> ReportSource();

  app::TProjectModel project_;
  app::TResultGraphs graphs_;
  app::TRecentFiles recentFiles_;
  QString wordProcessor_;
  QString enginePath_;
  QString programFolder_;
  bool plotsAvailable_ = false;
  int openFilterIndex_ = 0;
  std::unique_ptr<TLibraryHolder> engine_;  // exists only while a run calls the engine
  std::unique_ptr<QPrinter> printer_;        // keeps the choices of the print dialog
  std::array<QPointer<QMdiSubWindow>, kDataDialogCount> dialogs_{};
  QPointer<QMdiSubWindow> elevation_;

  QMdiArea* mdiArea_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* dataMenu_ = nullptr;
  QMenu* unitsMenu_ = nullptr;
  QMenu* designMenu_ = nullptr;
  QMenu* methodMenu_ = nullptr;
  QMenu* compMenu_ = nullptr;
  QMenu* graphicsMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  std::array<QAction*, app::TRecentFiles::kCapacity> recentActions_{};
  QAction* recentSeparator_ = nullptr;
  std::array<QAction*, app::TResultGraphs::kGraphCount> graphActions_{};
  QAction* windowSeparator_ = nullptr;
  std::array<QAction*, kMaxWindowItems> windowActions_{};
};

}  // namespace korven::window
