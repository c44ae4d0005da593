// korvenw: the desktop application. Starts the main window with the data
// file named on the command line, or with a new project.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <string>

#include "korven/app/datawindows.h"
#include "korven/app/filenames.h"
#include "korven/paint/projectfooter.h"
#include "korven/platform/terminal.h"
#include "korven/plot/widgets/plotform.h"
#include "korven/units/numtext.h"
#include "korven/window/enginelibrary.h"
#include "korven/window/mainform.h"
#include "korven/window/settings.h"

// KORVEN_VERSION: the project's version, defined by the build.

namespace {

void PrintHelp() {
  std::fputs(
      "Usage: korvenw [FILE.kvd]\n"
      "       korvenw --version\n"
      "       korvenw --help\n"
      "\n"
      "Opens the drilled-shaft project FILE.kvd in the desktop application, or a\n"
      "new project when no file is named (a file that does not exist or cannot\n"
      "be read is named in a message, and a new project opened). A name without\n"
      "a period means NAME.kvd.\n"
      "\n"
      "  --version   print the version and the engine library that every analysis\n"
      "              loads, then exit (exit status 1 when it cannot be loaded)\n"
      "  -h, --help  print this text, then exit\n"
      "\n"
      "The options of the Qt toolkit, such as -platform NAME and -style NAME, are\n"
      "accepted as well.\n",
      stdout);
}

// The version, and whether the engine library in the program's folder loads
// and has its entry point: the analysis runs load it from there.
int PrintVersion(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  using namespace korven::window;
  TLibraryHolder engine;
  engine.SetPath(QDir(QCoreApplication::applicationDirPath()).filePath(EngineFileName()));
  const QByteArray path = QDir::toNativeSeparators(engine.Path()).toLocal8Bit();
  std::printf("korvenw %s\n", KORVEN_VERSION);
  try {
    engine.Load();
    if (!engine.Lookup("_ISHAFT")) {
      std::printf("engine %s: the entry point _ISHAFT is missing\n", path.constData());
      return 1;
    }
  } catch (const LibraryError& error) {
    const QByteArray detail = engine.LoadErrorDetail().toLocal8Bit();
    std::printf("engine %s: %s%s%s\n", path.constData(), error.what(), detail.isEmpty() ? "" : ": ",
                detail.constData());
    return 1;
  }
  std::printf("engine %s\n", path.constData());
  return 0;
}

// The exit code of a command that printed to standard output: failed when
// what it printed did not arrive (a full disk, a closed pipe).
int Printed(int status) {
  if (std::string reason; !korven::files::standardOutputWritten(reason)) {
    std::fprintf(stderr, "korvenw: cannot write to standard output: %s\n", reason.c_str());
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is opened, so that they work on a
  // plain terminal too.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintHelp();
    return Printed(0);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return Printed(PrintVersion(argc, argv));

  QApplication application(argc, argv);
  QApplication::setOrganizationName(QString::fromLatin1(korven::window::TMainSettings::kOrganisation));
  QApplication::setApplicationName(QStringLiteral("Korven 2012"));
  QApplication::setApplicationVersion(QStringLiteral(KORVEN_VERSION));
  // The installed desktop entry korven.desktop: its icon and name on Wayland.
  QGuiApplication::setDesktopFileName(QStringLiteral("korven"));
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icons/korven-%1.png").arg(size));
  QApplication::setWindowIcon(icon);

  // Numbers the engineer types and reads on screen use the regional decimal
  // separator; the files shared with the engine always use ".".
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 128) korven::SetUserDecimalSeparator(point.at(0).toLatin1());

  // QApplication has taken its own options out of argv.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  korven::window::TMainForm form;
  form.setWindowIcon(icon);
  korven::app::InstallDataWindows(form);
  // The graph commands open plot windows in the main window's area.
  korven::TGraphPlot::SetWindowFactory(
      korven::plot::TPlotForm::Factory([&form](QWidget* plot) { return form.AddChildWindow(plot); }));
  // Printed graphs carry the project's footer; without a printer they go
  // to a PDF in the project's folder named after the project and the graph.
  korven::plot::TPlotForm::SetPrintSource([&form](const korven::TGraphPlot& plot) {
    const korven::app::TProjectSession& session = form.Session();
    korven::plot::TPrintSource source;
    source.Footer = korven::paint::ProjectPageFooter(session.Data());
    std::string part = "graph";
    for (const korven::app::TGraphDescriptor& row : korven::app::kResultGraphs)
      if (&row.Of(session.Graphs()) == &plot) part = row.FileName;
    source.PdfFile = QString::fromStdString(korven::app::PrintFileName(session.FileName(), part));
    return source;
  });
  form.StartUp(arguments);
  form.show();
  const int status = application.exec();
  korven::TGraphPlot::SetWindowFactory(nullptr);
  korven::plot::TPlotForm::SetPrintSource(nullptr);
  return status;
}
