#include "report_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

#include "companion.h"
#include "korven/engine.h"
#include "korven/platform/files.h"
#include "korven/platform/terminal.h"
#include "report_target.h"

namespace fs = std::filesystem;

namespace korven::cli {

namespace {

// What the arguments name: the data file, the document and the load test.
struct Named {
  fs::path input, out, measured;
};

// The files named by the arguments, when they are in order; otherwise an
// empty data file, and korven-report, which knows the options, says what is
// wrong.
Named FilesOf(const std::vector<std::string>& args) {
  Named named;
  bool options = true;  // "--" ends the options
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--out" || a == "--paper" || a == "--measured")) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return {};
      if (a == "--paper") {
        std::string paper = args[i + 1];
        std::transform(paper.begin(), paper.end(), paper.begin(), [](unsigned char c) { return std::tolower(c); });
        if (paper != "a4" && paper != "letter") return {};
      }
      if (a == "--out") named.out = args[i + 1];
      if (a == "--measured") named.measured = args[i + 1];
      ++i;
    } else if (options && !a.empty() && a[0] == '-') {
      return {};  // --help, or an option korven-report refuses
    } else if (named.input.empty()) {
      named.input = a;
    } else {
      return {};
    }
  }
  // As with korven run, a name without a period means NAME.kvd.
  fs::path& input = named.input;
  if (!input.empty() && input.filename().string().find('.') == std::string::npos && !input.filename().empty())
    input += ".kvd";
  if (!input.empty() && named.out.empty()) named.out = defaultReportFile(input);
  return named;
}

}  // namespace

int RunReportCommand(const char* argv0, const std::vector<std::string>& args) {
  const Named named = FilesOf(args);
  const fs::path& input = named.input;
  if (!input.empty()) {
    std::error_code ec;
    if (!fs::is_regular_file(input, ec)) {
      std::cerr << "korven report: " << files::terminalLine(input.string()) << " is not a data file that can be read\n";
      return 1;
    }
    // A document that may not be written is refused before the analysis
    // writes anything.
    if (const std::string problem = reportTargetProblem(named.out, input, named.measured); !problem.empty()) {
      std::cerr << "korven report: " << files::terminalLine(problem) << "; nothing was written\n";
      return 1;
    }
    RunFiles files;
    files.input = input;
    files.report = fs::path(input).replace_extension(".kvo");
    files.plot = fs::path(input).replace_extension(".kvp");
    files.notes = fs::path(input).replace_extension(".kvr");
    files.tzFolder = input.parent_path();
    const RecordedRun recorded = recallRun(files);
    if (!recorded.current || recorded.older) {
      // The same call as korven run, stopped by Ctrl+C only between two
      // replacements of its files.
      files::stopOnlyBetweenCommits();
      const std::string shown = files::terminalLine(input.string());
      std::cout << "korven report: " << files::terminalLine(recorded.problem) << ": analysing " << shown << "\n";
      std::cout.flush();
      const RunOutcome outcome = analyse(files);
      if (!outcome.outputsWritten) {
        std::cerr << "korven report: " << shown << " cannot be analysed: "
                  << files::terminalLine(outcome.reason.empty() ? "the run files cannot be written" : outcome.reason)
                  << "\n";
        return 1;
      }
      if (outcome.status == kStatusCompletedWithErrors)
        std::cout << "korven report: the analysis of " << shown
                  << " completed with errors (its run notes hold an ERROR block); the report shows them\n";
      else if (outcome.status != kStatusOk)
        std::cout << "korven report: the analysis of " << shown << " failed (status " << outcome.status
                  << "); the report says why\n";
      std::cout.flush();
    }
  }
  return RunCompanion(argv0, "report", "korven-report", args);
}

}  // namespace korven::cli
