// korven-plot: writes every result graph of an analysed project, and its
// elevation view, as picture files without a display. Started by
// `korven plot`, which passes its arguments on.
//
//   korven-plot FILE.kvd [--out DIR] [--format png|svg|pdf|bmp]
//               [--width IN --height IN --dpi N] [--measured FILE.csv]
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "drawingprogram.h"
#include "korven/app/project.h"
#include "korven/app/resultgraphs.h"
#include "korven/paint/projectpictures.h"
#include "korven/platform/files.h"
#include "korven/platform/terminal.h"
#include "korven/plot/measuredcurve.h"
#include "korven/plot/paint/plotexport.h"
#include "korven/units/numtext.h"

namespace fs = std::filesystem;
using korven::plot::TPictureFormat;

namespace {

// The name put before each message on standard error by Usage, Fail and Finish below, so every
// message reads as coming from the command the user typed.
constexpr const char* kCommand = "korven plot";

// Printed in full to standard output on --help, and to standard error after the problem on a usage
// error; what it promises about names, ranges, defaults and exit codes has to stay in step with
// Options, Parse and main.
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
    "                      load_kN,settlement_mm), then one reading per row\n"    "  --                  end of the options: the argument after it is the data\n"
    "                      file, one whose name starts with - too\n"
    "\n"
    "The pictures replace the old ones together, once all are drawn and written in\n"
    "full; when one cannot be written, none is. No picture replaces a data file\n"
    "(*.kvd), names.dat, a file of a run (*.kvo, *.kvp, *.kvr, TZDATA.DAT, *.json,\n"
    "*.csv) or the load-test file, whatever the link that leads to it.\n"
    "\n"
    "Exit codes: 0 every picture written; 1 a file could not be read or a picture\n"
    "could not be made or written (none is then written, but for graphs whose\n"
    "values cannot be scaled, which are left out); 2 a usage error.\n";

// Filled by Parse. An empty out means the folder of the data file, and an empty measured means no
// load test is drawn; the other defaults are the ones kUsage names.
struct Options {
  fs::path input;
  fs::path out;
  TPictureFormat format = TPictureFormat::Png;
  double width = 6;
  double height = 4;
  int dpi = 150;
  fs::path measured;
};

int Usage(const std::string& problem) { return korven::tools::Usage(kCommand, problem, kUsage); }

// Parses with '.' as the decimal mark and accepts only values inside the closed range: with 2 and
// 100, "2" and "100" pass, while "1.5" or text that is not a number gives nullopt.
std::optional<double> Number(const std::string& text, double low, double high) {
  const auto value = korven::ParseReal(text, '.');
  if (!value || *value < low || *value > high) return std::nullopt;
  return static_cast<double>(*value);
}

// Reads the options; returns the exit code when the program should stop.
std::optional<int> Parse(const std::vector<std::string>& args, Options& o) {
  // Only the first "--" ends the options; a later "--" is taken as a data file name.
  bool optionsEnded = false;  // after "--" every argument is a data file
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded) {
      // A second data file is refused after "--" just as it is before it.
      if (!o.input.empty()) return Usage("one data file at a time ('" + o.input.string() + "' and '" + a + "')");
      o.input = korven::tools::DataFileNamed(a);
      continue;
    }
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // Each of these options takes the next argument as its value, whatever it looks like, so
    // "--out --dpi" sets the folder to "--dpi".
    const bool takesValue = a == "--out" || a == "--format" || a == "--width" || a == "--height" || a == "--dpi" ||
                            a == "--measured";
    if (takesValue) {
      // An option given as the last argument has no value to take.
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
        // The range check alone would let "150.5" through; comparing with its integer part keeps
        // only whole numbers.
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
  // The options have been read, but no data file was named.
  if (o.input.empty()) return Usage("no data file given");
  return std::nullopt;
}

int Fail(const std::string& message) { return korven::tools::Fail(kCommand, message); }

int Finish(int status) { return korven::tools::Finish(kCommand, status); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  // Parse gives 0 after --help and 2 after a usage error; Finish can still turn the 0 into 1 when
  // the usage text could not be written to standard output.
  if (const auto stop = Parse(args, options)) return Finish(*stop);
  // Ctrl+C and kill stop the program only before or after the pictures
  // take their places, never while they do.
  korven::files::stopOnlyBetweenCommits();

  const fs::path& input = options.input;
  std::error_code ec;
  // The data file is read in full below; what cannot be read is refused
  // before anything else is looked at.
  const auto unreadable = [](const fs::path& file, const std::string& why) {
    // A reason that begins with "is " gets "it " put in front, so the message reads "X cannot be
    // read: it is larger than ...".
    return Fail(file.string() + " cannot be read: " + (why.rfind("is ", 0) == 0 ? "it " : "") + why);
  };
  if (const std::string why = korven::files::whyNotAFile(input); !why.empty()) return unreadable(input, why);
  // The limit is given in whole megabytes, by integer division.
  if (fs::file_size(input, ec) > korven::files::kLargestInputFile)
    return unreadable(input, "is larger than " + std::to_string(korven::files::kLargestInputFile / (1024 * 1024)) +
                                 " MB; no file Korven reads is that large");
  // Only the last extension is replaced, on a copy: "site.a.kvd" gives "site.a.kvp".
  const fs::path plotFile = fs::path(input).replace_extension(".kvp");
  if (!fs::exists(plotFile, ec))
    return Fail(plotFile.string() + " not found: run the analysis first (korven run " + input.string() + ")");
  if (const std::string why = korven::files::whyNotAFile(plotFile); !why.empty())
    return Fail(plotFile.string() + " cannot be read: Cannot open file \"" + plotFile.string() + "\". " +
                korven::files::sentence(why));
  // A plot file written at the same moment as the data file passes; only a strictly older one is
  // refused.
  if (fs::last_write_time(plotFile, ec) < fs::last_write_time(input, ec))
    return Fail(plotFile.string() + " is older than " + input.string() +
                ": the graphs would not show this project; run the analysis again (korven run " + input.string() + ")");

  // The pictures are drawn off screen: no display is needed or used.
  korven::tools::UseOffscreenPlatform();
  // Qt sees only the program name, so none of the plot options reach it. qtArgc and qtArgv have to
  // stay valid as long as app exists, which they do here.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  // The project is read first because ReadPlotFile interprets the plot file with the project's
  // data and its layer grid.
  korven::app::TProjectModel project;
  if (const std::string error = project.OpenProject(input); !error.empty())
    return Fail(input.string() + " cannot be read: " + korven::tools::OneLine(error));
  korven::app::TResultGraphs graphs;
  std::string readError;
  if (!graphs.ReadPlotFile(plotFile, project.Data(), project.LayerGrid(), &readError))
    return Fail(plotFile.string() + " cannot be read: " + korven::tools::OneLine(readError));

  // The load-test file is read again for each graph that accepts it. Any failure stops the program
  // before a folder is made or a picture is written.
  if (!options.measured.empty()) {
    for (korven::TGraphPlot* graph : graphs.All()) {
      if (!graph->AcceptsMeasured) continue;
      korven::TMeasuredCurve curve;
      std::string error;
      if (!korven::LoadMeasuredCurve(options.measured, *graph, curve, error)) return Fail(error);
      korven::AddMeasuredCurve(*graph, curve);
    }
  }

  // For a bare name such as "site.kvd" the parent path is empty, so the pictures go to the current
  // folder and no folder is made below.
  const fs::path out = options.out.empty() ? input.parent_path() : options.out;
  korven::paint::TPictureSet set;
  set.Folder = out;
  set.Stem = input.stem().string();
  set.Format = options.format;
  set.Pixels = korven::plot::PicturePixels(options.width, options.height, options.dpi);
  set.Dpi = options.dpi;
  // PicturePixels gives an empty size when the requested width, height and resolution would need
  // too much memory.
  if (set.Pixels.isEmpty()) return Fail("a picture of that size and resolution would take too much memory");

  // No picture in the place of a file of a project or its runs (reached by
  // a link: the pictures' own names are never such), nor of a file this
  // command reads, decided before anything is written (or the folder made).
  std::vector<fs::path> inputs = {input, plotFile};
  if (!options.measured.empty()) inputs.push_back(options.measured);
  // Each planned picture name is checked against the files of a project or its runs and against
  // every file this command reads. The first clash stops everything, before any write.
  for (const fs::path& picture : korven::paint::ProjectPictureFiles(project.Data(), set)) {
    if (const std::string file = korven::files::projectFile(picture); !file.empty())
      return Fail("the picture " + picture.string() + " would replace " + file + "; nothing was written");
    for (const fs::path& read : inputs)
      if (korven::files::samePath(picture, read))
        return Fail("the picture " + picture.string() + " would replace " + read.string() +
                    ", which this command reads; nothing was written");
  }

  // True only when this run created the folder, so that a failed write removes nothing that was
  // already there.
  bool madeFolder = false;
  if (!out.empty() && !fs::exists(out, ec)) {
    madeFolder = fs::create_directories(out, ec);
    if (ec) return Fail("cannot make the folder " + out.string() + ": " + ec.message());
  }

  const korven::paint::TPicturesWritten done =
      korven::paint::WriteProjectPictures(project.Data(), project.LayerGrid(), graphs, set);
  // A non-empty Error means no picture replaced an old one, as kUsage promises.
  if (!done.Error.empty()) {
    // Nothing is left of a command that wrote nothing, not even the folder.
    if (madeFolder) fs::remove(out, ec);
    return Fail(done.Error);
  }
  for (const fs::path& file : done.Written) std::cout << "wrote " << korven::files::terminalLine(file.string()) << "\n";
  // Leaving out the bound graphs is reported on standard output and does not change the exit code.
  if (done.BoundsLeftOut)
    std::cout << "not written: settlement-upper, settlement-lower, settlement-combined: the shaft tip of every "
                 "diameter is in rock or an intermediate geomaterial, so the run has one load-settlement curve "
                 "per diameter and no upper or lower bound\n";
  // Graphs that cannot be scaled are left out while the others are written; each one is named on
  // standard error and makes the exit code 1.
  int status = 0;
  for (const std::string& name : done.Unscaled) {
    std::cerr << kCommand << ": not written: " << name << ": its values are too large or too small to scale\n";
    status = 1;
  }
  // Finish turns a status of 0 into 1 when standard output could not take the "wrote" lines.
  return Finish(status);
}
