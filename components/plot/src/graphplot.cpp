/*
 * Keeps the points of each curve and layer, and the plot that owns them as two lists of lines.
 * Lines are made by NewCurve and added or dropped from the end of a list. A curve's legend text
 * comes from its name or number, which onGetCaption can change. ShowPlot makes the plot's window
 * once, through a factory that all plots share, and shows it.
 */
#include "korven/plot/graphplot.h"

#include <algorithm>
#include <stdexcept>

#include "korven/units/numtext.h"
#include "korven/units/units.h"

namespace korven {

namespace {

// A function-local static, so the factory exists on first use; SetWindowFactory replaces it for
// every plot.
PlotWindowFactory& WindowFactory() {
  static PlotWindowFactory factory;
  return factory;
}

// Curve numbers are written like any real in general format.
constexpr int kNumberDigits = 15;

}  // namespace

// ---------------------------------------------------------------- TLine

TLine::TLine(TGraphPlot& plot, long double number, int pointCount)
    : Number(number), plot_(&plot), points_(static_cast<std::size_t>(std::max(0, pointCount))) {}

// A negative count gives an empty line; resizing keeps the existing points and adds default-made
// ones.
void TLine::SetPointCount(int n) { points_.resize(static_cast<std::size_t>(std::max(0, n))); }

TFloatPoint& TLine::Point(int j) {
  if (j < 0 || j >= PointCount()) throw std::out_of_range("Point index out of range");
  return points_[static_cast<std::size_t>(j)];
}

const TFloatPoint& TLine::Point(int j) const {
  if (j < 0 || j >= PointCount()) throw std::out_of_range("Point index out of range");
  return points_[static_cast<std::size_t>(j)];
}

// ---------------------------------------------------------------- TGraphPlot

TGraphPlot::TGraphPlot() = default;

TGraphPlot::~TGraphPlot() {
  window_.reset();  // the window goes before the curves it draws
}

void TGraphPlot::SetUnits(int system) { units_ = ClampUnits(system); }

// The number is one past the current curve count, and the point count is the first curve's, even
// when the new line becomes a layer.
std::unique_ptr<TLine> TGraphPlot::NewCurve() {
  return std::make_unique<TLine>(*this, static_cast<long double>(CurveCount() + 1), PointCount());
}

// Growing curves from 2 to 4 numbers the new ones 3 and 4, because each push raises CurveCount.
// New layers all get the same number.
void TGraphPlot::Resize(std::vector<std::unique_ptr<TLine>>& list, int n, TGraphPlot& plot) {
  n = std::max(0, n);
  while (static_cast<int>(list.size()) > n) list.pop_back();
  while (static_cast<int>(list.size()) < n) list.push_back(plot.NewCurve());
}

void TGraphPlot::SetCurveCount(int n) { Resize(curves_, n, *this); }
void TGraphPlot::SetLayerCount(int n) { Resize(layers_, n, *this); }

void TGraphPlot::SetPointCount(int n) {
  for (auto& curve : curves_) curve->SetPointCount(n);
}

void TGraphPlot::SetLayerPointCount(int n) {
  for (auto& layer : layers_) layer->SetPointCount(n);
}

TLine& TGraphPlot::Curve(int i) const {
  if (i < 0 || i >= CurveCount()) throw std::out_of_range("Curve index out of range");
  return *curves_[static_cast<std::size_t>(i)];
}

TLine& TGraphPlot::Layer(int i) const {
  if (i < 0 || i >= LayerCount()) throw std::out_of_range("Layer index out of range");
  return *layers_[static_cast<std::size_t>(i)];
}

// Reads only the first curve. SetPointCount gives all curves the same count.
int TGraphPlot::PointCount() const { return curves_.empty() ? 0 : curves_.front()->PointCount(); }

std::string TGraphPlot::CurveDisplayName(const TLine& curve) const {
  if (!curve.Name.empty()) return curve.Name;
  return CurveName + FormatGeneral(curve.Number, kNumberDigits);
}

std::string TGraphPlot::LegendText(int i) const {
  std::string text = CurveDisplayName(Curve(i));
  if (onGetCaption) onGetCaption(i, text);
  return text;
}

void TGraphPlot::ShowPlot() {
  if (!window_) {
    if (!WindowFactory()) return;
    // Curves past the limit are switched off only when the window is first made.
    if (ActivityLimit)
      for (int i = kActiveCurveLimit; i < CurveCount(); ++i) Curve(i).Active = false;
    window_ = WindowFactory()(*this);
    // A null window leaves window_ empty, so the next call tries again.
    if (!window_) return;
  }
  window_->ShowWindow();
}

void TGraphPlot::SetWindowFactory(PlotWindowFactory factory) { WindowFactory() = std::move(factory); }

}  // namespace korven
