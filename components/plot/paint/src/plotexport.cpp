/*
 * Turns a graph scene, or any paint callback, into a picture file. WriteDrawing checks the size
 * and allocates a bitmap before any file is begun. It opens a files::Replacement for the path and
 * streams the encoded bytes straight into it through TReplacementDevice. A standalone write
 * commits at once, while a write into a caller's set waits for that set's commit. Any failure
 * abandons the set with a message naming the file and, when the files give one, the reason.
 * ActivateCurves and StandaloneScene prepare graphs drawn without a window.
 */
#include "korven/plot/paint/plotexport.h"

#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "korven/platform/files.h"

namespace korven::plot {

std::optional<TPictureFormat> PictureFormatOf(const QString& suffix) {
  const QString s = suffix.toLower();
  if (s == QLatin1String("bmp")) return TPictureFormat::Bmp;
  if (s == QLatin1String("png")) return TPictureFormat::Png;
  if (s == QLatin1String("svg")) return TPictureFormat::Svg;
  if (s == QLatin1String("pdf")) return TPictureFormat::Pdf;
  return std::nullopt;
}

QString PictureSuffix(TPictureFormat format) {
  switch (format) {
    case TPictureFormat::Bmp: return QStringLiteral("bmp");
    case TPictureFormat::Png: return QStringLiteral("png");
    case TPictureFormat::Svg: return QStringLiteral("svg");
    case TPictureFormat::Pdf: return QStringLiteral("pdf");
  }
  return {};
}

QSize PicturePixels(double widthIn, double heightIn, long long ppi) {
  // The negated comparisons also refuse NaN sizes; for example, 2 x 1.5 inches at 300 ppi gives
  // 600 x 450 pixels.
  if (!(widthIn > 0) || !(heightIn > 0) || ppi <= 0) return {};
  const double width = std::nearbyint(ppi * widthIn);
  const double height = std::nearbyint(ppi * heightIn);
  // Rounding can leave no pixel (0.001 inch at 96 ppi rounds to 0), and the product is compared in
  // double so that it cannot overflow int.
  if (!(width >= 1) || !(height >= 1) || width * height > static_cast<double>(kMaxPicturePixels)) return {};
  return QSize(static_cast<int>(width), static_cast<int>(height));
}

namespace {

bool Fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

QString CannotWrite(const QString& fileName) {
  return QStringLiteral("The picture cannot be written to \"%1\".").arg(fileName);
}

// The bytes of a picture, passed straight on to the file that will take its
// place: a bitmap of a gigabyte is never held twice.
class TReplacementDevice : public QIODevice {
 public:
  explicit TReplacementDevice(files::Replacement& set) : set_(set) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // A failed append returns -1, which makes the image writer or generator fail; the reason is read
  // later from out.error().
  qint64 writeData(const char* data, qint64 size) override {
    return set_.append(std::string_view(data, static_cast<size_t>(size))) ? size : -1;
  }

 private:
  files::Replacement& set_;
};

}  // namespace

bool WritePicture(const QString& fileName, const TGraphPlot& plot, const TPlotScene& scene,
                  const TPictureRequest& request, QString* error, files::Replacement* set) {
  return WriteDrawing(fileName, request, QString::fromStdString(plot.Caption),
                      [&](QPainter& painter) { PaintPlot(painter, plot, scene); }, error, set);
}

bool WriteDrawing(const QString& fileName, const TPictureRequest& request, const QString& title,
                  const std::function<void(QPainter&)>& paint, QString* error, files::Replacement* set) {
  const QSize size = request.Pixels;
  if (size.isEmpty() || static_cast<long long>(size.width()) * size.height() > kMaxPicturePixels)
    return Fail(error, QString::fromLatin1(kNotEnoughMemory));
  files::Replacement own;
  files::Replacement& out = set ? *set : own;
  const std::string path = QFile::encodeName(fileName).toStdString();
  // Why the picture could not be written: the reason the files give after
  // the file's name ("no space left on device", "the file is read-only").
  const auto failed = [&] {
    std::string reason = out.error();
    // Cuts everything up to and including "<path>: " so that only the reason remains; without that
    // prefix the whole text is kept.
    if (const size_t at = reason.find(path + ": "); at != std::string::npos) reason.erase(0, at + path.size() + 2);
    QString message = CannotWrite(fileName);
    // Replaces the message's closing period with ": reason.", giving for example: cannot be
    // written to "a.png": no space left on device.
    if (!reason.empty()) message.replace(message.size() - 1, 1, QStringLiteral(": %1.").arg(QString::fromStdString(reason)));
    // A set with a picture that failed is not written at all.
    out.abandon(message.toStdString());
    return Fail(error, message);
  };
  QImage image;
  if (request.Format == TPictureFormat::Bmp || request.Format == TPictureFormat::Png) {
    // The bitmap is made before the file is begun, so running out of memory leaves both the old
    // file and the set untouched.
    image = QImage(size, QImage::Format_RGB32);
    if (image.isNull()) return Fail(error, QString::fromLatin1(kNotEnoughMemory));
  }
  if (!out.begin(path)) return failed();
  TReplacementDevice device(out);
  switch (request.Format) {
    case TPictureFormat::Bmp:
    case TPictureFormat::Png: {
      // Pixels per inch become dots per metre: 96 / 0.0254 is about 3779.5, which rounds to 3780.
      const int dotsPerMetre = static_cast<int>(std::lround(request.FilePpi / 0.0254));
      image.setDotsPerMeterX(dotsPerMetre);
      image.setDotsPerMeterY(dotsPerMetre);
      {
        // The painter must end, by leaving this scope, before the image is saved.
        QPainter painter(&image);
        paint(painter);
      }
      if (!image.save(&device, request.Format == TPictureFormat::Bmp ? "BMP" : "PNG")) return failed();
      break;
    }
    case TPictureFormat::Svg: {
      QSvgGenerator svg;
      svg.setOutputDevice(&device);
      svg.setSize(size);
      svg.setViewBox(QRect(QPoint(0, 0), size));
      svg.setResolution(request.FilePpi);
      svg.setTitle(title);
      svg.setDescription(QStringLiteral("Korven"));
      QPainter painter;
      if (!painter.begin(&svg)) return failed();
      paint(painter);
      painter.end();
      break;
    }
    case TPictureFormat::Pdf: {
      QPdfWriter pdf(&device);
      pdf.setResolution(request.FilePpi);
      pdf.setTitle(title);
      pdf.setCreator(QStringLiteral("Korven"));
      // The page is the picture's size in inches at FilePpi, with no margins: 960 x 720 pixels at
      // 96 ppi give a 10 x 7.5 inch page.
      const QPageSize page(QSizeF(static_cast<double>(size.width()) / request.FilePpi,
                                  static_cast<double>(size.height()) / request.FilePpi),
                           QPageSize::Inch, QString(), QPageSize::ExactMatch);
      pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
      QPainter painter;
      if (!painter.begin(&pdf)) return failed();
      paint(painter);
      painter.end();
      break;
    }
  }
  // Every byte must have reached the file; a picture of the set waits for
  // the set's commit.
  if (!out.error().empty()) return failed();
  if (!set && !out.commit()) return failed();
  return true;
}

void ActivateCurves(TGraphPlot& plot) {
  // Without an activity limit every curve becomes active; with one, curves at index
  // kActiveCurveLimit and beyond are switched off.
  for (int i = 0; i < plot.CurveCount(); ++i)
    plot.Curve(i).Active = !plot.ActivityLimit || i < TGraphPlot::kActiveCurveLimit;
}

bool StandaloneScene(const TGraphPlot& plot, QSize pixels, int dpi, TPlotScene& scene) {
  TPlotRange range;
  if (!ComputePlotRange(plot, range)) return false;
  TSceneSurface surface;
  surface.Client = {0, 0, pixels.width(), pixels.height()};
  surface.DpiX = surface.DpiY = dpi;
  surface.Layout = TSceneLayout::Bitmap;
  // The legend place is the default share of a fresh scene; LegendAuto, set next, makes painting
  // place the box by PlaceLegend instead.
  scene = OutputScene(plot, range, ActiveLegend(plot), surface, TPlotScene{}.LegendAt);
  scene.LegendAuto = true;
  return true;
}

}  // namespace korven::plot
