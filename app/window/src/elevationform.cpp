/*
 * Shows the drilled-shaft and soil-layer profile of the project in a child window, shows the depth
 * under the mouse as the window title, and prints the profile on one landscape page. LoadValues
 * rebuilds geometry_ from the project's data and layer grid and repaints. The inner DrawingArea
 * paints geometry_ into DrawingRect and passes each mouse move to DepthCaptionAt, which maps the
 * pixel back to world coordinates through the same box the painting used. Printing runs a
 * replaceable print dialog, then PrintTo rebuilds geometry_ and paints a full page.
 */
#include "korven/window/elevationform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "korven/ui/prompts.h"
#include "korven/window/elevationpaint.h"

namespace korven::window {

namespace {

constexpr const char* kPrintJobTitle = "Soil-Pile Profile";

// A function-local static, so one replacement dialog serves every elevation form for the life of
// the process; it stays empty until SetPrintDialog gives it a function.
TElevationForm::PrintDialogFunction& PrintDialog() {
  static TElevationForm::PrintDialogFunction dialog;
  return dialog;
}

// A set replacement takes the place of the real QPrintDialog entirely; either way, true means the
// user accepted and printing should go on.
bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  if (PrintDialog()) return PrintDialog()(printer, parent);
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// The drawing area: paints the profile and reports the depth under the mouse.
class TElevationForm::DrawingArea : public QWidget {
 public:
  // Mouse tracking delivers move events with no button held, which the depth caption needs; the
  // opaque-paint flag is valid because paintEvent fills its whole rect before drawing.
  explicit DrawingArea(TElevationForm& form) : QWidget(&form), form_(form) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 120);
  }

 protected:
  // The colours come from the widget's palette, so the background and lines follow the current
  // theme; the view is drawn inside DrawingRect, not the whole widget.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TElevationColors colors;
    colors.background = palette().color(QPalette::Base);
    colors.ink = palette().color(QPalette::Text);
    painter.fillRect(rect(), colors.background);
    PaintElevationView(painter, form_.DrawingRect(), form_.geometry_, colors);
  }
  // An empty caption, returned when nothing can be scaled, leaves the last title in place instead
  // of blanking it.
  void mouseMoveEvent(QMouseEvent* event) override {
    const QString caption = form_.DepthCaptionAt(event->position().toPoint());
    if (!caption.isEmpty()) form_.setWindowTitle(caption);
    QWidget::mouseMoveEvent(event);
  }

 private:
  TElevationForm& form_;
};

// The canvas is created before LoadValues runs, because LoadValues repaints canvas_ after
// rebuilding the geometry.
TElevationForm::TElevationForm(app::TProjectModel& project, QWidget* parent)
    : QWidget(parent), project_(project) {
  setWindowTitle(QString::fromLatin1(kCaption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 4, 6, 4);
  title_ = new QLabel(tr("Pile Geometry"), this);
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  title_->setFont(titleFont);
  printButton_ = new QPushButton(tr("&Print"), this);
  printButton_->setToolTip(tr("Print the soil-pile profile on one landscape page"));
  connect(printButton_, &QPushButton::clicked, this, &TElevationForm::PrintClick);
  bar->addWidget(title_);
  bar->addStretch(1);
  bar->addWidget(printButton_);
  layout->addLayout(bar);

  canvas_ = new DrawingArea(*this);
  layout->addWidget(canvas_, 1);
  LoadValues();
}

void TElevationForm::LoadValues() {
  geometry_.Build(project_.Data(), project_.LayerGrid());
  // A depth read on the old drawing (before New, Open or a change of units)
  // would be stale: the plain caption until the mouse moves again.
  setWindowTitle(QString::fromLatin1(kCaption));
  if (canvas_) canvas_->update();
}

QWidget* TElevationForm::Canvas() const { return canvas_; }

// Only the height shrinks: with a margin m, a canvas h pixels high gives a drawing area h−2m high
// starting at y = m, and the full width.
QRect TElevationForm::DrawingRect() const {
  // A narrow band above the shaft head and below the last layer keeps the
  // lines at the top and bottom of the box in view.
  return canvas_->rect().adjusted(0, kDrawingMargin, 0, -kDrawingMargin);
}

app::TWorldBox TElevationForm::DrawnBox() const {
  const QRect area = DrawingRect();
  return geometry_.DrawnBox(area.width(), area.height());
}

// Returns an empty string when the box cannot be scaled, there are no layers, or the area has no
// size, so ToWorld never divides by a zero extent. Otherwise the point is made relative to the
// area's top-left corner, mapped into world units through the same box used for painting, and only
// its Y, the depth, becomes the caption.
QString TElevationForm::DepthCaptionAt(const QPoint& point) const {
  const QRect area = DrawingRect();
  const app::TWorldBox box = DrawnBox();
  if (!box.IsScalable() || geometry_.Layers().empty() || area.width() <= 0 || area.height() <= 0) return {};
  const app::TWorldPoint world = app::TElevationGeometry::ToWorld(point.x() - area.left(), point.y() - area.top(),
                                                                  box, area.width(), area.height());
  return QString::fromStdString(app::TElevationGeometry::DepthCaption(world.Y));
}

void TElevationForm::SetPrintDialog(PrintDialogFunction dialog) { PrintDialog() = std::move(dialog); }

void TElevationForm::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QString::fromLatin1(kPrintJobTitle));
  if (!RunPrintDialog(printer, this)) return;
  if (!PrintTo(printer)) ui::Error(this, tr("The printer could not be started."));
}

// Orientation and job name are set again because PrintTo can be called without PrintClick.
// LoadValues first, so the page shows the current data. The page rect is the printable area's size
// in device pixels at the origin. The result is false if the painter cannot begin on the printer,
// otherwise whatever end() reports.
bool TElevationForm::PrintTo(QPrinter& printer) {
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QString::fromLatin1(kPrintJobTitle));
  LoadValues();
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
  PaintElevationPage(painter, page, geometry_, title_->font(), printer.resolution());
  return painter.end();
}

}  // namespace korven::window
