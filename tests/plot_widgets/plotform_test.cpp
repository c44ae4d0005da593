// The plot window: creation, the "&Plot" menu, zoom, read-out, legend,
// closing, and the menu commands that open dialogs.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "korven/plot/widgets/plotdialogs.h"
#include "korven/plot/widgets/plotform.h"
#include "korven/input/dataedit.h"
#include "korven/plot/widgets/plotlegend.h"
#include "korven/plot/widgets/saveattributesdialog.h"
#include "korven/ui/recordingprompter.h"
#include "suites.h"
#include "support.h"

namespace korven::plot::test {
namespace {

// A depth graph from 0 to 100 across and 0 to 40 down.
void Declare(TGraphPlot& plot, int curves) {
  // The caption becomes the window title, "Test Graph", that the title and read-out checks look
  // for; the unit codes are used as they stand.
  plot.Caption = "Test Graph";
  plot.XCaption = "Load ";
  plot.XUnits = "F2";
  plot.YCaption = "Depth ";
  plot.YUnits = "L2";
  FillLines(plot, curves, 5, 100, 40);
}

// Gives the form a fixed size and makes it visible, so that the layout, the view and the legend
// exist before a test reads them.
QImage Shown(TPlotForm& form) {
  form.resize(900, 700);
  form.show();
  QApplication::processEvents();
  // Painting places the legend and lays the plot out.
  QImage image = form.Canvas()->grab().toImage();
  // The first grab is thrown away; once the events it posted are handled, the second grab shows
  // the legend in its final place.
  QApplication::processEvents();
  return form.Canvas()->grab().toImage();
}

// Maps a data point to a canvas pixel through the form's current view and plot rectangle, so the
// same data point lands elsewhere after every zoom.
QPoint Pixel(const TPlotForm& form, long double x, long double y) {
  const TIntPoint p = TPlotMapping(form.View(), form.Layout().Plot, form.Plot().XOnTop).DataToPixel(x, y);
  return QPoint(p.X, p.Y);
}

class PlotFormTest : public QObject {
  Q_OBJECT

 private slots:
  // 25 curves are declared but the form activates only the first 20: the legend, the curve items
  // in the menu and the Active flags all stop at 20. An out-of-range legend font of 99 is brought
  // back to 11, and the page setup starts with one inch margins (1000 thousandths).
  void createsTheWindowWithTwentyActiveCurves() {
    TGraphPlot plot;
    Declare(plot, 25);
    plot.LegendFont = 99;
    TPlotForm form(plot);
    QCOMPARE(form.windowTitle(), QString("Test Graph"));
    QCOMPARE(static_cast<int>(form.Legend().size()), 20);
    for (int i = 0; i < 25; ++i) QCOMPARE(plot.Curve(i).Active, i < 20);
    const auto items = form.CurveItems();
    QCOMPARE(static_cast<int>(items.size()), 20);
    QCOMPARE(items[0]->text(), QString("Curve #1"));
    QVERIFY(items[19]->isChecked());
    QCOMPARE(plot.LegendFont, 11);
    QCOMPARE(form.PageSetup().MarginLeft(), 1000);
    QCOMPARE(form.PageSetup().MarginBottom(), 1000);
    QCOMPARE(static_cast<double>(form.FullRange().Xmax), 100.0);
    QCOMPARE(static_cast<double>(form.FullRange().Ymax), 40.0);
    // Before any zoom the view is the full range.
    QCOMPARE(form.View(), form.FullRange());

    Shown(form);
    // Every entry has its place, inside the plot (where exactly: the
    // legend placement table).
    const TIntRect& r = form.Layout().Plot;
    const TPlotLegend* legend = form.LegendControl();
    QVERIFY(legend->isVisible());
    QVERIFY(legend->Rows() * legend->Columns() >= 20);
    // The legend's height is its rows times the item height, plus 3 pixels of border.
    QCOMPARE(legend->height(), legend->Rows() * legend->ItemHeight() + 3);
    QVERIFY(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).contains(legend->geometry()));
  }

  // Reads the menu as text, with "-" for each separator, so the order, the accelerators and the
  // trailing curve items are all checked in one comparison.
  void plotMenuHoldsEveryItemInOrder() {
    TGraphPlot plot;
    Declare(plot, 2);
    TPlotForm form(plot);
    QStringList texts;
    for (QAction* a : form.PlotMenu()->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
    const QStringList expected = {"Show &Legend", "Show &Soil Layer", "Show &Wall Geometry", "Show &Markers",
                                  "&Font Size",   "&Line Width",      "&Graph Title",         "&Edit Legend",
                                  "&Active Curves", "Add &Measured Curve...", "-", "&Print...", "P&age Setup",
                                  "&Save To Disk...",
                                  "-", "Curve #1", "Curve #2"};
    QCOMPARE(texts, expected);
    const auto itemTexts = [](QMenu* menu) {
      QStringList list;
      for (QAction* a : menu->actions()) list << a->text();
      return list;
    };
    const TPlotMenuItems& m = form.MenuItems();
    QCOMPARE(itemTexts(m.Markers), QStringList({"&Never", "Every &Increment", "Every &2 Increments",
                                                "Every &3 Incrments", "Every &5 Increments", "Every &10 Incements"}));
    QCOMPARE(itemTexts(m.FontSize), QStringList({"&Default", "1.5 * Default", "2 * Default", "2.5 * Default",
                                                 "3 * Default", "4 * Default"}));
    QCOMPARE(itemTexts(m.LineWidth),
             QStringList({"&Default", "2 * Default", "4 * Default", "6 * Default", "10 * Default"}));

    // What is offered depends on the plot.
    emit form.PlotMenu()->aboutToShow();
    QVERIFY(m.ShowLegend->isVisible());
    QVERIFY(m.ShowLegend->isChecked());
    QVERIFY(!m.ShowSoilLayer->isVisible());
    QVERIFY(!m.ShowWall->isVisible());
    QVERIFY(!m.AddMeasured->isVisible());
    QVERIFY(m.FontSize->menuAction()->isVisible());
    // One layer with one point is enough to offer the soil layer; ShowFontWidth false hides both
    // the font size and line width submenus; AcceptsMeasured offers the measured curve item.
    plot.SetLayerCount(1);
    plot.SetLayerPointCount(1);
    plot.ShowFontWidth = false;
    plot.AcceptsMeasured = true;
    emit form.PlotMenu()->aboutToShow();
    QVERIFY(m.ShowSoilLayer->isVisible());
    QVERIFY(!m.FontSize->menuAction()->isVisible());
    QVERIFY(!m.LineWidth->menuAction()->isVisible());
    QVERIFY(m.AddMeasured->isVisible());

    // Marker choices are radio items that follow the plot.
    m.Markers->actions()[4]->trigger();
    QCOMPARE(plot.Markers, 5);
    plot.Markers = 10;
    emit m.Markers->aboutToShow();
    QVERIFY(m.Markers->actions()[5]->isChecked());
    QVERIFY(!m.Markers->actions()[4]->isChecked());
    // Item 2 of the line width menu is 4 * Default and gives 4; item 1 of the font size menu is
    // 1.5 * Default and gives 15.
    m.LineWidth->actions()[2]->trigger();
    QCOMPARE(plot.WidthLine, 4);
    m.FontSize->actions()[1]->trigger();
    QCOMPARE(plot.SizeFont, 15);
    // The legend font follows the text size: 11 points x 1.5.
    QCOMPARE(form.LegendControl()->font().pointSize(), 16);
  }

  void rubberBandZoomsNoCloserThanATwentieth() {
    TGraphPlot plot;
    Declare(plot, 2);
    TPlotForm form(plot);
    Shown(form);
    QWidget* canvas = form.Canvas();
    // A band of a few pixels at the lower right corner, ending outside.
    const QPoint a = Pixel(form, 99, 39.5L);
    const QPoint b = a + QPoint(30, 20);
    QTest::mousePress(canvas, Qt::LeftButton, {}, a);
    QTest::mouseMove(canvas, b);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, b);
    // A twentieth of each full range, moved inside it at the corner.
    QCOMPARE(static_cast<double>(form.View().Xmax), 100.0);
    QVERIFY(std::abs(static_cast<double>(form.View().Xmax - form.View().Xmin) - 5.0) < 1e-12);
    QCOMPARE(static_cast<double>(form.View().Ymax), 40.0);
    QVERIFY(std::abs(static_cast<double>(form.View().Ymax - form.View().Ymin) - 2.0) < 1e-12);

    // Right-clicking at the corner doubles the view about the nearest
    // point that keeps it inside the full range.
    const TIntRect& r = form.Layout().Plot;
    QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(r.Right, r.Bottom));
    // Doubling the 5 by 2 view gives 10 by 4; about the corner it would pass 100 and 40, so it is
    // shifted to 90 to 100 across and 36 to 40 down.
    QVERIFY(std::abs(static_cast<double>(form.View().Xmin) - 90.0) < 1e-9);
    QVERIFY(std::abs(static_cast<double>(form.View().Xmax) - 100.0) < 1e-9);
    QVERIFY(std::abs(static_cast<double>(form.View().Ymin) - 36.0) < 1e-9);
    // Six more doublings from 10 across go 20, 40, 80 and then past 100, where the view is held to
    // the full range.
    for (int i = 0; i < 6; ++i) QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(r.Left + 5, r.Top + 5));
    QCOMPARE(form.View(), form.FullRange());

    // A band on one row zooms nothing; a wide one is taken as drawn, its
    // far corner clamped into the plot.
    const TPlotRange before = form.View();
    // Both corners lie on the row of y = 10, so the band has no height and the view must stay as
    // it was.
    form.ZoomBand(Pixel(form, 10, 10), Pixel(form, 50, 10));
    QCOMPARE(form.View(), before);
    // The band runs from (20, 10) to a point 300 pixels right of the plot at the height of y = 30.
    // Its right end is clamped to x = 100, and the tolerances allow for the pixel rounding of the
    // other corner.
    form.ZoomBand(Pixel(form, 20, 10), QPoint(r.Right + 300, Pixel(form, 0, 30).y()));
    QVERIFY(std::abs(static_cast<double>(form.View().Xmin) - 20.0) < 0.2);
    QVERIFY(std::abs(static_cast<double>(form.View().Xmax) - 100.0) < 1e-9);
    QVERIFY(std::abs(static_cast<double>(form.View().Ymax) - 30.0) < 0.1);
    // The keyboard: Home shows everything again.
    QTest::keyClick(canvas, Qt::Key_Home);
    QCOMPARE(form.View(), form.FullRange());
    // Plus zooms in by half: a width of 100 becomes about 50.
    QTest::keyClick(canvas, Qt::Key_Plus);
    QVERIFY(std::abs(static_cast<double>(form.View().Xmax - form.View().Xmin) - 50.0) < 0.5);
  }

  // The read-out puts the caption before X and Y. At the plot's top left corner it gives 0 and 0,
  // so the depth grows downwards, to 40 at the bottom.
  void captionReadsTheDataUnderTheMouse() {
    TGraphPlot plot;
    Declare(plot, 1);
    TPlotForm form(plot);
    Shown(form);
    const TIntRect& r = form.Layout().Plot;
    QCOMPARE(form.ReadOut(QPoint(r.Left, r.Top)), QString("Test Graph X: 0 Y: 0"));
    // Outside the plot the pointer counts as being on its edge.
    QCOMPARE(form.ReadOut(QPoint(r.Right + 50, r.Bottom + 50)), QString("Test Graph X: 100 Y: 40"));
    // Moving the mouse writes the read-out into the window title; at x = 50 the title begins with
    // "X: 5", whatever digits follow.
    QTest::mouseMove(form.Canvas(), Pixel(form, 50, 10));
    QVERIFY2(form.windowTitle().startsWith("Test Graph X: 5"), qPrintable(form.windowTitle()));
  }

  // A visible curve's entry ends in " *". The point picked is in the middle of the second row,
  // below a one pixel top edge, and a double click there hides the curve, drops the mark and
  // unchecks its menu item.
  void legendTogglesCurvesAndStaysInsideWhenDragged() {
    TGraphPlot plot;
    Declare(plot, 3);
    TPlotForm form(plot);
    Shown(form);
    TPlotLegend* legend = form.LegendControl();
    QCOMPARE(legend->EntryText(1), QString("Curve #2 *"));
    const QPoint second(6, 1 + legend->ItemHeight() + legend->ItemHeight() / 2);
    QTest::mouseDClick(legend, Qt::LeftButton, {}, second);
    QVERIFY(!plot.Curve(1).Visible);
    QCOMPARE(legend->EntryText(1), QString("Curve #2"));
    QVERIFY(!form.CurveItems()[1]->isChecked());
    form.CurveItems()[1]->trigger();  // the curve item shows it again
    QVERIFY(plot.Curve(1).Visible);
    QVERIFY(form.CurveItems()[1]->isChecked());
    QTest::keyClick(legend, Qt::Key_Up);  // the double click chose entry 2: up to 1, down to 2
    QTest::keyClick(legend, Qt::Key_Down);
    QCOMPARE(legend->Current(), 1);
    QTest::keyClick(legend, Qt::Key_Space);  // the keyboard hides it
    QVERIFY(!plot.Curve(1).Visible);

    // Dragging far past either corner leaves the legend against the canvas edge: at (0, 0) after a
    // drag up and left, and flush with the right and bottom edges after a drag down and right.
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(legend, QPoint(-3000, -3000));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, QPoint(-3000, -3000));
    QCOMPARE(legend->pos(), QPoint(0, 0));
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(legend, QPoint(5000, 5000));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, QPoint(5000, 5000));
    QCOMPARE(legend->x() + legend->width(), form.Canvas()->width());
    QCOMPARE(legend->y() + legend->height(), form.Canvas()->height());
    // A smaller window pushes it back inside.
    form.resize(500, 400);
    QApplication::processEvents();
    QVERIFY(legend->x() + legend->width() <= form.Canvas()->width());
    QVERIFY(legend->y() + legend->height() <= form.Canvas()->height());

    // Hiding the legend from the menu.
    form.MenuItems().ShowLegend->trigger();
    QVERIFY(!plot.ShowLegend);
    QVERIFY(!legend->isVisible());
  }

  // FillLines replaces the data with 2 curves and larger ranges. The grab repaints the form, which
  // rebuilds the legend and the curve items but leaves the view the user had.
  void newResultsWhileOpenKeepTheRanges() {
    TGraphPlot plot;
    Declare(plot, 3);
    TPlotForm form(plot);
    Shown(form);
    const TPlotRange range = form.View();
    FillLines(plot, 2, 8, 500, 90);  // a new reading with fewer curves
    form.Canvas()->grab();
    QCOMPARE(static_cast<int>(form.Legend().size()), 2);
    QCOMPARE(static_cast<int>(form.CurveItems().size()), 2);
    QCOMPARE(form.View(), range);
  }

  // With a factory for no area each graph opens as a top level window, found here among the top
  // level widgets by the plot it shows.
  void closingGivesTheWindowBackToThePlot() {
    ui::TRecordingPrompter prompter;
    auto plot = std::make_unique<TGraphPlot>();
    Declare(*plot, 2);
    TGraphPlot::SetWindowFactory(TPlotForm::Factory(nullptr));
    plot->ShowPlot();
    QVERIFY(plot->WindowExists());
    QPointer<TPlotForm> form;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TPlotForm*>(w); f && &f->Plot() == plot.get()) form = f;
    QVERIFY(form);
    QVERIFY(form->isVisible());
    form->close();
    // The plot forgets its window as soon as it closes, before the form itself is deleted by the
    // deferred delete processed below.
    QVERIFY(!plot->WindowExists());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form);

    // A plot that goes takes its open window with it.
    plot->ShowPlot();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TPlotForm*>(w); f && &f->Plot() == plot.get()) form = f;
    QVERIFY(form);
    // Destroying the plot deletes its window at once, with no event processing in between.
    plot.reset();
    QVERIFY(!form);

    // In the main window's area a graph opens maximized, once.
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    TGraphPlot::SetWindowFactory(TPlotForm::Factory(&area));
    TGraphPlot mdiPlot;
    Declare(mdiPlot, 2);
    mdiPlot.ShowPlot();
    // The second ShowPlot reuses the open window instead of adding another sub window.
    mdiPlot.ShowPlot();
    QCOMPARE(area.subWindowList().size(), 1);
    QMdiSubWindow* sub = area.subWindowList().first();
    QVERIFY(sub->isMaximized());
    sub->showMinimized();
    mdiPlot.ShowPlot();  // a minimized window is restored
    QVERIFY(!sub->isMinimized());
    sub->close();
    QVERIFY(!mdiPlot.WindowExists());
    // Sets the factory back to none before the area goes out of scope.
    TGraphPlot::SetWindowFactory(nullptr);
  }

  // A graph with no curves still scales, to a view 0.01 high, and shows no legend.
  void emptyAndUnscalablePlots() {
    ui::TRecordingPrompter prompter;
    TGraphPlot empty;
    {
      TPlotForm form(empty);
      Shown(form);
      QVERIFY(form.Scaled());
      QVERIFY(std::abs(static_cast<double>(form.View().Ymax) - 0.01) < 1e-12);
      QVERIFY(!form.LegendControl()->isVisible());
    }
    TGraphPlot wild;
    FillLines(wild, 1, 2, 1, 1);
    // Points at about plus and minus 1e4932, close to the largest long double, make the range
    // impossible to scale. Showing such a form closes it again, and it deletes itself, with one
    // information for the user.
    wild.Point(0, 0) = {-1e4932L, 0};
    wild.Point(0, 1) = {1e4932L, 0};
    auto* form = new TPlotForm(wild);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TPlotForm> guard(form);
    QVERIFY(!form->Scaled());
    form->show();
    // QTRY_VERIFY polls while events run, because the close follows the show, and the deleted form
    // leaves the guard null.
    QTRY_VERIFY(!guard || !guard->isVisible());
    QCOMPARE(prompter.informations.size(), 1);
    QVERIFY(prompter.informations[0].startsWith("The graph cannot be drawn"));
  }

  // The callback works inside the dialog: Return on a changed edit renames the current curve, a
  // new row loads its name in blue, and an emptied edit is refused and its name restored.
  void legendDialogRenamesCurves() {
    ui::TRecordingPrompter prompter;
    TGraphPlot plot;
    Declare(plot, 3);
    TPlotForm form(plot);
    bool cancel = false;
    const auto work = [&](TLegendDialog& legend) {
      QCOMPARE(legend.windowTitle(), QString("Legend"));
      QCOMPARE(legend.List()->count(), 3);
      QCOMPARE(legend.Edit()->text(), QString("Curve #1"));
      legend.Edit()->setText("Shaft A");
      legend.Edit()->setModified(true);
      QTest::keyClick(legend.Edit(), Qt::Key_Return);
      legend.List()->setCurrentRow(1);
      QCOMPARE(legend.Edit()->text(), QString("Curve #2"));
      QCOMPARE(legend.Edit()->palette().color(QPalette::Text), QColor(0, 0, 255));
      legend.Edit()->clear();
      QTest::keyClick(legend.Edit(), Qt::Key_Return);
      QCOMPARE(legend.Edit()->text(), QString("Curve #2"));
    };
    ScopedRunner runner([&](QDialog& dialog) {
      work(dynamic_cast<TLegendDialog&>(dialog));
      return int(cancel ? QDialog::Rejected : QDialog::Accepted);
    });
    // A cancelled dialog keeps none of its renames, yet the empty name still raised the
    // kNameRequired information once.
    cancel = true;
    form.EditLegendClick();
    QVERIFY(plot.Curve(0).Name.empty());
    QCOMPARE(prompter.informations, QStringList({kNameRequired}));
    cancel = false;
    // Accepted: the first curve becomes "Shaft A" in the plot, the legend and the menu, and the
    // second keeps "Curve #2", now written into its Name.
    form.EditLegendClick();
    QCOMPARE(plot.Curve(0).Name, std::string("Shaft A"));
    QCOMPARE(plot.Curve(1).Name, std::string("Curve #2"));
    QCOMPARE(form.Legend()[0].Text, QString("Shaft A"));
    QCOMPARE(form.CurveItems()[0]->text(), QString("Shaft A"));
  }

  // The dialog runs twice: the first time every curve is deactivated, the second time all are
  // activated and the first two selected rows are toggled off.
  void activeCurvesDialogChoosesTheCurves() {
    TGraphPlot plot;
    Declare(plot, 3);
    TPlotForm form(plot);
    Shown(form);
    int step = 0;
    const auto work = [&](TActiveCurvesDialog& active) {
      if (step == 0) {
        QCOMPARE(active.List()->item(0)->text(), QString(" yes :    Curve #1"));
        active.DeactivateAllButton()->click();
        QCOMPARE(active.List()->item(2)->text(), QString(" no  :    Curve #3"));
      } else {
        active.ActivateAllButton()->click();
        active.List()->clearSelection();
        active.List()->item(0)->setSelected(true);
        active.List()->item(1)->setSelected(true);
        active.ToggleButton()->click();
      }
    };
    ScopedRunner runner([&](QDialog& dialog) {
      work(dynamic_cast<TActiveCurvesDialog&>(dialog));
      return int(QDialog::Accepted);
    });
    form.ActiveCurvesClick();
    QVERIFY(form.Legend().empty());
    QVERIFY(form.CurveItems().empty());
    // Only the axes are drawn: none of the curve colours appear.
    const QImage image = form.Canvas()->grab().toImage();
    QCOMPARE(CountNear(image, form.Layout().Plot, QColor(0, 0, 255), 40), 0);
    QCOMPARE(CountNear(image, form.Layout().Plot, QColor(255, 0, 0), 40), 0);

    step = 1;
    form.ActiveCurvesClick();
    // Only the third curve stays active, so the legend has one entry and the only menu item is
    // "Curve #3".
    QVERIFY(!plot.Curve(0).Active);
    QVERIFY(!plot.Curve(1).Active);
    QVERIFY(plot.Curve(2).Active);
    QCOMPARE(static_cast<int>(form.Legend().size()), 1);
    QCOMPARE(form.CurveItems()[0]->text(), QString("Curve #3"));
  }

  // The dialog is closed with its close box, which rejects it, yet the title and its place are
  // still applied.
  void graphCaptionAppliesHoweverClosed() {
    TGraphPlot plot;
    Declare(plot, 1);
    TPlotForm form(plot);
    Shown(form);
    const int top = form.Layout().Plot.Top;
    const auto work = [](TGraphCaptionDialog& caption) {
      QVERIFY(caption.BottomButton()->isChecked());
      caption.Edit()->setText("Pier 7, boring B-3");
      caption.TopButton()->setChecked(true);
    };
    ScopedRunner runner([&](QDialog& dialog) {
      work(dynamic_cast<TGraphCaptionDialog&>(dialog));
      return int(QDialog::Rejected);  // the close box
    });
    form.GraphTitleClick();
    QCOMPARE(plot.GraphTitle, std::string("Pier 7, boring B-3"));
    QVERIFY(plot.TitleAbove);
    // With the title moved above, the plot starts lower by one text unit H plus an eighth of it, H
    // being computed for the canvas's vertical dpi.
    const int H = PlotTextUnit(plot, form.Canvas()->logicalDpiY());
    QCOMPARE(form.Layout().Plot.Top, top + H + H / 8);
  }

  void measuredCurveFromTheMenu() {
    ui::TRecordingPrompter prompter;
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.csv"), good = dir.filePath("pile 7.csv");
    {
      QFile b(bad);
      b.open(QIODevice::WriteOnly);
      b.write("load_kN,settlement_mm\n0,0\n100;2\n");
      QFile g(good);
      g.open(QIODevice::WriteOnly);
      g.write("load_kN,settlement_mm\n0,0\n1000,5\n2000,14\n");
    }
    TGraphPlot plot;
    plot.Caption = "Axial Load vs Settlement (averaged)";
    plot.XUnits = "F2";
    plot.YUnits = "L";
    plot.AcceptsMeasured = true;
    plot.SetUnits(2);
    FillLines(plot, 2, 16, 1500, 0.01);
    TPlotForm form(plot);
    prompter.fileNames = {bad, good};
    form.AddMeasuredCurveClick();
    QCOMPARE(plot.CurveCount(), 2);
    QCOMPARE(prompter.informations.size(), 1);
    QVERIFY2(prompter.informations[0].startsWith("bad.csv, line 3:"), qPrintable(prompter.informations[0]));
    form.AddMeasuredCurveClick();
    QCOMPARE(plot.CurveCount(), 3);
    QCOMPARE(form.Legend().back().Text, QString("Measured: pile 7"));
    QVERIFY(plot.Curve(2).MarkersOnly);
    // The ranges take in the load test (2000 kN, 0.014 m).
    QCOMPARE(static_cast<double>(form.FullRange().Xmax), 2000.0);
    QVERIFY(std::abs(static_cast<double>(form.FullRange().Ymax) - 0.014) < 1e-12);
    // Both file requests went to the prompter, with the load test filter listed first.
    QCOMPARE(prompter.openRequests.size(), 2);
    QCOMPARE(prompter.openRequests[0].filters.first(), QString("Load test (*.csv)"));
  }

  // Each run of the Save Attributes dialog takes the next entry; a refusal leaves the result 0,
  // and the callback fills the dialog once more with the following entry.
  void saveToDiskWritesThePictureChosen() {
    ui::TRecordingPrompter prompter;
    QTemporaryDir dir;
    TGraphPlot plot;
    Declare(plot, 3);
    TPlotForm form(plot);
    Shown(form);
    struct Entry {
      const char *height, *width, *ppi;
    };
    std::vector<Entry> entries;
    const auto work = [&](TSaveAttributesDialog& attributes) {
      QCOMPARE(attributes.windowTitle(), QString("Save Attributes"));
      const Entry e = entries.front();
      entries.erase(entries.begin());
      attributes.HeightEdit()->setText(e.height);
      attributes.WidthEdit()->setText(e.width);
      attributes.PixelsPerInchEdit()->setText(e.ppi);
      attributes.OkClick();
    };
    ScopedRunner runner([&](QDialog& dialog) {
      auto& attributes = dynamic_cast<TSaveAttributesDialog&>(dialog);
      work(attributes);
      if (attributes.result() == 0 && !entries.empty()) work(attributes);  // corrected after a refusal
      return attributes.result();
    });

    // A height under two inches is refused; corrected, the picture follows
    // the chosen filter (SVG) since the name has no extension.
    prompter.fileNames = {dir.filePath("graph")};
    // Filter 2 is the SVG drawing; since the name has no extension, the filter decides the format
    // and .svg is added.
    prompter.chosenFilter = 2;
    entries = {{"1.5", "6", "72"}, {"3", "5", "100"}};
    form.SaveToDiskClick();
    QCOMPARE(prompter.informations, QStringList({"Entry must be greater than or equal to 2"}));
    QVERIFY(QFileInfo::exists(dir.filePath("graph.svg")));
    const ui::FileRequest& asked = prompter.saveRequests.first();
    QCOMPARE(asked.filters, QStringList({"Bitmap (*.bmp)", "PNG image (*.png)", "SVG drawing (*.svg)",
                                         "PDF document (*.pdf)"}));
    // The default suffix is bmp, the first filter, and overwriting a file asks first.
    QCOMPARE(asked.defaultSuffix, QString("bmp"));
    QVERIFY(asked.confirmOverwrite);

    // A bitmap at the Save Attributes size; the extension decides the format.
    prompter.chosenFilter = 0;
    prompter.fileNames = {dir.filePath("graph.bmp"), dir.filePath("graph.png")};
    // A height of 4 and a width of 6 inches at 72 per inch give 432 by 288 pixels; 2 by 3 inches
    // at 200 give 600 by 400, and the PNG records 200 dots per inch.
    entries = {{"4", "6", "72"}, {"2", "3", "200"}};
    form.SaveToDiskClick();
    form.SaveToDiskClick();
    QImageReader bmp(dir.filePath("graph.bmp"), "BMP");
    QCOMPARE(bmp.size(), QSize(432, 288));
    const QImage png(dir.filePath("graph.png"));
    QCOMPARE(png.size(), QSize(600, 400));
    QCOMPARE(qRound(png.dotsPerMeterX() * 0.0254), 200);

    // A picture too large for memory is refused and nothing is written.
    prompter.informations.clear();
    prompter.fileNames = {dir.filePath("huge.png")};
    // Ten inches at 2147483647 per inch cannot be held in memory, so the save is refused with
    // kNotEnoughMemory before any file is created.
    entries = {{"10", "10", "2147483647"}};
    form.SaveToDiskClick();
    QCOMPARE(prompter.informations, QStringList({kNotEnoughMemory}));
    QVERIFY(!QFileInfo::exists(dir.filePath("huge.png")));
  }
};

// Registers the suite under its name, as the other suites are.
RegisterSuite registered("PlotFormTest", [] { return std::make_unique<PlotFormTest>(); });

}  // namespace
}  // namespace korven::plot::test

#include "plotform_test.moc"
