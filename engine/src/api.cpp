// The engine's C++ API: one call, one run, one run object.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "analysis.h"
#include "datafile.h"
#include "header.h"
#include "names.h"
#include "results_collect.h"
#include "korven/engine.h"

namespace korven {

namespace {

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  return tm;
}

// Error block of the run notes for a run that could not be analysed.
void writeErrorBlock(std::ostream& out, const std::string& heading, const std::string& detail) {
  out << "\n\n*********************ERROR**********************\n";
  out << heading << "\n";
  if (!detail.empty()) out << detail << "\n";
  out << "THE ANALYSIS WAS NOT RUN.\n\n";
}

// A run that ends before the analysis: its reason as an error of the results.
void failedRun(const RunOptions& options, const char* code, const std::string& text) {
  if (!options.results) return;
  RunMessage m;
  m.severity = RunMessage::Severity::Error;
  m.code = code;
  m.text = text;
  options.results->messages.push_back(std::move(m));
}

bool readWholeFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return false;
  text = buf.str();
  return true;
}

int runAnalysisUnguarded(const RunFiles& files, const RunOptions& options) {
  std::ostream nullStream(nullptr);
  std::ostream& console = options.console ? *options.console : nullStream;

  // Open the four files in order: the data file, the report, the plot data
  // file and the run notes. The outputs are replaced, never appended to.
  std::string text;
  std::error_code ec;
  bool inputIsFolder = std::filesystem::is_directory(files.input, ec);
  bool inputRead = !inputIsFolder && readWholeFile(files.input, text);
  std::ofstream report(files.report, std::ios::out | std::ios::trunc);
  std::ofstream plot(files.plot, std::ios::out | std::ios::trunc);
  std::ofstream notes(files.notes, std::ios::out | std::ios::trunc);
  // Numbers in the run files never follow the user's locale.
  for (std::ofstream* out : {&report, &plot, &notes}) out->imbue(std::locale::classic());
  if (!report || !plot || !notes) {
    const std::filesystem::path& bad = !report ? files.report : !plot ? files.plot : files.notes;
    console << " CANNOT OPEN THE OUTPUT FILE " << bad.string() << "\n";
    if (notes) writeErrorBlock(notes, "CANNOT OPEN THE OUTPUT FILE:", bad.string());
    failedRun(options, "output-file", "cannot open the output file " + bad.string());
    return kStatusFileOpen;
  }

  writeReportHeader(report, options.version, files.input.string(), files.report.string(), files.plot.string(),
                    files.notes.string(), options.when ? *options.when : localNow());

  if (!inputRead) {
    std::string why = inputIsFolder ? "it is a folder, not a file" : std::strerror(errno);
    for (std::ostream* out : {static_cast<std::ostream*>(&notes), static_cast<std::ostream*>(&report)})
      writeErrorBlock(*out, "CANNOT READ THE INPUT DATA FILE:", files.input.string() + " (" + why + ")");
    console << " CANNOT READ THE INPUT DATA FILE " << files.input.string() << "\n";
    failedRun(options, "data-file", "cannot read the data file " + files.input.string() + " (" + why + ")");
    return kStatusDataFile;
  }

  Analysis run(report, plot, notes, console);
  run.tzFolder = files.tzFolder;
  run.results = options.results;
  try {
    run.input = readDataFile(text);
  } catch (const DataFileError& e) {
    for (std::ostream* out : {static_cast<std::ostream*>(&notes), static_cast<std::ostream*>(&report)})
      writeErrorBlock(*out, "THE INPUT DATA FILE IS NOT IN THE EXPECTED FORMAT:", e.what());
    console << " THE INPUT DATA FILE IS NOT IN THE EXPECTED FORMAT: " << e.what() << "\n";
    failedRun(options, "data-file", e.what());
    return kStatusDataFile;
  }
  if (options.results) collectInput(*options.results, run.input);

  runCapacityAnalysis(run);
  return run.status;
}

}  // namespace

int runAnalysis(const RunFiles& files, const RunOptions& options) {
  if (options.results) *options.results = RunResults{};
  int status = kStatusInternal;
  try {
    status = runAnalysisUnguarded(files, options);
  } catch (const std::exception& e) {
    if (options.console) *options.console << " INTERNAL ERROR: " << e.what() << "\n";
    failedRun(options, "internal", std::string("internal error: ") + e.what());
  } catch (...) {
    if (options.console) *options.console << " INTERNAL ERROR\n";
    failedRun(options, "internal", "internal error");
  }
  if (options.results) options.results->status = status;
  return status;
}

namespace {

bool parseInteger(const std::string& line) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  long long v = 0;
  if (!(in >> v)) return false;
  std::string rest;
  return !(in >> rest);
}

}  // namespace

bool getLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string pathLine(std::string line) {
  line = line.substr(0, 255);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

RunRequest readRunRequest(std::istream& in) {
  RunRequest request;
  std::string reserved;
  if (!getLine(in, request.version) || !getLine(in, reserved) || !parseInteger(reserved)) return request;
  request.headerRead = true;
  for (; request.pathsRead < 4; ++request.pathsRead) {
    std::string line;
    if (!getLine(in, line)) break;
    request.paths[request.pathsRead] = pathLine(line);
  }
  return request;
}

int runFromNamesFile(const std::filesystem::path& namesFile, std::istream& consoleIn, std::ostream* console) {
  try {
    std::ostream nullStream(nullptr);
    std::ostream& out = console ? *console : nullStream;
    writeConsoleBanner(out);

    std::ifstream names(namesFile);
    RunRequest request;
    if (names) request = readRunRequest(names);
    if (!request.headerRead) {
      out << " CANNOT READ THE RUN-REQUEST FILE " << namesFile.string() << "\n";
      return kStatusNamesFile;
    }
    if (request.pathsRead < 4) {
      // Console fallback: ask for the input, report and plot file names.
      static const char* const kPrompts[] = {"ENTER THE NAME FOR THE INPUT FILE", "ENTER A NAME FOR THE OUTPUT FILE:",
                                             "ENTER A FILE NAME FOR YOUR GRAPHIC DATA FILE."};
      for (int i = 0; i < 3; ++i) {
        out << kPrompts[i] << "\n" << " ENTER >" << "\n";
        out.flush();
        std::string line;
        if (!getLine(consoleIn, line)) {
          out << " NO FILE NAME WAS GIVEN; THE ANALYSIS WAS NOT RUN.\n";
          return kStatusNamesFile;
        }
        request.paths[i] = pathLine(line);
      }
      // Without a run-notes name the notes go next to the data file.
      if (request.paths[3].empty()) request.paths[3] = std::filesystem::path(request.paths[0]).replace_extension(".kvr").string();
    }

    RunFiles files{request.paths[0], request.paths[1], request.paths[2], request.paths[3], {}};
    RunOptions options;
    options.version = request.version;
    options.console = console;
    return runAnalysis(files, options);
  } catch (...) {
    return kStatusInternal;
  }
}

}  // namespace korven
