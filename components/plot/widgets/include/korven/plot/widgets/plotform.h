// TPlotForm: the window that draws one TGraphPlot. A framed plot area with
// scaled axes, dotted grid, titles, the curves in the colour cycle with
// their markers, a movable legend, the soil-layer strip beside the depth
// axis, a read-out of the data under the mouse in the caption, rubber-band
// zoom (left button) and zoom-out (right button), and the "&Plot" menu with
// printing and saving. The window, the printer page and the saved pictures
// are all painted by PaintPlot.
//
// Keys: Ctrl+Z opens the "&Plot" menu; on the plot, + and - zoom in and
// out about the middle, Home shows the full range again; in the legend,
// the arrow keys choose an entry, Space shows or hides its curve and
// Ctrl+arrow moves the legend.
#pragma once

#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "korven/plot/graphplot.h"
#include "korven/plot/plotgeometry.h"
#include "korven/plot/widgets/pagesetupdialog.h"
#include "korven/plot/paint/pagefooter.h"
#include "korven/plot/paint/plotexport.h"
#include "korven/plot/paint/plotpainter.h"
#include "korven/ui/mdichild.h"

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

namespace korven::plot {

class TPlotCanvas;
class TPlotLegend;

// Items of the "&Plot" menu, for keyboard and tests.
struct TPlotMenuItems {
  QAction* ShowLegend = nullptr;
  QAction* ShowSoilLayer = nullptr;
  QAction* ShowWall = nullptr;
  QMenu* Markers = nullptr;
  QMenu* FontSize = nullptr;
  QMenu* LineWidth = nullptr;
  QAction* GraphTitle = nullptr;
  QAction* EditLegend = nullptr;
  QAction* ActiveCurves = nullptr;
  QAction* AddMeasured = nullptr;
  QAction* Print = nullptr;
  QAction* PageSetup = nullptr;
  QAction* SaveToDisk = nullptr;
  QAction* CurveSeparator = nullptr;
};

// What the application tells a plot window about the page it prints: the
// PDF file proposed when there is no printer, and the page's footer.
struct TPrintSource {
  QString PdfFile;
  TPageFooter Footer;
};
using PrintSourceFunction = std::function<TPrintSource(const TGraphPlot& plot)>;

// Printing on a machine without a printer: the print dialog offers a PDF
// file, proposed as `pdfFile` unless one was chosen before. A machine with
// a printer keeps its own.
void OfferPdfWithoutPrinter(QPrinter& printer, const QString& pdfFile);

class TPlotForm : public QWidget, public ui::TMdiChild {
  Q_OBJECT

 public:
  explicit TPlotForm(TGraphPlot& plot, QWidget* parent = nullptr);
  ~TPlotForm() override;

  TGraphPlot& Plot() const { return plot_; }
  const TPlotRange& View() const { return view_; }
  const TPlotRange& FullRange() const { return full_; }
  // The screen layout of the plot area.
  const TPlotLayout& Layout() const { return layout_; }
  // The legend: the active curves with their texts, in legend order.
  const std::vector<TLegendEntry>& Legend() const { return legend_; }
  QWidget* Canvas() const;
  TPlotLegend* LegendControl() const { return legendControl_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  QMenu* PlotMenu() const { return plotMenu_; }
  const TPlotMenuItems& MenuItems() const { return items_; }
  // The curve items at the end of the menu, in legend order.
  std::vector<QAction*> CurveItems() const;
  TPageSetupDialog& PageSetup() { return pageSetup_; }
  // The printer of this window, created on first use.
  QPrinter& Printer();
  // False when the graph's values cannot be scaled: the window closes.
  bool Scaled() const { return scaled_; }

  // Commands of the "&Plot" menu.
  void ShowLegendClick();
  void ShowSoilLayerClick();
  void SetMarkers(int every);
  void SetFontSize(int sizeFont);
  void SetLineWidth(int widthLine);
  void GraphTitleClick();
  void EditLegendClick();
  void ActiveCurvesClick();
  void AddMeasuredCurveClick();
  void PrintClick();
  void PageSetupClick();
  // Saves the picture as BMP, PNG, SVG or PDF, by the file name's extension
  // or else the chosen filter, at the size of the Save Attributes dialog.
  void SaveToDiskClick();
  // Shows or hides a result curve (a curve item, a double click in the
  // legend).
  void ToggleCurve(int curve);

  // Zooms to the rectangle between two pixels of the plot area, as a
  // rubber band does; nothing when they share a row or a column.
  void ZoomBand(QPoint from, QPoint to);
  // Doubles the view about a pixel of the plot area, up to the full range.
  void ZoomOut(QPoint at);
  void ShowFullRange();

  // The data under a pixel of the canvas, clamped into the plot area, as
  // the caption shows it.
  QString ReadOut(QPoint at) const;

  // Paints one page on a printer inside the page-setup margins, the
  // footer at its foot.
  void PrintTo(QPrinter& printer);
  // The application's word on printed pages (process-wide; none: a PDF
  // named after the graph in the current folder, a footer without project).
  static void SetPrintSource(PrintSourceFunction source);
  TPrintSource PrintSource() const;
  // Saves the picture of the graph: a bitmap laid out at the screen's
  // resolution as the window shows it (BMP) or laid out at `ppi` (PNG, SVG,
  // PDF), with the legend box where the legend is in the window.
  bool SavePicture(const QString& fileName, TPictureFormat format, QSize pixels, int ppi, QString* error);

  // The scene of the window itself.
  TPlotScene ScreenScene() const;

  // The user moved the legend (dragged it, or Ctrl+arrow): from now on it
  // stays where it was put, and printed pages and pictures take its place.
  // Until then the legend goes to the first corner of the plot where it
  // hides no curve, in the window and in every picture.
  void LegendMovedByUser() { legendMoved_ = true; }
  bool LegendMoved() const { return legendMoved_; }

  // A plot window holds no project values: nothing to store.
  bool StoreValues() override { return true; }

  // A factory for TGraphPlot::SetWindowFactory: each window opens
  // maximized as a child of `area`, or as a top-level window without one.
  static PlotWindowFactory Factory(QMdiArea* area);
  // The same with the main window's way of adding a child to its area.
  using AddChild = std::function<QMdiSubWindow*(QWidget* widget)>;
  static PlotWindowFactory Factory(AddChild addChild);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class TPlotCanvas;
  friend class TPlotLegend;

  void BuildMenu();
  void BuildLegend();
  void LayOut(bool placeLegend);
  void KeepLegendInside();
  // Sizes the legend for the plot area and, unless the user has moved it,
  // puts it where it hides no curve.
  void FitLegend();
  void PlaceLegendClear();
  void PlotMenuAboutToShow();
  void Repaint();
  void CheckCurves();
  int ScreenDpiX() const;
  int ScreenDpiY() const;
  // Where the legend sits in the window, as a share of the canvas: the
  // legend box of printed pages and pictures takes the same place.
  QPointF WindowLegendAt() const;
  void ReleasePlot();

  TGraphPlot& plot_;
  TPlotRange view_;
  TPlotRange full_;
  TPlotLayout layout_;
  bool scaled_ = true;
  std::vector<TLegendEntry> legend_;
  int builtCurveCount_ = 0;
  bool legendToPlace_ = true;
  bool legendMoved_ = false;
  TPlotCanvas* canvas_ = nullptr;
  TPlotLegend* legendControl_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QMenu* plotMenu_ = nullptr;
  TPlotMenuItems items_;
  std::vector<QAction*> curveItems_;
  TPageSetupDialog pageSetup_;
  std::unique_ptr<QPrinter> printer_;
  bool released_ = false;
  // The last Save Attributes entries of this window.
  double saveHeight_ = 4;
  double saveWidth_ = 6;
  int savePixelsPerInch_ = 72;
};

}  // namespace korven::plot
