// Tool-bar pictures of the main window, drawn with QPainter on a 25 × 25
// grid so that they stay sharp at any screen scale.
#pragma once

#include <QIcon>

class QPainter;
class QRectF;

namespace korven::window {

enum class ToolIcon {
  None,  // no picture
  NewFile,
  OpenFile,
  SaveFile,
  RunDataFile,
  SoilLayerData,
  ViewOutput,
  ViewSoilProfile,
  CombinedUltimate,
  CombinedDesign,
  LoadSettlement,
};

// An icon that paints the picture at whatever size and pixel ratio it is
// asked for; the disabled state is drawn in grey. A null icon for None.
QIcon MakeToolIcon(ToolIcon kind);

// Paints the picture into `rect` (any size; drawn on a 25 × 25 grid).
void PaintToolIcon(QPainter& painter, const QRectF& rect, ToolIcon kind);

}  // namespace korven::window
