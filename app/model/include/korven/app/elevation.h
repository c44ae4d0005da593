// The elevation view of a project as plain geometry: the drilled shaft (and
// its bell) as quadrilaterals in world coordinates, the soil layers, the
// world box that holds them, its widening to the shape of a window, the
// mapping between world and pixel coordinates, and the texts written on the
// view. The window, the printout and `korven plot` draw from this.
//
// World coordinates are in the project's length unit. X is horizontal with
// 0 on the shaft axis; Y grows downward. The ground surface lies at
// Y = 2·B (B the smallest trial diameter), so the shaft head sticks up 2·B
// above the ground and a depth d below the ground is drawn at Y = d + 2·B.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "korven/app/programdata.h"
#include "korven/input/gridtable.h"

namespace korven::app {

struct TWorldPoint {
  long double X = 0;
  long double Y = 0;
};

// Four corners of a shaft piece. They are stored top-left, top-right,
// bottom-left, bottom-right and drawn as the outline TL, TR, BR, BL.
struct TElevationShape {
  TWorldPoint TopLeft, TopRight, BottomLeft, BottomRight;
  std::array<TWorldPoint, 4> Outline() const { return {TopLeft, TopRight, BottomRight, BottomLeft}; }
};

struct TWorldBox {
  long double XMin = -10;
  long double XMax = 10;
  long double YMin = 0;
  long double YMax = 10;
  // A box of zero (or undefined) width or height cannot be drawn.
  bool IsScalable() const;
};

// One soil layer from the top down; depths below the ground in project units.
struct TElevationLayer {
  int SoilType = 1;
  long double Top = 0;
  long double Bottom = 0;
};

struct TPixelPoint {
  int x = 0;
  int y = 0;
};

class TElevationGeometry {
 public:
  // Rebuilds the shapes and the base box from the project and its layer
  // grid (what the view does each time it becomes active). Without layers
  // only the shapes are cleared and the base box stays as it was.
  void Build(const TProgramData& data, const TGridTable& layers);
  // The same from plain values: smallest diameter, proposed length (DGH),
  // base-to-stem diameter ratio, bell angle in degrees, layers top down.
  void Build(long double diameter, long double proposedLength, long double ratio,
             long double bellAngle, std::vector<TElevationLayer> layers);
  // The layers of a layer grid (soil type and bottom depth of each row).
  static std::vector<TElevationLayer> LayersOf(const TGridTable& layers);

  const std::vector<TElevationShape>& Shapes() const { return shapes_; }
  const std::vector<TElevationLayer>& Layers() const { return layers_; }
  // B, the smallest trial diameter.
  long double Diameter() const { return diameter_; }
  // The length drawn: DGH, or the last layer's bottom when DGH is below 0.0001.
  long double ShaftLength() const { return length_; }
  long double GroundY() const { return 2 * diameter_; }
  long double WorldY(long double depth) const { return depth + 2 * diameter_; }

  // The smallest box holding every shape corner and, downward, the drawn
  // bottom of the last layer; X from -10 to 10 and Y from 0 to 10 before
  // the first build.
  const TWorldBox& BaseBox() const { return base_; }
  // The base box widened to the aspect ratio of a width × height area:
  // both X limits are multiplied by a = (width/height)/(X range/Y range)
  // when a >= 1, otherwise both Y limits are divided by a. Returns the base
  // box unchanged when the area or the base box has no extent.
  TWorldBox DrawnBox(double width, double height) const;

  // World to pixel in an area of width × height pixels showing `box`:
  // x = round(width·(X − XMin)/(XMax − XMin)), y likewise. The box must be
  // scalable.
  static TPixelPoint ToPixel(const TWorldPoint& point, const TWorldBox& box, double width, double height);
  // Pixel back to world, the inverse of ToPixel.
  static TWorldPoint ToWorld(double x, double y, const TWorldBox& box, double width, double height);

  // The label the view writes for a layer: "depth= 0 - 20; Sand" for sand,
  // clay, gravelly sand and gravel (placed one text height below the
  // layer's top line), the type name alone for the others (placed at the
  // top line).
  static std::string ViewLabel(const TElevationLayer& layer);
  static bool ViewLabelBelowTop(int soilType);
  // The label of the printed profile: always "depth= top - bottom; name".
  static std::string PrintLabel(const TElevationLayer& layer);
  // The caption while the mouse is over the view: "  Depth: " and the world
  // Y in fixed notation with one decimal.
  static std::string DepthCaption(long double worldY);

 private:
  std::vector<TElevationShape> shapes_;
  std::vector<TElevationLayer> layers_;
  long double diameter_ = 0;
  long double length_ = 0;
  TWorldBox base_;
};

}  // namespace korven::app
