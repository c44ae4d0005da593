// The elevation view: a child window of the main window that draws the
// drilled shaft (and its bell) in the soil profile, shows the depth under
// the mouse in its caption and prints the profile on one landscape page.
// It reads the project and changes nothing in it.
#pragma once

#include <QWidget>
#include <functional>

#include "korven/app/elevation.h"
#include "korven/app/project.h"
#include "korven/ui/mdichild.h"

class QLabel;
class QPrinter;
class QPushButton;

namespace korven::window {

class TElevationForm : public QWidget, public ui::TMdiChild {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Elevation View";

  explicit TElevationForm(app::TProjectModel& project, QWidget* parent = nullptr);

  // Nothing to store: the view only reads the project.
  bool StoreValues() override { return true; }
  // Rebuilds the shaft and the layers from the project and repaints (what
  // the view does each time it becomes active).
  void LoadValues() override;

  const app::TElevationGeometry& Geometry() const { return geometry_; }
  // The part of the drawing area the world box is mapped onto: all of it
  // but a margin of kDrawingMargin pixels at the top and the bottom.
  static constexpr int kDrawingMargin = 8;
  QRect DrawingRect() const;
  // The world box shown in the drawing area at its present size.
  app::TWorldBox DrawnBox() const;
  // The area the profile is drawn in (mouse read-out, painting).
  QWidget* Canvas() const;
  QPushButton* PrintButton() const { return printButton_; }

  // Shows the printer dialog; true when the user confirmed. Tests replace it
  // so that no modal dialog opens; an empty function restores the Qt one.
  using PrintDialogFunction = std::function<bool(QPrinter& printer, QWidget* parent)>;
  static void SetPrintDialog(PrintDialogFunction dialog);

 public slots:
  // The "Print" button: landscape, job "Soil-Pile Profile", printer dialog,
  // one page.
  void PrintClick();

 public:
  // Prints the profile on `printer` without asking. False when the printer
  // could not be started.
  bool PrintTo(QPrinter& printer);
  // The caption for the mouse at a point of the drawing area ("  Depth: 6.0");
  // empty when the view cannot be scaled.
  QString DepthCaptionAt(const QPoint& canvasPoint) const;

 private:
  class DrawingArea;
  friend class DrawingArea;

  app::TProjectModel& project_;
  app::TElevationGeometry geometry_;
  QLabel* title_ = nullptr;
  QPushButton* printButton_ = nullptr;
  DrawingArea* canvas_ = nullptr;
};

}  // namespace korven::window
