// korvenw: the desktop application. Starts the main window with the data
// file named on the command line, or with a new project.
#include <QApplication>
#include <QLocale>
#include <QStringList>

#include "korven/app/datawindows.h"
#include "korven/plot/widgets/plotform.h"
#include "korven/units/numtext.h"
#include "korven/window/mainform.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QString::fromLatin1(korven::window::TMainForm::kOrganisation));
  QApplication::setApplicationName(QStringLiteral("Korven 2012"));
  QApplication::setApplicationVersion(QStringLiteral("2012.7.17"));

  // Numbers the engineer types and reads on screen use the regional decimal
  // separator; the files shared with the engine always use ".".
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 128) korven::SetUserDecimalSeparator(point.at(0).toLatin1());

  // QApplication has taken its own options out of argv.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  korven::window::TMainForm form;
  korven::app::InstallDataWindows(form);
  // The graph commands open plot windows in the main window's area.
  korven::TGraphPlot::SetWindowFactory(
      korven::plot::TPlotForm::Factory([&form](QWidget* plot) { return form.AddChildWindow(plot); }));
  form.StartUp(arguments);
  form.show();
  const int status = application.exec();
  korven::TGraphPlot::SetWindowFactory(nullptr);
  return status;
}
