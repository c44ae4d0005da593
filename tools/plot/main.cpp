// korven-plot: writes every result graph of an analysed project, and its
// elevation view, as picture files without a display. Started by
// `korven plot`, which passes its arguments on.
//
//   korven-plot FILE.kvd [--out DIR] [--format png|svg|pdf|bmp]
//               [--width IN --height IN --dpi N] [--measured FILE.csv]
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "drawingprogram.h"
#include "korven/app/elevation.h"
#include "korven/app/project.h"
#include "korven/app/resultgraphs.h"
#include "korven/plot/measuredcurve.h"
#include "korven/plot/widgets/plotexport.h"
#include "korven/units/numtext.h"
#include "korven/window/elevationpaint.h"

namespace fs = std::filesystem;
using korven::plot::TPictureFormat;

namespace {

constexpr const char* kUsage =
    "Usage: korven plot FILE.kvd [--out DIR] [--format png|svg|pdf|bmp]\n"
    "                   [--width IN --height IN --dpi N] [--measured FILE.csv]\n"
    "\n"
    "Writes the result graphs of an analysed project as pictures, one file per\n"
    "graph named FILE-<graph>.<format> in DIR (default: the folder of FILE.kvd):\n"
    "skin, tip, total, design-skin, design-tip, design-total, combined,\n"
    "combined-design, settlement, settlement-upper, settlement-lower,\n"
    "settlement-combined, and the elevation view of shaft and soil layers,\n"
    "elevation. Run the analysis first (korven run FILE.kvd): the graphs are\n"
    "read from FILE.kvp. A name without a period means NAME.kvd.\n"
    "\n"
    "  --out DIR           folder for the pictures (made when missing)\n"
    "  --format F          png (default), svg, pdf or bmp\n"
    "  --width IN          width in inches, 2 to 100 (default 6)\n"
    "  --height IN         height in inches, 2 to 100 (default 4)\n"
    "  --dpi N             pixels per inch, 10 to 2400 (default 150)\n"
    "  --measured FILE.csv a load test drawn on the settlement graphs: a header\n"
    "                      row naming the columns with their units (for example\n"
    "                      load_kN,settlement_mm), then one reading per row\n";

// The graphs in the order of the "&Graphics" menu, with their file names.
constexpr const char* kGraphNames[korven::app::TResultGraphs::kGraphCount] = {
    "skin",        "tip",         "total",           "design-skin",      "design-tip",       "design-total",
    "combined",    "combined-design", "settlement", "settlement-upper", "settlement-lower", "settlement-combined"};

struct Options {
  fs::path input;
  fs::path out;
  TPictureFormat format = TPictureFormat::Png;
  double width = 6;
  double height = 4;
  int dpi = 150;
  fs::path measured;
};

int Usage(const std::string& problem) {
  std::cerr << "korven plot: " << problem << "\n\n" << kUsage;
  return 2;
}

std::optional<double> Number(const std::string& text, double low, double high) {
  const auto value = korven::ParseReal(text, '.');
  if (!value || *value < low || *value > high) return std::nullopt;
  return static_cast<double>(*value);
}

// Reads the options; returns the exit code when the program should stop.
std::optional<int> Parse(const std::vector<std::string>& args, Options& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    const bool takesValue = a == "--out" || a == "--format" || a == "--width" || a == "--height" || a == "--dpi" ||
                            a == "--measured";
    if (takesValue) {
      if (i + 1 >= args.size()) return Usage(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--out") {
        o.out = v;
      } else if (a == "--format") {
        const auto format = korven::plot::PictureFormatOf(QString::fromStdString(v));
        if (!format) return Usage("--format must be png, svg, pdf or bmp, not '" + v + "'");
        o.format = *format;
      } else if (a == "--width" || a == "--height") {
        const auto inches = Number(v, 2, 100);
        if (!inches) return Usage(a + " must be a number of inches from 2 to 100, not '" + v + "'");
        (a == "--width" ? o.width : o.height) = *inches;
      } else if (a == "--dpi") {
        const auto dpi = Number(v, 10, 2400);
        if (!dpi || *dpi != static_cast<int>(*dpi)) return Usage("--dpi must be a whole number from 10 to 2400, not '" + v + "'");
        o.dpi = static_cast<int>(*dpi);
      } else {
        o.measured = v;
      }
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option '" + a + "'");
    } else if (o.input.empty()) {
      o.input = korven::tools::DataFileNamed(a);
    } else {
      return Usage("one data file at a time ('" + o.input.string() + "' and '" + a + "')");
    }
  }
  if (o.input.empty()) return Usage("no data file given");
  return std::nullopt;
}

int Fail(const std::string& message) {
  std::cerr << "korven plot: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  if (const auto stop = Parse(args, options)) return *stop;

  const fs::path& input = options.input;
  std::error_code ec;
  if (!fs::is_regular_file(input, ec)) return Fail("'" + input.string() + "' is not a data file that can be read");
  const fs::path plotFile = fs::path(input).replace_extension(".kvp");
  if (!fs::exists(plotFile, ec))
    return Fail(plotFile.string() + " not found: run the analysis first (korven run " + input.string() + ")");
  if (fs::last_write_time(plotFile, ec) < fs::last_write_time(input, ec))
    return Fail(plotFile.string() + " is older than " + input.string() +
                ": the graphs would not show this project; run the analysis again (korven run " + input.string() + ")");

  // The pictures are drawn off screen: no display is needed or used.
  korven::tools::UseOffscreenPlatform();
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  korven::app::TProjectModel project;
  if (const std::string error = project.OpenProject(input); !error.empty())
    return Fail(input.string() + " cannot be read: " + korven::tools::OneLine(error));
  korven::app::TResultGraphs graphs;
  std::string readError;
  if (!graphs.ReadPlotFile(plotFile, project.Data(), project.LayerGrid(), &readError))
    return Fail(plotFile.string() + " cannot be read: " + korven::tools::OneLine(readError));

  const bool bounds = project.Data().SettlementBounds != 0;
  if (!options.measured.empty()) {
    for (korven::TGraphPlot* graph : graphs.All()) {
      if (!graph->AcceptsMeasured) continue;
      korven::TMeasuredCurve curve;
      std::string error;
      if (!korven::LoadMeasuredCurve(options.measured, *graph, curve, error)) return Fail(error);
      korven::AddMeasuredCurve(*graph, curve);
    }
  }

  const fs::path out = options.out.empty() ? input.parent_path() : options.out;
  if (!out.empty()) {
    fs::create_directories(out, ec);
    if (ec) return Fail("cannot make the folder " + out.string() + ": " + ec.message());
  }
  const QSize pixels = korven::plot::PicturePixels(options.width, options.height, options.dpi);
  if (pixels.isEmpty()) return Fail("a picture of that size and resolution would take too much memory");

  const std::string stem = input.stem().string();
  const QString suffix = korven::plot::PictureSuffix(options.format);
  std::vector<std::string> unscaled;
  int status = 0;
  auto all = graphs.All();
  for (int g = 0; g < korven::app::TResultGraphs::kGraphCount; ++g) {
    korven::TGraphPlot& graph = *all[static_cast<std::size_t>(g)];
    if (!bounds && graphs.IsBoundGraph(graph)) continue;
    korven::plot::ActivateCurves(graph);
    korven::plot::TPlotScene scene;
    if (!korven::plot::StandaloneScene(graph, pixels, options.dpi, scene)) {
      unscaled.push_back(kGraphNames[g]);
      continue;
    }
    scene.PrinterPatterns = true;
    const fs::path file = out / (stem + "-" + kGraphNames[g] + "." + suffix.toStdString());
    korven::plot::TPictureRequest request;
    request.Format = options.format;
    request.Pixels = pixels;
    request.FilePpi = options.dpi;
    QString error;
    if (!korven::plot::WritePicture(QString::fromStdString(file.string()), graph, scene, request, &error)) {
      std::cerr << "korven plot: " << error.toStdString() << "\n";
      status = 1;
      continue;
    }
    std::cout << "wrote " << file.string() << "\n";
  }
  // The elevation view of the shaft in its profile, as the window draws it
  // (labels in the window's font at the picture's resolution).
  {
    korven::app::TElevationGeometry geometry;
    geometry.Build(project.Data(), project.LayerGrid());
    const fs::path file = out / (stem + "-elevation." + suffix.toStdString());
    korven::plot::TPictureRequest request;
    request.Format = options.format;
    request.Pixels = pixels;
    request.FilePpi = options.dpi;
    const double scale = options.dpi / 96.0;
    QString error;
    const bool written = korven::plot::WriteDrawing(
        QString::fromStdString(file.string()), request, QStringLiteral("Elevation View"),
        [&](QPainter& painter) {
          QFont font = QGuiApplication::font();
          font.setPixelSize(std::max(1, static_cast<int>(12 * scale + 0.5)));
          painter.setFont(font);
          painter.setRenderHint(QPainter::Antialiasing, true);
          korven::window::PaintElevationView(painter, QRect(QPoint(0, 0), pixels), geometry, {}, scale);
        },
        &error);
    if (written) {
      std::cout << "wrote " << file.string() << "\n";
    } else {
      std::cerr << "korven plot: " << error.toStdString() << "\n";
      status = 1;
    }
  }
  if (!bounds)
    std::cout << "not written: settlement-upper, settlement-lower, settlement-combined: the shaft tip of every "
                 "diameter is in rock or an intermediate geomaterial, so the run has one load-settlement curve "
                 "per diameter and no upper or lower bound\n";
  for (const std::string& name : unscaled) {
    std::cerr << "korven plot: not written: " << name << ": its values are too large or too small to scale\n";
    status = 1;
  }
  return status;
}
