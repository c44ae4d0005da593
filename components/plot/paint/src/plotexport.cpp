#include "korven/plot/paint/plotexport.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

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
  if (!(widthIn > 0) || !(heightIn > 0) || ppi <= 0) return {};
  const double width = std::nearbyint(ppi * widthIn);
  const double height = std::nearbyint(ppi * heightIn);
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

}  // namespace

bool WritePicture(const QString& fileName, const TGraphPlot& plot, const TPlotScene& scene,
                  const TPictureRequest& request, QString* error) {
  return WriteDrawing(fileName, request, QString::fromStdString(plot.Caption),
                      [&](QPainter& painter) { PaintPlot(painter, plot, scene); }, error);
}

bool WriteDrawing(const QString& fileName, const TPictureRequest& request, const QString& title,
                  const std::function<void(QPainter&)>& paint, QString* error) {
  const QSize size = request.Pixels;
  if (size.isEmpty() || static_cast<long long>(size.width()) * size.height() > kMaxPicturePixels)
    return Fail(error, QString::fromLatin1(kNotEnoughMemory));
  switch (request.Format) {
    case TPictureFormat::Bmp:
    case TPictureFormat::Png: {
      QImage image(size, QImage::Format_RGB32);
      if (image.isNull()) return Fail(error, QString::fromLatin1(kNotEnoughMemory));
      const int dotsPerMetre = static_cast<int>(std::lround(request.FilePpi / 0.0254));
      image.setDotsPerMeterX(dotsPerMetre);
      image.setDotsPerMeterY(dotsPerMetre);
      {
        QPainter painter(&image);
        paint(painter);
      }
      if (!image.save(fileName, request.Format == TPictureFormat::Bmp ? "BMP" : "PNG"))
        return Fail(error, CannotWrite(fileName));
      return true;
    }
    case TPictureFormat::Svg: {
      QSvgGenerator svg;
      svg.setFileName(fileName);
      svg.setSize(size);
      svg.setViewBox(QRect(QPoint(0, 0), size));
      svg.setResolution(request.FilePpi);
      svg.setTitle(title);
      svg.setDescription(QStringLiteral("Korven"));
      QPainter painter;
      if (!painter.begin(&svg)) return Fail(error, CannotWrite(fileName));
      paint(painter);
      painter.end();
      if (!QFile::exists(fileName)) return Fail(error, CannotWrite(fileName));
      return true;
    }
    case TPictureFormat::Pdf: {
      // QPdfWriter leaves a broken file behind when it cannot open it; check
      // that the file can be written first.
      {
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly)) return Fail(error, CannotWrite(fileName));
      }
      QPdfWriter pdf(fileName);
      pdf.setResolution(request.FilePpi);
      pdf.setTitle(title);
      pdf.setCreator(QStringLiteral("Korven"));
      const QPageSize page(QSizeF(static_cast<double>(size.width()) / request.FilePpi,
                                  static_cast<double>(size.height()) / request.FilePpi),
                           QPageSize::Inch, QString(), QPageSize::ExactMatch);
      pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
      QPainter painter;
      if (!painter.begin(&pdf)) return Fail(error, CannotWrite(fileName));
      paint(painter);
      painter.end();
      return true;
    }
  }
  return Fail(error, CannotWrite(fileName));
}

void ActivateCurves(TGraphPlot& plot) {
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
  scene = OutputScene(plot, range, ActiveLegend(plot), surface, TPlotScene{}.LegendAt);
  scene.LegendAuto = true;
  return true;
}

}  // namespace korven::plot
