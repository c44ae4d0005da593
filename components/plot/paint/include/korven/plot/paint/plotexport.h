// Pictures of a graph in files: a bitmap (BMP, PNG) or a vector drawing
// (SVG, PDF), all painted by PaintPlot. Used by the plot window's "Save To
// Disk" and by the graphs written without a display.
#pragma once

#include <QSize>
#include <QString>

class QPainter;
#include <functional>
#include <optional>

#include "korven/plot/graphplot.h"
#include "korven/plot/paint/plotpainter.h"

namespace korven::files {
class Replacement;
}

namespace korven::plot {

enum class TPictureFormat { Bmp, Png, Svg, Pdf };

// The format named by a file suffix (bmp, png, svg, pdf; case ignored).
std::optional<TPictureFormat> PictureFormatOf(const QString& suffix);
QString PictureSuffix(TPictureFormat format);

// Pictures of more pixels than this are refused as out of memory: a
// bitmap of this size takes a gigabyte.
inline constexpr long long kMaxPicturePixels = 1LL << 28;
inline constexpr const char* kNotEnoughMemory = "There is not enough memory to complete this task.";

// Pixels of a picture of `widthIn` x `heightIn` inches at `ppi`; an empty
// size when it would exceed kMaxPicturePixels.
QSize PicturePixels(double widthIn, double heightIn, long long ppi);

struct TPictureRequest {
  TPictureFormat Format = TPictureFormat::Png;
  QSize Pixels;            // size of the picture
  int FilePpi = 96;        // resolution recorded in bitmaps; scale of vector pages
};

// Paints `scene` (laid out for a surface of Pixels) into a file, which
// takes the place of an old one only once it is complete (an old picture is
// never left empty or cut). False with a message when the picture cannot be
// made or written.
bool WritePicture(const QString& fileName, const TGraphPlot& plot, const TPlotScene& scene,
                  const TPictureRequest& request, QString* error, files::Replacement* set = nullptr);
// The same for any drawing: `paint` draws on a surface of request.Pixels;
// `title` names the document (SVG and PDF). With `set`, the picture is
// written into it and takes its place when the set is committed, with the
// other files of the set; a picture that fails gives the whole set up.
bool WriteDrawing(const QString& fileName, const TPictureRequest& request, const QString& title,
                  const std::function<void(QPainter&)>& paint, QString* error,
                  files::Replacement* set = nullptr);

// Makes every result curve take part in the graph except those beyond the
// twentieth, as a new plot window does.
void ActivateCurves(TGraphPlot& plot);

// The scene of a graph drawn without a window on a picture of `pixels` at
// `dpi`: the full range of its data, the bitmap layout, and the legend box
// in the first corner of the plot where it hides no curve (PlaceLegend).
// False when the values cannot be scaled.
bool StandaloneScene(const TGraphPlot& plot, QSize pixels, int dpi, TPlotScene& scene);

}  // namespace korven::plot
