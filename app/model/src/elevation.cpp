/*
 * Turns the project's layers and shaft into world-coordinate shapes for the elevation view, with x
 * across the shaft (centred on 0) and y as depth from 0 downward. Build must run first: it stores
 * the layers, the shaft rectangle, an optional bell and the base box. DrawnBox stretches that box
 * to a drawing area's proportions, and ToPixel and ToWorld convert through the box it returns. The
 * label and caption functions give the text drawn beside layers and at the pointer, using the
 * user's decimal separator.
 */
#include "korven/app/elevation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "korven/app/soiltables.h"
#include "korven/units/numtext.h"

namespace korven::app {

namespace {

// The bell height uses pi to four decimals.
constexpr long double kPiBell = 3.1416L;
// Proposed lengths below this count as "not given": the shaft then reaches
// the bottom of the last layer.
constexpr long double kNoLength = 0.0001L;
// Depths read to 10 significant digits: a converted 3.6576000000001463
// reads 3.6576.
constexpr int kLabelDigits = 10;

std::string Depth(long double value) { return FormatGeneral(value, kLabelDigits, UserDecimalSeparator()); }

std::string DepthRange(const TElevationLayer& layer) {
  return "depth= " + Depth(layer.Top) + " - " + Depth(layer.Bottom) + "; ";
}

bool Finite(long double v) { return std::isfinite(static_cast<double>(v)); }

}  // namespace

bool TWorldBox::IsScalable() const {
  return Finite(XMin) && Finite(XMax) && Finite(YMin) && Finite(YMax) && XMax > XMin && YMax > YMin;
}

// The depth column holds each layer's bottom; each top is the previous bottom and the first is 0,
// so depths 10 and 25 give layers 0–10 and 10–25.
std::vector<TElevationLayer> TElevationGeometry::LayersOf(const TGridTable& layers) {
  std::vector<TElevationLayer> out;
  long double top = 0;
  for (int row = 0; row < layers.RowCount(); ++row) {
    TElevationLayer layer;
    layer.SoilType = layers.Column(kColSoilType).GetInteger(row);
    layer.Top = top;
    layer.Bottom = layers.Column(kColDepth).GetFloat(row);
    top = layer.Bottom;
    out.push_back(layer);
  }
  return out;
}

void TElevationGeometry::Build(const TProgramData& data, const TGridTable& layers) {
  Build(data.DSTART, data.DGH, data.RATIO, data.BELANGL, LayersOf(layers));
}

void TElevationGeometry::Build(long double diameter, long double proposedLength, long double ratio,
                               long double bellAngle, std::vector<TElevationLayer> layers) {
  shapes_.clear();
  layers_ = std::move(layers);
  if (layers_.empty()) return;

  const long double B = diameter;
  const long double lastBottom = layers_.back().Bottom;
  // With no length given, e.g. 0, the shaft runs to the last layer's bottom.
  const long double L = proposedLength < kNoLength ? lastBottom : proposedLength;
  diameter_ = B;
  length_ = L;
  // The drawn shaft reaches two diameters below its length: L 79 and B 3 give 85.
  const long double foot = L + 2 * B;

  shapes_.push_back({{-B / 2, 0}, {B / 2, 0}, {-B / 2, foot}, {B / 2, foot}});
  if (bellAngle > 0) {
    // Degrees become radians with the four-decimal pi; the bell's side leans theta from the
    // vertical, so its height is overhang / tan(theta). B 3, ratio 3 and 45 degrees give base 9,
    // overhang 3 and a height of about 3.
    const long double theta = bellAngle * kPiBell / 180;
    const long double base = ratio * B;
    const long double overhang = (base - B) / 2;
    const long double height = overhang * std::cos(theta) / std::sin(theta);
    shapes_.push_back({{-B / 2, foot - height}, {B / 2, foot - height}, {-base / 2, foot}, {base / 2, foot}});
  }

  // The box starts at the shaft's top-left corner and grows over every point of every shape.
  const TWorldPoint& first = shapes_.front().TopLeft;
  TWorldBox box{first.X, first.X, first.Y, first.Y};
  for (const TElevationShape& shape : shapes_)
    for (const TWorldPoint& p : shape.Outline()) {
      box.XMin = std::min(box.XMin, p.X);
      box.XMax = std::max(box.XMax, p.X);
      box.YMin = std::min(box.YMin, p.Y);
      box.YMax = std::max(box.YMax, p.Y);
    }
  // Keeps the layers below a shorter shaft in view, down to two diameters under the last layer.
  box.YMax = std::max(box.YMax, lastBottom + 2 * B);
  base_ = box;
}

TWorldBox TElevationGeometry::DrawnBox(double width, double height) const {
  TWorldBox box = base_;
  // A zero or negative area or a degenerate box leaves the box unscaled.
  if (!(width > 0) || !(height > 0) || !box.IsScalable()) return box;
  // a is the area's width/height over the box's, and one axis is widened so that both ratios
  // match. A 400×200 area and a box 10 wide and 100 deep give a = 20, so x −5..5 becomes
  // −100..100. Scaling about 0 keeps the shaft centred and the top at depth 0.
  const long double a = (static_cast<long double>(width) / height) /
                        ((box.XMax - box.XMin) / (box.YMax - box.YMin));
  if (a >= 1) {
    box.XMin *= a;
    box.XMax *= a;
  } else {
    box.YMin /= a;
    box.YMax /= a;
  }
  return box;
}

TPixelPoint TElevationGeometry::ToPixel(const TWorldPoint& point, const TWorldBox& box, double width,
                                        double height) {
  const long double x = width * (point.X - box.XMin) / (box.XMax - box.XMin);
  const long double y = height * (point.Y - box.YMin) / (box.YMax - box.YMin);
  // Far outside the area (a huge overhang) the pixel is clamped rather than
  // overflowing the integer.
  auto round = [](long double v) {
    // Keeps the value inside int range before rounding.
    v = std::clamp(v, -1.0e9L, 1.0e9L);
    return static_cast<int>(std::lround(static_cast<double>(v)));
  };
  return {round(x), round(y)};
}

TWorldPoint TElevationGeometry::ToWorld(double x, double y, const TWorldBox& box, double width,
                                        double height) {
  // Inverse of ToPixel for the same box and area.
  return {box.XMin + x / width * (box.XMax - box.XMin), box.YMin + y / height * (box.YMax - box.YMin)};
}

// True for exactly the four types whose ViewLabel begins with the depth range.
bool TElevationGeometry::ViewLabelBelowTop(int soilType) {
  return soilType == kSand || soilType == kClay || soilType == kGravellySand || soilType == kGravel;
}

std::string TElevationGeometry::ViewLabel(const TElevationLayer& layer) {
  switch (layer.SoilType) {
    case kSand: return DepthRange(layer) + "Sand";
    case kClay: return DepthRange(layer) + "Clay";
    case kGravellySand: return DepthRange(layer) + "Gravelly Sand";
    case kGravel: return DepthRange(layer) + "Gravel";
    case kClayShale: return "Shale";
    case kStrongRock:
    case kStrongRockBoth: return "Strong Rock";
    case kDecomposedRock: return "Decomposed Rock";
    case kWeakRock: return "Weak Rock";
    default: return {};
  }
}

std::string TElevationGeometry::PrintLabel(const TElevationLayer& layer) {
  static const char* const kNames[kSoilTypeCount] = {"Sand",      "Clay",        "Shale",
                                                     "Strong Rock", "Decomposed Rock", "Soft Rock",
                                                     "Strong Rock", "Gravelly Sand", "Gravel"};
  const int type = layer.SoilType;
  // A type outside 1..kSoilTypeCount still gets its depth range, with no name after it.
  const std::string name = type >= 1 && type <= kSoilTypeCount ? kNames[type - 1] : "";
  return DepthRange(layer) + name;
}

std::string TElevationGeometry::DepthCaption(long double worldY) {
  // Fixed notation with one decimal after rounding to six significant
  // digits; beyond six digits before the point the general form is used.
  double value = static_cast<double>(worldY);
  std::string text;
  // From 999999.5 up, the value would round to seven digits before the point.
  if (!std::isfinite(value) || std::fabs(value) >= 999999.5) {
    text = FormatGeneral(worldY, 6, UserDecimalSeparator());
  } else {
    char buffer[64];
    // Five decimals in scientific form keep six significant digits; reading them back and printing
    // one fixed decimal turns 1234.5678 into 1.23457e+03, 1234.57 and then "1234.6".
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 5);
    std::from_chars(buffer, r.ptr, value);
    r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    text.assign(buffer, r.ptr);
    // A small negative such as −0.04 would print as "-0.0".
    if (text == "-0.0") text = "0.0";
    std::replace(text.begin(), text.end(), '.', UserDecimalSeparator());
  }
  return "  Depth: " + text;
}

}  // namespace korven::app
