#include "korven/paint/projectpictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "korven/paint/elevationpaint.h"

namespace korven::paint {

namespace {

std::filesystem::path FileName(const TPictureSet& set, const std::string& name) {
  return set.Folder / (set.Stem + "-" + name + "." + plot::PictureSuffix(set.Format).toStdString());
}

plot::TPictureRequest RequestOf(const TPictureSet& set) {
  plot::TPictureRequest request;
  request.Format = set.Format;
  request.Pixels = set.Pixels;
  request.FilePpi = set.Dpi;
  return request;
}

}  // namespace

TPicturesWritten WriteProjectPictures(const app::TProgramData& data, const TGridTable& layers,
                                      app::TResultGraphs& graphs, const TPictureSet& set) {
  TPicturesWritten done;
  const bool bounds = data.SettlementBounds != 0;
  done.BoundsLeftOut = !bounds;
  const plot::TPictureRequest request = RequestOf(set);
  for (const app::TGraphDescriptor& row : app::kResultGraphs) {
    TGraphPlot& graph = row.Of(graphs);
    if (!bounds && row.NeedsBounds) continue;
    plot::ActivateCurves(graph);
    plot::TPlotScene scene;
    if (!plot::StandaloneScene(graph, set.Pixels, set.Dpi, scene)) {
      done.Unscaled.push_back(row.FileName);
      continue;
    }
    scene.PrinterPatterns = true;
    const std::filesystem::path file = FileName(set, row.FileName);
    QString error;
    if (plot::WritePicture(QString::fromStdString(file.string()), graph, scene, request, &error))
      done.Written.push_back(file);
    else
      done.Errors.push_back(error.toStdString());
  }

  app::TElevationGeometry geometry;
  geometry.Build(data, layers);
  const std::filesystem::path file = FileName(set, "elevation");
  QString error;
  if (WriteElevationPicture(QString::fromStdString(file.string()), geometry, request, &error))
    done.Written.push_back(file);
  else
    done.Errors.push_back(error.toStdString());
  return done;
}

bool WriteElevationPicture(const QString& fileName, const app::TElevationGeometry& geometry,
                           const plot::TPictureRequest& request, QString* error) {
  const double scale = request.FilePpi / 96.0;
  return plot::WriteDrawing(
      fileName, request, QStringLiteral("Elevation View"),
      [&](QPainter& painter) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(std::max(1, static_cast<int>(12 * scale + 0.5)));
        painter.setFont(font);
        painter.setRenderHint(QPainter::Antialiasing, true);
        PaintElevationView(painter, QRect(QPoint(0, 0), request.Pixels), geometry, {}, scale);
      },
      error);
}

}  // namespace korven::paint
