// korven: runs the drilled-shaft engine on data files from the command line.
//
// Each command is one function taking the arguments after its name and
// returning the exit code; main only dispatches.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "korven/console.h"
#include "korven/engine.h"
#include "platform.h"
#include "results_output.h"
#include "plot_command.h"
#include "report_command.h"
#include "verify.h"

#ifndef KORVEN_VERSION
#define KORVEN_VERSION "2012.7.17"
#endif

namespace fs = std::filesystem;

namespace {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // at least one run failed
constexpr int kExitUsage = 2;

void usage(std::ostream& out) {
  out << "Usage: korven run [-j N] [--summary] [--json] [--csv] FILE.kvd [FILE.kvd ...]\n"
         "       korven verify [FOLDER]\n"
         "       korven plot FILE.kvd [--out DIR] [--format png|svg|pdf|bmp] [...]\n"
         "       korven report FILE.kvd [--out FILE.pdf] [--paper a4|letter] [...]\n"
         "       korven --help\n"
         "       korven --version\n"
         "\n"
         "Commands:\n"
         "  run      Analyse each data file (vertically loaded drilled shafts). A name\n"
         "           without a period means NAME.kvd. Each data file is analysed once.\n"
         "  verify   Run the worked examples built into the program (or those of FOLDER,\n"
         "           with its published.csv) and compare the computed figures with the\n"
         "           published ones: example, quantity, published, computed, difference,\n"
         "           tolerance and verdict.\n"
         "  plot     Draw the result graphs and the elevation view of an analysed data\n"
         "           file as PNG, SVG, PDF or BMP pictures, without a display\n"
         "           (korven plot --help lists its options).\n"
         "  report   Write the calculation report of a data file as one PDF document:\n"
         "           summary, input, capacity tables, graphs, warnings and method notes.\n"
         "           The analysis is run first when its files are missing or out of\n"
         "           date (korven report --help lists its options).\n"
         "  help     Print this text (also --help or -h).\n"
         "\n"
         "Options of run:\n"
         "  -j N        analyse up to N files at the same time (default: the number of cores)\n"
         "  --summary   after each completed run, print the most efficient shaft of its report\n"
         "  --json      also write the results as data to NAME.json\n"
         "  --csv       also write NAME-capacity.csv and NAME-settlement.csv\n"
         "\n"
         "  --version   print the program's version\n"
         "\n"
         "Files written next to each data file NAME.kvd (existing ones are replaced,\n"
         "all together or not at all):\n"
         "  NAME.kvo              the report: input echo, capacity tables, settlement tables\n"
         "  NAME.kvp              the plot data file: capacity and load-settlement curves\n"
         "  NAME.kvr              the run notes: warnings and errors of the analysis\n"
         "  TZDATA.DAT            the load-transfer (t-z) curves of the latest t-z analysis\n"
         "                        in that folder: side curves per layer and the base curve\n"
         "                        (shafts whose tip is in soil)\n"
         "  NAME.json             with --json: input, capacity rows, design and most\n"
         "                        efficient shafts, settlement curves, warnings, status\n"
         "  NAME-capacity.csv     with --csv: one line per capacity row\n"
         "  NAME-settlement.csv   with --csv: one line per load-settlement point\n"
         "\n"
         "Output: one status line per data file, in the order of the arguments (also\n"
         "with -j). Completed runs go to standard output, with the number of warning\n"
         "and error blocks in their run notes and one line per kind of warning with\n"
         "its layer and depths; failed runs go to standard error with the reason.\n"
         "\n"
         "Exit codes:\n"
         "  0  every run completed (verify: every figure within its tolerance)\n"
         "  1  a run failed or a file could not be written (verify: a figure outside\n"
         "     its tolerance, or an example that could not be run)\n"
         "  2  usage error: unknown command or option, missing data file, bad -j\n";
}

std::string statusText(int status) {
  switch (status) {
    case korven::kStatusOk: return "ok";
    case korven::kStatusTzNoConvergence: return "t-z analysis failed: side curve below the strength profile";
    case korven::kStatusTzBadCurve: return "t-z analysis failed: tip below the strength profile";
    case korven::kStatusFileOpen: return "cannot write an output file";
    case korven::kStatusDataFile: return "data file cannot be read";
    case korven::kStatusInputRejected: return "input rejected";
    case korven::kStatusNeedAnotherLayer: return "design load not reached: NEED ANOTHER SOIL LAYER";
    case korven::kStatusSolverLimit: return "settlement iteration limit reached";
    default: return "failed";
  }
}

// Headline figures of a report: the most efficient shaft block.
std::string summaryOf(const fs::path& report) {
  std::ifstream in(report);
  std::string line, out;
  bool inBlock = false;
  while (std::getline(in, line)) {
    if (line.find("THE MOST EFFICIENT SHAFT") != std::string::npos) inBlock = true;
    if (inBlock && line.find_first_not_of(' ') != std::string::npos) out += "    " + line + "\n";
    if (inBlock && line.find("QU/VOLUME OF CONCRETE") != std::string::npos) break;
  }
  return out;
}

// A data file named on the command line: a name without a period is the
// name of a data file without its extension, as the desktop application
// reads its command line ("site" is "site.kvd").
fs::path dataFileOf(const std::string& arg) {
  fs::path path = korven::cli::pathOfArgument(arg);
  if (path.filename().string().find('.') == std::string::npos && !path.filename().empty()) path += ".kvd";
  return path;
}

korven::RunFiles runFilesOf(const fs::path& input) {
  korven::RunFiles files;
  files.input = input;
  files.report = fs::path(input).replace_extension(".kvo");
  files.plot = fs::path(input).replace_extension(".kvp");
  files.notes = fs::path(input).replace_extension(".kvr");
  files.tzFolder = input.parent_path();
  return files;
}

// One data file of a batch.
struct Job {
  fs::path input;
  korven::RunFiles files;
  korven::RunOutcome outcome;
  bool run = true;  // false: refused before running (outcome says why)
  korven::RunResults results;
  std::string outputError;  // why NAME.json or a CSV table could not be written
};

// A figure of a summary line: up to two decimals, no trailing zeros.
std::string figure(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// One line per kind of warning or error of a completed run, with the layers,
// the depths and the diameters it concerns, for instance
//   warning: weak rock: socket diameter outside 1.64 to 5 ft (0.5 to 1.53 m);
//            layer 2, 4.9 to 14.9 m; diameter 0.9 m; 34 steps
std::string messageSummary(const korven::RunResults& r) {
  struct Group {
    const korven::RunMessage* first = nullptr;
    std::vector<int> layers;
    std::vector<double> diameters;
    bool hasDepth = false;
    double from = 0, to = 0;
    int count = 0;
  };
  std::vector<Group> groups;
  for (const korven::RunMessage& m : r.messages) {
    auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.first->code == m.code; });
    if (g == groups.end()) {
      Group group;
      group.first = &m;
      groups.push_back(group);
      g = groups.end() - 1;
    }
    if (m.layer > 0 && std::find(g->layers.begin(), g->layers.end(), m.layer) == g->layers.end())
      g->layers.push_back(m.layer);
    if (m.diameterIndex >= 0 && std::find(g->diameters.begin(), g->diameters.end(), m.diameter) == g->diameters.end())
      g->diameters.push_back(m.diameter);
    if (m.hasDepth) {
      g->from = g->hasDepth ? std::min(g->from, m.depthFrom) : m.depthFrom;
      g->to = g->hasDepth ? std::max(g->to, m.depthTo) : m.depthTo;
      g->hasDepth = true;
    }
    g->count += m.count;
  }
  const std::string& unit = r.units.length;
  std::string out;
  for (const Group& g : groups) {
    std::string line = std::string("         ") +
                       (g.first->severity == korven::RunMessage::Severity::Error ? "error: " : "warning: ") +
                       g.first->text;
    if (!g.layers.empty()) {
      line += g.layers.size() == 1 ? "; layer " : "; layers ";
      for (size_t i = 0; i < g.layers.size(); ++i) line += (i ? ", " : "") + std::to_string(g.layers[i]);
    }
    if (g.hasDepth) line += (g.layers.empty() ? "; " : ", ") + figure(g.from) + " to " + figure(g.to) + " " + unit;
    if (!g.diameters.empty()) {
      line += g.diameters.size() == 1 ? "; diameter " : "; diameters ";
      for (size_t i = 0; i < g.diameters.size(); ++i) line += (i ? ", " : "") + figure(g.diameters[i]);
      line += " " + unit;
    }
    if (g.hasDepth) line += "; " + std::to_string(g.count) + (g.count == 1 ? " step" : " steps");
    out += line + "\n";
  }
  return out;
}

// The lines of a finished job: completed runs on standard output, failures
// on standard error.
void report(const Job& job, bool summary) {
  const korven::RunOutcome& o = job.outcome;
  if (o.status == korven::kStatusOk) {
    std::cout << "OK     " << job.input.string() << ": ok";
    if (o.warnings > 0)
      std::cout << ", " << o.warnings << (o.warnings == 1 ? " warning" : " warnings") << " \u2014 see "
                << job.files.notes.string();
    std::cout << "; report " << job.files.report.string() << "\n";
    std::cout << messageSummary(job.results);
    if (summary) std::cout << summaryOf(job.files.report);
    std::cout.flush();
  } else {
    std::cerr << "FAILED " << job.input.string() << ": " << (o.reason.empty() ? statusText(o.status) : o.reason)
              << " (status " << o.status << ")";
    if (o.outputsWritten) std::cerr << "; see " << job.files.notes.string();
    std::cerr << "\n";
  }
  if (!job.outputError.empty()) std::cerr << "FAILED " << job.input.string() << ": " << job.outputError << "\n";
  std::cerr.flush();
}

// NAME.json, NAME-capacity.csv and NAME-settlement.csv next to the data file,
// as asked. Returns the reason when one could not be written.
std::string writeResults(const Job& job, bool json, bool csv) {
  std::string error;
  const fs::path stem = fs::path(job.input).replace_extension();
  if (json) {
    const std::string status = job.outcome.status == korven::kStatusOk ? "ok"
                               : job.outcome.reason.empty()            ? statusText(job.outcome.status)
                                                                       : job.outcome.reason;
    const korven::cli::RunHeading heading{std::string("korven ") + KORVEN_VERSION, job.input.string(), status};
    if (!korven::cli::writeWholeFile(fs::path(job.input).replace_extension(".json"),
                                     korven::cli::resultsJson(job.results, heading), error))
      return error;
  }
  if (csv) {
    if (!korven::cli::writeWholeFile(stem.string() + "-capacity.csv", korven::cli::capacityCsv(job.results), error) ||
        !korven::cli::writeWholeFile(stem.string() + "-settlement.csv", korven::cli::settlementCsv(job.results),
                                     error))
      return error;
  }
  return {};
}

// A key that is the same for every spelling of one path: for an existing
// file its identity, device (volume) and file number (one system call,
// whatever the depth of the path: planning a batch of thousands of files
// stays quick, and hard links count as the same file), otherwise the
// absolute path with "." and ".." and the symbolic links of its existing
// part resolved (korven::comparablePath).
std::string pathKey(const fs::path& path) {
  if (const std::optional<korven::FileIdentity> id = korven::fileIdentity(path))
    return "#" + std::to_string(id->volume) + ":" + std::to_string(id->index);
  return korven::comparablePath(path);
}

// The jobs of a batch: each data file once, however it is spelled, and no
// two jobs writing the same outputs.
std::vector<Job> planJobs(const std::vector<std::string>& names) {
  std::vector<Job> jobs;
  // A single data file can meet no other: its run checks its own paths.
  if (names.size() == 1) {
    Job job;
    job.input = dataFileOf(names.front());
    job.files = runFilesOf(job.input);
    jobs.push_back(std::move(job));
    return jobs;
  }
  std::map<std::string, size_t> inputs;   // key of a data file -> its job
  std::map<std::string, size_t> outputs;  // key of an output -> the job writing it
  for (const std::string& name : names) {
    const fs::path input = dataFileOf(name);
    const std::string inputKey = pathKey(input);
    const auto same = inputs.find(inputKey);
    if (same != inputs.end()) {
      std::cerr << "korven: " << name << " is the same data file as " << jobs[same->second].input.string()
                << "; it is analysed once\n";
      continue;
    }
    Job job;
    job.input = input;
    job.files = runFilesOf(input);
    std::vector<std::string> outputKeys;
    for (const fs::path& out : {job.files.report, job.files.plot, job.files.notes}) {
      outputKeys.push_back(pathKey(out));
      const auto other = outputs.find(outputKeys.back());
      if (other != outputs.end() && job.run) {
        job.run = false;
        job.outcome.status = korven::kStatusFileOpen;
        job.outcome.reason = "its output " + out.string() + " would replace that of " + jobs[other->second].input.string();
      }
    }
    inputs.emplace(inputKey, jobs.size());
    if (job.run)
      for (const std::string& key : outputKeys) outputs.emplace(key, jobs.size());
    jobs.push_back(job);
  }
  return jobs;
}

int commandRun(const std::vector<std::string>& args) {
  unsigned jobsAtOnce = 0;  // 0: the number of cores
  bool summary = false, json = false, csv = false;
  std::vector<std::string> names;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-j" || a.rfind("-j", 0) == 0) {
      std::string value = a == "-j" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(2);
      try {
        size_t used = 0;
        int n = std::stoi(value, &used);
        if (used != value.size() || n < 1) throw std::invalid_argument(value);
        jobsAtOnce = static_cast<unsigned>(n);
      } catch (...) {
        std::cerr << "korven: -j needs a positive whole number\n";
        return kExitUsage;
      }
    } else if (a == "--summary") {
      summary = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--csv") {
      csv = true;
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return kExitOk;
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "korven: unknown option '" << a << "' (korven --help lists the options)\n";
      return kExitUsage;
    } else {
      names.push_back(a);
    }
  }
  if (names.empty()) {
    std::cerr << "korven: no data file given (usage: korven run [-j N] [--summary] [--json] [--csv] FILE.kvd ...)\n";
    return kExitUsage;
  }

  std::vector<Job> jobs = planJobs(names);
  // Jobs run in any order; their lines are printed in the order of the
  // arguments, each as soon as it and every job before it are done.
  std::vector<char> done(jobs.size(), 0);
  size_t printed = 0;
  std::atomic<size_t> next{0};
  std::mutex printLock;
  auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      Job& job = jobs[i];
      if (job.run) {
        korven::RunOptions options;
        options.results = &job.results;
        job.outcome = korven::analyse(job.files, options);
        // The results as data go with the run files: a run that wrote none
        // (a missing data file, an output that cannot be replaced) writes
        // none of them either.
        if ((json || csv) && job.outcome.outputsWritten) job.outputError = writeResults(job, json, csv);
      }
      std::lock_guard<std::mutex> lock(printLock);
      done[i] = 1;
      for (; printed < jobs.size() && done[printed]; ++printed) report(jobs[printed], summary);
    }
  };
  // One data file, or one job at a time, runs on this thread: a thread of
  // its own would only add its start, its stack and its memory arena.
  if (jobs.size() > 1 && jobsAtOnce == 0) jobsAtOnce = std::max(1u, std::thread::hardware_concurrency());
  const unsigned n = std::min<unsigned>(std::max(jobsAtOnce, 1u), static_cast<unsigned>(jobs.size()));
  if (n <= 1) {
    worker();
  } else {
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
  }

  const bool anyFailed = std::any_of(jobs.begin(), jobs.end(), [](const Job& j) {
    return j.outcome.status != korven::kStatusOk || !j.outputError.empty();
  });
  return anyFailed ? kExitFailed : kExitOk;
}

int commandHelp(const std::vector<std::string>&) {
  usage(std::cout);
  return kExitOk;
}

int commandVersion(const std::vector<std::string>&) {
  std::cout << "korven " << KORVEN_VERSION << "\n";
  return kExitOk;
}

int commandVerify(const std::vector<std::string>& args) {
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    usage(std::cout);
    return kExitOk;
  }
  return korven::cli::verifyCommand(args, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // File names and the dash of the status lines reach a console as written.
  korven::ConsoleOutput out(std::cout, true), err(std::cerr, false);
  const std::vector<std::string> args = korven::cli::commandLineArguments(argc, argv);
  if (args.empty()) {
    usage(std::cerr);
    return kExitUsage;
  }
  const std::map<std::string, std::function<int(const std::vector<std::string>&)>> commands = {
      {"run", commandRun},         {"verify", commandVerify},     {"help", commandHelp},
      {"--help", commandHelp},     {"-h", commandHelp},           {"--version", commandVersion},
      {"version", commandVersion},
      {"plot", [argv](const std::vector<std::string>& rest) { return korven::cli::RunPlotCommand(argv[0], rest); }},
      {"report",
       [argv](const std::vector<std::string>& rest) { return korven::cli::RunReportCommand(argv[0], rest); }}};
  const auto command = commands.find(args[0]);
  if (command == commands.end()) {
    std::cerr << "korven: unknown command '" << args[0] << "' (korven --help lists the commands)\n";
    return kExitUsage;
  }
  return command->second(std::vector<std::string>(args.begin() + 1, args.end()));
}
