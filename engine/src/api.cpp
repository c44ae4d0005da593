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
#include "korven/projectfile.h"
#include "format.h"
#include "header.h"
#include "names.h"
#include "analyse_text.h"
#include "results_collect.h"
#include "text_stream.h"
#include "korven/engine.h"
#include "korven/platform/files.h"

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

fs::path listingPath(const RunFiles& files) {
  return files.tzFolder.empty() ? fs::path("TZDATA.DAT") : files.tzFolder / "TZDATA.DAT";
}

// Why the paths of a run cannot be used together: an output that is
// missing, the data file, a protected file, a file no output may replace
// (a data file, names.dat), the t-z listing or another output; empty when
// they can. Outputs are compared by the place they replace (placeKey), which
// other programs replacing those files meanwhile cannot confuse; the data
// file and the protected files, which nothing replaces, by their identity
// (fileKey), so that no link of any kind leads an output to them.
std::string pathClash(const RunFiles& files, const RunOptions& options) {
  struct Output {
    fs::path path;
    std::string role;
  };
  std::vector<Output> outputs = {
      {files.report, "output report"}, {files.plot, "plot data file"}, {files.notes, "run-notes file"}};
  for (const fs::path& more : options.moreOutputs.paths) outputs.push_back({more, "output"});
  // Each path is looked up once, however many it is compared with, and not
  // at all when the caller has looked it up.
  const fs::path listing = listingPath(files);
  const bool givenFiles = options.pathKeys.size() == outputs.size() + 2;
  const bool givenPlaces = options.placeKeys.size() == outputs.size() + 1;
  const auto fileKeyOf = [&](size_t i, const fs::path& path) {
    return givenFiles ? options.pathKeys[i] : files::fileKey(path);
  };
  const auto placeKeyOf = [&](size_t i, const fs::path& path) {
    return givenPlaces ? options.placeKeys[i] : files::placeKey(path);
  };
  const std::string inputKey = fileKeyOf(0, files.input), listingKey = fileKeyOf(1, listing);
  const std::string listingPlace = placeKeyOf(0, listing);
  std::vector<std::string> keptKeys;
  for (const fs::path& kept : options.protectedFiles) keptKeys.push_back(files::fileKey(kept));
  std::vector<std::string> places;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    if (o.path.empty()) return "no path is given for the " + o.role;
    const std::string what = "the " + o.role + " " + o.path.string();
    const std::string key = fileKeyOf(i + 2, o.path);
    if (key == inputKey) return what + " is the data file itself";
    for (size_t k = 0; k < keptKeys.size(); ++k)
      if (key == keptKeys[k]) return what + " would replace the run-request file " + options.protectedFiles[k].string();
    if (const std::string kept = files::keptFile(o.path); !kept.empty()) return what + " would replace " + kept;
    const std::string place = placeKeyOf(i + 1, o.path);
    if (place == listingPlace) return what + " is the t-z listing of the run";
    for (size_t k = 0; k < i; ++k)
      if (place == places[k]) return "the " + o.role + " and the " + outputs[k].role + " are the same file " + o.path.string();
    places.push_back(place);
  }
  if (const std::string kept = files::keptFile(listing); !kept.empty())
    return "the t-z listing " + listing.string() + " would replace " + kept;
  if (inputKey == listingKey)
    return "the data file " + files.input.string() + " would be replaced by the t-z listing TZDATA.DAT";
  for (size_t k = 0; k < keptKeys.size(); ++k)
    if (keptKeys[k] == listingKey)
      return "the run-request file " + options.protectedFiles[k].string() +
             " would be replaced by the t-z listing TZDATA.DAT";
  return {};
}

// The warnings and errors of a run, as its results list them.
void countInto(RunOutcome& outcome, const RunResults& results) {
  outcome.warnings = countMessages(results, RunMessage::Severity::Warning);
  outcome.errors = countMessages(results, RunMessage::Severity::Error);
}

// The status of a run in its results, with the reason of a failure that no
// message of the analysis names (a file that cannot be read or written, a
// figure that does not fit the report).
void recordOutcome(RunResults* results, const RunOutcome& outcome) {
  if (!results) return;
  RunResults& r = *results;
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

namespace {

// One analysis held in memory: of `project`, or, when the data file could
// not be read, the error block of `readError`. `files` names the files in
// the report's header.
RunTexts analyseInMemory(const Project* project, const DataFileError* readError, const RunFiles& files,
                         const RunOptions& options) {
  std::ostream nullStream(nullptr);
  std::ostream& console = options.console ? *options.console : nullStream;
  RunTexts texts;
  RunOutcome& outcome = texts.outcome;
  // The warnings and errors of the run are counted from its results, which
  // are kept here when the caller asked for none.
  RunResults ownResults;
  RunResults& results = options.results ? *options.results : ownResults;
  results = RunResults{};
  // Room for the texts of a project of several layers and diameters, so
  // that they seldom grow (numbers in the run files never follow the user's
  // locale).
  TextStream report(64 * 1024), plot(32 * 1024), notes(1024);
  fmt::fieldFaults() = fmt::FieldFaults{};
  const std::tm when = options.when ? *options.when : localNow();
  writeReportHeader(report, options.version, files.input.string(), files.report.string(), files.plot.string(),
                    files.notes.string(), when);

  Analysis run(report, plot, notes, console);
  run.results = &results;
  if (readError) {
    for (std::ostream* out : {static_cast<std::ostream*>(&notes), static_cast<std::ostream*>(&report)})
      writeErrorBlock(*out, "THE INPUT DATA FILE IS NOT IN THE EXPECTED FORMAT:", readError->what());
    console << " THE INPUT DATA FILE IS NOT IN THE EXPECTED FORMAT: " << readError->what() << "\n";
    outcome.status = kStatusDataFile;
    outcome.reason = readError->what();
  } else {
    run.source = *project;
    runCapacityAnalysis(run);
    outcome.status = run.status;
    outcome.reason = run.failure;
    // TZDATA.DAT: the curves of the latest t-z call of the run, written by
    // the caller with the other outputs.
    texts.listingMade = run.tzListingPending;
    if (texts.listingMade) texts.listing = run.tzListing.text();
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

  // Input checks that found values the analysis cannot stand by (a unit
  // weight below that of water, a sand without strength) write an ERROR
  // block at every step and let the run go on: its figures are there, but
  // the run is not ok.
  if (outcome.status == kStatusOk && countMessages(results, RunMessage::Severity::Error) > 0)
    outcome.status = kStatusCompletedWithErrors;
  recordOutcome(&results, outcome);
  countInto(outcome, results);
  return texts;
}

}  // namespace

RunTexts analyseText(std::string_view text, const RunFiles& files, const RunOptions& options) {
  std::optional<Project> project;
  try {
    project = readProject(text);
  } catch (const DataFileError& e) {
    return analyseInMemory(nullptr, &e, files, options);
  }
  return analyseInMemory(&*project, nullptr, files, options);
}

AnalysisResult analyse(const Project& project, const AnalysisOptions& options) {
  AnalysisResult result;
  RunOptions run;
  run.version = options.version;
  run.console = options.console;
  run.when = options.when;
  run.results = options.results ? &result.results : nullptr;
  try {
    RunTexts texts = analyseInMemory(&project, nullptr, options.names, run);
    result.outcome = texts.outcome;
    result.report = std::move(texts.report);
    result.plot = std::move(texts.plot);
    result.notes = std::move(texts.notes);
    result.listing = std::move(texts.listing);
    result.listingMade = texts.listingMade;
  } catch (const std::exception& e) {
    result = AnalysisResult{};
    result.outcome.status = kStatusInternal;
    result.outcome.reason = std::string("internal error: ") + e.what();
    if (options.results) recordOutcome(&result.results, result.outcome);
    countInto(result.outcome, result.results);
  }
  return result;
}

Project readProjectFile(const fs::path& path) {
  std::string text;
  if (std::string why = files::readFile(path, text); !why.empty())
    throw DataFileError(0, 0, path.string() + ": " + why);
  return readProject(text);
}

std::string writeProjectFile(const Project& project, const fs::path& path) {
  files::Replacement::Options options;
  options.durable = true;
  return files::replaceFiles({{path, writeProject(project)}}, options);
}

std::string writeRunFiles(const AnalysisResult& result, const RunFiles& files) {
  struct Output {
    const fs::path& path;
    const std::string& text;
    const char* role;
  };
  const fs::path listing = listingPath(files);
  std::vector<Output> outputs = {
      {files.report, result.report, "output report"}, {files.plot, result.plot, "plot data file"},
      {files.notes, result.notes, "run-notes file"}};
  const bool completed =
      result.outcome.status == kStatusOk || result.outcome.status == kStatusCompletedWithErrors;
  if (result.listingMade && completed) outputs.push_back({listing, result.listing, "t-z listing"});
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].path.empty()) return std::string("no path is given for the ") + outputs[i].role;
    for (size_t k = 0; k < i; ++k)
      if (files::samePath(outputs[i].path, outputs[k].path))
        return std::string("the ") + outputs[i].role + " and the " + outputs[k].role + " are the same file " +
               outputs[i].path.string();
    if (!files.input.empty() && files::samePath(outputs[i].path, files.input))
      return std::string("the ") + outputs[i].role + " " + outputs[i].path.string() + " is the data file itself";
  }
  std::vector<files::OutputFile> written;
  for (const Output& o : outputs) written.push_back({o.path, o.text});
  return files::replaceFiles(written);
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

  // A data file that cannot be read leaves every file as it was.
  std::string text;
  if (std::string why = files::readFile(files.input, text); !why.empty())
    return failEarly(kStatusDataFile, files.input.string() + ": " + why);

  // The analysis writes into memory; the files are replaced at the end, all
  // in one step: the report, the plot data file, the run notes, the t-z
  // listing of a run that made one and did not fail, and the caller's
  // further outputs. Whether each can be replaced (a folder, a read-only
  // file, a missing folder) is judged as it is begun, before any of them is
  // put in place; asking before the analysis as well would look up every
  // output twice in every run to spare the analysis of a run that fails.
  RunTexts texts = analyseText(text, files, options);
  outcome = texts.outcome;
  std::vector<files::OutputFile> written = {
      {files.report, std::move(texts.report)}, {files.plot, std::move(texts.plot)}, {files.notes, std::move(texts.notes)}};
  const bool completed = outcome.status == kStatusOk || outcome.status == kStatusCompletedWithErrors;
  if (texts.listingMade && completed) written.push_back({listingPath(files), std::move(texts.listing)});
  if (options.moreOutputs.texts) {
    std::vector<std::string> more = options.moreOutputs.texts(outcome);
    for (size_t i = 0; i < options.moreOutputs.paths.size() && i < more.size(); ++i)
      written.push_back({options.moreOutputs.paths[i], std::move(more[i])});
  }
  if (std::string why = files::replaceFiles(written); !why.empty()) {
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
    outcome = RunOutcome{};
    outcome.status = kStatusInternal;
    outcome.reason = std::string("internal error: ") + e.what();
  } catch (...) {
    if (options.console) *options.console << " INTERNAL ERROR\n";
    outcome = RunOutcome{};
    outcome.status = kStatusInternal;
    outcome.reason = "internal error";
  }
  try {
    recordOutcome(options.results, outcome);
    if (options.results) countInto(outcome, *options.results);
  } catch (...) {
  }
  return outcome;
}

int runAnalysis(const RunFiles& files, const RunOptions& options) { return analyse(files, options).status; }

bool samePath(const fs::path& a, const fs::path& b) { return files::samePath(a, b); }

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
    if (std::string why = files::readFile(namesFile, text); !why.empty()) {
      out << " CANNOT READ THE RUN-REQUEST FILE " << namesFile.string() << ": " << why << "\n";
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
