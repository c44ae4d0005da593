// The elevation view: what it draws, the depth read-out in its caption,
// printing, and how the main window opens it.
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "korven/app/soiltables.h"
#include "korven/window/elevationform.h"
#include "korven/window/elevationpaint.h"
#include "testsupport.h"

using namespace korven;
using namespace korven::window;

namespace {

// DSTART 3, DGH 40, one sand layer to 50 ft (bell optional).
void ShaftInOneLayer(app::TProjectModel& project, long double ratio = 0, long double angle = 0) {
  project.Data().DSTART = 3;
  project.Data().DGH = 40;
  project.Data().RATIO = ratio;
  project.Data().BELANGL = angle;
  project.LayerGrid().SetRowCount(1);
  project.LayerGrid().Column(app::kColSoilType).SetInteger(0, app::kSand);
  project.LayerGrid().Column(app::kColDepth).SetFloat(0, 50);
}

bool IsInk(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

// The number of dark pixels of a row between two columns.
int InkInRow(const QImage& image, int y, int from, int to) {
  int n = 0;
  for (int x = from; x < to; ++x) n += IsInk(image, x, y);
  return n;
}

}  // namespace

class TElevationTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir settingsDir_;
  QTemporaryDir work_;

 private slots:
  void initTestCase() { test::UsePrivateSettings(settingsDir_.path()); }

  void paintsGroundLayerAndShaft() {
    app::TElevationGeometry geometry;
    geometry.Build(3, 40, 0, 0, {{app::kSand, 0, 50}});
    // 560 pixels for 56 ft: 10 pixels a foot; the box widens in X.
    QImage image(400, 560, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintElevationView(painter, image.rect(), geometry, TElevationColors{});
    painter.end();

    const int ground = 60;  // world Y 6
    // The ground line runs across the whole width; strokes hang below it.
    QCOMPARE(InkInRow(image, ground, 0, 400), 400);
    QVERIFY(IsInk(image, 20 * 1 + 100 + 7, ground + 2));
    // The layer bottom at world Y 56 is the last row of the box; the shaft
    // spans world Y 0 to 46 and is 3 ft (30 pixels) wide around the middle.
    QVERIFY(InkInRow(image, 300, 0, 400) >= 29 && InkInRow(image, 300, 0, 400) <= 32);
    QVERIFY(IsInk(image, 200, 5));
    QVERIFY(IsInk(image, 200, 455));
    QVERIFY(!IsInk(image, 200, 470));
    // The label sits at the left edge one text height below the ground line.
    QVERIFY(InkInRow(image, ground + 25, 0, 150) > 0 || InkInRow(image, ground + 20, 0, 150) > 0);
  }

  void bellWidensToTheBase() {
    app::TElevationGeometry geometry;
    geometry.Build(3, 40, 3, 45, {{app::kSand, 0, 50}});
    QImage image(560, 560, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintElevationView(painter, image.rect(), geometry, TElevationColors{});
    painter.end();
    // Box: X ±4.5 widened to ±28 for a square area; 10 pixels a foot.
    const int stem = InkInRow(image, 420, 0, 560);   // world Y 42: stem, 3 ft
    const int base = InkInRow(image, 458, 0, 560);   // world Y 45.8: nearly 9 ft
    QVERIFY2(stem >= 29 && stem <= 32, qPrintable(QString::number(stem)));
    QVERIFY2(base >= 85 && base <= 92, qPrintable(QString::number(base)));
  }

  void newProjectDrawsNothingAndShowsNoDepth() {
    app::TProjectModel project;  // zero diameter, layer bottom at 0
    TElevationForm form(project);
    form.resize(300, 400);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Elevation View"));
    QVERIFY(form.DepthCaptionAt(QPoint(100, 100)).isEmpty());
    QImage image = form.Canvas()->grab().toImage();
    for (int y = 0; y < image.height(); y += 7)
      QCOMPARE(InkInRow(image, y, 0, image.width()), 0);

    // Data entered later: the view follows when it becomes active again.
    ShaftInOneLayer(project);
    form.LoadValues();
    QVERIFY(!form.DepthCaptionAt(QPoint(100, 100)).isEmpty());
  }

  void mouseShowsTheDepthInTheCaption() {
    app::TProjectModel project;
    ShaftInOneLayer(project);
    TElevationForm form(project);
    form.resize(400, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect area = form.DrawingRect();
    const app::TWorldBox box = form.DrawnBox();
    const int groundY = area.top() +
        app::TElevationGeometry::ToPixel({0, 6}, box, area.width(), area.height()).y;
    QMouseEvent move(QEvent::MouseMove, QPointF(50, groundY), form.Canvas()->mapToGlobal(QPointF(50, groundY)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.Canvas(), &move);
    QCOMPARE(form.windowTitle(), QStringLiteral("  Depth: 6.0"));
    // The bottom of the box (the layer line at 56) is in view.
    const int bottom = area.top() + app::TElevationGeometry::ToPixel({0, 56}, box, area.width(), area.height()).y;
    QVERIFY(bottom < form.Canvas()->height());
    QCOMPARE(form.DepthCaptionAt(QPoint(10, bottom)), QStringLiteral("  Depth: 56.0"));
  }

  void printsOneLandscapePage() {
    app::TProjectModel project;
    ShaftInOneLayer(project, 3, 45);
    TElevationForm form(project);
    form.resize(400, 600);
    const QString pdf = QDir(work_.path()).filePath("profile.pdf");
    QString jobTitle;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    TElevationForm::SetPrintDialog([&](QPrinter& printer, QWidget*) {
      jobTitle = printer.docName();
      orientation = printer.pageLayout().orientation();
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
    form.PrintButton()->click();
    TElevationForm::SetPrintDialog(nullptr);
    QCOMPARE(jobTitle, QStringLiteral("Soil-Pile Profile"));
    QCOMPARE(orientation, QPageLayout::Landscape);
    const QByteArray content = test::ReadAll(pdf);
    QVERIFY(content.startsWith("%PDF"));
    QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page\r") + content.count("/Type /Page "), 1);

    // The page itself: ground at 10 % + (6 / 56) of 80 % of the height.
    app::TElevationGeometry geometry;
    geometry.Build(project.Data(), project.LayerGrid());
    QImage page(1100, 850, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintElevationPage(painter, page.rect(), geometry, QFont(), 100);
    painter.end();
    const int ground = qRound(6.0 / 56 * 0.8 * 850) + qRound(0.1 * 850);
    QVERIFY(InkInRow(page, ground, 110, 990) > 850);
    QCOMPARE(InkInRow(page, ground, 0, 100), 0);
    const int layer = qRound(0.8 * 850) + qRound(0.1 * 850);
    QVERIFY(InkInRow(page, layer, 110, 990) > 850);
    // The shaft to the depth scale (680 pixels for 56 ft): the stem 3 ft
    // wide at mid-depth, the bell 9 ft at its foot, both around the middle.
    const double foot = 0.8 * 850 / 56;
    const int stemRow = qRound(0.1 * 850 + 30 * foot);
    QVERIFY(qAbs(InkInRow(page, stemRow, 0, 1100) - 3 * foot) <= 3);
    QVERIFY(IsInk(page, 550, stemRow));
    const int bellRow = qRound(0.1 * 850 + 45.7 * foot);
    QVERIFY(InkInRow(page, bellRow, 0, 1100) > 7.5 * foot);
  }

  void mainWindowKeepsOneView() {
    test::UsePrivateSettings(settingsDir_.path());
    ui::TRecordingPrompter prompter;
    TMainForm form;
    form.StartUp({});
    TElevationForm* view = form.ElevationView();
    QVERIFY(view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Elevation View"));
    form.CompElevationClick();
    form.Action("ToolElevation")->trigger();
    QCOMPARE(form.ElevationView(), view);
    QCOMPARE(form.MdiArea()->subWindowList().size(), 1);

    // It follows the project: what a dialog stored shows once another
    // child becomes active.
    auto* dialog = new QWidget;
    form.AddChildWindow(dialog);
    ShaftInOneLayer(form.Project());  // stored as the dialog loses the focus
    auto* other = new QWidget;
    form.AddChildWindow(other);
    QTRY_COMPARE(view->Geometry().ShaftLength(), 40.0L);
    dialog->parentWidget()->close();
    other->parentWidget()->close();

    view->parentWidget()->close();
    QTRY_VERIFY(!form.ElevationView());
    QTRY_COMPARE(form.MdiArea()->subWindowList().size(), 0);
    form.CompElevationClick();
    QVERIFY(form.ElevationView());
  }

  // The depth under the mouse belongs to the drawing it was read on: a new
  // or opened project shows the plain caption until the mouse moves again.
  void newOrOpenedProjectForgetsTheDepth() {
    test::UsePrivateSettings(settingsDir_.path());
    ui::TRecordingPrompter prompter;
    TMainForm form;
    form.resize(900, 700);
    form.StartUp({});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TElevationForm* view = form.ElevationView();
    const auto pointAtDepth = [&] {
      ShaftInOneLayer(form.Project());
      view->LoadValues();
      const QPoint at(10, view->DrawingRect().center().y());
      QMouseEvent move(QEvent::MouseMove, QPointF(at), view->Canvas()->mapToGlobal(QPointF(at)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(view->Canvas(), &move);
      QVERIFY(view->windowTitle().startsWith(QStringLiteral("  Depth: ")));
    };

    pointAtDepth();
    form.Project().SetModified(false);
    form.FileNewClick();
    QCOMPARE(form.ElevationView(), view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Elevation View"));

    pointAtDepth();
    form.Project().SetModified(false);
    form.OpenDataFile(QStringLiteral(KORVEN_EXAMPLES "/sand-clay-english.kvd"), app::ReadMode::Current, false, false);
    QCOMPARE(form.ElevationView(), view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Elevation View"));
  }
};

QTEST_MAIN(TElevationTest)
#include "elevation_test.moc"
