/*
 * Shows one graph plot in a window: a menu bar with the Plot menu over a canvas that paints the
 * plot, reads out values under the mouse and zooms, with a draggable legend on top of it. The form
 * holds the view range, the full range fixed at creation, the screen layout and the legend
 * entries; the canvas and the menu commands change them and then call LayOut, FitLegend or
 * Repaint. Painting goes through a pixmap cache that Repaint invalidates, and the same plot goes
 * to printers and picture files through scenes built from the view and the legend. The factories
 * make a form for a plot and give the plot a handle that closes the window when deleted, while a
 * window that closes first takes the handle back.
 */
#include "korven/plot/widgets/plotform.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "korven/plot/measuredcurve.h"
#include "korven/ui/modal.h"
#include "korven/plot/widgets/plotdialogs.h"
#include "korven/plot/widgets/plotlegend.h"
#include "korven/plot/widgets/saveattributesdialog.h"
#include "korven/ui/prompts.h"
#include "korven/units/numtext.h"

namespace korven::plot {

namespace {

// Shown when the ranges could not be computed, after which the window closes.
constexpr const char* kCannotScale =
    "The graph cannot be drawn: its values are too large or too small to scale.";
// Page-setup margins of a new window: one inch on every side.
constexpr int kDefaultMargin = 1000;
// The legend control's font size, stored in the plot when a window opens.
constexpr int kLegendPoints = 11;

// Doubles each ampersand so a name shows literally in a menu instead of marking a shortcut: "A&B"
// becomes "A&&B".
QString MenuText(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return escaped;
}

bool PrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

// One print source function shared by every plot window; an empty one means the defaults of
// PrintSource.
PrintSourceFunction& PrintSourceHolder() {
  static PrintSourceFunction source;
  return source;
}

}  // namespace

// With any printer installed the printer is left as it is; without one it writes PDF, to pdfFile
// when it has no file yet.
void OfferPdfWithoutPrinter(QPrinter& printer, const QString& pdfFile) {
  if (PrinterInstalled()) return;
  printer.setOutputFormat(QPrinter::PdfFormat);
  // A file the user chose before in this window stays chosen.
  if (!pdfFile.isEmpty() && printer.outputFileName().isEmpty()) printer.setOutputFileName(pdfFile);
}

// ---------------------------------------------------------------- canvas

// The client area of the plot window: paints the graph, reads out the data
// under the mouse and zooms.
class TPlotCanvas : public QWidget {
 public:
  explicit TPlotCanvas(TPlotForm& form) : QWidget(&form), form_(form) {
    // Mouse tracking lets the title's read-out follow the mouse with no button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Each paint covers the whole widget from the cache, so no background is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setAccessibleName(QStringLiteral("Graph"));
  }
  // Marks the cached picture stale, so the next paint draws the plot again.
  void Invalidate() {
    cacheValid_ = false;
    update();
  }
  void EndBand() { banding_ = false; }
  bool Banding() const { return banding_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Curves added since the last paint rebuild the legend and the menu before the plot is drawn
    // with them.
    form_.CheckCurves();
    // The legend goes to the lower right corner of the plot once the
    // window has its size (a maximized child gets it only when shown).
    if (form_.legendToPlace_) form_.LayOut(true);
    const qreal ratio = devicePixelRatioF();
    // The cache is in device pixels: an 800 x 600 canvas at ratio 1.5 gets a 1200 x 900 pixmap,
    // which is drawn again whenever this size changes.
    const QSize pixels = size() * ratio;
    if (!cacheValid_ || cache_.size() != pixels) {
      cache_ = QPixmap(pixels);
      cache_.setDevicePixelRatio(ratio);
      QPainter painter(&cache_);
      PaintPlot(painter, form_.plot_, form_.ScreenScene());
      cacheValid_ = true;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
    // The band is drawn over the cache on every paint and never into it, so moving it needs no new
    // plot.
    if (banding_) {
      // The rubber band inverts the pixels under it.
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter.setPen(QPen(Qt::white, 1));
      painter.setBrush(Qt::NoBrush);
      // Normalized so that a band dragged up or to the left still draws.
      painter.drawRect(QRect(bandStart_, bandEnd_).normalized());
    }
  }
  void resizeEvent(QResizeEvent*) override {
    cacheValid_ = false;
    // LayOut(false) leaves a legend the user moved where it is.
    form_.LayOut(false);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    // The read-out follows the mouse everywhere; ReadOut clamps it to the plot's edge.
    form_.setWindowTitle(form_.ReadOut(at));
    if (banding_) {
      bandEnd_ = at;
      update();
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // Presses outside the plot area neither start a band nor zoom.
    if (!InPlot(at)) return;
    if (event->button() == Qt::LeftButton) {
      banding_ = true;
      bandStart_ = bandEnd_ = at;
      update();
    } else if (event->button() == Qt::RightButton) {
      form_.ZoomOut(at);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !banding_) return;
    banding_ = false;
    // The band runs from its start to where the button is released; ZoomBand ignores a band with
    // no width or height, so a plain click does not zoom.
    form_.ZoomBand(bandStart_, event->position().toPoint());
    update();
  }
  void keyPressEvent(QKeyEvent* event) override {
    const TIntRect& r = form_.layout_.Plot;
    const QPoint middle((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    switch (event->key()) {
      case Qt::Key_Plus:
      case Qt::Key_Equal: {
        // A band a quarter of the plot area across about the middle halves
        // both ranges.
        const QPoint half(r.Width() / 4, r.Height() / 4);
        // Example: a 400 x 300 plot area gives a band from 100, 75 before the middle to 100, 75
        // after it, 200 x 150 pixels.
        form_.ZoomBand(middle - half, middle + half);
        break;
      }
      case Qt::Key_Minus:
        form_.ZoomOut(middle);
        break;
      case Qt::Key_Home:
        form_.ShowFullRange();
        break;
      default:
        QWidget::keyPressEvent(event);
    }
  }

 private:
  // Inclusive of all four edges.
  bool InPlot(QPoint at) const {
    const TIntRect& r = form_.layout_.Plot;
    return at.x() >= r.Left && at.x() <= r.Right && at.y() >= r.Top && at.y() <= r.Bottom;
  }

  TPlotForm& form_;
  // The plot as last painted, at the canvas's device pixels.
  QPixmap cache_;
  bool cacheValid_ = false;
  bool banding_ = false;
  QPoint bandStart_, bandEnd_;
};

// ---------------------------------------------------------------- window handle

// What the plot owns of its window. Deleting it (the plot goes) closes the
// window; a window that closes itself takes its handle back from the plot.
class TPlotWindowHandle final : public TPlotWindow {
 public:
  // The pointers follow the widgets, so a form, frame or area deleted elsewhere reads as null
  // here.
  TPlotWindowHandle(TPlotForm* form, QWidget* frame, QMdiArea* area) : form_(form), frame_(frame), area_(area) {}
  ~TPlotWindowHandle() override {
    if (QWidget* frame = frame_) {
      // frame_ is cleared before the delete, so a ShowWindow reached during it finds no frame and
      // returns.
      frame_ = nullptr;
      delete frame;
    }
  }
  void ShowWindow() override {
    QWidget* frame = frame_;
    if (!frame) return;
    // The first call shows the frame, maximized inside an MDI area; later calls only restore it
    // from minimized. Every call raises and activates it.
    if (!shown_) {
      shown_ = true;
      if (area_) frame->showMaximized();
      else frame->show();
    } else if (frame->isMinimized()) {
      frame->showNormal();
    }
    frame->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && area_) area_->setActiveSubWindow(sub);
    else frame->activateWindow();
  }
  // After this the handle no longer closes the window when deleted.
  void Detach() { frame_ = nullptr; }
  TPlotForm* Form() const { return form_; }

 private:
  QPointer<TPlotForm> form_;
  QPointer<QWidget> frame_;
  QPointer<QMdiArea> area_;
  bool shown_ = false;
};

// ---------------------------------------------------------------- form

TPlotForm::TPlotForm(TGraphPlot& plot, QWidget* parent) : QWidget(parent), plot_(plot) {
  setWindowTitle(QString::fromStdString(plot_.Caption));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  resize(900, 650);

  canvas_ = new TPlotCanvas(*this);
  menuBar_ = new QMenuBar(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(canvas_);
  setFocusProxy(canvas_);

  // 1. The ranges, fixed from now on except by zooming.
  scaled_ = ComputePlotRange(plot_, full_);
  // The view starts at the full range; zooming changes only view_.
  view_ = full_;
  // 2. Every curve takes part, up to the twentieth.
  ActivateCurves(plot_);
  BuildMenu();
  // The legend is a child of the canvas, so its position is in canvas coordinates, like the plot
  // layout.
  legendControl_ = new TPlotLegend(*this, canvas_);
  // 3. The legend entries and curve items of the active curves.
  BuildLegend();
  // 4.-6. The legend's size and visibility.
  plot_.LegendFont = kLegendPoints;
  // Fit reads LegendFont, which is stored just before.
  legendControl_->Fit();
  legendControl_->setVisible(plot_.CurveCount() > 0 && plot_.ShowLegend);
  // Sets the menu items' states once before the menu is first opened.
  PlotMenuAboutToShow();
  // 7. One-inch margins for printing.
  pageSetup_.SetMarginLeft(kDefaultMargin);
  pageSetup_.SetMarginTop(kDefaultMargin);
  pageSetup_.SetMarginRight(kDefaultMargin);
  pageSetup_.SetMarginBottom(kDefaultMargin);
  // 8. Laid out, with the legend placed, once the window has its size.
  legendToPlace_ = true;
}

// ReleasePlot acts only once, so for a window already closed this does nothing more.
TPlotForm::~TPlotForm() { ReleasePlot(); }

QWidget* TPlotForm::Canvas() const { return canvas_; }

// The screen's resolution is the canvas's logical DPI, which the screen layout and saved bitmaps
// use.
int TPlotForm::ScreenDpiX() const { return canvas_->logicalDpiX(); }
int TPlotForm::ScreenDpiY() const { return canvas_->logicalDpiY(); }

void TPlotForm::BuildMenu() {
  plotMenu_ = menuBar_->addMenu(QStringLiteral("&Plot"));
  // Ctrl+Z opens the menu from anywhere in the window.
  auto* openMenu = new QAction(this);
  openMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  // The shortcut works while focus is anywhere in the form, not only on the menu bar.
  openMenu->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(openMenu, &QAction::triggered, this, [this] {
    const QRect item = menuBar_->actionGeometry(plotMenu_->menuAction());
    // The menu opens just below its title in the menu bar, as if it had been clicked.
    plotMenu_->popup(menuBar_->mapToGlobal(item.bottomLeft()));
  });
  addAction(openMenu);

  items_.ShowLegend = plotMenu_->addAction(QStringLiteral("Show &Legend"), this, &TPlotForm::ShowLegendClick);
  items_.ShowLegend->setCheckable(true);
  items_.ShowSoilLayer = plotMenu_->addAction(QStringLiteral("Show &Soil Layer"), this, &TPlotForm::ShowSoilLayerClick);
  items_.ShowSoilLayer->setCheckable(true);
  items_.ShowWall = plotMenu_->addAction(QStringLiteral("Show &Wall Geometry"));
  items_.ShowWall->setCheckable(true);
  connect(items_.ShowWall, &QAction::triggered, this, [this] {
    plot_.ShowWall = !plot_.ShowWall;
    // The wall only changes what is drawn, so a repaint suffices and no new layout is made.
    Repaint();
  });

  const auto radioMenu = [this](const QString& title, std::initializer_list<std::pair<const char*, int>> choices,
                                void (TPlotForm::*set)(int)) {
    QMenu* menu = plotMenu_->addMenu(title);
    auto* group = new QActionGroup(menu);
    // Optional exclusion lets no item be checked when the plot's value matches none of the
    // choices.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const auto& [text, value] : choices) {
      QAction* action = menu->addAction(QString::fromLatin1(text));
      action->setCheckable(true);
      // Each item carries its value, which the check-mark code compares with the plot's setting.
      action->setData(value);
      group->addAction(action);
      const int chosen = value;
      connect(action, &QAction::triggered, this, [this, set, chosen] { (this->*set)(chosen); });
    }
    return menu;
  };
  items_.Markers = radioMenu(QStringLiteral("Show &Markers"),
                             {{"&Never", 0},
                              {"Every &Increment", 1},
                              {"Every &2 Increments", 2},
                              {"Every &3 Incrments", 3},
                              {"Every &5 Increments", 5},
                              {"Every &10 Incements", 10}},
                             &TPlotForm::SetMarkers);
  items_.FontSize = radioMenu(QStringLiteral("&Font Size"),
                              {{"&Default", 10},
                               {"1.5 * Default", 15},
                               {"2 * Default", 20},
                               {"2.5 * Default", 25},
                               {"3 * Default", 30},
                               {"4 * Default", 40}},
                              &TPlotForm::SetFontSize);
  items_.LineWidth = radioMenu(QStringLiteral("&Line Width"),
                               {{"&Default", 1}, {"2 * Default", 2}, {"4 * Default", 4}, {"6 * Default", 6},
                                {"10 * Default", 10}},
                               &TPlotForm::SetLineWidth);
  // Checks the item whose value equals the plot's: SizeFont 15 checks "1.5 * Default"; a value not
  // offered leaves all unchecked.
  const auto checkCurrent = [](QMenu* menu, int value) {
    for (QAction* action : menu->actions()) action->setChecked(action->data().toInt() == value);
  };
  connect(items_.Markers, &QMenu::aboutToShow, this, [this, checkCurrent] { checkCurrent(items_.Markers, plot_.Markers); });
  connect(items_.FontSize, &QMenu::aboutToShow, this, [this, checkCurrent] { checkCurrent(items_.FontSize, plot_.SizeFont); });
  connect(items_.LineWidth, &QMenu::aboutToShow, this, [this, checkCurrent] { checkCurrent(items_.LineWidth, plot_.WidthLine); });

  items_.GraphTitle = plotMenu_->addAction(QStringLiteral("&Graph Title"), this, &TPlotForm::GraphTitleClick);
  items_.EditLegend = plotMenu_->addAction(QStringLiteral("&Edit Legend"), this, &TPlotForm::EditLegendClick);
  items_.ActiveCurves = plotMenu_->addAction(QStringLiteral("&Active Curves"), this, &TPlotForm::ActiveCurvesClick);
  items_.AddMeasured =
      plotMenu_->addAction(QStringLiteral("Add &Measured Curve..."), this, &TPlotForm::AddMeasuredCurveClick);
  plotMenu_->addSeparator();
  items_.Print = plotMenu_->addAction(QStringLiteral("&Print..."), this, &TPlotForm::PrintClick);
  items_.PageSetup = plotMenu_->addAction(QStringLiteral("P&age Setup"), this, &TPlotForm::PageSetupClick);
  items_.SaveToDisk = plotMenu_->addAction(QStringLiteral("&Save To Disk..."), this, &TPlotForm::SaveToDiskClick);
  items_.CurveSeparator = plotMenu_->addSeparator();
  // States and visibility are read from the plot each time the menu opens.
  connect(plotMenu_, &QMenu::aboutToShow, this, &TPlotForm::PlotMenuAboutToShow);
}

void TPlotForm::PlotMenuAboutToShow() {
  CheckCurves();
  // Items for what the plot lacks, such as the legend without curves or the soil layer without
  // layers, are hidden rather than disabled.
  items_.ShowLegend->setVisible(plot_.CurveCount() > 0);
  items_.ShowLegend->setChecked(plot_.ShowLegend);
  items_.ShowSoilLayer->setVisible(plot_.LayerCount() > 0);
  items_.ShowSoilLayer->setChecked(plot_.ShowLayers);
  items_.ShowWall->setVisible(plot_.WallLineCount > 0);
  items_.ShowWall->setChecked(plot_.ShowWall);
  items_.FontSize->menuAction()->setVisible(plot_.ShowFontWidth);
  items_.LineWidth->menuAction()->setVisible(plot_.ShowFontWidth);
  items_.AddMeasured->setVisible(plot_.AcceptsMeasured);
  // Without a printer both still work: the page goes to a PDF file.
  items_.Print->setEnabled(true);
  items_.PageSetup->setEnabled(true);
  for (QAction* item : curveItems_) {
    const int curve = item->data().toInt();
    // An item whose curve index lies past the plot's curve count shows unchecked.
    item->setChecked(curve < plot_.CurveCount() && plot_.Curve(curve).Visible);
  }
}

void TPlotForm::BuildLegend() {
  // Old curve items leave the menu and are deleted; the new ones are appended at its end, one per
  // legend entry.
  for (QAction* item : curveItems_) {
    plotMenu_->removeAction(item);
    delete item;
  }
  curveItems_.clear();
  legend_ = ActiveLegend(plot_);
  // CheckCurves compares the plot's curve count with this to know when to rebuild.
  builtCurveCount_ = plot_.CurveCount();
  for (const TLegendEntry& entry : legend_) {
    QAction* item = plotMenu_->addAction(MenuText(entry.Text));
    item->setCheckable(true);
    item->setChecked(plot_.Curve(entry.Curve).Visible);
    // An item holds its curve's index, not its legend position, which ToggleCurve and the menu
    // refresh match on.
    item->setData(entry.Curve);
    const int curve = entry.Curve;
    connect(item, &QAction::triggered, this, [this, curve] { ToggleCurve(curve); });
    curveItems_.push_back(item);
  }
}

std::vector<QAction*> TPlotForm::CurveItems() const { return curveItems_; }

void TPlotForm::CheckCurves() {
  // A reading of new results while the window is open may change the
  // number of curves: the legend and the curve items follow; the ranges
  // stay those of the window's creation.
  if (plot_.CurveCount() == builtCurveCount_) return;
  // Only curves past the count seen last get an Active state: built with 3 curves and now having
  // 5, curves 3 and 4 are set while 0 to 2 keep theirs.
  for (int i = 0; i < plot_.CurveCount(); ++i)
    if (i >= builtCurveCount_) plot_.Curve(i).Active = !plot_.ActivityLimit || i < TGraphPlot::kActiveCurveLimit;
  BuildLegend();
  FitLegend();
}

void TPlotForm::LayOut(bool placeLegend) {
  // The layout follows the canvas size at the screen's DPI; the band is ended because its pixels
  // belonged to the old layout.
  layout_ = LayOutPlot(plot_, {0, 0, canvas_->width(), canvas_->height()}, ScreenDpiX(), ScreenDpiY(),
                       TSceneLayout::Screen);
  if (placeLegend) {
    // A new place (a new window, a new text size, the soil strip, a title)
    // starts again from the corner that hides nothing.
    legendMoved_ = false;
    // Placement is done here, so the paint that asked for it does not ask again.
    legendToPlace_ = false;
  }
  FitLegend();
  canvas_->EndBand();
  Repaint();
}

void TPlotForm::FitLegend() {
  const TIntRect& r = layout_.Plot;
  // An empty plot rectangle gives an empty room, which Fit takes as no height limit.
  legendControl_->Fit(r.Width() > 0 && r.Height() > 0 ? QSize(r.Width(), r.Height()) : QSize());
  // A legend the user dragged keeps its place; otherwise it is placed anew.
  if (!legendMoved_) PlaceLegendClear();
  KeepLegendInside();
}

void TPlotForm::PlaceLegendClear() {
  const TIntRect& r = layout_.Plot;
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const QSize room(r.Width(), r.Height());
  // A gap of a thirty-second of an inch, at least one pixel: 96 DPI gives 3 pixels.
  const int gap = std::max(1, ScreenDpiX() / 32);
  // The fewest columns that find a corner clear of the curves: a long
  // legend may rather be wide and low than hide the design values.
  legendControl_->Fit(room, 1);
  const int fewest = legendControl_->Columns();
  const int count = static_cast<int>(legend_.size());
  // Tries up to four more columns than the fewest, and no more than there are entries: 12 entries
  // needing 2 columns try 2 to 6.
  for (int columns = fewest; columns <= std::min(count, fewest + 4); ++columns) {
    legendControl_->Fit(room, columns);
    // The search ends at the first layout wider than the plot.
    if (legendControl_->width() > room.width()) break;
    bool clear = false;
    const QRect place = PlaceLegend(plot_, view_, r, legendControl_->size(), gap, &clear);
    if (clear) {
      legendControl_->move(place.topLeft());
      return;
    }
  }
  // No column count found a clear corner: the fewest columns go wherever PlaceLegend puts them
  // without that test.
  legendControl_->Fit(room, fewest);
  legendControl_->move(PlaceLegend(plot_, view_, r, legendControl_->size(), gap).topLeft());
}

// Applies MoveTo at the legend's present position; it is called after every fit and every resize
// of the form.
void TPlotForm::KeepLegendInside() { legendControl_->MoveTo(legendControl_->pos()); }

void TPlotForm::Repaint() {
  // Both the canvas cache and the legend are redrawn, since the legend is a widget of its own.
  canvas_->Invalidate();
  legendControl_->update();
}

void TPlotForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A resize of the form checks the legend's place again; the canvas's own resize lays everything
  // out.
  KeepLegendInside();
}

void TPlotForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!scaled_) {
    // The message and the close wait until the show has finished, through a zero timer.
    QTimer::singleShot(0, this, [this] {
      ui::Information(this, QString::fromLatin1(kCannotScale));
      // In the main window's area the sub-window closes with its plot.
      if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
      else close();
    });
  }
}

void TPlotForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // The plot is released only when the close goes ahead; an ignored close leaves the handle with
  // the plot.
  if (event->isAccepted()) ReleasePlot();
}

void TPlotForm::ReleasePlot() {
  if (released_) return;
  // released_ makes a second call, from the destructor after a close, do nothing.
  released_ = true;
  auto* handle = dynamic_cast<TPlotWindowHandle*>(plot_.Window());
  // Only this form's own handle is taken back; a plot showing another window keeps its handle.
  if (handle && handle->Form() == this) {
    std::unique_ptr<TPlotWindow> owned = plot_.ReleaseWindow();
    // Detach comes before owned goes out of scope, so deleting the handle does not delete the
    // frame that is already closing.
    handle->Detach();
  }
}

QPointF TPlotForm::WindowLegendAt() const {
  // The legend's place as a fraction of the canvas, so output of another size puts it alike: x 450
  // on a canvas 900 wide gives 0.5. The max keeps a zero-sized canvas from dividing by zero.
  return QPointF(static_cast<double>(legendControl_->x()) / std::max(1, canvas_->width()),
                 static_cast<double>(legendControl_->y()) / std::max(1, canvas_->height()));
}

TPlotScene TPlotForm::ScreenScene() const {
  // The scene of the window itself: current view, screen layout, screen DPI and legend entries.
  TPlotScene scene;
  scene.View = view_;
  scene.Layout = layout_;
  scene.DpiX = ScreenDpiX();
  scene.DpiY = ScreenDpiY();
  scene.Legend = legend_;
  return scene;
}

// ---------------------------------------------------------------- menu commands

void TPlotForm::ShowLegendClick() {
  plot_.ShowLegend = !plot_.ShowLegend;
  // The legend shows only with the flag on and at least one curve, as in the constructor.
  legendControl_->setVisible(plot_.ShowLegend && plot_.CurveCount() > 0);
}

void TPlotForm::ShowSoilLayerClick() {
  plot_.ShowLayers = !plot_.ShowLayers;
  // The soil strip changes the layout, so everything is laid out and the legend placed anew.
  LayOut(true);
}

void TPlotForm::SetMarkers(int every) {
  plot_.Markers = every;
  Repaint();
}

void TPlotForm::SetFontSize(int sizeFont) {
  // Text size changes the margins and the legend, so a full layout follows.
  plot_.SizeFont = sizeFont;
  LayOut(true);
}

void TPlotForm::SetLineWidth(int widthLine) {
  plot_.WidthLine = widthLine;
  Repaint();
}

void TPlotForm::GraphTitleClick() {
  TGraphCaptionDialog dialog(QString::fromStdString(plot_.GraphTitle), plot_.TitleAbove, this);
  ui::RunModal(dialog);
  // However the dialog was closed, the title is what it shows.
  plot_.GraphTitle = dialog.Title().toStdString();
  plot_.TitleAbove = dialog.Above();
  LayOut(true);
}

void TPlotForm::EditLegendClick() {
  QStringList names;
  // Names are given for every curve, active or not, so the dialog's rows are curve indices.
  for (int i = 0; i < plot_.CurveCount(); ++i) names << QString::fromStdString(plot_.CurveDisplayName(plot_.Curve(i)));
  TLegendDialog dialog(names, this);
  if (ui::RunModal(dialog) != QDialog::Accepted) return;
  names = dialog.Names();
  for (int i = 0; i < plot_.CurveCount() && i < names.size(); ++i) plot_.Curve(i).Name = names[i].toStdString();
  for (std::size_t k = 0; k < legend_.size(); ++k) {
    const int curve = legend_[k].Curve;
    // The legend text and its menu item follow the new name, matched through the curve index;
    // items and entries were built in the same order.
    if (curve >= names.size()) continue;
    legend_[k].Text = names[curve];
    if (k < curveItems_.size()) curveItems_[k]->setText(MenuText(names[curve]));
  }
  Repaint();
}

void TPlotForm::ActiveCurvesClick() {
  QStringList names, states;
  for (int i = 0; i < plot_.CurveCount(); ++i) {
    names << QString::fromStdString(plot_.CurveDisplayName(plot_.Curve(i)));
    states << QString::fromLatin1(plot_.Curve(i).Active ? kCurveActive : kCurveInactive);
  }
  TActiveCurvesDialog dialog(names, states, this);
  if (ui::RunModal(dialog) != QDialog::Accepted) return;
  states = dialog.States();
  // Curves past the states returned keep their Active flag.
  for (int i = 0; i < plot_.CurveCount() && i < states.size(); ++i)
    plot_.Curve(i).Active = states[i] == QLatin1String(kCurveActive);
  // The legend and curve items are rebuilt for the new set of active curves.
  BuildLegend();
  FitLegend();
  Repaint();
}

void TPlotForm::AddMeasuredCurveClick() {
  ui::FileRequest request;
  request.title = QStringLiteral("Add Measured Curve");
  request.filters = {QStringLiteral("Load test (*.csv)"), QStringLiteral("All files (*)")};
  request.defaultSuffix = QStringLiteral("csv");
  request.mustExist = true;
  const QString fileName = ui::Prompter().OpenFileName(this, request);
  // An empty name ends the command.
  if (fileName.isEmpty()) return;
  TMeasuredCurve curve;
  std::string error;
  if (!LoadMeasuredCurve(fileName.toStdString(), plot_, curve, error)) {
    // A file that fails to load adds nothing; its error text is shown.
    ui::Information(this, QString::fromStdString(error));
    return;
  }
  AddMeasuredCurve(plot_, curve);
  // The load test may reach beyond the predicted curves: the ranges take
  // it in.
  TPlotRange range;
  // Zooming is undone, both ranges becoming the new full range; if the ranges cannot be computed
  // the old ones stay.
  if (ComputePlotRange(plot_, range)) full_ = view_ = range;
  BuildLegend();
  FitLegend();
  Repaint();
}

void TPlotForm::ToggleCurve(int curve) {
  // Indices outside the plot's curves are ignored.
  if (curve < 0 || curve >= plot_.CurveCount()) return;
  TLine& line = plot_.Curve(curve);
  line.Visible = !line.Visible;
  // Every menu item of that curve follows its new visibility.
  for (QAction* item : curveItems_)
    if (item->data().toInt() == curve) item->setChecked(line.Visible);
  Repaint();
}

void TPlotForm::PrintClick() {
  QPrinter& printer = Printer();
  // With no printer installed the print dialog starts on the print source's PDF file.
  OfferPdfWithoutPrinter(printer, PrintSource().PdfFile);
  QPrintDialog dialog(&printer, this);
  if (ui::RunModal(dialog) != QDialog::Accepted) return;
  PrintTo(printer);
}

// Page setup edits the same printer object that printing uses; its result is not looked at.
void TPlotForm::PageSetupClick() { pageSetup_.Execute(this, &Printer()); }

QPrinter& TPlotForm::Printer() {
  // The printer is made once per window, at high resolution, and kept, so choices made in its
  // dialogs last between prints.
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    OfferPdfWithoutPrinter(*printer_, {});
  }
  return *printer_;
}

// Static: the source is shared by every plot window, not this one alone.
void TPlotForm::SetPrintSource(PrintSourceFunction source) { PrintSourceHolder() = std::move(source); }

TPrintSource TPlotForm::PrintSource() const {
  if (PrintSourceHolder()) return PrintSourceHolder()(plot_);
  TPrintSource source;
  // Default: a PDF in the current directory named by the caption with its spaces simplified, "
  // Wall  A " giving "Wall A.pdf".
  source.PdfFile = QDir::current().filePath(QString::fromStdString(plot_.Caption).simplified() + QStringLiteral(".pdf"));
  return source;
}

void TPlotForm::SaveToDiskClick() {
  ui::FileRequest request;
  request.title = QStringLiteral("Save To Disk");
  request.filters = {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("PNG image (*.png)"),
                     QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("PDF document (*.pdf)")};
  request.defaultSuffix = QStringLiteral("bmp");
  request.mustExist = false;
  request.confirmOverwrite = true;
  QString fileName = ui::Prompter().SaveFileName(this, request);
  if (fileName.isEmpty()) return;
  // A known extension names the format; otherwise the chosen filter does,
  // and its extension is added.
  std::optional<TPictureFormat> format = PictureFormatOf(QFileInfo(fileName).suffix());
  if (!format) {
    static constexpr TPictureFormat kByFilter[] = {TPictureFormat::Bmp, TPictureFormat::Png, TPictureFormat::Svg,
                                                   TPictureFormat::Pdf};
    // The filter index is clamped to the four filters: index 1 picks PNG and appends its suffix.
    format = kByFilter[std::clamp(request.filterIndex, 0, 3)];
    fileName += QLatin1Char('.') + PictureSuffix(*format);
    // The file dialog asked about the name as typed; the picture goes to
    // another name, so an existing file there is not replaced unasked.
    if (QFileInfo::exists(fileName) &&
        ui::Confirm(this, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                              .arg(QDir::toNativeSeparators(fileName))) != ui::Answer::Yes)
      return;
  }
  // The dialog starts from this window's last accepted size and resolution.
  TSaveAttributesDialog attributes(this, saveHeight_, saveWidth_, savePixelsPerInch_);
  const int result = ui::RunModal(attributes);
  if (result == TSaveAttributesDialog::OutOfMemory) {
    ui::Information(this, QString::fromLatin1(kNotEnoughMemory));
    return;
  }
  if (result != QDialog::Accepted) return;
  // Only an accepted dialog updates the remembered values.
  saveHeight_ = attributes.HeightInches();
  saveWidth_ = attributes.WidthInches();
  savePixelsPerInch_ = attributes.PixelsPerInch();
  QString error;
  if (!SavePicture(fileName, *format, attributes.Pixels(), attributes.PixelsPerInch(), &error)) {
    // Lack of memory is shown as information, any other failure as an error.
    if (error == QLatin1String(kNotEnoughMemory)) ui::Information(this, error);
    else ui::Error(this, error);
  }
}

// ---------------------------------------------------------------- output

void TPlotForm::PrintTo(QPrinter& printer) {
  printer.setDocName(QString::fromStdString(plot_.Caption));
  // Full page puts the origin at the paper's corner, so the margins are laid out here by hand.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) {
    ui::Error(this, QStringLiteral("The graph cannot be printed: the printer cannot be opened."));
    return;
  }
  const int dpiX = printer.logicalDpiX();
  const int dpiY = printer.logicalDpiY();
  QPageLayout page = printer.pageLayout();
  page.setUnits(QPageLayout::Inch);
  const QSizeF paper = page.fullRect(QPageLayout::Inch).size();
  const QMarginsF unprintable = page.minimumMargins();
  const auto toPixels = [](double inches, int dpi) { return static_cast<int>(std::lround(inches * dpi)); };
  // Margins in printer pixels, each at least what the printer cannot reach.
  const int left = std::max(toPixels(pageSetup_.MarginInches(0), dpiX), toPixels(unprintable.left(), dpiX));
  // Example: a 1 inch top margin at 600 DPI is 600 pixels; an unprintable edge of 0.25 inch is
  // 150, so 600 is kept.
  const int top = std::max(toPixels(pageSetup_.MarginInches(1), dpiY), toPixels(unprintable.top(), dpiY));
  const int right = std::max(toPixels(pageSetup_.MarginInches(2), dpiX), toPixels(unprintable.right(), dpiX));
  const int bottom = std::max(toPixels(pageSetup_.MarginInches(3), dpiY), toPixels(unprintable.bottom(), dpiY));

  // The footer takes the foot of the printable part; the graph the rest.
  const QRect printable(QPoint(left, top), QPoint(toPixels(paper.width(), dpiX) - right - 1,
                                                  toPixels(paper.height(), dpiY) - bottom - 1));
  const int footer = PageFooterHeight(dpiY);
  TSceneSurface surface;
  // The footer's height comes off the bottom of the graph's area.
  surface.Client = {left, top, toPixels(paper.width(), dpiX) - right, toPixels(paper.height(), dpiY) - bottom - footer};
  surface.DpiX = dpiX;
  surface.DpiY = dpiY;
  surface.Layout = TSceneLayout::Printer;
  surface.PrinterPatterns = true;
  TPlotScene scene = OutputScene(plot_, view_, legend_, surface, WindowLegendAt());
  // LegendAuto is set only while the legend has not been dragged in the window.
  scene.LegendAuto = !legendMoved_;
  PaintPlot(painter, plot_, scene);
  PaintPageFooter(painter, printable, PrintSource().Footer, dpiY);
  painter.end();
  Repaint();
}

bool TPlotForm::SavePicture(const QString& fileName, TPictureFormat format, QSize pixels, int ppi, QString* error) {
  // A bitmap is laid out as the window is, at the screen's resolution; the
  // other pictures at their own, so that their text has its printed size.
  const bool bitmap = format == TPictureFormat::Bmp;
  TSceneSurface surface;
  surface.Client = {0, 0, pixels.width(), pixels.height()};
  // Example: a bitmap of 432 x 288 pixels is laid out at the screen's DPI; a PNG of the same size
  // at 72 PPI is laid out as 6 x 4 inches.
  surface.DpiX = bitmap ? ScreenDpiX() : ppi;
  surface.DpiY = bitmap ? ScreenDpiY() : ppi;
  surface.Layout = TSceneLayout::Bitmap;
  // Printer patterns are used for every format but the bitmap.
  surface.PrinterPatterns = !bitmap;
  TPlotScene scene = OutputScene(plot_, view_, legend_, surface, WindowLegendAt());
  scene.LegendAuto = !legendMoved_;
  TPictureRequest request;
  request.Format = format;
  request.Pixels = pixels;
  request.FilePpi = ppi;
  const bool written = WritePicture(fileName, plot_, scene, request, error);
  Repaint();
  return written;
}

// ---------------------------------------------------------------- mouse and zoom

QString TPlotForm::ReadOut(QPoint at) const {
  const TIntRect& r = layout_.Plot;
  // Points off the plot read out the nearest edge; min and max allow a rectangle whose edges come
  // in either order.
  const int px = std::clamp(at.x(), std::min(r.Left, r.Right), std::max(r.Left, r.Right));
  const int py = std::clamp(at.y(), std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom));
  long double x = 0, y = 0;
  TPlotMapping(view_, r, plot_.XOnTop).PixelToData(px, py, x, y);
  return QString::fromStdString(plot_.Caption + " X: " + FormatGeneral(x, 5) + " Y: " + FormatGeneral(y, 5));
}

void TPlotForm::ZoomBand(QPoint from, QPoint to) {
  // A band with no width or no height, such as a click, does not zoom.
  if (from.x() == to.x() || from.y() == to.y()) return;
  const TIntRect& r = layout_.Plot;
  // Only the end is clamped; the start comes from a press inside the plot or from its middle.
  to.setX(std::clamp(to.x(), std::min(r.Left, r.Right), std::max(r.Left, r.Right)));
  to.setY(std::clamp(to.y(), std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom)));
  const TPlotMapping mapping(view_, r, plot_.XOnTop);
  long double x1, y1, x2, y2;
  mapping.PixelToData(from.x(), from.y(), x1, y1);
  mapping.PixelToData(to.x(), to.y(), x2, y2);
  // Each axis is zoomed on its own from its two data values, with the full range passed along.
  ZoomAxisIn(x1, x2, full_.Xmin, full_.Xmax, view_.Xmin, view_.Xmax);
  ZoomAxisIn(y1, y2, full_.Ymin, full_.Ymax, view_.Ymin, view_.Ymax);
  // A legend not dragged by the user is placed again for the new view, since the curves moved
  // under it.
  if (!legendMoved_) PlaceLegendClear();
  Repaint();
}

void TPlotForm::ZoomOut(QPoint at) {
  long double x, y;
  // The point is turned into data values, which ZoomAxisOut takes with the full and the view
  // ranges.
  TPlotMapping(view_, layout_.Plot, plot_.XOnTop).PixelToData(at.x(), at.y(), x, y);
  ZoomAxisOut(x, full_.Xmin, full_.Xmax, view_.Xmin, view_.Xmax);
  ZoomAxisOut(y, full_.Ymin, full_.Ymax, view_.Ymin, view_.Ymax);
  if (!legendMoved_) PlaceLegendClear();
  Repaint();
}

void TPlotForm::ShowFullRange() {
  view_ = full_;
  if (!legendMoved_) PlaceLegendClear();
  Repaint();
}

// ---------------------------------------------------------------- factory

PlotWindowFactory TPlotForm::Factory(AddChild addChild) {
  return [addChild](TGraphPlot& plot) -> std::unique_ptr<TPlotWindow> {
    // The form is made without a parent; addChild puts it into a sub-window.
    auto* form = new TPlotForm(plot);
    QMdiSubWindow* sub = addChild ? addChild(form) : nullptr;
    if (!sub) {
      // Without a sub-window the form is deleted and the plot gets no window.
      delete form;
      return nullptr;
    }
    // The sub-window is the frame the handle shows and deletes.
    return std::make_unique<TPlotWindowHandle>(form, sub, sub->mdiArea());
  };
}

PlotWindowFactory TPlotForm::Factory(QMdiArea* area) {
  // A guarded pointer tells the factory when the area has been deleted; inArea tells that apart
  // from having no area at all.
  QPointer<QMdiArea> mdi(area);
  const bool inArea = area != nullptr;
  return [mdi, inArea](TGraphPlot& plot) -> std::unique_ptr<TPlotWindow> {
    if (inArea && !mdi) return nullptr;  // the main window is going
    auto* form = new TPlotForm(plot);
    QWidget* frame = form;
    if (mdi) {
      QMdiSubWindow* sub = mdi->addSubWindow(form);
      // Closing deletes the sub-window and the form inside it, whose destructor releases the
      // plot's handle.
      sub->setAttribute(Qt::WA_DeleteOnClose);
      frame = sub;
    } else {
      // A window with no area is top-level and deletes itself on closing.
      form->setAttribute(Qt::WA_DeleteOnClose);
    }
    return std::make_unique<TPlotWindowHandle>(form, frame, mdi.data());
  };
}

}  // namespace korven::plot
