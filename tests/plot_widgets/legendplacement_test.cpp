// Where the legend goes: in the plot window, in the pictures of the plot
// window and in korven plot's pictures, for 1, 3 and 20 curves on every
// result graph, the legend stays inside the plot and hides no curve point.
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "korven/app/resultgraphs.h"
#include "korven/plot/paint/plotexport.h"
#include "korven/plot/widgets/plotform.h"
#include "korven/plot/widgets/plotlegend.h"
#include "suites.h"
#include "support.h"

namespace korven::plot::test {
namespace {

// Curves shaped like capacity against depth and load against settlement:
// from the origin, quickly across and then down to the design value in the
// lower right corner (the largest curve ends exactly there), named as the
// application names diameters.
void FillResultLike(TGraphPlot& plot, int curves) {
  plot.SetCurveCount(curves);
  plot.SetPointCount(40);
  for (int i = 0; i < curves; ++i) {
    const double reach = 1000.0 * (0.55 + 0.45 * (i + 1) / curves);
    for (int j = 0; j < 40; ++j) {
      const double f = j / 39.0;
      plot.Point(i, j) = {reach * (1 - std::exp(-3 * f)) / (1 - std::exp(-3.0)), 30.0 * f};
    }
    plot.Curve(i).Name = "Dia=" + std::to_string(1 + i) + ".25 ft";
  }
}

// The curve points of a scene's plot, in pixels, that lie inside `box`.
int PointsUnder(const TGraphPlot& plot, const TPlotRange& view, const TIntRect& r, const QRect& box) {
  const TPlotMapping mapping(view, r, plot.XOnTop);
  int under = 0;
  for (int i = 0; i < plot.CurveCount(); ++i)
    for (const TFloatPoint& p : plot.Curve(i).Points()) {
      const TIntPoint at = mapping.DataToPixel(p.X, p.Y);
      under += box.contains(QPoint(at.X, at.Y));
    }
  return under;
}

QRect Inner(const TIntRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)); }

class LegendPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void legendInsideThePlotOverNoCurvePoint() {
    for (int curves : {1, 3, 20}) {
      app::TResultGraphs graphs;
      for (TGraphPlot* graph : graphs.All()) {
        FillResultLike(*graph, curves);
        ActivateCurves(*graph);
        const QString label = QString::fromStdString(graph->Caption) + QStringLiteral(", %1 curves").arg(curves);

        // korven plot's picture: 6 x 4 inches at 150 pixels per inch.
        TPlotScene scene;
        QVERIFY(StandaloneScene(*graph, QSize(900, 600), 150, scene));
        QImage image(900, 600, QImage::Format_RGB32);
        QPainter painter(&image);
        const TLegendBox box = LegendBox(painter, *graph, scene);
        painter.end();
        const TIntRect& r = scene.Layout.Plot;
        QVERIFY2(Inner(r).contains(box.Rect), qPrintable(label));
        QVERIFY2(box.Arranged.Rows * box.Arranged.Columns >= curves, qPrintable(label));
        QVERIFY2(PointsUnder(*graph, scene.View, r, box.Rect) == 0, qPrintable(label + " picture"));

        // The plot window at its size in the main window, and its legend.
        TPlotForm form(*graph);
        form.resize(900, 620);
        form.show();
        QApplication::processEvents();
        form.Canvas()->grab();
        const QRect legend = form.LegendControl()->geometry();
        QVERIFY2(Inner(form.Layout().Plot).contains(legend), qPrintable(label));
        QVERIFY2(form.LegendControl()->Rows() * form.LegendControl()->Columns() >= curves, qPrintable(label));
        QVERIFY2(PointsUnder(*graph, form.View(), form.Layout().Plot, legend) == 0, qPrintable(label + " window"));
        // Its saved picture (6 x 4 inches at 72 pixels per inch).
        TSceneSurface surface;
        surface.Client = {0, 0, 432, 288};
        surface.DpiX = surface.DpiY = 72;
        TPlotScene saved = OutputScene(*graph, form.View(), form.Legend(), surface, {});
        saved.LegendAuto = !form.LegendMoved();
        QImage small(432, 288, QImage::Format_RGB32);
        QPainter smallPainter(&small);
        const QRect savedBox = LegendBoxRect(smallPainter, *graph, saved);
        QVERIFY2(Inner(saved.Layout.Plot).contains(savedBox), qPrintable(label));
        QVERIFY2(PointsUnder(*graph, saved.View, saved.Layout.Plot, savedBox) == 0, qPrintable(label + " saved"));
        form.close();
      }
    }
  }

  void draggedLegendStaysWhereTheUserPutIt() {
    TGraphPlot plot;
    FillResultLike(plot, 3);
    TPlotForm form(plot);
    form.resize(900, 620);
    form.show();
    QApplication::processEvents();
    form.Canvas()->grab();
    TPlotLegend* legend = form.LegendControl();
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(legend, QPoint(-3000, 5000));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, QPoint(-3000, 5000));
    const QPoint put = legend->pos();
    QVERIFY(form.LegendMoved());
    form.resize(950, 640);  // a new size keeps it there (inside the window)
    QApplication::processEvents();
    QCOMPARE(legend->x(), put.x());
  }
};

RegisterSuite registered("LegendPlacementTest", [] { return std::make_unique<LegendPlacementTest>(); });

}  // namespace
}  // namespace korven::plot::test

#include "legendplacement_test.moc"
