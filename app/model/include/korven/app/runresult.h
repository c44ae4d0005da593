// What a finished analysis left in its files, read back for the people who
// use it: the most efficient shaft the report names (of the design shafts
// of the diameters, the one with the most capacity per volume of concrete),
// the number of warning and error blocks in the run notes, and where the
// warning and error blocks stand in the report. The message after a run,
// the status bar and the report window are made from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korven::app {

// A report or notes file larger than this is not read back: no run writes
// one, so it is something else under the report's name.
inline constexpr std::size_t kRunFileReadLimit = 64u << 20;

// One warning or error block of the report: its lines, counted from 0.
struct TReportMark {
  int FirstLine = 0;
  int LastLine = 0;
  bool Error = false;  // an error (or "NEED ANOTHER SOIL LAYER"), else a warning
  bool operator==(const TReportMark&) const = default;
};

// The warning and error blocks of a report, in the order of its lines. A
// block starts at a line that names a warning or an error (its banner: the
// engine writes these words in capitals) or a profile that is too short, and
// runs to the line before the next empty line.
std::vector<TReportMark> FindReportMarks(std::string_view report);

// The warning and error blocks of run notes, counted as `korven run`
// counts them: each block has one line that names it a warning or an error,
// and the note on a profile too short for the tip zone has none but its
// first line; "NEED ANOTHER SOIL LAYER", after which `korven run` reports a
// failed run, counts too. The counter lines of the t-z runs are no
// warnings.
int CountNoteBlocks(std::string_view notes);

struct TRunSummary {
  bool ReportRead = false;  // the report could be read
  // The most efficient shaft of the report, each value with its unit as
  // the report gives it ("3.00 ft", "12 m", "642.55 tons", "8657.34 kN").
  bool ShaftFound = false;
  std::string Stem, Base, Length, Capacity;
  int Warnings = -1;        // warning and error blocks of the run notes; -1: no notes read
  int ReportWarnings = 0;   // warning and error blocks of the report
};

// The summary of a run from the texts of its report and (when there are
// any) its run notes.
TRunSummary SummariseRun(std::string_view report, std::optional<std::string_view> notes);
// The same from the files; a file that is missing, unreadable or larger
// than kRunFileReadLimit counts as not read.
TRunSummary ReadRunSummary(const std::string& reportFile, const std::string& notesFile);

// The headline of the run: the most efficient shaft and its capacity on one
// line, on the next the warning and error blocks of the report and of the
// run notes ("No warnings or errors in the report or the run notes." when
// there are none).
std::string RunHeadline(const TRunSummary& summary);
// The message after a run: the completion text, an empty line, the headline.
std::string RunMessage(const std::string& completion, const TRunSummary& summary);
// The run's result on one line, for the status bar: "stem 3.00 ft, base 3.00
// ft, length 79 ft, ultimate capacity 642.55 tons; warnings: 30 in the
// report, 2 in the run notes".
std::string RunResultLine(const TRunSummary& summary);

}  // namespace korven::app
