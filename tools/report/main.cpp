// korven-report: writes the calculation report of an analysed project as one
// PDF document, without a display. Started by `korven report`, which runs
// the analysis first when its files are missing or out of date and passes
// its arguments on.
//
//   korven-report FILE.kvd [--out FILE.pdf] [--paper a4|letter] [--measured FILE.csv]
#include <QGuiApplication>
#include <QString>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "korven/engine.h"
#include "korven/platform/files.h"
#include "korven/platform/terminal.h"
#include "drawingprogram.h"
#include "korven/report/report.h"
#include "report_target.h"
#include "results_output.h"

#ifndef KORVEN_VERSION
// Used only when the build defines no version; the string becomes part of the producer name handed
// to LoadReportSource as "Korven " followed by it.
#define KORVEN_VERSION "2012.7.17"
#endif

namespace fs = std::filesystem;

namespace {

// Passed to every Usage, Fail and Finish call as the command name, so messages name the
// user-facing command rather than this program's file name.
constexpr const char* kCommand = "korven report";

constexpr const char* kUsage =
    "Usage: korven report FILE.kvd [--out FILE.pdf] [--paper a4|letter] [--measured FILE.csv]\n"
    "\n"
    "Writes the calculation report of a project as one PDF document: a summary\n"
    "page (units, mode, loading, design method and factors, the design shaft and\n"
    "the status of the run), the input with the soil profile and the elevation of\n"
    "the shaft, the capacity table of every trial diameter, the result graphs, the\n"
    "warnings and errors of the run and notes on the methods used. Every page\n"
    "names the project and the data file and is numbered \"page N of M\".\n"
    "korven report runs the analysis first (as korven run does) when the report,\n"
    "plot data file or run notes of FILE.kvd are missing, older than it, or not\n"
    "what its analysis gives. A name without a period means NAME.kvd.\n"
    "\n"
    "  --out FILE.pdf      the document (default: NAME-report.pdf beside FILE.kvd);\n"
    "                      an existing file is replaced only once the new one is\n"
    "                      complete\n"
    "  --paper P           a4 (default) or letter\n"
    "  --measured FILE.csv a load test drawn on the load-settlement graphs: a header\n"
    "                      row naming the columns with their units (for example\n"
    "                      load_kN,settlement_mm), then one reading per row\n"    "  --                  end of the options: the argument after it is the data\n"
    "                      file, one whose name starts with - too\n";

// Filled by Parse; an empty measured path means no load test is drawn.
struct Options {
  fs::path input;
  // Left empty by Parse only when --out is absent, then set to the default beside the input.
  fs::path out;
  korven::report::TPaper paper = korven::report::TPaper::A4;
  fs::path measured;
};

int Usage(const std::string& problem) { return korven::tools::Usage(kCommand, problem, kUsage); }

int Fail(const std::string& message) { return korven::tools::Fail(kCommand, message); }

int Finish(int status) { return korven::tools::Finish(kCommand, status); }

// Returns a status when the program should stop now (0 for --help, the Usage result for bad
// arguments) and nullopt when options is complete. For example, {"--paper", "letter", "pier"} sets
// the paper at i=0, skips "letter" with ++i, then takes "pier" as the data file at i=2.
std::optional<int> Parse(const std::vector<std::string>& args, Options& o) {
  bool optionsEnded = false;  // after "--" every argument is a data file
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only the first "--" ends the options; a second one is then taken as a data file name.
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded) {
      if (!o.input.empty()) return Usage("one data file at a time ('" + o.input.string() + "' and '" + a + "')");
      o.input = korven::tools::DataFileNamed(a);
      continue;
    }
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--out" || a == "--paper" || a == "--measured") {
      if (i + 1 >= args.size()) return Usage(a + " needs a value");
      const std::string& v = args[++i];
      // An explicitly empty value such as --out "" is rejected like a missing one.
      if (v.empty()) return Usage(a + " needs a value");
      if (a == "--out") {
        o.out = v;
      } else if (a == "--paper") {
        if (!korven::report::PaperOf(v, o.paper)) return Usage("--paper must be a4 or letter, not '" + v + "'");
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
  // Computed after the loop, so --out given anywhere on the line takes precedence over the
  // default.
  if (o.out.empty()) o.out = korven::cli::defaultReportFile(o.input);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program name; Parse sees only the user's arguments.
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  if (const auto stop = Parse(args, options)) return Finish(*stop);
  // Ctrl+C and kill stop the program only before or after the document
  // takes its place.
  korven::files::stopOnlyBetweenCommits();

  // The document must not take the place of a file of a project or of the
  // run (korven checks the same before it analyses).
  const fs::path& input = options.input;
  // Checked before Qt starts and before anything is loaded, so a bad target fails without touching
  // any file; the measured file takes part in the check too.
  if (const std::string problem = korven::cli::reportTargetProblem(options.out, input, options.measured);
      !problem.empty())
    return Fail(problem + "; nothing was written");

  // Called before QGuiApplication is built, because Qt picks its platform plugin during that
  // construction.
  korven::tools::UseOffscreenPlatform();
  // Qt gets only the program name, so none of korven's options are read as Qt options; Qt requires
  // argc and argv to stay valid while app exists.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  std::string error;
  auto source = korven::report::LoadReportSource(input, std::string("Korven ") + KORVEN_VERSION, error);
  if (!source)
    return Fail(error + ": the report would not agree with the analysis; korven report " + input.string() +
                " analyses it first");
  if (!options.measured.empty()) {
    // The measured curve is read against the axial load-settlement graph, so a run without graphs
    // cannot take one.
    if (!source->GraphsRead) return Fail("the run has no load-settlement graph to draw the load test on");
    korven::TMeasuredCurve curve;
    // The loader's message may span lines; OneLine flattens it for the one-line failure report.
    if (!korven::LoadMeasuredCurve(options.measured, source->Graphs.pltAxial, curve, error))
      return Fail(korven::tools::OneLine(error));
    source->Measured.push_back(curve);
  }

  const korven::report::TReport report(*source, options.paper);
  QString pdfError;
  const QByteArray pdf = korven::report::ReportPdf(
      report, QString::fromStdString(input.stem().string()) + QStringLiteral(" - calculation report"), &pdfError);
  // An empty result is the only failure signal ReportPdf gives here; pdfError then holds the
  // reason.
  if (pdf.isEmpty()) return Fail(pdfError.toStdString());
  // Replaced as every output is: written beside its place, then put there.
  if (const std::string why = korven::files::replaceFiles({{options.out, pdf.toStdString()}}); !why.empty())
    return Fail(why);
  // Picks the singular for exactly one page, e.g. "(1 page)" but "(3 pages)".
  std::cout << "wrote " << korven::files::terminalLine(options.out.string()) << " (" << report.PageCount()
            << (report.PageCount() == 1 ? " page" : " pages") << ")\n";
  return Finish(0);
}
