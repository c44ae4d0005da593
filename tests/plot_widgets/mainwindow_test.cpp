// The plot windows in korvenw: the graph commands of the main window open
// real plot windows, maximized in its area, as its start-up installs them.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTest>

#include "korven/plot/widgets/plotform.h"
#include "korven/test/qtfiles.h"
#include "korven/ui/mdichild.h"
#include "korven/ui/recordingprompter.h"
#include "korven/window/mainform.h"
#include "suites.h"
#include "support.h"

namespace korven::plot::test {
namespace {

class MainWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;

 private slots:
  void initTestCase() {
    // The settings of the test go to a folder of their own.
    korven::test::UseSettingsFolder(settings_.path());
  }

  void graphCommandsOpenPlotWindows() {
    ui::TRecordingPrompter prompter;
    AnalysedExample run("rock-socket-under-soil-english.kvd");
    QVERIFY2(run.problem.empty(), run.problem.c_str());
    window::TMainForm form;
    TGraphPlot::SetWindowFactory(TPlotForm::Factory([&form](QWidget* plot) { return form.AddChildWindow(plot); }));
    form.resize(1000, 700);
    form.show();
    form.OpenDataFile(QString::fromStdString(run.dataFile), app::ReadMode::Current, false, false);
    QVERIFY(form.PlotsAvailable());
    const int before = form.MdiArea()->subWindowList().size();  // the elevation view

    form.GraphAction(form.Graphs().pltCombine)->trigger();
    form.GraphAction(form.Graphs().pltAxial)->trigger();
    form.GraphAction(form.Graphs().pltCombine)->trigger();  // already open: brought to the front
    const auto windows = form.MdiArea()->subWindowList();
    QCOMPARE(windows.size(), before + 2);
    QMdiSubWindow* active = form.MdiArea()->activeSubWindow();
    auto* plot = qobject_cast<TPlotForm*>(active->widget());
    QVERIFY(plot);
    QCOMPARE(&plot->Plot(), &form.Graphs().pltCombine);
    QVERIFY(active->isMaximized());
    QCOMPARE(active->windowTitle(), QString("Combined Plots vs Depth (ultimate)"));
    // The main window asks the active child to store its values before its
    // commands: a plot window has none and never refuses.
    QVERIFY(ui::MdiChildOf(active->widget()));
    QVERIFY(form.StoreActiveChild());
    QCOMPARE(static_cast<int>(plot->Legend().size()), 3);

    active->close();
    QVERIFY(!form.Graphs().pltCombine.WindowExists());
    QVERIFY(form.Graphs().pltAxial.WindowExists());
    TGraphPlot::SetWindowFactory(nullptr);
  }
};

RegisterSuite registered("MainWindowTest", [] { return std::make_unique<MainWindowTest>(); });

}  // namespace
}  // namespace korven::plot::test

#include "mainwindow_test.moc"
