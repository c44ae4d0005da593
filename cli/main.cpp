// korven: runs the drilled-shaft engine on data files from the command line.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "korven/engine.h"
#include "results_output.h"
#include "verify.h"

namespace fs = std::filesystem;

namespace {

void usage(std::ostream& out) {
  out << "Usage: korven run [-j N] [--summary] FILE.kvd [FILE.kvd ...]\n"
         "       korven verify [FOLDER]\n"
         "       korven --help\n"
         "\n"
         "Runs the vertically loaded drilled shaft analysis on each data file and\n"
         "writes, next to it, the report FILE.kvo, the plot data file FILE.kvp and\n"
         "the run notes FILE.kvr (existing files of these names are replaced).\n"
         "\n"
         "  -j N        analyse up to N files at the same time (default: the number of cores)\n"
         "  --summary   after each run, print the headline figures of its report\n"
         "  --json      also write the results as data to FILE.json\n"
         "  --csv       also write FILE-capacity.csv and FILE-settlement.csv\n"
         "\n"
         "Prints one line per file and exits with 1 when any run failed.\n";
}

std::string statusText(int status) {
  switch (status) {
    case korven::kStatusOk: return "ok";
    case korven::kStatusTzNoConvergence: return "t-z analysis failed: side curve below the strength profile (status 2)";
    case korven::kStatusTzBadCurve: return "t-z analysis failed: tip below the strength profile (status 4)";
    case korven::kStatusFileOpen: return "cannot open an output file";
    case korven::kStatusDataFile: return "data file cannot be read (see the run notes)";
    case korven::kStatusInputRejected: return "input rejected (see the run notes)";
    case korven::kStatusNeedAnotherLayer: return "design load not reached: NEED ANOTHER SOIL LAYER";
    case korven::kStatusSolverLimit: return "settlement iteration limit reached (see the run notes)";
    default: return "failed (status " + std::to_string(status) + ")";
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

// NAME.json, NAME-capacity.csv and NAME-settlement.csv next to the data file,
// as asked. Returns the reason when one could not be written.
std::string writeResults(const fs::path& input, const korven::RunResults& results, const std::string& status, bool json,
                         bool csv) {
  std::string error;
  const fs::path stem = fs::path(input).replace_extension();
  if (json) {
    const korven::cli::RunHeading heading{"korven 2012.7.17", input.string(), status};
    if (!korven::cli::writeWholeFile(fs::path(input).replace_extension(".json"),
                                     korven::cli::resultsJson(results, heading), error))
      return error;
  }
  if (csv) {
    if (!korven::cli::writeWholeFile(stem.string() + "-capacity.csv", korven::cli::capacityCsv(results), error) ||
        !korven::cli::writeWholeFile(stem.string() + "-settlement.csv", korven::cli::settlementCsv(results), error))
      return error;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    usage(std::cout);
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "verify") return korven::cli::verifyCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
  if (args[0] != "run") {
    std::cerr << "korven: unknown command '" << args[0] << "'\n";
    usage(std::cerr);
    return 2;
  }

  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  bool summary = false;
  bool json = false, csv = false;
  std::vector<fs::path> inputs;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-j" || a.rfind("-j", 0) == 0) {
      std::string value = a == "-j" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(2);
      try {
        size_t used = 0;
        int n = std::stoi(value, &used);
        if (used != value.size() || n < 1) throw std::invalid_argument(value);
        jobs = static_cast<unsigned>(n);
      } catch (...) {
        std::cerr << "korven: -j needs a positive whole number\n";
        return 2;
      }
    } else if (a == "--summary") {
      summary = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--csv") {
      csv = true;
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "korven: unknown option '" << a << "'\n";
      return 2;
    } else {
      inputs.emplace_back(a);
    }
  }
  if (inputs.empty()) {
    std::cerr << "korven: no data file given\n";
    usage(std::cerr);
    return 2;
  }

  std::vector<int> status(inputs.size(), 0);
  bool outputFailed = false;
  std::atomic<size_t> next{0};
  std::mutex printLock;
  auto worker = [&] {
    for (size_t i = next++; i < inputs.size(); i = next++) {
      const fs::path& in = inputs[i];
      korven::RunFiles files;
      files.input = in;
      files.report = fs::path(in).replace_extension(".kvo");
      files.plot = fs::path(in).replace_extension(".kvp");
      files.notes = fs::path(in).replace_extension(".kvr");
      files.tzFolder = in.parent_path();
      korven::RunResults results;
      korven::RunOptions options;
      options.results = &results;
      status[i] = korven::runAnalysis(files, options);
      std::string outputError = writeResults(in, results, statusText(status[i]), json, csv);
      std::lock_guard<std::mutex> lock(printLock);
      if (!outputError.empty()) {
        std::cerr << "korven: " << in.string() << ": " << outputError << "\n";
        outputFailed = true;
      }
      std::cout << (status[i] == 0 ? "OK     " : "FAILED ") << in.string() << ": " << statusText(status[i])
                << "; report " << files.report.string() << "\n";
      if (summary) std::cout << summaryOf(files.report);
      std::cout.flush();
    }
  };
  std::vector<std::thread> pool;
  unsigned n = std::min<unsigned>(jobs, static_cast<unsigned>(inputs.size()));
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  return outputFailed || std::any_of(status.begin(), status.end(), [](int s) { return s != 0; }) ? 1 : 0;
}
