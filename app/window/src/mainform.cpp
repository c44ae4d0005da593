#include "korven/window/mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "korven/app/filenames.h"
#include "korven/ui/mdichild.h"
#include "korven/ui/mdiview.h"
#include "korven/ui/prompts.h"
#include "korven/window/aboutbox.h"
#include "korven/window/elevationform.h"
#include "korven/window/helpwindow.h"
#include "korven/window/icons.h"
#include "korven/window/reportwindow.h"
#include "korven/window/settings.h"

namespace korven::window {

namespace {

constexpr const char* kWordProcessorFailed = "An error occurred in running the Word Processor";
constexpr const char* kOpenReport = "Open Report";
// How often the caption looks whether the project has unsaved changes.
constexpr int kModifiedCheckMs = 400;

DataDialogFactory& DialogFactory() {
  static DataDialogFactory factory;
  return factory;
}

// Paths travel in the models as the file system's own bytes.
std::string ToPath(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString DefaultWordProcessor() {
#ifdef Q_OS_WIN
  return qEnvironmentVariable("WINDIR", QStringLiteral("C:\\Windows")) + QStringLiteral("\\notepad.exe");
#else
  return QStringLiteral("xdg-open");
#endif
}

// A menu text shows "&" as an access-key marker; a literal one is doubled.
QString MenuLiteral(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

constexpr std::size_t IndexOf(Menu menu) { return static_cast<std::size_t>(menu); }
constexpr std::size_t IndexOf(Command command) { return static_cast<std::size_t>(command); }

ui::FileRequest ToQt(const app::TFileRequest& request) {
  ui::FileRequest q;
  q.title = QString::fromStdString(request.Title);
  q.startPath = FromPath(request.StartPath);
  for (const std::string& filter : request.Filters) q.filters << QString::fromStdString(filter);
  q.filterIndex = request.FilterIndex;
  q.defaultSuffix = QString::fromStdString(request.DefaultSuffix);
  q.mustExist = request.MustExist;
  q.confirmOverwrite = request.ConfirmOverwrite;
  return q;
}

// A chosen file as an absolute path, "" when the dialog was cancelled.
std::string ChosenFile(const QString& name) {
  return name.isEmpty() ? std::string() : ToPath(QFileInfo(name).absoluteFilePath());
}

}  // namespace

// ---------------------------------------------------------------- creation

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), session_(*this) {
  setObjectName(QStringLiteral("MainForm"));
  programFolder_ = QCoreApplication::applicationDirPath();
  engine_.SetPath(QDir(programFolder_).filePath(EngineFileName()));

  mdiArea_ = new QMdiArea(this);
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
    // The elevation view rebuilds itself each time a child becomes active:
    // when it is activated itself, and when a dialog or table window has
    // stored its values on losing the focus (hence once the activation is
    // over).
    QTimer::singleShot(0, this, [this] {
      if (TElevationForm* view = ElevationView()) view->LoadValues();
    });
  });

  CreateCommands();
  // The status bar keeps the file saved last and the last run's result; the
  // hints of the commands show over them while a menu is open.
  savedStatus_ = new QLabel(this);
  savedStatus_->setObjectName(QStringLiteral("SavedStatus"));
  runStatus_ = new QLabel(this);
  runStatus_->setObjectName(QStringLiteral("RunStatus"));
  statusBar()->addWidget(runStatus_, 1);
  statusBar()->addWidget(savedStatus_);
  auto* modifiedCheck = new QTimer(this);
  connect(modifiedCheck, &QTimer::timeout, this, &TMainForm::UpdateModified);
  modifiedCheck->start(kModifiedCheckMs);
  setAcceptDrops(true);
  setWindowIcon(MakeToolIcon(ToolIcon::ViewSoilProfile));

  // Wide enough for the layer table with every column of either design
  // method, as far as the screen allows.
  QSize size(1240, 800);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 19 / 20);
  resize(size);
  ReadSettings();
  // A geometry saved on a larger screen, or at another scale, is brought
  // back onto this one.
  ui::ClampToScreen(this);
  CaptionChanged();
  UpdateCommands();
}

TMainForm::~TMainForm() {
  // Children refer to the project and the graphs: they go first.
  const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
  for (QMdiSubWindow* sub : children) delete sub;
}

// -------------------------------------------------- menus, tool bar, actions

void TMainForm::CreateCommands() {
  for (const TMenuRow& row : kMenus) {
    if (row.Parent != Menu::None) continue;  // submenus sit where their first command stands
    QMenu* menu = menuBar()->addMenu(tr(row.Title));
    menu->setObjectName(QString::fromLatin1(row.Name));
    menus_[IndexOf(row.Id)] = menu;
  }
  QToolBar* toolBar = addToolBar(tr("Tool Bar"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setIconSize(QSize(25, 25));
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar->toggleViewAction()->setEnabled(false);

  std::array<QActionGroup*, IndexOf(Menu::ToolBar)> radioGroups{};
  for (const TCommandRow& row : kCommands) {
    QMenu* menu = row.Place == Menu::ToolBar || row.Place == Menu::None ? nullptr : MenuOf(row.Place);
    if (row.SeparatorBefore) {
      if (menu) menu->addSeparator();
      else if (row.Place == Menu::ToolBar) toolBar->addSeparator();
    }
    if (row.List != CommandList::None) {
      AddList(menu, row.List);
      continue;
    }

    const QString text = row.Text ? tr(row.Text) : tr(row.Hint);
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(row.Name));
    connect(action, &QAction::triggered, this, row.Handler);
    actions_[IndexOf(row.Id)] = action;
    if (row.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(row.Shortcut), QKeySequence::PortableText));
    if (row.Icon != ToolIcon::None) action->setIcon(MakeToolIcon(row.Icon));
    if (row.Hint) {
      action->setToolTip(tr(row.Hint));
      action->setStatusTip(tr(row.Hint));
      action->setIconText(tr(row.Hint));
    }
    if (row.Checked) {
      // The radio items of one submenu form one group.
      QActionGroup*& group = radioGroups[IndexOf(row.Place)];
      if (!group) group = new QActionGroup(this);
      action->setCheckable(true);
      group->addAction(action);
    }

    if (menu) {
      menu->addAction(action);
    } else if (row.Place == Menu::ToolBar) {
      toolBar->addAction(action);
    } else {
      // A short cut of the window alone. Where the platform's close keys
      // hold it already, the child windows' own system menus answer it.
      if (QKeySequence::keyBindings(QKeySequence::Close).contains(action->shortcut())) {
        actions_[IndexOf(row.Id)] = nullptr;
        delete action;
        continue;
      }
      addAction(action);
    }
  }

  for (const TMenuRow& row : kMenus)
    if (QMenu* menu = menus_[IndexOf(row.Id)])
      connect(menu, &QMenu::aboutToShow, this, [this, id = row.Id] { MenuAboutToShow(id); });
  UpdateRecentItems();
  UpdateWindowItems();
}

QMenu* TMainForm::MenuOf(Menu id) {
  QMenu*& menu = menus_[IndexOf(id)];
  if (!menu) {
    const TMenuRow& row = MenuRow(id);
    menu = MenuOf(row.Parent)->addMenu(tr(row.Title));
    menu->setObjectName(QString::fromLatin1(row.Name));
  }
  return menu;
}

void TMainForm::AddList(QMenu* menu, CommandList list) {
  switch (list) {
    case CommandList::None: break;
    case CommandList::RecentFiles:
      for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        auto* action = menu->addAction(QString());
        action->setObjectName(QStringLiteral("FileRecent%1").arg(i + 1));
        action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, i] { RecentFileClick(static_cast<int>(i)); });
        recentActions_[i] = action;
      }
      // Shown only when there are recent files.
      recentSeparator_ = menu->addSeparator();
      break;
    case CommandList::Graphs:
      for (std::size_t i = 0; i < app::kResultGraphs.size(); ++i) {
        const app::TGraphDescriptor& graph = app::kResultGraphs[i];
        if (i > 0 && graph.Group != app::kResultGraphs[i - 1].Group) menu->addSeparator();
        auto* action = menu->addAction(QString::fromLatin1(graph.MenuText));
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, &graph] { GraphClick(graph.Of(Graphs())); });
        graphActions_[i] = action;
      }
      break;
    case CommandList::Windows: {
      // Shown only when a child is open.
      windowSeparator_ = menu->addSeparator();
      auto* group = new QActionGroup(this);
      for (std::size_t i = 0; i < windowActions_.size(); ++i) {
        auto* action = menu->addAction(QString());
        action->setObjectName(QStringLiteral("WindowItem%1").arg(i + 1));
        action->setCheckable(true);
        action->setVisible(false);
        group->addAction(action);
        windowActions_[i] = action;
      }
      break;
    }
  }
}

QAction* TMainForm::Action(Command command) const { return actions_.at(IndexOf(command)); }

QAction* TMainForm::GraphAction(const TGraphPlot& graph) const {
  const app::TGraphDescriptor* row = app::DescriptorOf(session_.Graphs(), graph);
  return row ? graphActions_[static_cast<std::size_t>(row - app::kResultGraphs.data())] : nullptr;
}

void TMainForm::MenuAboutToShow(Menu id) {
  QMenu* menu = menus_[IndexOf(id)];
  // A child with an invalid entry keeps the focus: the menu does not open.
  if (MenuRow(id).StoresChild && !StoreActiveChild()) QTimer::singleShot(0, menu, &QMenu::close);
  UpdateCommands(id);
  if (id == Menu::File) UpdateRecentItems();
  if (id == Menu::Window) UpdateWindowItems();
}

void TMainForm::UpdateCommands(Menu menu) {
  for (const TCommandRow& row : kCommands) {
    if (menu != Menu::None && row.Place != menu) continue;
    if (row.List == CommandList::Graphs) {
      for (std::size_t i = 0; i < graphActions_.size(); ++i)
        graphActions_[i]->setEnabled(session_.GraphAvailable(app::kResultGraphs[i]));
      continue;
    }
    QAction* action = actions_[IndexOf(row.Id)];
    if (!action) continue;
    if (row.Enabled) action->setEnabled(row.Enabled(*this));
    if (row.Checked) action->setChecked(row.Checked(*this));
  }
}

void TMainForm::UpdateRecentItems() {
  const app::TRecentFiles& recent = session_.RecentFiles();
  const int count = recent.Count();
  const QString folder = QDir::toNativeSeparators(QDir::currentPath());
  for (int i = 0; i < app::TRecentFiles::kCapacity; ++i) {
    QAction* action = recentActions_[static_cast<std::size_t>(i)];
    action->setVisible(i < count);
    if (i >= count) continue;
    const QString text = FromPath(recent.MenuText(i, ToPath(folder), QDir::separator().toLatin1()));
    // The number is the access key: "&1 pile.kvd" (the tenth "1&0").
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString number = text.left(blank);
    const QString key = number.size() == 1 ? QStringLiteral("&") + number : number.left(1) + QStringLiteral("&") + number.mid(1);
    action->setText(key + MenuLiteral(text.mid(blank)));
    action->setStatusTip(FromPath(recent.At(i)));
  }
  recentSeparator_->setVisible(count > 0);
}

void TMainForm::UpdateWindowItems() {
  const QList<QMdiSubWindow*> children = mdiArea_->subWindowList(QMdiArea::CreationOrder);
  windowSeparator_->setVisible(!children.isEmpty());
  QMdiSubWindow* current = mdiArea_->currentSubWindow();
  for (int i = 0; i < kMaxWindowItems; ++i) {
    QAction* action = windowActions_[static_cast<std::size_t>(i)];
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

// ---------------------------------------------------------------- settings

void TMainForm::ReadSettings() {
  TMainSettings settings;
  if (!settings.Read()) {
    // Unreadable settings: no editor and no recent files, as if cleared.
    settings.WordProcessor.clear();
    settings.RecentFiles = {};
  } else if (settings.WordProcessor.isEmpty()) {
    settings.WordProcessor = DefaultWordProcessor();
  }
  wordProcessor_ = settings.WordProcessor;
  session_.RecentFiles().Assign(settings.RecentFiles);
  if (!settings.WindowGeometry.isEmpty()) restoreGeometry(settings.WindowGeometry);
  if (!settings.WindowState.isEmpty()) restoreState(settings.WindowState);
  UpdateRecentItems();
}

void TMainForm::WriteSettings() {
  TMainSettings settings;
  settings.WordProcessor = wordProcessor_;
  settings.RecentFiles = session_.RecentFiles().Slots();
  settings.WindowGeometry = saveGeometry();
  settings.WindowState = saveState();
  settings.Write();
}

void TMainForm::RecentFilesChanged() {
  TMainSettings settings;
  settings.RecentFiles = session_.RecentFiles().Slots();
  settings.WriteRecentFiles();
  UpdateRecentItems();
}

// ------------------------------------------------- what the session asks

app::Answer TMainForm::Confirm(const std::string& question) {
  switch (ui::Confirm(this, QString::fromStdString(question))) {
    case ui::Answer::Yes: return app::Answer::Yes;
    case ui::Answer::No: return app::Answer::No;
    case ui::Answer::Cancel: break;
  }
  return app::Answer::Cancel;
}

void TMainForm::Information(const std::string& text) { ui::Information(this, QString::fromStdString(text)); }

void TMainForm::Error(const std::string& text) { ui::Error(this, QString::fromStdString(text)); }

std::string TMainForm::OpenFileName(app::TFileRequest& request) {
  ui::FileRequest q = ToQt(request);
  const QString name = ui::Prompter().OpenFileName(this, q);
  request.FilterIndex = q.filterIndex;
  return ChosenFile(name);
}

std::string TMainForm::SaveFileName(app::TFileRequest& request) {
  ui::FileRequest q = ToQt(request);
  const QString name = ui::Prompter().SaveFileName(this, q);
  request.FilterIndex = q.filterIndex;
  return ChosenFile(name);
}

void TMainForm::CaptionChanged() {
  // "[*]" is where Qt shows the mark of unsaved changes; one in a file's
  // name is doubled to stand for itself.
  setWindowTitle(FromPath(session_.Caption()).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")) +
                 QStringLiteral("[*]"));
  UpdateModified();
}

void TMainForm::UpdateModified() {
  const bool modified = session_.Project().IsModified();
  if (modified != isWindowModified()) setWindowModified(modified);
}

void TMainForm::Saved() {
  savedStatus_->setText(tr("Saved %1 at %2")
                            .arg(QDir::toNativeSeparators(FromPath(session_.FileName())),
                                 QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)));
  UpdateModified();
}

void TMainForm::RunCompleted(const std::string& completion, const app::TRunSummary& result) {
  runStatus_->setText(tr("Last run (%1, %2): %3")
                          .arg(QFileInfo(FromPath(session_.FileName())).fileName(),
                               QLocale().toString(QTime::currentTime(), QLocale::ShortFormat),
                               QString::fromStdString(app::RunResultLine(result))));
  // An open report window shows the new report behind the message.
  if (TReportWindow* window = ReportWindow()) window->Reload();
  const QString message = QString::fromStdString(app::RunMessage(completion, result));
  if (!result.ReportRead) {
    ui::Information(this, message);
    return;
  }
  if (ui::Offer(this, message, tr(kOpenReport))) ShowReportWindow();
}

QString TMainForm::SavedStatus() const { return savedStatus_->text(); }
QString TMainForm::RunStatus() const { return runStatus_->text(); }

void TMainForm::ReloadChildren() {
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (ui::TMdiChild* child = ui::MdiChildOf(sub->widget())) child->LoadValues();
}

void TMainForm::CloseChildren() {
  // The elevation view only reads the project: it stays and follows the
  // new one; the help has nothing of the project. Every other child closes
  // (and stores what it shows first).
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (sub != elevation_.data() && sub != help_.data()) sub->close();
}

void TMainForm::Busy(bool busy) {
  if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else QGuiApplication::restoreOverrideCursor();
}

// ------------------------------------------------------------------ children

QMdiSubWindow* TMainForm::AddChildWindow(QWidget* widget) {
  QMdiSubWindow* sub = mdiArea_->addSubWindow(widget);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  // Wholly inside the area, whatever size the child asked for.
  ui::KeepInView(sub);
  mdiArea_->setActiveSubWindow(sub);
  return sub;
}

TElevationForm* TMainForm::ElevationView() const {
  return elevation_ ? qobject_cast<TElevationForm*>(elevation_->widget()) : nullptr;
}

TReportWindow* TMainForm::ReportWindow() const {
  return report_ ? qobject_cast<TReportWindow*>(report_->widget()) : nullptr;
}

THelpWindow* TMainForm::HelpWindow() const { return help_ ? qobject_cast<THelpWindow*>(help_->widget()) : nullptr; }

bool TMainForm::StoreActiveChild() {
  QMdiSubWindow* sub = mdiArea_->currentSubWindow();
  ui::TMdiChild* child = sub ? ui::MdiChildOf(sub->widget()) : nullptr;
  return child ? child->StoreValues() : true;
}

void TMainForm::SetDataDialogFactory(DataDialogFactory factory) { DialogFactory() = std::move(factory); }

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
  session_.StartUp(arguments.isEmpty() ? std::string() : ToPath(arguments.first()));
  CompElevationClick();
}

void TMainForm::OpenDataFile(const QString& fileName, app::ReadMode mode, bool changeFolder, bool remember) {
  session_.OpenFile(ToPath(fileName), mode, changeFolder, remember);
}

// ---------------------------------------------------------------- File menu

void TMainForm::FileNewClick() {
  if (StoreActiveChild()) session_.New();
}

void TMainForm::FileOpenClick() {
  if (StoreActiveChild()) session_.Open();
}

void TMainForm::RecentFileClick(int index) {
  if (StoreActiveChild()) session_.OpenRecent(index);
}

void TMainForm::FileSaveClick() {
  if (StoreActiveChild()) session_.Save();
}

void TMainForm::FileSaveAsClick() {
  if (StoreActiveChild()) session_.SaveAs();
}

void TMainForm::FileExportReportClick() {
  if (StoreActiveChild()) ExportReport();
}

void TMainForm::FilePrintReportClick() {
  if (StoreActiveChild()) PrintReport();
}

void TMainForm::FileExitClick() { close(); }

// ---------------------------------------------------------------- Data menu

void TMainForm::DataTitleClick() { ShowDataDialog(DataDialog::Title); }
void TMainForm::DataShaftClick() { ShowDataDialog(DataDialog::ShaftProperties); }
void TMainForm::DataSafetyClick() { ShowDataDialog(DataDialog::FactorsOfSafety); }
void TMainForm::DataWaterClick() { ShowDataDialog(DataDialog::WaterTable); }
void TMainForm::DataOptionsClick() { ShowDataDialog(DataDialog::ControlOptions); }
void TMainForm::DataLayersClick() { Project().LayerGrid().ShowTable(); }
void TMainForm::UnitsEnglishClick() { session_.SetUnitSystem(1); }
void TMainForm::UnitsSIClick() { session_.SetUnitSystem(2); }
void TMainForm::DesignASDClick() { session_.SetDesignMethod(2); }
void TMainForm::DesignLRFDClick() { session_.SetDesignMethod(1); }
void TMainForm::MethodLengthClick() { session_.SetComputationMethod(2); }
void TMainForm::MethodLoadClick() { session_.SetComputationMethod(1); }

// --------------------------------------------------------- Computation menu

void TMainForm::CompRunClick() {
  if (StoreActiveChild()) session_.RunAnalysis(engine_);
}

QString TMainForm::TwinFileName(const char* extension) const { return FromPath(session_.TwinFileName(extension)); }

void TMainForm::OpenTextFile(const QString& fileName) {
  const QString path = QFileInfo(fileName).absoluteFilePath();
  // The program and the path as one argument: no shell, so blanks and
  // quotes in the path are safe.
  if (!wordProcessor_.isEmpty() && QProcess::startDetached(wordProcessor_, {path})) return;
  // Which command failed, and where to choose another editor.
  const QString command = wordProcessor_.isEmpty()
                              ? tr("No text editor is set.")
                              : tr("The command was: %1 \"%2\"").arg(QDir::toNativeSeparators(wordProcessor_),
                                                                      QDir::toNativeSeparators(path));
  ui::Information(this, QString::fromLatin1(kWordProcessorFailed) + QStringLiteral("\n\n") + command +
                            QStringLiteral("\n") +
                            tr("Choose the text editor in Data | Control Options... (Text Editor)."));
}

void TMainForm::CompViewOutputClick() { ShowReportWindow(); }

void TMainForm::ShowReportWindow() {
  if (report_) {
    if (report_->isMinimized()) report_->showNormal();
    mdiArea_->setActiveSubWindow(report_);
    ReportWindow()->Reload();
    return;
  }
  auto* window = new TReportWindow(session_);
  const QSize wanted = window->size();
  report_ = AddChildWindow(window);
  PlaceAtRight(report_, wanted);
}

void TMainForm::PlaceAtRight(QMdiSubWindow* sub, const QSize& wanted) {
  // The whole height of the area along its right edge, beside the
  // elevation view when there is room: a long text is read top to bottom.
  const QSize area = mdiArea_->viewport()->size();
  const QSize frame = sub->size() - sub->widget()->size();
  const int width = std::min(wanted.width() + frame.width(), area.width());
  sub->setGeometry(std::max(0, area.width() - width), 0, width, std::max(area.height(), 200));
}

void TMainForm::CompInputTextClick() { OpenTextFile(FromPath(session_.FileName())); }
void TMainForm::CompNotesClick() { OpenTextFile(TwinFileName(app::kNotesExtension)); }
void TMainForm::CompOutputTextClick() { OpenTextFile(TwinFileName(app::kReportExtension)); }

void TMainForm::CompElevationClick() {
  if (elevation_) {
    if (elevation_->isMinimized()) elevation_->showNormal();
    mdiArea_->setActiveSubWindow(elevation_);
    return;
  }
  auto* view = new TElevationForm(Project());
  elevation_ = AddChildWindow(view);
  elevation_->resize(460, 560);
}

// ------------------------------------------------------------ Graphics menu

void TMainForm::GraphClick(TGraphPlot& graph) { graph.ShowPlot(); }

// -------------------------------------------------------------- Window menu

void TMainForm::WindowCascadeClick() { ui::CascadeUsable(mdiArea_); }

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

void TMainForm::WindowCloseChildClick() { mdiArea_->closeActiveSubWindow(); }

// ---------------------------------------------------------------- Help menu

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

void TMainForm::HelpContentsClick() {
  // The help built into the program.
  if (help_) {
    if (help_->isMinimized()) help_->showNormal();
    mdiArea_->setActiveSubWindow(help_);
    return;
  }
  auto* window = new THelpWindow;
  const QSize wanted = window->size();
  help_ = AddChildWindow(window);
  PlaceAtRight(help_, wanted);
}
void TMainForm::HelpManualClick() { OpenHelpFile(kUsersManual); }
void TMainForm::HelpTechnicalClick() { OpenHelpFile(kTechnicalManual); }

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

void TMainForm::ToolOutputClick() {
  if (!StoreActiveChild()) return;
  const QString report = TwinFileName(app::kReportExtension);
  if (!QFileInfo(report).isFile()) {
    ui::Information(this, tr("There is no output file %1 yet. Run the analysis first.")
                              .arg(QDir::toNativeSeparators(QFileInfo(report).absoluteFilePath())));
    return;
  }
  ShowReportWindow();
}

void TMainForm::ToolElevationClick() {
  if (StoreActiveChild()) CompElevationClick();
}

void TMainForm::ToolCombineClick() {
  if (StoreActiveChild()) GraphClick(Graphs().pltCombine);
}

void TMainForm::ToolCombineDClick() {
  if (StoreActiveChild()) GraphClick(Graphs().pltCombineD);
}

void TMainForm::ToolSettlementClick() {
  if (StoreActiveChild()) GraphClick(Graphs().pltAxial);
}

// ------------------------------------------------------- closing, dropping

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!StoreActiveChild() || !session_.ConfirmDiscard()) {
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
  if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  // Opened once the drop is over, so that the drag source is not kept
  // waiting by the save-changes question.
  const std::string name = ToPath(QFileInfo(urls.first().toLocalFile()).absoluteFilePath());
  QTimer::singleShot(0, this, [this, name] {
    if (StoreActiveChild()) session_.OpenDropped(name);
  });
}

}  // namespace korven::window
