// Graph data model: the curves and display settings of one x-y graph. The
// application owns one TGraphPlot per kind of result graph, fills its curves
// after each analysis and asks it to show itself. Besides the result curves a
// plot holds a list of layer curves that describe the soil profile (one curve
// per layer: a single point whose X is a hatch pattern code and whose Y is
// the depth of the layer's bottom).
//
// The window that draws the graph is supplied by the user-interface layer
// through TPlotWindow and a factory; the plot owns it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korven {

class TGraphPlot;

// One point of a curve, in real units. A new point is (0, 0).
struct TFloatPoint {
  long double X = 0.0L;
  long double Y = 0.0L;
};

// One curve: a polyline drawn in point order.
class TLine {
 public:
  TLine(TGraphPlot& plot, long double number, int pointCount);

  int PointCount() const { return static_cast<int>(points_.size()); }
  // Keeps the first points or appends (0, 0) points; n below 0 counts as 0.
  void SetPointCount(int n);
  TFloatPoint& Point(int j);
  const TFloatPoint& Point(int j) const;
  std::vector<TFloatPoint>& Points() { return points_; }
  const std::vector<TFloatPoint>& Points() const { return points_; }
  TGraphPlot& Plot() const { return *plot_; }

  // Default number of the curve: the number of result curves when it was
  // created, plus 1.
  long double Number;
  // Empty: the plot's default name is used.
  std::string Name;
  // Drawn; toggled by the user from the legend or the menu.
  bool Visible = true;
  // Takes part in the graph at all (legend, menu, colour, drawing).
  bool Active = true;
  // Readings rather than a prediction (a measured load test): drawn as a
  // marker at every point, without a line between them.
  bool MarkersOnly = false;

 private:
  TGraphPlot* plot_;
  std::vector<TFloatPoint> points_;
};

// The window that draws a plot, supplied by the user-interface layer.
class TPlotWindow {
 public:
  virtual ~TPlotWindow() = default;
  // Shows the window, restoring it to normal when it is minimized.
  virtual void ShowWindow() = 0;
};

using PlotWindowFactory = std::function<std::unique_ptr<TPlotWindow>(TGraphPlot& plot)>;

class TGraphPlot {
 public:
  // Curves after this many start inactive when a window is created.
  static constexpr int kActiveCurveLimit = 20;

  TGraphPlot();
  TGraphPlot(const TGraphPlot&) = delete;
  TGraphPlot& operator=(const TGraphPlot&) = delete;
  ~TGraphPlot();

  // Settings, with their defaults.
  std::string CurveName = "Curve #";  // prefix of default curve names
  std::string Caption;                 // window title, print job title
  bool ShowLegend = true;
  bool ShowLayers = false;             // soil-layer strip beside the depth axis
  bool ShowWall = false;               // stored only
  bool ShowThree = false;              // stored only
  bool ShowFontWidth = true;           // Font Size and Line Width menus offered
  int WallLineCount = 0;               // stored only
  int Markers = 1;                     // 0 none, n a marker at every n-th point
  int SizeFont = 10;                   // text size factor in tenths
  int LegendFont = 11;                 // base legend font size, points
  int WidthLine = 1;                   // curve line width factor
  std::string XCaption;
  std::string XUnits;                  // unit string of the x axis
  bool XOnTop = true;                  // x axis on top, y growing downward
  std::string YCaption;
  std::string YUnits;
  // A graph of load against settlement: the window offers to add a
  // measured load-test curve.
  bool AcceptsMeasured = false;
  std::string XCaption2, XUnits2, YCaption2, YUnits2;  // stored only
  std::string XCaption3, XUnits3, YCaption3, YUnits3;  // stored only
  // Called per active curve when the legend is built, with the curve's index
  // and its resolved name, which the handler may change.
  std::function<void(int index, std::string& value)> onGetCaption;

  // Unit system of the axis labels; assigning clamps to 1..3.
  int Units() const { return units_; }
  void SetUnits(int system);

  // Run-time state.
  std::string GraphTitle;     // edited through the graph caption dialog
  bool TitleAbove = false;    // true: above the plot, false: below
  long double LayerTop = 0;   // y value at which the first layer begins
  bool ActivityLimit = true;

  // Result curves.
  void SetCurveCount(int n);
  // Every result curve gets exactly max(n, 0) points (nothing without curves).
  void SetPointCount(int n);
  int CurveCount() const { return static_cast<int>(curves_.size()); }
  TLine& Curve(int i) const;
  TFloatPoint& Point(int i, int j) const { return Curve(i).Point(j); }
  // Points of the first result curve, 0 without curves.
  int PointCount() const;

  // Layer curves.
  void SetLayerCount(int n);
  void SetLayerPointCount(int n);
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  TLine& Layer(int i) const;
  TFloatPoint& LayerPoint(int i, int j) const { return Layer(i).Point(j); }

  // The curve's name, or CurveName followed by its number ("Curve #1").
  std::string CurveDisplayName(const TLine& curve) const;
  // The legend text of result curve i: its display name, passed through
  // onGetCaption.
  std::string LegendText(int i) const;

  // Creates the window on first use and shows it.
  void ShowPlot();
  bool WindowExists() const { return window_ != nullptr; }
  TPlotWindow* Window() const { return window_.get(); }
  // Gives up ownership of the window (when it closes itself); the next
  // ShowPlot builds a fresh one from the current data.
  std::unique_ptr<TPlotWindow> ReleaseWindow() { return std::move(window_); }
  static void SetWindowFactory(PlotWindowFactory factory);

 private:
  std::unique_ptr<TLine> NewCurve();
  static void Resize(std::vector<std::unique_ptr<TLine>>& list, int n, TGraphPlot& plot);

  int units_ = 1;
  std::vector<std::unique_ptr<TLine>> curves_;
  std::vector<std::unique_ptr<TLine>> layers_;
  std::unique_ptr<TPlotWindow> window_;
};

}  // namespace korven
