/*
 * Writes a project's result graphs and its elevation view as picture files named after one stem,
 * and lists those names ahead of time. ProjectPictureFiles and WriteProjectPictures walk
 * kResultGraphs with the same rule: graphs that need settlement bounds are left out when
 * SettlementBounds is 0, and the elevation picture comes last. All pictures go through one
 * files::Replacement that is committed only after the last one is written. The elevation picture
 * is painted by PaintElevationView at the file's pixels per inch.
 */
#include "korven/paint/projectpictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "korven/paint/elevationpaint.h"
#include "korven/platform/files.h"

namespace korven::paint {

namespace {

// For Stem "pier" and name "elevation" the path is Folder/pier-elevation. followed by the format's
// suffix.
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

std::vector<std::filesystem::path> ProjectPictureFiles(const app::TProgramData& data, const TPictureSet& set) {
  const bool bounds = data.SettlementBounds != 0;
  std::vector<std::filesystem::path> files;
  for (const app::TGraphDescriptor& row : app::kResultGraphs)
    if (bounds || !row.NeedsBounds) files.push_back(FileName(set, row.FileName));
  files.push_back(FileName(set, "elevation"));
  return files;
}

TPicturesWritten WriteProjectPictures(const app::TProgramData& data, const TGridTable& layers,
                                      app::TResultGraphs& graphs, const TPictureSet& set) {
  TPicturesWritten done;
  const bool bounds = data.SettlementBounds != 0;
  done.BoundsLeftOut = !bounds;
  const plot::TPictureRequest request = RequestOf(set);
  // The pictures replace the old ones together: a full disk under the fifth
  // leaves the first four as they were.
  files::Replacement pictures;
  std::vector<std::filesystem::path> written;
  QString error;
  for (const app::TGraphDescriptor& row : app::kResultGraphs) {
    TGraphPlot& graph = row.Of(graphs);
    // Uses the same test as ProjectPictureFiles, so the two lists of names agree apart from graphs
    // that cannot be scaled.
    if (!bounds && row.NeedsBounds) continue;
    plot::ActivateCurves(graph);
    plot::TPlotScene scene;
    // A graph whose values cannot be scaled is recorded in Unscaled and skipped; the remaining
    // pictures are still written.
    if (!plot::StandaloneScene(graph, set.Pixels, set.Dpi, scene)) {
      done.Unscaled.push_back(row.FileName);
      continue;
    }
    scene.PrinterPatterns = true;
    const std::filesystem::path file = FileName(set, row.FileName);
    if (!plot::WritePicture(QString::fromStdString(file.string()), graph, scene, request, &error, &pictures)) {
      // The first write error ends the whole run before commit, so Written stays empty.
      done.Error = error.toStdString() + " No picture was written.";
      return done;
    }
    written.push_back(file);
  }

  app::TElevationGeometry geometry;
  geometry.Build(data, layers);
  const std::filesystem::path file = FileName(set, "elevation");
  if (!WriteElevationPicture(QString::fromStdString(file.string()), geometry, request, &error, &pictures)) {
    done.Error = error.toStdString() + " No picture was written.";
    return done;
  }
  written.push_back(file);
  // Written is filled only once the commit succeeds.
  if (!pictures.commit()) {
    done.Error = pictures.error() + "; no picture was written";
    return done;
  }
  done.Written = std::move(written);
  return done;
}

bool WriteElevationPicture(const QString& fileName, const app::TElevationGeometry& geometry,
                           const plot::TPictureRequest& request, QString* error, files::Replacement* set) {
  // At 192 ppi the scale is 2, which gives a 24-pixel font and a two-pixel pen, so the picture
  // looks like the 96-dpi view enlarged.
  const double scale = request.FilePpi / 96.0;
  return plot::WriteDrawing(
      fileName, request, QStringLiteral("Elevation View"),
      [&](QPainter& painter) {
        QFont font = QGuiApplication::font();
        // Rounds 12 * scale to the nearest pixel with a minimum of 1, so a FilePpi of 0 still
        // yields a usable font.
        font.setPixelSize(std::max(1, static_cast<int>(12 * scale + 0.5)));
        painter.setFont(font);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Default colors; the painted area is the request's full pixel size.
        PaintElevationView(painter, QRect(QPoint(0, 0), request.Pixels), geometry, {}, scale);
      },
      error, set);
}

}  // namespace korven::paint
