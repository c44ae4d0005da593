/*
 * The main window owns the project model, the graphs, the engine holder and an MDI area of child
 * windows, and builds its actions, menus and tool bar in code. Most commands first ask the active
 * child to store its values and stop if it refuses. Those that replace the project then ask about
 * unsaved changes through ConfirmDiscard. Each menu refreshes its enabled and checked items from
 * the project whenever it opens, and the project calls back to close or refresh children. An
 * analysis saves the data, writes a run-request file in the data folder, loads the engine library,
 * calls its entry point, reads the plot file and unloads. Settings for the editor, recent files
 * and window layout are read at construction and written on close.
 */
#include "korven/window/mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <cstdint>

#include "korven/app/filenames.h"
#include "korven/app/soiltables.h"
#include "korven/report/report.h"
#include "korven/ui/mdichild.h"
#include "korven/ui/prompts.h"
#include "korven/window/aboutbox.h"
#include "korven/window/elevationform.h"
#include "korven/window/enginelibrary.h"
#include "korven/window/icons.h"

namespace korven::window {

namespace {

// Messages of the main window.
constexpr const char* kSaveChanges = "Do you want to save any changes?";
constexpr const char* kReinitialize = "Attempt to reinitialize DLL";
constexpr const char* kInitializeFailed = "Attempt to initialize DLL failed";
constexpr const char* kCompleted =
    "Computations are completed.\nPlease, check output file for results or error messages.";
constexpr const char* kCompletedWithErrors =
    "Computations are completed, but there may be errors.\nPlease, check output file for results or "
    "error messages.";
constexpr const char* kWordProcessorFailed = "An error occurred in running the Word Processor";

// The engine's entry point: one 32-bit request code in, the run status out.
using EngineEntry = std::int32_t (*)(std::int32_t);
constexpr std::int32_t kRequestAnalysis = 17;

// File dialogs.
const QStringList kOpenFilters{QStringLiteral("KORVEN 2012(*.kvd)"), QStringLiteral("KORVEN 6.0(*.kvd)"),
                               QStringLiteral("All Files(*.*)")};
// The index of the second open filter; while it is the chosen one, files opened from the dialog or
// the recent list are read in OlderVersion mode.
constexpr int kOlderVersionFilter = 1;
const QStringList kSaveFilters{QStringLiteral("KORVEN 7.0(*.kvd)"), QStringLiteral("All File(*.*)")};
constexpr const char* kDefaultSuffix = "kvd";

// Empty until SetDataDialogFactory sets it, and while it is empty ShowDataDialog opens nothing.
DataDialogFactory& DialogFactory() {
  static DataDialogFactory factory;
  return factory;
}

// Paths travel in the models as the file system's own bytes.
std::string ToPath(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// On Windows this is notepad.exe in WINDIR, or in C:\Windows when the variable is unset. Elsewhere
// xdg-open hands the file to the desktop's default program.
QString DefaultWordProcessor() {
#ifdef Q_OS_WIN
  return qEnvironmentVariable("WINDIR", QStringLiteral("C:\\Windows")) + QStringLiteral("\\notepad.exe");
#else
  return QStringLiteral("xdg-open");
#endif
}

// A menu text shows "&" as an access-key marker; a literal one is doubled.
QString MenuLiteral(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Clears a pointer member when the scope ends, however it ends.
template <class T>
struct ResetAtExit {
  // A reference: the guarded unique_ptr must outlive the guard, which is true for a member guarded
  // by a local.
  std::unique_ptr<T>& pointer;
  ~ResetAtExit() { pointer.reset(); }
};

}  // namespace

// ---------------------------------------------------------------- creation

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  const QString programFolder = QCoreApplication::applicationDirPath();
  programFolder_ = programFolder;
  enginePath_ = QDir(programFolder).filePath(EngineFileName());

  mdiArea_ = new QMdiArea(this);
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  // The zero-delay timer defers the rebuild until the activation is finished, by which time a
  // child that lost the focus has stored its values.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
    // The elevation view rebuilds itself each time a child becomes active:
    // when it is activated itself, and when a dialog or table window has
    // stored its values on losing the focus (hence once the activation is
    // over).
    QTimer::singleShot(0, this, [this] {
      if (TElevationForm* view = ElevationView()) view->LoadValues();
    });
  });

  // Actions come first, because CreateMenus and CreateToolBar find them by object name.
  // statusBar() creates the status bar that shows the actions' status tips.
  CreateActions();
  CreateMenus();
  CreateToolBar();
  statusBar();
  setAcceptDrops(true);
  setWindowIcon(MakeToolIcon(ToolIcon::ViewSoilProfile));

  // These callbacks capture this, so the destructor clears them before anything else.
  project_.OnCloseChildWindows = [this] { CloseChildWindows(); };
  project_.OnUnitSystemChanged = [this] { RefreshChildren(); };

  resize(1100, 760);
  // ReadSettings runs after the menus exist, because it refreshes recentActions_ and
  // recentSeparator_; the caption, plots and columns are then set from the new empty project.
  ReadSettings();
  SetCaption();
  SetPlotsAvailable(false);
  ShowResistanceColumns();
}

TMainForm::~TMainForm() {
  project_.OnCloseChildWindows = nullptr;
  project_.OnUnitSystemChanged = nullptr;
  // Children refer to the project and the graphs: they go first.
  const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
  for (QMdiSubWindow* sub : children) delete sub;
}

// findChild searches all descendants by object name and gives null when there is no match. Callers
// dereference the result at once, so every name they pass must be one given in CreateActions.
QAction* TMainForm::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void TMainForm::CreateActions() {
  // Each action is parented to the form and connected to a member handler; the returned pointer
  // lets callers add a shortcut or put it in a group.
  auto make = [this](const char* name, const QString& text, void (TMainForm::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };

  // File.
  make("FileNew", tr("&New"), &TMainForm::FileNewClick)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  make("FileOpen", tr("&Open..."), &TMainForm::FileOpenClick)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  make("FileSave", tr("&Save"), &TMainForm::FileSaveClick)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  make("FileSaveAs", tr("Save &As..."), &TMainForm::FileSaveAsClick);
  make("FileExportReport", tr("Export &Report (PDF)..."), &TMainForm::FileExportReportClick);
  make("FilePrintReport", tr("&Print Report..."), &TMainForm::FilePrintReportClick);
  make("FileExit", tr("E&xit"), &TMainForm::FileExitClick);
  // One hidden action per recent-file slot. The lambda captures only the index, so a click opens
  // whatever file holds that slot when it is clicked.
  for (int i = 0; i < app::TRecentFiles::kCapacity; ++i) {
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("FileRecent%1").arg(i + 1));
    action->setVisible(false);
    connect(action, &QAction::triggered, this, [this, i] { RecentFileClick(i); });
    recentActions_[static_cast<std::size_t>(i)] = action;
  }

  // Data.
  make("DataTitle", tr("&Title"), &TMainForm::DataTitleClick);
  // Each group makes its pair exclusive, and setCheckable below turns the six items into radio
  // items.
  auto* units = new QActionGroup(this);
  units->addAction(make("UnitsEnglish", tr("&English Units (lbs, in)"), &TMainForm::UnitsEnglishClick));
  units->addAction(make("UnitsSI", tr("&SI Units (kN, m)"), &TMainForm::UnitsSIClick));
  auto* design = new QActionGroup(this);
  design->addAction(make("DesignASD", tr("ASD (Allowable Stress Design)"), &TMainForm::DesignASDClick));
  design->addAction(make("DesignLRFD", tr("LRFD (Load Resistance Factor Design)"), &TMainForm::DesignLRFDClick));
  auto* method = new QActionGroup(this);
  method->addAction(make("MethodLength", tr("Specify the shaft length"), &TMainForm::MethodLengthClick));
  method->addAction(make("MethodLoad", tr("Specify the design load"), &TMainForm::MethodLoadClick));
  for (QActionGroup* group : {units, design, method})
    for (QAction* action : group->actions()) action->setCheckable(true);
  make("DataShaft", tr("&Drilled-Shaft Properties"), &TMainForm::DataShaftClick);
  make("DataLayers", tr("Soil &Layer Data"), &TMainForm::DataLayersClick);
  make("DataSafety", tr("&Factor of Safety (Allowable Stress Design)"), &TMainForm::DataSafetyClick);
  make("DataWater", tr("&Water Table"), &TMainForm::DataWaterClick);
  make("DataOptions", tr("Control &Options..."), &TMainForm::DataOptionsClick);

  // Computation.
  make("CompRun", tr("&Run Analysis"), &TMainForm::CompRunClick);
  make("CompInputText", tr("Edit I&nput Text"), &TMainForm::CompInputTextClick);
  make("CompNotes", tr("Edit &Processor-Run Notes"), &TMainForm::CompNotesClick);
  make("CompOutputText", tr("Edit &Output Text"), &TMainForm::CompOutputTextClick);
  make("CompElevation", tr("&View Shaft Elevation"), &TMainForm::CompElevationClick);

  // Graphics, in menu order.
  const struct {
    const char* name;
    const char* text;
    void (TMainForm::*handler)();
  } graphs[] = {
      {"GraphSkin", "Ultimate &Skin Friction vs Depth", &TMainForm::GraphSkinClick},
      {"GraphTip", "Ultimate &Tip Resistance vs Depth", &TMainForm::GraphTipClick},
      {"GraphTotal", "Ultimate Total &Capacity vs Depth", &TMainForm::GraphTotalClick},
      {"GraphFSSkin", "ASD/LRFD Skin Friction vs Depth ", &TMainForm::GraphFSSkinClick},
      {"GraphFSTip", "ASD/LRFD Tip Resistance vs Depth ", &TMainForm::GraphFSTipClick},
      {"GraphFSTotal", "ASD/LRFD Total Capacity vs Depth", &TMainForm::GraphFSTotalClick},
      {"GraphCombine", "C&ombined Plots vs Depth (ultimate)", &TMainForm::GraphCombineClick},
      {"GraphCombineD", "Combined Plots vs Depth (ASD/LRFD)", &TMainForm::GraphCombineDClick},
      {"GraphAxial", "Axial Load vs Settlement (averaged)", &TMainForm::GraphAxialClick},
      {"GraphUpper", "Axial Load vs Settlement (upper bound)", &TMainForm::GraphUpperClick},
      {"GraphLower", "Axial Load vs Settlement (lower bound)", &TMainForm::GraphLowerClick},
      {"GraphCombinedSettle", "Combined Plots of Load vs Settlement", &TMainForm::GraphCombinedSettleClick},
  };
  // The loop runs over graphActions_ and indexes graphs with the same i, so graphs must have at
  // least as many entries; all start disabled until GraphicsMenuPopup finds a plot file.
  for (std::size_t i = 0; i < graphActions_.size(); ++i) {
    graphActions_[i] = make(graphs[i].name, QString::fromLatin1(graphs[i].text), graphs[i].handler);
    graphActions_[i]->setEnabled(false);
  }

  // Window.
  make("WindowCascade", tr("&Cascade"), &TMainForm::WindowCascadeClick);
  make("WindowArrange", tr("&Arrange Icons"), &TMainForm::WindowArrangeClick);
  auto* windows = new QActionGroup(this);
  // Hidden checkable slots in one exclusive group; WindowMenuPopup gives them titles and targets
  // each time the menu opens.
  for (int i = 0; i < kMaxWindowItems; ++i) {
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("WindowItem%1").arg(i + 1));
    action->setCheckable(true);
    action->setVisible(false);
    windows->addAction(action);
    windowActions_[static_cast<std::size_t>(i)] = action;
  }

  // Ctrl+F4 closes the active child window (which stores its values first
  // or, with an invalid entry, refuses); Ctrl+Tab is the MDI area's own.
  // Where the platform's close keys hold Ctrl+F4 the child windows' own
  // system menus answer it already.
  const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
  // The action exists only where Ctrl+F4 is not already a standard close key; it is added to the
  // form itself so the shortcut works with no menu holding it.
  if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKey)) {
    auto* closeChild = new QAction(tr("Close Window"), this);
    closeChild->setObjectName(QStringLiteral("WindowCloseChild"));
    closeChild->setShortcut(closeKey);
    connect(closeChild, &QAction::triggered, mdiArea_, &QMdiArea::closeActiveSubWindow);
    addAction(closeChild);
  }

  // Help.
  make("HelpContents", tr("&Contents"), &TMainForm::HelpContentsClick);
  make("HelpManual", tr("&User's Manual"), &TMainForm::HelpManualClick);
  make("HelpTechnical", tr("&Technical Manual"), &TMainForm::HelpTechnicalClick);
  make("HelpAbout", tr("&About..."), &TMainForm::HelpAboutClick);
  make("HelpUpdates", tr("&Check for Updates"), &TMainForm::HelpUpdatesClick);

  // Tool bar, with the hints as texts.
  const struct {
    const char* name;
    const char* hint;
    ToolIcon icon;
    void (TMainForm::*handler)();
  } tools[] = {
      {"ToolNew", "New File", ToolIcon::NewFile, &TMainForm::ToolNewClick},
      {"ToolOpen", "Open File", ToolIcon::OpenFile, &TMainForm::ToolOpenClick},
      {"ToolSave", "Save File", ToolIcon::SaveFile, &TMainForm::ToolSaveClick},
      {"ToolRun", "Run Data File", ToolIcon::RunDataFile, &TMainForm::ToolRunClick},
      {"ToolLayers", "Soil layer Data", ToolIcon::SoilLayerData, &TMainForm::ToolLayersClick},
      {"ToolOutput", "View Output", ToolIcon::ViewOutput, &TMainForm::ToolOutputClick},
      {"ToolElevation", "View Soil Profile", ToolIcon::ViewSoilProfile, &TMainForm::ToolElevationClick},
      {"ToolCombine", "Combined Plot (Ultimate)", ToolIcon::CombinedUltimate, &TMainForm::ToolCombineClick},
      {"ToolCombineD", "Combined Plot (LRFD/ASD)", ToolIcon::CombinedDesign, &TMainForm::ToolCombineDClick},
      {"ToolSettlement", "Load vs. Settlement", ToolIcon::LoadSettlement, &TMainForm::ToolSettlementClick},
  };
  // The hint serves as the action's text, tooltip, status tip and icon text, so each tool button
  // carries it in every place.
  for (const auto& tool : tools) {
    const QString hint = QString::fromLatin1(tool.hint);
    QAction* action = make(tool.name, hint, tool.handler);
    action->setIcon(MakeToolIcon(tool.icon));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setIconText(hint);
  }
}

void TMainForm::CreateMenus() {
  QMenuBar* bar = menuBar();

  fileMenu_ = bar->addMenu(tr("&File"));
  fileMenu_->setObjectName(QStringLiteral("FileMenu"));
  fileMenu_->addActions({Action("FileNew"), Action("FileOpen"), Action("FileSave"), Action("FileSaveAs")});
  fileMenu_->addSeparator();
  fileMenu_->addActions({Action("FileExportReport"), Action("FilePrintReport")});
  fileMenu_->addSeparator();
  for (QAction* action : recentActions_) fileMenu_->addAction(action);
  recentSeparator_ = fileMenu_->addSeparator();
  fileMenu_->addAction(Action("FileExit"));
  connect(fileMenu_, &QMenu::aboutToShow, this, &TMainForm::FileMenuPopup);

  dataMenu_ = bar->addMenu(tr("Da&ta"));
  dataMenu_->setObjectName(QStringLiteral("DataMenu"));
  dataMenu_->addAction(Action("DataTitle"));
  unitsMenu_ = dataMenu_->addMenu(tr("&Units"));
  unitsMenu_->setObjectName(QStringLiteral("UnitsMenu"));
  unitsMenu_->addActions({Action("UnitsEnglish"), Action("UnitsSI")});
  designMenu_ = dataMenu_->addMenu(tr("Design Method (ASD or LRFD)"));
  designMenu_->setObjectName(QStringLiteral("DesignMenu"));
  designMenu_->addActions({Action("DesignASD"), Action("DesignLRFD")});
  dataMenu_->addActions({Action("DataShaft"), Action("DataLayers"), Action("DataSafety")});
  methodMenu_ = dataMenu_->addMenu(tr("&Computation Methods"));
  methodMenu_->setObjectName(QStringLiteral("MethodMenu"));
  methodMenu_->addActions({Action("MethodLength"), Action("MethodLoad")});
  dataMenu_->addActions({Action("DataWater"), Action("DataOptions")});
  connect(dataMenu_, &QMenu::aboutToShow, this, &TMainForm::DataMenuPopup);
  connect(unitsMenu_, &QMenu::aboutToShow, this, &TMainForm::UnitsMenuPopup);
  connect(designMenu_, &QMenu::aboutToShow, this, &TMainForm::DesignMenuPopup);
  connect(methodMenu_, &QMenu::aboutToShow, this, &TMainForm::MethodMenuPopup);

  compMenu_ = bar->addMenu(tr("&Computation"));
  compMenu_->setObjectName(QStringLiteral("CompMenu"));
  compMenu_->addActions({Action("CompRun"), Action("CompInputText"), Action("CompNotes"),
                         Action("CompOutputText"), Action("CompElevation")});
  connect(compMenu_, &QMenu::aboutToShow, this, &TMainForm::CompMenuPopup);

  graphicsMenu_ = bar->addMenu(tr("&Graphics"));
  graphicsMenu_->setObjectName(QStringLiteral("GraphicsMenu"));
  for (std::size_t i = 0; i < graphActions_.size(); ++i) {
    graphicsMenu_->addAction(graphActions_[i]);
    // Separators after items 2, 5 and 7 split the twelve graphs into three ultimate graphs, three
    // ASD/LRFD graphs, two combined plots and four settlement graphs.
    if (i == 2 || i == 5 || i == 7) graphicsMenu_->addSeparator();
  }
  connect(graphicsMenu_, &QMenu::aboutToShow, this, &TMainForm::GraphicsMenuPopup);

  windowMenu_ = bar->addMenu(tr("&Window"));
  windowMenu_->setObjectName(QStringLiteral("WindowMenu"));
  windowMenu_->addActions({Action("WindowCascade"), Action("WindowArrange")});
  windowSeparator_ = windowMenu_->addSeparator();
  for (QAction* action : windowActions_) windowMenu_->addAction(action);
  connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::WindowMenuPopup);

  helpMenu_ = bar->addMenu(tr("&Help"));
  helpMenu_->setObjectName(QStringLiteral("HelpMenu"));
  helpMenu_->addActions({Action("HelpContents"), Action("HelpManual"), Action("HelpTechnical"),
                         Action("HelpAbout"), Action("HelpUpdates")});
  connect(helpMenu_, &QMenu::aboutToShow, this, &TMainForm::HelpMenuPopup);

  // Running WindowMenuPopup once here hides the unused window items and the separator before the
  // menu is first shown.
  UpdateRecentItems();
  WindowMenuPopup();
}

void TMainForm::CreateToolBar() {
  toolBar_ = addToolBar(tr("Tool Bar"));
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  // The 25-pixel icon size matches the 25-unit drawing grid, so the tool-bar pictures are drawn at
  // a scale of exactly 1.
  toolBar_->setIconSize(QSize(25, 25));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // With its toggle action disabled, the tool bar cannot be hidden from the context menu.
  toolBar_->toggleViewAction()->setEnabled(false);
  toolBar_->addActions({Action("ToolNew"), Action("ToolOpen"), Action("ToolSave")});
  toolBar_->addSeparator();
  toolBar_->addAction(Action("ToolRun"));
  toolBar_->addSeparator();
  toolBar_->addActions({Action("ToolLayers"), Action("ToolOutput"), Action("ToolElevation")});
  toolBar_->addSeparator();
  toolBar_->addActions({Action("ToolCombine"), Action("ToolCombineD"), Action("ToolSettlement")});
}

// ---------------------------------------------------------------- settings

void TMainForm::ReadSettings() {
  QSettings settings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
  settings.beginGroup(QString::fromLatin1(kSettingsGroup));
  wordProcessor_ = settings.value(QStringLiteral("Word Processor")).toString();
  app::TRecentFiles::Entries stored{};
  for (int i = 0; i < app::TRecentFiles::kCapacity; ++i)
    stored[static_cast<std::size_t>(i)] = ToPath(settings.value(QStringLiteral("File%1").arg(i + 1)).toString());
  const QByteArray geometry = settings.value(QStringLiteral("Window Geometry")).toByteArray();
  const QByteArray state = settings.value(QStringLiteral("Window State")).toByteArray();
  settings.endGroup();

  // The status is checked after every read. On an error the editor and recent list are cleared,
  // and an empty editor there makes OpenTextFile show its failure message. Only a read that
  // succeeded but found no editor falls back to the default editor.
  if (settings.status() != QSettings::NoError) {
    // Unreadable settings: no editor and no recent files, as if cleared.
    wordProcessor_.clear();
    stored = {};
  } else if (wordProcessor_.isEmpty()) {
    wordProcessor_ = DefaultWordProcessor();
  }
  recentFiles_.Assign(stored);
  // A layout is restored only if one was stored, so a first start keeps the size set in the
  // constructor.
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  if (!state.isEmpty()) restoreState(state);
  UpdateRecentItems();
}

// Writes the editor and window layout in this group, then WriteRecentFiles opens its own QSettings
// for the file list and syncs it.
void TMainForm::WriteSettings() {
  QSettings settings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
  settings.beginGroup(QString::fromLatin1(kSettingsGroup));
  settings.setValue(QStringLiteral("Word Processor"), wordProcessor_);
  settings.setValue(QStringLiteral("Window Geometry"), saveGeometry());
  settings.setValue(QStringLiteral("Window State"), saveState());
  settings.endGroup();
  WriteRecentFiles();
}

void TMainForm::WriteRecentFiles() {
  QSettings settings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
  settings.beginGroup(QString::fromLatin1(kSettingsGroup));
  // Every slot is written, empty ones as empty strings, so a shorter list overwrites stale entries
  // from an earlier one.
  for (int i = 0; i < app::TRecentFiles::kCapacity; ++i)
    settings.setValue(QStringLiteral("File%1").arg(i + 1), FromPath(recentFiles_.At(i)));
  settings.endGroup();
  settings.sync();
}

void TMainForm::RememberFile(const QString& fileName) {
  // Settings are written only when Add reports a change, but the menu items are refreshed either
  // way.
  if (recentFiles_.Add(ToPath(fileName))) WriteRecentFiles();
  UpdateRecentItems();
}

// ------------------------------------------------------------------ helpers

QString TMainForm::DataFileName() const { return FromPath(project_.Data().FileName); }

QString TMainForm::TwinFileName(const char* extension) const {
  return FromPath(app::TwinFile(project_.Data().FileName, extension));
}

// The project counts as untitled while its FileName equals app::kUntitledFileName, and Save then
// turns into Save As.
bool TMainForm::IsUntitled() const { return project_.Data().FileName == app::kUntitledFileName; }

void TMainForm::SetCaption() { setWindowTitle(FromPath(app::MainCaption(project_.Data().FileName))); }

// Sets the three plot tool buttons and reruns GraphicsMenuPopup, so the graph items follow at once
// without waiting for the menu to open.
void TMainForm::SetPlotsAvailable(bool available) {
  plotsAvailable_ = available;
  for (const char* name : {"ToolCombine", "ToolCombineD", "ToolSettlement"}) Action(name)->setEnabled(available);
  GraphicsMenuPopup();
}

// Open passes false and stays silent on a plot file it cannot read; RunAnalysis passes true, so a
// failed read after a run is reported.
bool TMainForm::ReadPlots(bool reportErrors) {
  const bool read = graphs_.ReadPlotFile(ToPath(TwinFileName(app::kPlotExtension)), project_.Data(),
                                         project_.LayerGrid());
  if (!read && reportErrors) ui::Information(this, QString::fromLatin1(app::kPlotReadFailed));
  return read;
}

// Resistance-factor columns are shown only for LRFD (ILRFD 1), and the grid's structure callback
// lets its view rebuild. Factor of Safety is enabled only for ILRFD 2, so any other value leaves
// it off.
void TMainForm::ShowResistanceColumns() {
  project_.Tables().ShowResistanceFactors(project_.Data().ILRFD == 1);
  TGridTable& grid = project_.LayerGrid();
  if (grid.OnStructureChanged) grid.OnStructureChanged();
  Action("DataSafety")->setEnabled(project_.Data().ILRFD == 2);
}

QMdiSubWindow* TMainForm::AddChildWindow(QWidget* widget) {
  QMdiSubWindow* sub = mdiArea_->addSubWindow(widget);
  // With WA_DeleteOnClose, closing a child frees the sub-window and its widget, which turns the
  // QPointer slots that watch it to null.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  mdiArea_->setActiveSubWindow(sub);
  return sub;
}

TElevationForm* TMainForm::ElevationView() const {
  return elevation_ ? qobject_cast<TElevationForm*>(elevation_->widget()) : nullptr;
}

bool TMainForm::StoreActiveChild() {
  QMdiSubWindow* sub = mdiArea_->currentSubWindow();
  // No active child, or one that is not a TMdiChild, counts as stored, so the command goes on.
  ui::TMdiChild* child = sub ? ui::MdiChildOf(sub->widget()) : nullptr;
  return child ? child->StoreValues() : true;
}

void TMainForm::MenuStoreChild(QMenu* menu) {
  // A child with an invalid entry keeps the focus: the menu does not open.
  if (!StoreActiveChild()) QTimer::singleShot(0, menu, &QMenu::close);
}

void TMainForm::RefreshChildren() {
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (ui::TMdiChild* child = ui::MdiChildOf(sub->widget())) child->LoadValues();
}

void TMainForm::CloseChildWindows() {
  // The elevation view only reads the project: it stays and follows the
  // new one. Every other child closes (and stores what it shows first).
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (sub != elevation_.data()) sub->close();
}

void TMainForm::ProjectReplaced() {
  SetCaption();
  RefreshChildren();
}

// ------------------------------------------------------------- data dialogs

void TMainForm::SetDataDialogFactory(DataDialogFactory factory) { DialogFactory() = std::move(factory); }

// One window per kind: an existing one is restored if minimised and then activated. Otherwise the
// factory is asked for a widget, and no factory or a null widget opens nothing. The QPointer slot
// turns null when the window is deleted, so the next call builds a new one.
void TMainForm::ShowDataDialog(DataDialog kind) {
  QPointer<QMdiSubWindow>& slot = dialogs_[static_cast<std::size_t>(kind)];
  if (slot) {
    if (slot->isMinimized()) slot->showNormal();
    mdiArea_->setActiveSubWindow(slot);
    return;
  }
  if (!DialogFactory()) return;
  QWidget* widget = DialogFactory()(kind, *this);
  if (!widget) return;
  slot = AddChildWindow(widget);
}

void TMainForm::CloseDataDialog(DataDialog kind) {
  if (QMdiSubWindow* sub = dialogs_[static_cast<std::size_t>(kind)]) sub->close();
}

QWidget* TMainForm::DataDialogWindow(DataDialog kind) const {
  QMdiSubWindow* sub = dialogs_[static_cast<std::size_t>(kind)];
  return sub ? sub->widget() : nullptr;
}

// ------------------------------------------------------------------ start-up

void TMainForm::StartUp(const QStringList& arguments) {
  // The first argument is mapped through app::CommandLineDataFile and opened only when it names a
  // regular file. The folder is not changed and the file is not added to the recent list, and the
  // elevation view opens whether or not a file was given.
  if (!arguments.isEmpty() && !arguments.first().isEmpty()) {
    const QString name = FromPath(app::CommandLineDataFile(ToPath(arguments.first())));
    const QFileInfo file(name);
    if (file.isFile()) OpenDataFile(file.absoluteFilePath(), app::ReadMode::Current, false, false);
  }
  SetCaption();
  ShowResistanceColumns();
  CompElevationClick();
}

// ---------------------------------------------------------------- File menu

bool TMainForm::ConfirmDiscard() {
  // An unmodified project is discarded with no question. Yes saves through Save, which runs Save
  // As for an untitled project.
  if (!project_.IsModified()) return true;
  switch (ui::Confirm(this, QString::fromLatin1(kSaveChanges))) {
    case ui::Answer::Cancel: return false;
    case ui::Answer::No: return true;
    case ui::Answer::Yes: break;
  }
  // Go on only when the project was written: a cancelled Save As or a
  // failed save keeps it, so that nothing is lost.
  return Save() && !IsUntitled();
}

void TMainForm::FileNewClick() {
  if (!StoreActiveChild()) return;
  if (ConfirmDiscard()) {
    project_.NewProject();
    ProjectReplaced();
  }
  SetPlotsAvailable(false);
  ShowResistanceColumns();
}

void TMainForm::FileOpenClick() {
  // Storing the active child comes before the save question, so an edit still held in a child is
  // part of what gets saved.
  if (!StoreActiveChild() || !ConfirmDiscard()) return;
  ui::FileRequest request;
  request.title = tr("Open");
  request.startPath = QDir::currentPath();
  request.filters = kOpenFilters;
  request.filterIndex = openFilterIndex_;
  request.defaultSuffix = QString::fromLatin1(kDefaultSuffix);
  request.mustExist = true;
  const QString name = ui::Prompter().OpenFileName(this, request);
  if (name.isEmpty()) return;
  // The dialog writes back the filter the user chose. It is kept only when valid (not negative),
  // and it sets the read mode for this open and for later recent-file opens.
  if (request.filterIndex >= 0) openFilterIndex_ = request.filterIndex;
  const app::ReadMode mode =
      openFilterIndex_ == kOlderVersionFilter ? app::ReadMode::OlderVersion : app::ReadMode::Current;
  OpenDataFile(QFileInfo(name).absoluteFilePath(), mode, true, true);
}

// ProjectReplaced runs even when OpenProject returns a message, so the caption and children always
// show the project actually held. Plots start unavailable and are read silently only if a plot
// file stands next to the data file.
void TMainForm::OpenDataFile(const QString& fileName, app::ReadMode mode, bool changeFolder, bool remember) {
  if (changeFolder) QDir::setCurrent(QFileInfo(fileName).absolutePath());
  const std::string message = project_.OpenProject(ToPath(fileName), mode);
  ProjectReplaced();
  if (!message.empty()) ui::Information(this, QString::fromStdString(message));
  SetPlotsAvailable(false);
  if (QFileInfo::exists(TwinFileName(app::kPlotExtension))) SetPlotsAvailable(ReadPlots(false));
  if (remember) {
    RememberFile(fileName);
    ShowResistanceColumns();
  }
}

void TMainForm::RecentFileClick(int index) {
  // An index outside the current list is ignored before any child is asked to store or any
  // question is asked.
  if (index < 0 || index >= recentFiles_.Count()) return;
  const QString name = FromPath(recentFiles_.At(index));
  if (!StoreActiveChild() || !ConfirmDiscard()) return;
  const app::ReadMode mode =
      openFilterIndex_ == kOlderVersionFilter ? app::ReadMode::OlderVersion : app::ReadMode::Current;
  OpenDataFile(name, mode, true, true);
}

bool TMainForm::Save() {
  // An untitled project goes through Save As. A SaveError is shown and gives false, which makes
  // ConfirmDiscard and RunAnalysis stop.
  if (IsUntitled()) return SaveAs();
  try {
    project_.SaveProject();
    return true;
  } catch (const app::SaveError& e) {
    ui::Error(this, QString::fromStdString(e.what()));
    return false;
  }
}

bool TMainForm::SaveAs() {
  ui::FileRequest request;
  // The title shows the current display name, as "Save <name> As".
  request.title = QStringLiteral("Save ") + FromPath(app::DisplayName(project_.Data().FileName)) +
                  QStringLiteral(" As");
  request.startPath = DataFileName();
  request.filters = kSaveFilters;
  request.defaultSuffix = QString::fromLatin1(kDefaultSuffix);
  request.mustExist = false;
  request.confirmOverwrite = true;
  const QString name = ui::Prompter().SaveFileName(this, request);
  bool saved = false;
  if (!name.isEmpty()) {
    // The new name is set and shown in the caption before the write, so a write that then fails
    // still leaves the project under the new name.
    project_.Data().FileName = ToPath(QFileInfo(name).absoluteFilePath());
    SetCaption();
    try {
      project_.SaveProject();
      saved = true;
    } catch (const app::SaveError& e) {
      ui::Error(this, QString::fromStdString(e.what()));
    }
  }
  // The plots are marked unavailable on every path, including a cancelled dialog, and the graphs
  // then need a new run or a new open.
  SetPlotsAvailable(false);
  return saved;
}

void TMainForm::FileSaveClick() {
  if (StoreActiveChild()) Save();
}

void TMainForm::FileSaveAsClick() {
  if (StoreActiveChild()) SaveAs();
}

void TMainForm::FileExitClick() { close(); }

void TMainForm::FileMenuPopup() {
  MenuStoreChild(fileMenu_);
  UpdateRecentItems();
  // Export and Print follow ReportAvailable each time the File menu opens.
  const bool report = ReportAvailable();
  Action("FileExportReport")->setEnabled(report);
  Action("FilePrintReport")->setEnabled(report);
}

void TMainForm::UpdateRecentItems() {
  const int count = recentFiles_.Count();
  const QString folder = QDir::toNativeSeparators(QDir::currentPath());
  for (int i = 0; i < app::TRecentFiles::kCapacity; ++i) {
    QAction* action = recentActions_[static_cast<std::size_t>(i)];
    action->setVisible(i < count);
    if (i >= count) continue;
    // MenuText receives the current folder and the separator, so the text it builds can depend on
    // where the file lies relative to that folder.
    const QString text = FromPath(recentFiles_.MenuText(i, ToPath(folder), QDir::separator().toLatin1()));
    // The number is the access key: "&1 pile.kvd" (the tenth "1&0").
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString number = text.left(blank);
    const QString key = number.size() == 1 ? QStringLiteral("&") + number : number.left(1) + QStringLiteral("&") + number.mid(1);
    action->setText(key + MenuLiteral(text.mid(blank)));
    action->setStatusTip(FromPath(recentFiles_.At(i)));
  }
  // The separator under the list shows only when there is at least one recent file.
  recentSeparator_->setVisible(count > 0);
}

// ---------------------------------------------------------------- Data menu

void TMainForm::DataTitleClick() { ShowDataDialog(DataDialog::Title); }
void TMainForm::DataShaftClick() { ShowDataDialog(DataDialog::ShaftProperties); }
void TMainForm::DataSafetyClick() { ShowDataDialog(DataDialog::FactorsOfSafety); }
void TMainForm::DataWaterClick() { ShowDataDialog(DataDialog::WaterTable); }
void TMainForm::DataOptionsClick() { ShowDataDialog(DataDialog::ControlOptions); }

// Opens the layer grid's own table view and not a data dialog.
void TMainForm::DataLayersClick() { project_.LayerGrid().ShowTable(); }

void TMainForm::UnitsEnglishClick() {
  // Choosing the unit system already in use does nothing, so the project is neither converted nor
  // marked modified.
  if (project_.Data().IUNIT == 1) return;
  project_.SetUnitSystem(1);
  project_.SetModified(true);
}

void TMainForm::UnitsSIClick() {
  if (project_.Data().IUNIT == 2) return;
  project_.SetUnitSystem(2);
  project_.SetModified(true);
}

void TMainForm::DesignASDClick() {
  // The project is marked modified only on a real change, but the method is set and the columns
  // and children are refreshed every time.
  if (project_.Data().ILRFD != 2) project_.SetModified(true);
  project_.SetDesignMethod(2);
  ShowResistanceColumns();
  RefreshChildren();
}

void TMainForm::DesignLRFDClick() {
  if (project_.Data().ILRFD != 1) project_.SetModified(true);
  project_.SetDesignMethod(1);
  ShowResistanceColumns();
  RefreshChildren();
}

void TMainForm::MethodLengthClick() {
  // IDES 2 means the length is given. The design-load dialog is closed before the shaft-length one
  // opens, so at most one of the two is open.
  project_.Data().IDES = 2;
  CloseDataDialog(DataDialog::DesignLoad);
  ShowDataDialog(DataDialog::ShaftLength);
}

void TMainForm::MethodLoadClick() {
  project_.Data().IDES = 1;
  CloseDataDialog(DataDialog::ShaftLength);
  ShowDataDialog(DataDialog::DesignLoad);
}

void TMainForm::DataMenuPopup() {
  MenuStoreChild(dataMenu_);
  Action("DataSafety")->setEnabled(project_.Data().ILRFD == 2);
}

void TMainForm::UnitsMenuPopup() {
  // The check mark is set from the data each time the menu opens, since New, Open and the dialogs
  // change the units without going through the group. Any IUNIT other than 2 checks English.
  Action(project_.Data().IUNIT == 2 ? "UnitsSI" : "UnitsEnglish")->setChecked(true);
}

void TMainForm::DesignMenuPopup() {
  Action(project_.Data().ILRFD == 1 ? "DesignLRFD" : "DesignASD")->setChecked(true);
}

void TMainForm::MethodMenuPopup() {
  Action(project_.Data().IDES == 1 ? "MethodLoad" : "MethodLength")->setChecked(true);
}

// --------------------------------------------------------- Computation menu

void TMainForm::CompMenuPopup() {
  MenuStoreChild(compMenu_);
  // The three text items are enabled only when their file is a regular file on disk at the moment
  // the menu opens.
  Action("CompInputText")->setEnabled(QFileInfo(DataFileName()).isFile());
  Action("CompNotes")->setEnabled(QFileInfo(TwinFileName(app::kNotesExtension)).isFile());
  Action("CompOutputText")->setEnabled(QFileInfo(TwinFileName(app::kReportExtension)).isFile());
}

void TMainForm::CompRunClick() {
  if (StoreActiveChild()) RunAnalysis();
}

void TMainForm::RunAnalysis() {
  // 1. The engine reads the data file: write it first. A cancelled Save As
  //    ends the run without a word; a failed save has shown its error.
  if (!Save() || IsUntitled()) return;

  // 2. The engine reads and writes numbers with a period, whatever the
  //    user's locale; restored when this function returns, however.
  TRunNumericLocale numericLocale;

  // 3. The data folder becomes current: the engine opens names.dat there
  //    and writes TZDATA.DAT there.
  const QFileInfo data(DataFileName());
  const QString folder = data.absolutePath();
  if (!QDir::setCurrent(folder)) {
    ui::Error(this, tr("The folder \"%1\" of the data file cannot be made the current folder.")
                        .arg(QDir::toNativeSeparators(folder)));
    return;
  }

  // 4. The run request.
  const std::string request = app::RunRequestText(ToPath(data.absoluteFilePath()));
  // A correct request text has exactly six line breaks and no carriage return, so a path holding
  // either would move the lines the engine reads; such a run stops with an error.
  if (std::count(request.begin(), request.end(), '\n') != 6 || request.find('\r') != std::string::npos) {
    ui::Error(this, tr("The name of the data file contains a line break, which the run-request file "
                       "cannot carry. Save the project under another name and run it again."));
    return;
  }
  const QString namesFile = QDir(folder).filePath(QString::fromLatin1(app::kRunRequestFileName));
  {
    QSaveFile file(namesFile);
    // Where the folder does not allow a temporary file and a rename, QSaveFile writes the file in
    // place instead of failing.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(request.data(), static_cast<qint64>(request.size())) != static_cast<qint64>(request.size()) ||
        !file.commit()) {
      ui::Error(this, tr("The run-request file \"%1\" cannot be written: %2")
                          .arg(QDir::toNativeSeparators(namesFile), file.errorString()));
      return;
    }
  }

  // 5. and 6. Load the engine afresh and find its entry point.
  if (engine_) {
    ui::Information(this, QString::fromLatin1(kReinitialize));
    return;
  }
  engine_ = std::make_unique<TLibraryHolder>();
  // The guard clears engine_ on every way out of this function, early returns and exceptions
  // included.
  ResetAtExit<TLibraryHolder> releaseEngine{engine_};
  EngineEntry entry = nullptr;
  try {
    engine_->SetPath(enginePath_);
    engine_->Load();
    entry = reinterpret_cast<EngineEntry>(engine_->Lookup("_ISHAFT"));
  } catch (const LibraryError&) {
    entry = nullptr;
  }
  if (!entry) {
    engine_.reset();
    ui::Information(this, QString::fromLatin1(kInitializeFailed));
    return;
  }

  // 7. The run itself, on this thread.
  std::int32_t status = 0;
  {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The call blocks the GUI thread until the engine returns; status 0 picks the plain completion
    // message, and any other value picks the one with errors.
    status = entry(kRequestAnalysis);
    QGuiApplication::restoreOverrideCursor();
  }

  // 8. and 9. Completion, then the graphs.
  ui::Information(this, QString::fromLatin1(status == 0 ? kCompleted : kCompletedWithErrors));
  SetPlotsAvailable(false);
  // Plots are read only if the run left a plot file, and this time a read failure is reported.
  if (QFileInfo::exists(TwinFileName(app::kPlotExtension))) SetPlotsAvailable(ReadPlots(true));

  // 10. and 11. Unload the engine and remove the run request.
  engine_.reset();
  QFile::remove(namesFile);
}

void TMainForm::OpenTextFile(const QString& fileName) {
  const QString path = QFileInfo(fileName).absoluteFilePath();
  // The program and the path as one argument: no shell, so blanks and
  // quotes in the path are safe.
  if (wordProcessor_.isEmpty() || !QProcess::startDetached(wordProcessor_, {path}))
    ui::Information(this, QString::fromLatin1(kWordProcessorFailed));
}

void TMainForm::CompInputTextClick() { OpenTextFile(DataFileName()); }
void TMainForm::CompNotesClick() { OpenTextFile(TwinFileName(app::kNotesExtension)); }
void TMainForm::CompOutputTextClick() { OpenTextFile(TwinFileName(app::kReportExtension)); }

// At most one elevation view exists: a second request restores and activates it. elevation_ is a
// QPointer, so closing the view lets the next call build a new one.
void TMainForm::CompElevationClick() {
  if (elevation_) {
    if (elevation_->isMinimized()) elevation_->showNormal();
    mdiArea_->setActiveSubWindow(elevation_);
    return;
  }
  auto* view = new TElevationForm(project_);
  elevation_ = AddChildWindow(view);
  elevation_->resize(460, 560);
}

// ------------------------------------------------------------ Graphics menu

void TMainForm::GraphicsMenuPopup() {
  // The file is checked again because it can vanish after a run or an open. Bound graphs stay
  // disabled while SettlementBounds is 0. graphActions_ is indexed in the order that graphs_.All()
  // returns, so the two must list the graphs in the same order.
  const bool available = plotsAvailable_ && QFileInfo::exists(TwinFileName(app::kPlotExtension));
  const auto graphs = graphs_.All();
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    const bool bound = graphs_.IsBoundGraph(*graphs[i]);
    graphActions_[i]->setEnabled(available && !(bound && project_.Data().SettlementBounds == 0));
  }
}

// Every graph item and graph tool button ends here; which plot appears depends only on the
// TGraphPlot passed in.
void TMainForm::ShowGraph(TGraphPlot& graph) { graph.ShowPlot(); }

void TMainForm::GraphSkinClick() { ShowGraph(graphs_.pltSkin); }
void TMainForm::GraphTipClick() { ShowGraph(graphs_.pltTip); }
void TMainForm::GraphTotalClick() { ShowGraph(graphs_.pltTotal); }
void TMainForm::GraphFSSkinClick() { ShowGraph(graphs_.FSpltSkin); }
void TMainForm::GraphFSTipClick() { ShowGraph(graphs_.FSpltTip); }
void TMainForm::GraphFSTotalClick() { ShowGraph(graphs_.FSpltTotal); }
void TMainForm::GraphCombineClick() { ShowGraph(graphs_.pltCombine); }
void TMainForm::GraphCombineDClick() { ShowGraph(graphs_.pltCombineD); }
void TMainForm::GraphAxialClick() { ShowGraph(graphs_.pltAxial); }
void TMainForm::GraphUpperClick() { ShowGraph(graphs_.pltUpper); }
void TMainForm::GraphLowerClick() { ShowGraph(graphs_.pltLower); }
void TMainForm::GraphCombinedSettleClick() { ShowGraph(graphs_.pltCombinedSettle); }

// -------------------------------------------------------------- Window menu

void TMainForm::WindowCascadeClick() { mdiArea_->cascadeSubWindows(); }

// For a 600 by 400 viewport and minimised children 250 by 30, the first two go to x 0 and 250 at y
// 370. The third would end at 750 > 600, so a new row starts at x 0, y 340. The x > 0 test lets a
// child wider than the area start a row alone instead of looping.
void TMainForm::WindowArrangeClick() {
  // Minimised children in rows along the bottom of the area, left to right.
  const QSize area = mdiArea_->viewport()->size();
  int x = 0;
  int bottom = area.height();
  int rowHeight = 0;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized()) continue;
    const QSize size = sub->size();
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      bottom -= rowHeight;
      rowHeight = 0;
    }
    sub->move(x, bottom - size.height());
    x += size.width();
    rowHeight = std::max(rowHeight, size.height());
  }
}

void TMainForm::WindowMenuPopup() {
  const QList<QMdiSubWindow*> children = mdiArea_->subWindowList(QMdiArea::CreationOrder);
  windowSeparator_->setVisible(!children.isEmpty());
  QMdiSubWindow* current = mdiArea_->currentSubWindow();
  for (int i = 0; i < kMaxWindowItems; ++i) {
    QAction* action = windowActions_[static_cast<std::size_t>(i)];
    // Removing this item's old connections to the form before adding a new one makes a click
    // trigger only its current window. The QPointer skips a child closed since the menu was
    // filled, and children beyond kMaxWindowItems get no item.
    action->disconnect(this);
    if (i >= children.size()) {
      action->setVisible(false);
      continue;
    }
    QMdiSubWindow* sub = children.at(i);
    action->setText(MenuLiteral(sub->windowTitle()));
    action->setChecked(sub == current);
    action->setVisible(true);
    connect(action, &QAction::triggered, this, [this, child = QPointer<QMdiSubWindow>(sub)] {
      if (!child) return;
      if (child->isMinimized()) child->showNormal();
      mdiArea_->setActiveSubWindow(child);
    });
  }
}

// ---------------------------------------------------------------- Help menu

void TMainForm::HelpMenuPopup() { MenuStoreChild(helpMenu_); }

// The file must be a regular file in the program folder; the desktop then opens it with its
// default program, and each failure gets its own message.
void TMainForm::OpenHelpFile(const char* name) {
  const QString path = QDir(programFolder_).filePath(QString::fromUtf8(name));
  if (!QFileInfo(path).isFile()) {
    ui::Information(this, tr("The file \"%1\" is not in the program folder %2.")
                              .arg(QString::fromUtf8(name), QDir::toNativeSeparators(programFolder_)));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    ui::Information(this, tr("No program is set up to open \"%1\".").arg(QDir::toNativeSeparators(path)));
}

void TMainForm::HelpContentsClick() { OpenHelpFile(kHelpContents); }
void TMainForm::HelpManualClick() { OpenHelpFile(kUsersManual); }
void TMainForm::HelpTechnicalClick() { OpenHelpFile(kTechnicalManual); }

// A modal dialog: this runs until the about box is closed.
void TMainForm::HelpAboutClick() {
  TAboutBox about(this);
  about.exec();
}

void TMainForm::HelpUpdatesClick() {
  if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(kUpdateCheckPage))))
    ui::Information(this, tr("The web browser could not be started to open %1").arg(QString::fromLatin1(kUpdateCheckPage)));
}

// ----------------------------------------------------------------- tool bar

void TMainForm::ToolNewClick() { FileNewClick(); }
void TMainForm::ToolOpenClick() { FileOpenClick(); }
void TMainForm::ToolSaveClick() { FileSaveClick(); }
void TMainForm::ToolRunClick() { CompRunClick(); }

void TMainForm::ToolLayersClick() {
  if (StoreActiveChild()) DataLayersClick();
}

// Unlike the menu item, which is disabled without a report, this button stays enabled and explains
// that the analysis has to run first.
void TMainForm::ToolOutputClick() {
  if (!StoreActiveChild()) return;
  const QString report = TwinFileName(app::kReportExtension);
  if (!QFileInfo(report).isFile()) {
    ui::Information(this, tr("There is no output file %1 yet. Run the analysis first.")
                              .arg(QDir::toNativeSeparators(QFileInfo(report).absoluteFilePath())));
    return;
  }
  OpenTextFile(report);
}

void TMainForm::ToolElevationClick() {
  if (StoreActiveChild()) CompElevationClick();
}

void TMainForm::ToolCombineClick() {
  if (StoreActiveChild()) ShowGraph(graphs_.pltCombine);
}

void TMainForm::ToolCombineDClick() {
  if (StoreActiveChild()) ShowGraph(graphs_.pltCombineD);
}

void TMainForm::ToolSettlementClick() {
  if (StoreActiveChild()) ShowGraph(graphs_.pltAxial);
}

// ------------------------------------------------------- closing, dropping

void TMainForm::closeEvent(QCloseEvent* event) {
  // The steps go in order: store the active child, ask about changes, write settings, then close
  // every child. Settings are therefore written even when a child then refuses and the window
  // stays open.
  if (!StoreActiveChild() || !ConfirmDiscard()) {
    event->ignore();
    return;
  }
  WriteSettings();
  mdiArea_->closeAllSubWindows();
  if (!mdiArea_->subWindowList().isEmpty()) {
    // A child refused to close (an entry it cannot accept): stay open.
    event->ignore();
    return;
  }
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first URL is checked, and only local files are accepted.
  if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  // Opened once the drop is over, so that the drag source is not kept
  // waiting by the save-changes question.
  const QString name = QFileInfo(urls.first().toLocalFile()).absoluteFilePath();
  QTimer::singleShot(0, this, [this, name] { OpenDroppedFile(name); });
}

// Dropped files are opened in Current mode, the folder changes to theirs, and they are not added
// to the recent list.
void TMainForm::OpenDroppedFile(const QString& fileName) {
  if (!StoreActiveChild() || !ConfirmDiscard()) return;
  OpenDataFile(fileName, app::ReadMode::Current, true, false);
}

}  // namespace korven::window
