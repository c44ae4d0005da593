// A run taken up again from its files: the results of the analysis whose
// report, plot data file and run notes lie beside the data file, as data.
//
// The run files carry the results only as text (the plot data file keeps
// three significant digits, the report a table at regular depths), so the
// data file is analysed again in memory and the texts this gives are held
// against the files: when they are the same, the results as data are those
// of the run on disk. Files older than the data file are taken up all the
// same when they agree with it (the data file was saved again unchanged, or
// its clock runs ahead); the caller decides whether to analyse again.
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>

#include "analyse_text.h"
#include "korven/engine.h"
#include "korven/platform/files.h"

namespace korven {

namespace fs = std::filesystem;

namespace {

// Bounded, and never waiting on a FIFO or reading a device.
bool readText(const fs::path& path, std::string& text) { return files::readFile(path, text).empty(); }

// The report without its head: everything after the empty line that follows
// the date line of the "Time and Date of Analysis" block (its line of
// hyphens, an empty line, the date line, an empty line). `dateLine`
// receives the date line. npos when the report has no such head.
size_t bodyStart(std::string_view report, std::string_view* dateLine) {
  const size_t title = report.find("Time and Date of Analysis\n");
  if (title == std::string_view::npos) return std::string_view::npos;
  size_t at = title;
  // The title's line, the hyphens, the empty line: three line ends.
  for (int i = 0; i < 3; ++i) {
    at = report.find('\n', at);
    if (at == std::string_view::npos) return at;
    ++at;
  }
  // The date line (absent when the month could not be told) and the empty
  // line after it.
  const size_t end = report.find('\n', at);
  if (end == std::string_view::npos) return end;
  if (end == at) {  // no date line: this is already the empty line
    if (dateLine) *dateLine = {};
    return end + 1;
  }
  if (dateLine) *dateLine = report.substr(at, end - at);
  if (end + 1 >= report.size() || report[end + 1] != '\n') return std::string_view::npos;
  return end + 2;
}

// "               Date:  March 05, 2024     Time:  10:11:12"
std::optional<std::tm> runTime(std::string_view line) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  const size_t date = line.find("Date:  ");
  const size_t time = line.find("Time:  ");
  if (date == std::string_view::npos || time == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(date + 7);
  std::tm tm{};
  tm.tm_mon = -1;
  for (int m = 0; m < 12; ++m) {
    const std::string name = std::string(kMonths[m]) + " ";
    if (rest.substr(0, name.size()) == name) {
      tm.tm_mon = m;
      rest.remove_prefix(name.size());
      break;
    }
  }
  if (tm.tm_mon < 0) return std::nullopt;
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  const std::string dayYear(rest.substr(0, rest.find(' ', rest.find(',') + 2)));
  if (std::sscanf(dayYear.c_str(), "%2d, %4d", &day, &year) != 2) return std::nullopt;
  const std::string clock(line.substr(time + 7));
  if (std::sscanf(clock.c_str(), "%2d:%2d:%2d", &hour, &minute, &second) != 3) return std::nullopt;
  if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1900) return std::nullopt;
  tm.tm_mday = day;
  tm.tm_year = year - 1900;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return tm;
}

// The run notes without the note that TZDATA.DAT could not be written: the
// analysis taken up again writes no listing, so it has no such note.
std::string withoutListingNote(std::string notes) {
  static constexpr std::string_view kNote = "\n WARNING: THE T-Z CURVE LISTING ";
  for (size_t at = notes.find(kNote); at != std::string::npos; at = notes.find(kNote, at)) {
    const size_t end = notes.find('\n', at + 1);
    notes.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return notes;
}

std::string nameOf(const fs::path& path) { return path.filename().string(); }

}  // namespace

RecordedRun recallRun(const RunFiles& files) {
  RecordedRun run;
  std::error_code ec;
  if (!fs::is_regular_file(files.input, ec)) {
    run.problem = files.input.string() + " is not a data file that can be read";
    return run;
  }
  const auto inputTime = fs::last_write_time(files.input, ec);
  if (ec) {
    run.problem = files.input.string() + ": " + ec.message();
    return run;
  }
  std::string older;
  for (const fs::path& out : {files.report, files.plot, files.notes}) {
    if (!fs::is_regular_file(out, ec)) {
      run.problem = nameOf(out) + " is missing";
      return run;
    }
    const auto outTime = fs::last_write_time(out, ec);
    if (older.empty() && (ec || outTime < inputTime)) older = nameOf(out) + " is older than " + nameOf(files.input);
  }

  std::string data;
  if (!readText(files.input, data)) {
    run.problem = files.input.string() + " cannot be read";
    return run;
  }
  RunOptions options;
  options.results = &run.results;
  const RunTexts again = analyseText(data, files, options);

  // A file much larger than the analysis gives is not read at all: it is
  // not what the analysis gives (the report's head names the files and may
  // be longer, the run notes may hold the note on TZDATA.DAT).
  std::string report, plot, notes;
  for (auto [path, text, expected] : {std::tuple{&files.report, &report, again.report.size()},
                                      {&files.plot, &plot, again.plot.size()},
                                      {&files.notes, &notes, again.notes.size()}}) {
    const auto size = fs::file_size(*path, ec);
    if (!ec && size > expected + 65536) {
      run.problem = nameOf(*path) + " is not what the analysis of " + nameOf(files.input) +
                    " gives (it may come from another version of the program, or have been changed)";
      run.results = RunResults{};
      return run;
    }
    if (ec || !readText(*path, *text)) {
      run.problem = nameOf(*path) + " cannot be read";
      run.results = RunResults{};
      return run;
    }
  }

  std::string_view dateLine;
  const size_t body = bodyStart(report, &dateLine);
  const size_t againBody = bodyStart(again.report, nullptr);
  const auto different = [&](const fs::path& path) {
    run.problem = nameOf(path) + " is not what the analysis of " + nameOf(files.input) +
                  " gives (it may come from another version of the program, or have been changed)";
    run.results = RunResults{};
    return run;
  };
  if (body == std::string_view::npos || againBody == std::string_view::npos ||
      std::string_view(report).substr(body) != std::string_view(again.report).substr(againBody))
    return different(files.report);
  if (plot != again.plot) return different(files.plot);
  if (withoutListingNote(notes) != again.notes) return different(files.notes);

  run.current = true;
  run.older = !older.empty();
  run.problem = older;
  run.outcome = again.outcome;
  run.outcome.outputsWritten = true;
  run.when = runTime(dateLine);
  return run;
}

}  // namespace korven
