// korven: runs the drilled-shaft engine on data files from the command line.
//
// Each command is one function taking the arguments after its name and
// returning the exit code; main only dispatches.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "korven/console.h"
#include "korven/engine.h"
#include "korven/platform/files.h"
#include "korven/platform/terminal.h"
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
constexpr int kExitErrors = 3;  // every run wrote its results, but at least one run's notes hold an ERROR block

using korven::files::terminalLine;
using korven::files::terminalText;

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
         "  --          end of the options: every argument after it is a data file (or\n"
         "              the folder of verify), one whose name starts with - too\n"
         "              (korven run -- -x.kvd); so for plot and report\n"
         "\n"
         "Files written next to each data file NAME.kvd:\n"
         "  NAME.kvo              the report: input echo, capacity tables, settlement tables\n"
         "  NAME.kvp              the plot data file: capacity and load-settlement curves\n"
         "  NAME.kvr              the run notes: warnings and errors of the analysis\n"
         "  TZDATA.DAT            the load-transfer (t-z) curves of the latest t-z analysis\n"
         "                        in that folder: side curves per layer and the base curve\n"
         "                        (shafts whose tip is in soil; not written by a failed run)\n"
         "  NAME.json             with --json: input, capacity rows, design and most\n"
         "                        efficient shafts, settlement curves, warnings, status\n"
         "  NAME-capacity.csv     with --csv: one line per capacity row\n"
         "  NAME-settlement.csv   with --csv: one line per load-settlement point\n"
         "The files of a run replace the old ones together, once all are written in\n"
         "full; a run that cannot write one of them leaves all of them as they were.\n"
         "No output replaces a data file of the command, any *.kvd file or names.dat,\n"
         "whatever link leads there. Stopped by Ctrl+C or kill, or by a standard\n"
         "output that cannot be written (korven run ... | head), a batch leaves each\n"
         "set of files old or new; killed with kill -9 or by a power cut while its\n"
         "files take their places, it may leave some new files beside old ones, or a\n"
         "file ~korven-*.tmp, which the next run in that folder removes: run it again.\n"
         "\n"
         "Output: one status line per data file, in the order of the arguments (also\n"
         "with -j). Completed runs go to standard output, with the number of warnings\n"
         "and errors of the run (as the JSON's messages count them: a check repeated\n"
         "at consecutive depth steps of one layer and diameter counts once) and one\n"
         "line per kind of warning with its layer, depths and steps; runs whose notes\n"
         "hold an ERROR block (ERRORS) and failed runs (FAILED) go to standard error.\n"
         "\n"
         "Exit codes:\n"
         "  0  every run completed without an ERROR block (verify: every figure within\n"
         "     its tolerance)\n"
         "  1  a run failed: its data file could not be read or was refused, an output\n"
         "     could not be written, or standard output could not be written (verify: a\n"
         "     figure outside its tolerance, or an example that could not be run)\n"
         "  2  usage error: unknown command or option, no data file given, bad -j\n"
         "  3  every run wrote its results, but the run notes of one hold an ERROR block:\n"
         "     the figures rest on input the analysis could not use (read the notes)\n";
}

std::string statusText(int status) {
  switch (status) {
    case korven::kStatusOk: return "ok";
    case korven::kStatusCompletedWithErrors: return "completed with errors";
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
  std::string text;
  korven::files::readFile(report, text);
  std::istringstream in(text);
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
  std::vector<fs::path> moreOutputs;  // NAME.json, NAME-capacity.csv, NAME-settlement.csv, as asked
  korven::RunOutcome outcome;
  // The keys of its paths, in the order of KeyIndex (empty for a single
  // data file): their identities (fileKey), and the places they name
  // (placeKey; the data file's as named, from which its outputs are named,
  // the outputs' with their links followed, where they are written).
  std::vector<std::string> keys;
  std::vector<std::string> places;
  bool run = true;  // false: refused before running (outcome says why)
  korven::RunResults results;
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
    // Messages of one kind and text: the steps of one warning, or one
    // warning of the input.
    auto g = std::find_if(groups.begin(), groups.end(),
                          [&](const Group& x) { return x.first->code == m.code && x.first->text == m.text; });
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

// The lines of a finished job: completed runs on standard output, runs with
// ERROR blocks and failures on standard error. Whatever came from a file or
// an argument is printed as text, never as terminal commands.
void report(const Job& job, bool summary) {
  const korven::RunOutcome& o = job.outcome;
  const std::string input = terminalLine(job.input.string());
  const std::string notes = terminalLine(job.files.notes.string());
  const std::string reportFile = terminalLine(job.files.report.string());
  if (o.status == korven::kStatusOk) {
    std::cout << "OK     " << input << ": ok";
    if (o.warnings > 0)
      std::cout << ", " << o.warnings << (o.warnings == 1 ? " warning" : " warnings") << " \u2014 see " << notes;
    std::cout << "; report " << reportFile << "\n";
    std::cout << terminalText(messageSummary(job.results));
    if (summary) std::cout << terminalText(summaryOf(job.files.report));
    std::cout.flush();
  } else if (o.status == korven::kStatusCompletedWithErrors && o.outputsWritten) {
    std::cerr << "ERRORS " << input << ": completed with errors: " << o.errors << (o.errors == 1 ? " error" : " errors");
    if (o.warnings > 0) std::cerr << ", " << o.warnings << (o.warnings == 1 ? " warning" : " warnings");
    std::cerr << " \u2014 see " << notes << "; report " << reportFile << "\n";
    std::cerr << terminalText(messageSummary(job.results));
    if (summary) std::cerr << terminalText(summaryOf(job.files.report));
  } else {
    std::cerr << "FAILED " << input << ": "
              << terminalLine(o.reason.empty() ? statusText(o.status) : o.reason) << " (status " << o.status << ")";
    if (o.outputsWritten) std::cerr << "; see " << notes;
    std::cerr << "\n";
  }
  std::cerr.flush();
}

// The texts of NAME.json, NAME-capacity.csv and NAME-settlement.csv, as
// asked, in the order of Job::moreOutputs.
std::vector<std::string> resultTexts(const Job& job, const korven::RunOutcome& outcome, bool json, bool csv) {
  std::vector<std::string> texts;
  if (json) {
    const std::string status = outcome.status == korven::kStatusOk ? "ok"
                               : outcome.reason.empty()            ? statusText(outcome.status)
                                                                   : outcome.reason;
    const korven::cli::RunHeading heading{std::string("korven ") + KORVEN_VERSION, job.input.string(), status};
    texts.push_back(korven::cli::resultsJson(job.results, heading));
  }
  if (csv) {
    texts.push_back(korven::cli::capacityCsv(job.results));
    texts.push_back(korven::cli::settlementCsv(job.results));
  }
  return texts;
}

// Runs `worker` on `threads` threads, or on this one when there is one: a
// thread of its own would only add its start, its stack and its memory
// arena.
void runOnThreads(unsigned threads, const std::function<void()>& worker) {
  if (threads <= 1) {
    worker();
    return;
  }
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
}

// Where a job's paths sit among its keys (korven::RunOptions::pathKeys):
// the data file, the t-z listing, the report, the plot data file, the run
// notes, then the further outputs.
enum KeyIndex : size_t { kKeyInput, kKeyListing, kKeyReport, kKeyPlot, kKeyNotes, kKeyMore };

// A job's paths in the order of KeyIndex.
std::vector<fs::path> pathsOf(const Job& job) {
  std::vector<fs::path> paths = {job.input, job.files.tzFolder / "TZDATA.DAT", job.files.report, job.files.plot,
                                 job.files.notes};
  paths.insert(paths.end(), job.moreOutputs.begin(), job.moreOutputs.end());
  return paths;
}

// The jobs of a batch: each data file once, however it is spelled, and no
// output of any job in the place of a data file of the batch or of an
// output of another job (the t-z listing TZDATA.DAT of one folder is shared:
// it holds the latest t-z analysis there). All is decided before anything
// is written.
std::vector<Job> planJobs(const std::vector<std::string>& names, bool json, bool csv, unsigned threads) {
  const auto jobOf = [&](const fs::path& input) {
    Job job;
    job.input = input;
    job.files = runFilesOf(input);
    const fs::path stem = fs::path(input).replace_extension();
    if (json) job.moreOutputs.push_back(fs::path(input).replace_extension(".json"));
    if (csv) {
      job.moreOutputs.push_back(stem.string() + "-capacity.csv");
      job.moreOutputs.push_back(stem.string() + "-settlement.csv");
    }
    return job;
  };
  std::vector<Job> jobs;
  // A single data file can meet no other: its run checks its own paths,
  // all of them (korven::analyse).
  if (names.size() == 1) {
    jobs.push_back(jobOf(dataFileOf(names.front())));
    return jobs;
  }
  // Every path of every job is looked up first, on the threads the batch
  // will run on: the look-ups are most of the planning, each concerns one
  // job, and the runs take their keys from here instead of looking again.
  std::vector<Job> named(names.size());
  std::atomic<size_t> next{0};
  runOnThreads(threads, [&] {
    for (size_t i = next++; i < names.size(); i = next++) {
      Job& job = named[i] = jobOf(dataFileOf(names[i]));
      const std::vector<fs::path> paths = pathsOf(job);
      for (size_t k = 0; k < paths.size(); ++k) {
        job.keys.push_back(korven::files::fileKey(paths[k]));
        job.places.push_back(korven::files::placeKey(
            paths[k], k == kKeyInput ? korven::files::Links::AsNamed : korven::files::Links::Followed));
      }
    }
  });

  // A data file named twice in one place (a.kvd, ./a.kvd, ../x/a.kvd) would
  // write the same outputs twice: it is analysed once. Two names of one file
  // (a hard or a symbolic link) have outputs of their own, and each is
  // analysed.
  std::unordered_map<std::string, size_t> namedPlaces;  // place of a data file -> its job
  std::unordered_map<std::string, size_t> inputs;      // identity of a data file -> a job reading it
  namedPlaces.reserve(names.size());
  inputs.reserve(names.size());
  jobs.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const auto same = namedPlaces.find(named[i].places[kKeyInput]);
    if (same != namedPlaces.end()) {
      std::cerr << "korven: " << terminalLine(names[i]) << " is the same data file as "
                << terminalLine(jobs[same->second].input.string()) << "; it is analysed once\n";
      continue;
    }
    namedPlaces.emplace(named[i].places[kKeyInput], jobs.size());
    inputs.emplace(named[i].keys[kKeyInput], jobs.size());
    jobs.push_back(std::move(named[i]));
  }

  struct Written {
    size_t job;
    bool listing;
  };
  std::unordered_map<std::string, Written> outputs;  // place of an output -> the job writing it
  outputs.reserve(jobs.size() * 5);
  for (size_t j = 0; j < jobs.size(); ++j) {
    Job& job = jobs[j];
    const std::vector<fs::path> paths = pathsOf(job);
    // The outputs in the order their clashes are named: the run files, the
    // t-z listing, the further outputs.
    std::vector<size_t> order = {kKeyReport, kKeyPlot, kKeyNotes, kKeyListing};
    for (size_t k = kKeyMore; k < paths.size(); ++k) order.push_back(k);
    for (const size_t k : order) {
      const std::string out = paths[k].string();
      const auto data = inputs.find(job.keys[k]);
      std::string clash;
      if (data != inputs.end())
        clash = data->second == j ? "its output " + out + " is the data file itself"
                                  : "its output " + out + " would replace the data file " +
                                        jobs[data->second].input.string();
      const auto other = outputs.find(job.places[k]);
      if (clash.empty() && other != outputs.end() && !(k == kKeyListing && other->second.listing))
        clash = "its output " + out + " would replace that of " + jobs[other->second.job].input.string();
      if (!clash.empty()) {
        job.run = false;
        job.outcome.status = korven::kStatusFileOpen;
        job.outcome.reason = clash;
        break;
      }
    }
    if (job.run)
      for (const size_t k : order) outputs.emplace(job.places[k], Written{j, k == kKeyListing});
  }
  return jobs;
}

int commandRun(const std::vector<std::string>& args) {
  unsigned jobsAtOnce = 0;  // 0: the number of cores
  bool summary = false, json = false, csv = false;
  std::vector<std::string> names;
  bool optionsEnded = false;  // after "--" every argument is a data file, "-x.kvd" too
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded) {
      names.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "-j" || a.rfind("-j", 0) == 0) {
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
      std::cerr << "korven: unknown option '" << terminalLine(a) << "' (korven --help lists the options)\n";
      return kExitUsage;
    } else {
      names.push_back(a);
    }
  }
  if (names.empty()) {
    std::cerr << "korven: no data file given (usage: korven run [-j N] [--summary] [--json] [--csv] FILE.kvd ...)\n";
    return kExitUsage;
  }

  // Ctrl+C and kill stop the batch only between the replacements of two
  // sets of files, and leave no temporary file.
  korven::files::stopOnlyBetweenCommits();
  if (names.size() > 1 && jobsAtOnce == 0) jobsAtOnce = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = std::min<unsigned>(std::max(jobsAtOnce, 1u), static_cast<unsigned>(names.size()));
  std::vector<Job> jobs = planJobs(names, json, csv, threads);
  // Jobs run in any order; their lines are printed in the order of the
  // arguments, each as soon as it and every job before it are done.
  std::vector<char> done(jobs.size(), 0);
  size_t printed = 0;
  std::atomic<size_t> next{0};
  std::mutex printLock;
  // A standard output that cannot take the status lines any more (its pipe
  // closed by the reader, a full disk) stops the batch: the runs under way
  // put their files in place, no other starts, and the command fails.
  std::atomic<bool> outputLost{false};
  int outputError = 0;  // why, once it is lost (under printLock)
  auto worker = [&] {
    // The jobs this thread ran whose results are still held. A printed
    // job's results are of no further use: freeing them soon lets the next
    // jobs reuse the memory instead of growing the heap by some pages a
    // project (a page fault each, and on other threads a heap that grows
    // under the lock of the address space); freeing them here, where they
    // were made, keeps each thread out of the other's memory arena and its
    // lock.
    std::vector<size_t> held;
    for (size_t i = next++; i < jobs.size() && !outputLost; i = next++) {
      Job& job = jobs[i];
      if (job.run) {
        korven::RunOptions options;
        options.results = &job.results;
        // The results as data go with the run files, in the same step.
        options.moreOutputs.paths = job.moreOutputs;
        options.moreOutputs.texts = [&job, json, csv](const korven::RunOutcome& outcome) {
          return resultTexts(job, outcome, json, csv);
        };
        options.pathKeys = std::move(job.keys);
        if (!job.places.empty()) options.placeKeys.assign(job.places.begin() + 1, job.places.end());
        job.outcome = korven::analyse(job.files, options);
      }
      held.push_back(i);
      size_t printedNow;
      {
        std::lock_guard<std::mutex> lock(printLock);
        done[i] = 1;
        for (; printed < jobs.size() && done[printed]; ++printed) report(jobs[printed], summary);
        printedNow = printed;
        if (!std::cout && !outputLost) {
          outputError = errno;
          outputLost = true;
        }
      }
      // Printed jobs are never looked at again.
      std::erase_if(held, [&](size_t j) {
        if (j >= printedNow) return false;
        jobs[j].results = korven::RunResults{};
        return true;
      });
    }
  };
  runOnThreads(std::min<unsigned>(threads, static_cast<unsigned>(jobs.size())), worker);
  if (outputLost) {
    const auto notRun = std::count(done.begin(), done.end(), 0);
    if (notRun > 0)
      std::cerr << "korven: standard output cannot be written"
                << (outputError ? " (" + korven::files::systemMessage(outputError) + ")" : std::string()) << ": "
                << notRun << (notRun == 1 ? " data file was" : " data files were") << " not analysed\n";
  }

  const bool anyFailed = std::any_of(jobs.begin(), jobs.end(), [](const Job& j) {
    return j.outcome.status != korven::kStatusOk && j.outcome.status != korven::kStatusCompletedWithErrors;
  });
  const bool anyErrors = std::any_of(jobs.begin(), jobs.end(), [](const Job& j) {
    return j.outcome.status == korven::kStatusCompletedWithErrors;
  });
  return anyFailed ? kExitFailed : anyErrors ? kExitErrors : kExitOk;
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
  const auto options = std::find(args.begin(), args.end(), "--");  // "--" ends the options
  if (std::find(args.begin(), options, "--help") != options) {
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
    std::cerr << "korven: unknown command '" << terminalLine(args[0]) << "' (korven --help lists the commands)\n";
    return kExitUsage;
  }
  int code = command->second(std::vector<std::string>(args.begin() + 1, args.end()));
  // What a command printed must have arrived: a full disk or a closed pipe
  // under its standard output fails it.
  if (std::string reason; !korven::files::standardOutputWritten(reason)) {
    std::cerr << "korven: cannot write to standard output: " << reason << "\n";
    if (code == kExitOk || code == kExitErrors) code = kExitFailed;
  }
  return code;
}
