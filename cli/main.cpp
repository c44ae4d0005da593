// korven: runs the drilled-shaft engine on data files from the command line.
//
// Each command is one function taking the arguments after its name and
// returning the exit code; main only dispatches.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "korven/engine.h"

namespace fs = std::filesystem;

namespace {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // at least one run failed
constexpr int kExitUsage = 2;

void usage(std::ostream& out) {
  out << "Usage: korven run [-j N] [--summary] FILE.kvd [FILE.kvd ...]\n"
         "       korven --help\n"
         "\n"
         "Runs the vertically loaded drilled shaft analysis on each data file and\n"
         "writes, next to it, the report FILE.kvo, the plot data file FILE.kvp and\n"
         "the run notes FILE.kvr. A name without a period means NAME.kvd.\n"
         "\n"
         "  -j N        analyse up to N files at the same time (default: the number of cores)\n"
         "  --summary   after each run, print the headline figures of its report\n"
         "\n"
         "Prints one line per file: completed runs on standard output, with the\n"
         "number of warnings in their run notes; failed runs on standard error, with\n"
         "the reason. The three files of a previous run are replaced only by a\n"
         "complete new set. Exits with 1 when any run failed.\n";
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
  fs::path path(arg);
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
};

// The line of a finished job.
void report(const Job& job, bool summary) {
  const korven::RunOutcome& o = job.outcome;
  if (o.status == korven::kStatusOk) {
    std::cout << "OK     " << job.input.string() << ": ok";
    if (o.warnings > 0)
      std::cout << ", " << o.warnings << (o.warnings == 1 ? " warning" : " warnings") << " \u2014 see "
                << job.files.notes.string();
    std::cout << "; report " << job.files.report.string() << "\n";
    if (summary) std::cout << summaryOf(job.files.report);
    std::cout.flush();
    return;
  }
  std::cerr << "FAILED " << job.input.string() << ": " << (o.reason.empty() ? statusText(o.status) : o.reason)
            << " (status " << o.status << ")";
  if (o.outputsWritten) std::cerr << "; see " << job.files.notes.string();
  std::cerr << "\n";
  std::cerr.flush();
}

// A key that is the same for every spelling of one path: the absolute path
// with "." and ".." and the symbolic links of its existing part resolved.
std::string pathKey(const fs::path& path) {
  std::error_code ec;
  fs::path key = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) key = fs::absolute(path).lexically_normal();
  return key.string();
}

// The jobs of a batch: each data file once, however it is spelled, and no
// two jobs writing the same outputs.
std::vector<Job> planJobs(const std::vector<std::string>& names) {
  std::vector<Job> jobs;
  std::map<std::string, size_t> inputs;   // key of a data file -> its job
  std::map<std::string, size_t> outputs;  // key of an output -> the job writing it
  for (const std::string& name : names) {
    const fs::path input = dataFileOf(name);
    const auto same = inputs.find(pathKey(input));
    if (same != inputs.end()) {
      std::cerr << "korven: " << name << " is the same data file as " << jobs[same->second].input.string()
                << "; it is analysed once\n";
      continue;
    }
    Job job{input, runFilesOf(input), {}, true};
    for (const fs::path& out : {job.files.report, job.files.plot, job.files.notes}) {
      const auto other = outputs.find(pathKey(out));
      if (other != outputs.end() && job.run) {
        job.run = false;
        job.outcome.status = korven::kStatusFileOpen;
        job.outcome.reason = "its output " + out.string() + " would replace that of " + jobs[other->second].input.string();
      }
    }
    inputs.emplace(pathKey(input), jobs.size());
    if (job.run)
      for (const fs::path& out : {job.files.report, job.files.plot, job.files.notes}) outputs.emplace(pathKey(out), jobs.size());
    jobs.push_back(job);
  }
  return jobs;
}

int commandRun(const std::vector<std::string>& args) {
  unsigned jobsAtOnce = std::max(1u, std::thread::hardware_concurrency());
  bool summary = false;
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
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return kExitOk;
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "korven: unknown option '" << a << "'\n";
      return kExitUsage;
    } else {
      names.push_back(a);
    }
  }
  if (names.empty()) {
    std::cerr << "korven: no data file given\n";
    usage(std::cerr);
    return kExitUsage;
  }

  std::vector<Job> jobs = planJobs(names);
  std::atomic<size_t> next{0};
  std::mutex printLock;
  auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      Job& job = jobs[i];
      if (job.run) job.outcome = korven::analyse(job.files);
      std::lock_guard<std::mutex> lock(printLock);
      report(job, summary);
    }
  };
  std::vector<std::thread> pool;
  const unsigned n = std::min<unsigned>(jobsAtOnce, static_cast<unsigned>(jobs.size()));
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  const bool anyFailed =
      std::any_of(jobs.begin(), jobs.end(), [](const Job& j) { return j.outcome.status != korven::kStatusOk; });
  return anyFailed ? kExitFailed : kExitOk;
}

int commandHelp(const std::vector<std::string>&) {
  usage(std::cout);
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    usage(std::cout);
    return kExitUsage;
  }
  const std::map<std::string, std::function<int(const std::vector<std::string>&)>> commands = {
      {"run", commandRun}, {"help", commandHelp}, {"--help", commandHelp}, {"-h", commandHelp}};
  const auto command = commands.find(args[0]);
  if (command == commands.end()) {
    std::cerr << "korven: unknown command '" << args[0] << "'\n";
    usage(std::cerr);
    return kExitUsage;
  }
  return command->second(std::vector<std::string>(args.begin() + 1, args.end()));
}
