// The engine's C++ API: one call, one run, one run object.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "analysis.h"
#include "datafile.h"
#include "format.h"
#include "header.h"
#include "names.h"
#include "analyse_text.h"
#include "results_collect.h"
#include "run_files.h"
#include "text_stream.h"
#include "korven/engine.h"

namespace korven {

namespace fs = std::filesystem;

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

// Warning and error blocks of the run notes: each has one line that names it
// a warning or an error (its banner), and the note on a profile too short for
// the tip zone has none but its first line.
int countNoteBlocks(const std::string& notes) {
  int n = 0;
  std::istringstream in(notes);
  for (std::string line; std::getline(in, line);) {
    if (line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos ||
        line.find("INCREASE THE SOIL DEPTH") != std::string::npos)
      ++n;
  }
  return n;
}

fs::path listingPath(const RunFiles& files) {
  return files.tzFolder.empty() ? fs::path("TZDATA.DAT") : files.tzFolder / "TZDATA.DAT";
}

// Why the paths of a run cannot be used together: an output that is
// missing, the data file, a protected file, the t-z listing or another
// output; empty when they can.
std::string pathClash(const RunFiles& files, const RunOptions& options) {
  const struct {
    const fs::path& path;
    const char* role;
  } outputs[] = {{files.report, "output report"}, {files.plot, "plot data file"}, {files.notes, "run-notes file"}};
  // Each path is looked up once, however many it is compared with.
  const PathIdentity input(files.input);
  const PathIdentity listing(listingPath(files));
  std::vector<PathIdentity> kept;
  kept.reserve(options.protectedFiles.size());
  for (const fs::path& p : options.protectedFiles) kept.emplace_back(p);
  std::vector<PathIdentity> output;
  output.reserve(3);
  for (size_t i = 0; i < 3; ++i) {
    const auto& o = outputs[i];
    if (o.path.empty()) return std::string("no path is given for the ") + o.role;
    output.emplace_back(o.path);
    if (output[i].same(input)) return std::string("the ") + o.role + " " + o.path.string() + " is the data file itself";
    for (const PathIdentity& k : kept)
      if (output[i].same(k))
        return std::string("the ") + o.role + " " + o.path.string() + " would replace the run-request file " +
               k.path().string();
    if (output[i].same(listing))
      return std::string("the ") + o.role + " " + o.path.string() + " is the t-z listing of the run";
    for (size_t k = 0; k < i; ++k)
      if (output[i].same(output[k]))
        return std::string("the ") + o.role + " and the " + outputs[k].role + " are the same file " +
               o.path.string();
  }
  if (input.same(listing))
    return "the data file " + files.input.string() + " would be replaced by the t-z listing TZDATA.DAT";
  return {};
}

// The status of a run in its results, with the reason of a failure that no
// message of the analysis names (a file that cannot be read or written, a
// figure that does not fit the report).
void recordOutcome(const RunOptions& options, const RunOutcome& outcome) {
  if (!options.results) return;
  RunResults& r = *options.results;
  r.status = outcome.status;
  if (outcome.status == kStatusOk || outcome.reason.empty()) return;
  const char* code = outcome.status == kStatusDataFile   ? "data-file"
                     : outcome.status == kStatusFileOpen ? "output-file"
                     : outcome.status == kStatusInternal ? "internal"
                                                         : nullptr;
  if (!code) return;  // the analysis raised its own error
  for (const RunMessage& m : r.messages)
    if (m.severity == RunMessage::Severity::Error && m.text == outcome.reason) return;
  RunMessage m;
  m.severity = RunMessage::Severity::Error;
  m.code = code;
  m.text = outcome.reason;
  r.messages.push_back(std::move(m));
}

}  // namespace

RunTexts analyseText(std::string_view text, const RunFiles& files, const RunOptions& options, bool writeListing) {
  std::ostream nullStream(nullptr);
  std::ostream& console = options.console ? *options.console : nullStream;
  RunTexts texts;
  RunOutcome& outcome = texts.outcome;
  if (options.results) *options.results = RunResults{};
  // Room for the texts of a project of several layers and diameters, so
  // that they seldom grow (numbers in the run files never follow the user's
  // locale).
  TextStream report(64 * 1024), plot(32 * 1024), notes(1024);
  fmt::fieldFaults() = fmt::FieldFaults{};
  const std::tm when = options.when ? *options.when : localNow();
  writeReportHeader(report, options.version, files.input.string(), files.report.string(), files.plot.string(),
                    files.notes.string(), when);

  Analysis run(report, plot, notes, console);
  run.results = options.results;
  bool readable = true;
  try {
    run.input = readDataFile(text);
    if (options.results) collectInput(*options.results, run.input);
  } catch (const DataFileError& e) {
    for (std::ostream* out : {static_cast<std::ostream*>(&notes), static_cast<std::ostream*>(&report)})
      writeErrorBlock(*out, "THE INPUT DATA FILE IS NOT IN THE EXPECTED FORMAT:", e.what());
    console << " THE INPUT DATA FILE IS NOT IN THE EXPECTED FORMAT: " << e.what() << "\n";
    outcome.status = kStatusDataFile;
    outcome.reason = e.what();
    readable = false;
  }
  if (readable) {
    runCapacityAnalysis(run);
    outcome.status = run.status;
    outcome.reason = run.failure;
    // TZDATA.DAT: the curves of the latest t-z call of the run, written once.
    if (run.tzListingPending && writeListing) writeTzListing(files.tzFolder, run.tzListing.text(), notes);
  }

  texts.report = report.take();
  texts.plot = plot.take();
  texts.notes = notes.take();
  // A figure that came out as asterisks or NaN must never reach a run file.
  // The checks of the analysis stop such runs with a message naming the
  // input; this is the last guard, should one be missed.
  if (const fmt::FieldFaults faults = fmt::fieldFaults(); faults.count > 0) {
    const std::string reason =
        std::isfinite(faults.firstValue)
            ? "A FIGURE OF THE ANALYSIS (" + fmt::FE(faults.firstValue, 11, 4) + ") DOES NOT FIT ITS FIELD OF THE REPORT."
            : std::string("A FIGURE OF THE ANALYSIS IS NOT A FINITE NUMBER.");
    std::ostringstream header;
    header.imbue(std::locale::classic());
    writeReportHeader(header, options.version, files.input.string(), files.report.string(), files.plot.string(),
                      files.notes.string(), when);
    std::ostringstream block;
    writeErrorBlock(block, reason, "THE INPUT VALUES LIE OUTSIDE WHAT THE ANALYSIS CAN HANDLE.");
    texts.report = header.str() + block.str();
    texts.notes = block.str();
    texts.plot.clear();
    console << block.str();
    outcome.status = kStatusInternal;
    outcome.reason = reason;
  }
  fmt::fieldFaults() = fmt::FieldFaults{};

  outcome.warnings = countNoteBlocks(texts.notes);
  recordOutcome(options, outcome);
  return texts;
}

namespace {

RunOutcome analyseUnguarded(const RunFiles& files, const RunOptions& options) {
  std::ostream nullStream(nullptr);
  std::ostream& console = options.console ? *options.console : nullStream;
  RunOutcome outcome;
  // A run that touches no file: the reason goes to the caller and the
  // console only.
  auto failEarly = [&](int status, const std::string& reason) {
    outcome.status = status;
    outcome.reason = reason;
    console << " THE ANALYSIS WAS NOT RUN: " << reason << "\n";
    return outcome;
  };

  // Nothing is opened for writing before the paths are known to be safe:
  // no output may replace the data file, names.dat or another output.
  if (std::string clash = pathClash(files, options); !clash.empty()) return failEarly(kStatusFileOpen, clash);

  // A data file that is missing or a folder ("is a directory") leaves every
  // file as it was.
  std::string text;
  if (int error = readWholeFile(files.input, text))
    return failEarly(kStatusDataFile, files.input.string() + ": " + systemMessage(error));

  for (const fs::path& out : {files.report, files.plot, files.notes})
    if (std::string why = cannotReplace(out); !why.empty()) return failEarly(kStatusFileOpen, why);

  // The analysis writes into memory; the files are replaced at the end.
  RunTexts texts = analyseText(text, files, options);
  outcome = texts.outcome;

  if (std::string why = replaceOutputs({{files.report, texts.report}, {files.plot, texts.plot}, {files.notes, texts.notes}});
      !why.empty()) {
    outcome.status = kStatusFileOpen;
    outcome.reason = why;
    console << " THE RESULTS WERE NOT WRITTEN: " << why << "\n";
    return outcome;
  }
  outcome.outputsWritten = true;
  return outcome;
}

}  // namespace

RunOutcome analyse(const RunFiles& files, const RunOptions& options) {
  if (options.results) *options.results = RunResults{};
  RunOutcome outcome;
  try {
    outcome = analyseUnguarded(files, options);
  } catch (const std::exception& e) {
    if (options.console) *options.console << " INTERNAL ERROR: " << e.what() << "\n";
    outcome = RunOutcome{kStatusInternal, std::string("internal error: ") + e.what(), 0, false};
  } catch (...) {
    if (options.console) *options.console << " INTERNAL ERROR\n";
    outcome = RunOutcome{kStatusInternal, "internal error", 0, false};
  }
  try {
    recordOutcome(options, outcome);
  } catch (...) {
  }
  return outcome;
}

int runAnalysis(const RunFiles& files, const RunOptions& options) { return analyse(files, options).status; }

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

int runFromNamesFile(const fs::path& namesFile, std::istream& consoleIn, std::ostream* console) {
  try {
    std::ostream nullStream(nullptr);
    std::ostream& out = console ? *console : nullStream;
    writeConsoleBanner(out);

    std::string text;
    if (readWholeFile(namesFile, text) != 0 || fs::is_directory(namesFile)) {
      out << " CANNOT READ THE RUN-REQUEST FILE " << namesFile.string() << "\n";
      return kStatusNamesFile;
    }
    if (hasCarriageReturnLineEnds(text)) {
      out << " THE LINES OF THE RUN-REQUEST FILE " << namesFile.string()
          << " END WITH A CARRIAGE RETURN ALONE (CR LINE ENDS); CR LF OR LF LINE ENDS ARE NEEDED.\n";
      return kStatusNamesFile;
    }
    std::istringstream names(text);
    RunRequest request = readRunRequest(names);
    if (!request.headerRead) {
      out << " CANNOT READ THE RUN-REQUEST FILE " << namesFile.string() << "\n";
      return kStatusNamesFile;
    }
    static const char* const kRoles[] = {"THE INPUT DATA FILE", "THE OUTPUT REPORT", "THE PLOT DATA FILE",
                                         "THE RUN-NOTES FILE"};
    for (int i = 0; i < request.pathsRead; ++i) {
      if (request.paths[i].empty()) {
        out << " LINE " << i + 3 << " OF THE RUN-REQUEST FILE " << namesFile.string() << " (" << kRoles[i]
            << ") IS EMPTY; THE ANALYSIS WAS NOT RUN.\n";
        return kStatusNamesFile;
      }
    }
    if (request.pathsRead < 4) {
      // Console fallback: ask for the input, report and plot file names.
      static const char* const kPrompts[] = {"ENTER THE NAME FOR THE INPUT FILE", "ENTER A NAME FOR THE OUTPUT FILE:",
                                             "ENTER A FILE NAME FOR YOUR GRAPHIC DATA FILE."};
      for (int i = 0; i < 3; ++i) {
        out << kPrompts[i] << "\n" << " ENTER >" << "\n";
        out.flush();
        std::string line;
        if (!getLine(consoleIn, line) || pathLine(line).empty()) {
          out << " NO FILE NAME WAS GIVEN; THE ANALYSIS WAS NOT RUN.\n";
          return kStatusNamesFile;
        }
        request.paths[i] = pathLine(line);
      }
      // Without a run-notes name the notes go next to the data file.
      if (request.paths[3].empty()) request.paths[3] = fs::path(request.paths[0]).replace_extension(".kvr").string();
    }

    RunFiles files{request.paths[0], request.paths[1], request.paths[2], request.paths[3], {}};
    RunOptions options;
    options.version = request.version;
    options.console = console;
    options.protectedFiles.push_back(namesFile);
    return analyse(files, options).status;
  } catch (...) {
    return kStatusInternal;
  }
}

}  // namespace korven
