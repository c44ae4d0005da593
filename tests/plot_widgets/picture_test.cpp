// Pictures of the graphs: every graph of two analysed examples drawn to
// PNG and checked where it matters, the vector formats, the legend box and
// the soil strip.
#include <QFile>
#include <QFontInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <set>

#include "korven/plot/paint/hatch.h"
#include "korven/plot/paint/plotexport.h"
#include "suites.h"
#include "support.h"

namespace korven::plot::test {
namespace {

constexpr QSize kPicture(900, 600);
constexpr int kDpi = 150;

struct Drawn {
  QImage image;
  TPlotScene scene;
};

Drawn Draw(TGraphPlot& graph, const QString& file, TPictureFormat format = TPictureFormat::Png) {
  Drawn drawn;
  ActivateCurves(graph);
  if (!StandaloneScene(graph, kPicture, kDpi, drawn.scene)) return drawn;
  drawn.scene.PrinterPatterns = true;
  QString error;
  if (!WritePicture(file, graph, drawn.scene, {format, kPicture, kDpi}, &error)) return drawn;
  drawn.image = QImage(file).convertToFormat(QImage::Format_RGB32);
  return drawn;
}

bool White(const QImage& image, const TIntRect& area) {
  for (int y = area.Top; y <= area.Bottom; ++y)
    for (int x = area.Left; x <= area.Right; ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

class PictureTest : public QObject {
  Q_OBJECT

  // Checks the picture of one graph: white outside the frame, a black
  // frame, a dotted grid, every curve in its colour inside the plot and
  // nowhere outside.
  void CheckGraph(TGraphPlot& graph, const QString& file) {
    const Drawn drawn = Draw(graph, file);
    QVERIFY2(!drawn.image.isNull(), qPrintable(file));
    const QImage& image = drawn.image;
    QCOMPARE(image.size(), kPicture);
    const TIntRect& r = drawn.scene.Layout.Plot;
    const int w = image.width(), h = image.height();
    // Right of the frame and below it (the x axis is on top) nothing is drawn.
    QVERIFY2(White(image, {r.Right + 2, r.Top, w - 1, r.Bottom}), qPrintable(file));
    QVERIFY2(White(image, {r.Left, r.Bottom + 2, w - 1, h - 1}), qPrintable(file));
    // The frame.
    int frame = 0;
    for (int y = r.Top; y <= r.Bottom; ++y) frame += image.pixel(r.Left, y) == qRgb(0, 0, 0);
    QVERIFY2(frame > (r.Bottom - r.Top) * 9 / 10, qPrintable(file));
    // A major grid line inside the plot is dotted: black and white pixels in
    // turn along it.
    const int H = PlotTextUnit(graph, kDpi);
    const TTicks ticks = ComputeTicks(drawn.scene.View.Ymin, drawn.scene.View.Ymax, r.Height(), H);
    const TPlotMapping mapping(drawn.scene.View, r, graph.XOnTop);
    bool dotted = false;
    for (int k = ticks.First; k <= ticks.Last && !dotted; ++k) {
      if (k % 5 != 0) continue;
      const int py = mapping.YToPixel(k * ticks.Spacing);
      if (py <= r.Top + 1 || py >= r.Bottom - 1) continue;
      int black = 0, white = 0, changes = 0;
      QRgb previous = 0;
      // Along the right two thirds of the plot.
      for (int x = r.Left + r.Width() / 3; x < r.Right - 2; ++x) {
        const QRgb p = image.pixel(x, py);
        black += p == qRgb(0, 0, 0);
        white += p == qRgb(255, 255, 255);
        changes += p != previous;
        previous = p;
      }
      dotted = black > r.Width() / 10 && white > r.Width() / 5 && changes > r.Width() / 5;
    }
    QVERIFY2(dotted, qPrintable(file));
    // The curves: each shown curve in its colour inside the plot, clipped.
    int k = 0;
    for (int i = 0; i < graph.CurveCount(); ++i) {
      const TLine& curve = graph.Curve(i);
      if (!curve.Active) continue;
      const QColor colour = ColourOf(CurveColour(k++));
      if (colour == Qt::black) continue;  // the frame and grid are black too
      bool drawnCurve = false;
      for (const TFloatPoint& p : curve.Points()) drawnCurve |= p.X != 0 || p.Y != 0;
      if (!drawnCurve) continue;  // a diameter without bound curves
      QVERIFY2(CountNear(image, r, colour, 40) > 10, qPrintable(file + " curve " + QString::number(i)));
      QCOMPARE(CountNear(image, {r.Right + 2, 0, w - 1, h - 1}, colour, 40), 0);
    }
  }

 private slots:
  void lettersInTimesNewRomanOrItsMetricTwin() {
    // Text widths size the legend and space the ticks: they must be the same
    // on every machine (Debian's fonts-liberation2 provides the twin).
    const QString family = QFontInfo(PlotFont(14)).family();
    QVERIFY2(family == "Times New Roman" || family == "Liberation Serif", qPrintable(family));
  }

  void everyGraphOfTwoExamples_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("graphs");
    QTest::newRow("soil tip") << "sand-clay-english.kvd" << 12;
    QTest::newRow("rock tip") << "rock-socket-under-soil-english.kvd" << 9;
  }
  void everyGraphOfTwoExamples() {
    QFETCH(QString, example);
    QFETCH(int, graphs);
    AnalysedExample run(example.toStdString());
    QVERIFY2(run.problem.empty(), run.problem.c_str());
    const bool bounds = run.project.Data().SettlementBounds != 0;
    int drawn = 0;
    int index = 0;
    for (TGraphPlot* graph : run.graphs.All()) {
      ++index;
      if (!bounds && run.graphs.IsBoundGraph(*graph)) continue;
      CheckGraph(*graph, run.folder.filePath(QString("graph-%1.png").arg(index)));
      if (QTest::currentTestFailed()) return;
      ++drawn;
    }
    QCOMPARE(drawn, graphs);
  }

  void vectorPicturesHoldTheSameDrawing() {
    AnalysedExample run("clay-sand-si-lrfd.kvd");
    QVERIFY2(run.problem.empty(), run.problem.c_str());
    TGraphPlot& graph = run.graphs.pltTotal;
    graph.ShowLayers = true;
    const QString svg = run.folder.filePath("total.svg");
    Draw(graph, svg, TPictureFormat::Svg);
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QImage image(kPicture, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      renderer.render(&painter);
    }
    TPlotScene scene;
    QVERIFY(StandaloneScene(graph, kPicture, kDpi, scene));
    QVERIFY(CountNear(image, scene.Layout.Plot, QColor(0, 0, 255), 40) > 10);
    QFile text(svg);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray content = text.readAll();
    QVERIFY(content.contains("Times New Roman"));
    QVERIFY(content.contains("Ultimate Total Capacity"));

    const QString pdf = run.folder.filePath("total.pdf");
    Draw(graph, pdf, TPictureFormat::Pdf);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
    QVERIFY(file.size() > 5000);

    // A file that cannot be written is reported.
    QString error;
    TPictureRequest request{TPictureFormat::Png, kPicture, kDpi};
    QVERIFY(!WritePicture("/nonexistent-folder/x.png", graph, scene, request, &error));
    QVERIFY(error.contains("cannot be written"));
    QVERIFY(!WritePicture("/nonexistent-folder/x.pdf", graph, scene, {TPictureFormat::Pdf, kPicture, kDpi}, &error));
    request.Pixels = PicturePixels(100, 100, 100000);
    QVERIFY(request.Pixels.isEmpty());
    QVERIFY(!WritePicture(run.folder.filePath("huge.png"), graph, scene, request, &error));
    QCOMPARE(error, QString(kNotEnoughMemory));
  }

  void legendBoxListsShownCurvesInTheirOwnColours() {
    TGraphPlot plot;
    FillLines(plot, 3, 6, 100, 40);
    plot.Curve(0).Name = "Dia=3 ft";
    plot.Curve(1).Name = "Dia=3.5 ft";
    plot.Curve(2).Name = "Dia=4 ft";
    plot.Curve(1).Visible = false;  // blue
    QTemporaryDir dir;
    const Drawn drawn = Draw(plot, dir.filePath("legend.png"));
    QVERIFY(!drawn.image.isNull());
    QImage probeImage(1, 1, QImage::Format_RGB32);
    QPainter probe(&probeImage);
    const QRect rect = LegendBoxRect(probe, plot, drawn.scene);
    const QSize box = rect.size();
    const TIntRect area{rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.bottom() - 1};
    // A legend placed at the window's far corner stays inside the frame.
    TPlotScene corner = drawn.scene;
    corner.LegendAt = QPointF(0.97, 0.97);
    corner.LegendAuto = false;
    const QRect moved = LegendBoxRect(probe, plot, corner);
    const TIntRect& r = corner.Layout.Plot;
    QCOMPARE(moved.right() + 1, r.Right);
    QCOMPARE(moved.bottom() + 1, r.Bottom);
    QCOMPARE(moved.size(), box);
    probe.end();
    // Two entries; the third curve keeps its red although the second is
    // hidden.
    const int textHeight = QFontMetrics(PlotFont(PlotTextUnit(plot, kDpi))).height();
    QCOMPARE(box.height(), 2 * (textHeight + kDpi / 32) + kDpi / 32);
    QVERIFY(CountNear(drawn.image, area, QColor(255, 0, 0), 60) > 10);
    QCOMPARE(CountNear(drawn.image, area, QColor(0, 0, 255), 60), 0);
  }

  void soilStripTellsTheMaterialsApart() {
    std::set<QByteArray> pictures;
    for (int code : {1, 7, 8, 9, 10, 11, 12}) {
      const QImage screen = PatternPicture(code, false, 96);
      QCOMPARE(screen.size(), QSize(24, 24));
      pictures.insert(QByteArray(reinterpret_cast<const char*>(screen.constBits()), screen.sizeInBytes()));
      QCOMPARE(PatternPicture(code, true, 600).size(), QSize(150, 150));  // the same quarter inch on paper
    }
    QCOMPARE(pictures.size(), 7u);
    QVERIFY(PatternPicture(3, false, 96).isNull());
    QCOMPARE(PatternBrush(3, false, 96).style(), Qt::CrossPattern);
    QCOMPARE(PatternBrush(13, false, 96).style(), Qt::NoBrush);

    AnalysedExample run("sand-clay-english.kvd");
    QVERIFY2(run.problem.empty(), run.problem.c_str());
    TGraphPlot& graph = run.graphs.pltSkin;
    graph.ShowLayers = true;
    const Drawn drawn = Draw(graph, run.folder.filePath("strip.png"));
    QVERIFY(drawn.scene.Layout.HasStrip);
    const TIntRect& strip = drawn.scene.Layout.Strip;
    const TPlotMapping mapping(drawn.scene.View, drawn.scene.Layout.Plot, true);
    // A black line across the strip at the bottom of each layer but the
    // last, and pattern in between.
    for (int i = 0; i + 1 < graph.LayerCount(); ++i) {
      const int y = mapping.YToPixel(graph.LayerPoint(i, 0).Y);
      int black = 0;
      for (int x = strip.Left; x < strip.Right - 1; ++x) black += drawn.image.pixel(x, y) == qRgb(0, 0, 0);
      QVERIFY2(black >= strip.Width() - 3, qPrintable(QString("layer %1").arg(i)));
    }
    const int top = mapping.YToPixel(graph.LayerTop);
    QVERIFY(CountNear(drawn.image, {strip.Left + 2, top + 3, strip.Right - 3, top + 30}, Qt::black, 100) > 10);
  }
};

RegisterSuite registered("PictureTest", [] { return std::make_unique<PictureTest>(); });

}  // namespace
}  // namespace korven::plot::test

#include "picture_test.moc"
