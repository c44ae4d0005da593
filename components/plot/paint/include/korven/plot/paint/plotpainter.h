// The one painting routine of a graph: the window, a printer page, a bitmap
// and a vector drawing (SVG, PDF) all go through PaintPlot, parameterised
// by the output surface's rectangle and resolution, so that they look the
// same; and the one builder of the scenes of printer pages and pictures,
// OutputScene. Needs Qt Gui only.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "korven/plot/graphplot.h"
#include "korven/plot/plotgeometry.h"

class QPainter;

namespace korven::plot {

// One entry of a legend: a result curve and the text it is listed with.
struct TLegendEntry {
  int Curve = 0;
  QString Text;
};

// What a paint needs besides the plot itself.
struct TPlotScene {
  TPlotRange View;
  TPlotLayout Layout;
  int DpiX = 96;
  int DpiY = 96;
  // The legend in legend order: the active curves.
  std::vector<TLegendEntry> Legend;
  // Draw the legend box (printer pages and pictures; the window shows its
  // own legend control instead).
  bool LegendBox = false;
  // Top-left corner of the legend box as a share of the plot rectangle's
  // width and height (a legend the user has moved in the window).
  QPointF LegendAt{0.75, 0.75};
  // The legend box goes to the first corner of the plot where it covers
  // no curve (PlaceLegend) instead of LegendAt.
  bool LegendAuto = false;
  // The printer versions of the soil pictures.
  bool PrinterPatterns = false;
};

// The plot font (Times New Roman) at a pixel height and weight.
QFont PlotFont(int pixelHeight, bool bold = false);

// The text unit H of a plot on a surface of `dpiY` pixels per inch.
int PlotTextUnit(const TGraphPlot& plot, int dpiY);

// The title of an axis: its caption and, when it has a unit string, the
// unit label in parentheses.
QString AxisTitle(const std::string& caption, const std::string& units, int system);

// The active curves and their legend texts (display names passed through
// the plot's caption handler), in curve order.
std::vector<TLegendEntry> ActiveLegend(const TGraphPlot& plot);

// Position of curve `curve` among the active curves (its colour), or -1.
int ActivePosition(const TGraphPlot& plot, int curve);

// Paints the whole graph on the painter's device.
void PaintPlot(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene);

// The layout rules of a surface (plotgeometry.h): the window's, a picture
// file's, or a printer page's.
enum class TSceneLayout { Screen, Bitmap, Printer };

// Lays a graph out in `client` (device pixels) at a resolution.
TPlotLayout LayOutPlot(const TGraphPlot& plot, const TIntRect& client, int dpiX, int dpiY, TSceneLayout rules);

// A printer page or a picture a scene is drawn on.
struct TSceneSurface {
  TIntRect Client;  // where the graph goes, in device pixels
  int DpiX = 96;
  int DpiY = 96;
  TSceneLayout Layout = TSceneLayout::Bitmap;
  bool PrinterPatterns = false;  // the printer versions of the soil pictures
};

// The scene of a graph on a printer page or in a picture, with its legend
// box: `view` and `legend` are the window's (or, for a graph drawn without
// a window, its full range and its active curves), `legendAt` the legend
// box's place as a share of the plot rectangle. The printer, the plot
// window's pictures and the pictures written without a window all take
// their scenes from here.
TPlotScene OutputScene(const TGraphPlot& plot, const TPlotRange& view, std::vector<TLegendEntry> legend,
                       const TSceneSurface& surface, QPointF legendAt);

// How the entries of a legend box are set: in columns of `Rows` entries
// at a font of `FontPixels`. A legend taller than the plot gets more
// columns and, when those do not fit across, a smaller font, rather than
// losing its last entries.
struct TLegendArrangement {
  QSize Size;           // the whole box; empty when no visible curve is listed
  int Columns = 1;
  int Rows = 0;
  int FontPixels = 0;
  int TextHeight = 0;   // of one entry's line
  int ColumnWidth = 0;
};
TLegendArrangement ArrangeLegendBox(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene);

// The legend box of a scene: how it is set and where. A box placed by
// PlaceLegend may take more columns or a smaller font to find a place
// clear of the curves.
struct TLegendBox {
  TLegendArrangement Arranged;
  QRect Rect;
};
TLegendBox LegendBox(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene);

// Size of the legend box of a scene (width, height in pixels); zero when no
// visible curve is listed.
QSize LegendBoxSize(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene);
// Where the legend box goes: placed by PlaceLegend when the scene says so,
// otherwise at the legend's place as a share of the plot rectangle; moved
// back inside the plot when it would cross the frame.
QRect LegendBoxRect(QPainter& painter, const TGraphPlot& plot, const TPlotScene& scene);

// Where a legend of `size` goes in the plot rectangle `plotRect` showing
// `view`, `gap` pixels from the frame: the first of the lower right, lower
// left, upper right and upper left corners where it covers no point of a
// drawn curve and no line between two; failing that the middle of a side
// that does; failing that the place that covers fewest points. Always
// wholly inside the plot when it fits there. `clear` (when given) tells
// whether the place hides nothing.
QRect PlaceLegend(const TGraphPlot& plot, const TPlotRange& view, const TIntRect& plotRect, QSize size, int gap,
                  bool* clear = nullptr);

}  // namespace korven::plot
