/*
 * Reads the report and notes of a finished run and turns them into short summaries. Texts are
 * split into lines, and lines containing ERROR, WARNING or two other phrases are banners that
 * start marked blocks. The last block headed THE MOST EFFICIENT SHAFT supplies the stem, base,
 * length and capacity. ReadRunSummary reads both files under a size limit, SummariseRun fills a
 * TRunSummary, and RunHeadline, RunMessage and RunResultLine phrase the summary for a message or a
 * single line.
 */
#include "korven/app/runresult.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace korven::app {

namespace {

// The lines of a text, without their line ends ("\n" or "\r\n").
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A CRLF line end leaves a '\r' here, which is removed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // The loop stops once the text is empty, so "a\nb\n" gives two lines, not three.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool Has(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Every error banner also counts as a banner in IsBanner.
bool IsErrorBanner(std::string_view line) { return Has(line, "ERROR") || Has(line, "NEED ANOTHER SOIL LAYER"); }

bool IsBanner(std::string_view line) {
  return IsErrorBanner(line) || Has(line, "WARNING") || Has(line, "INCREASE THE SOIL DEPTH");
}

// The value of a line of the most efficient shaft's block, " LABEL  = 3.00
// FT.", as "3.00 ft"; "" when the line holds no number.
std::string ShaftValue(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  const std::string_view rest = Trim(line.substr(equals + 1));
  // Example: " DIAMETER OF STEM = 3.00 FT." gives number "3.00" and unit "FT.", shown as "3.00
  // ft".
  const std::size_t blank = rest.find(' ');
  std::string_view number = rest.substr(0, blank);
  std::string_view unit = blank == std::string_view::npos ? std::string_view() : Trim(rest.substr(blank));
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The whole number field must parse, so "3.00FT" or "N/A" yields "".
  if (error != std::errc() || end != number.data() + number.size()) return {};
  // "79." is a whole length: shown without its point.
  if (number.size() > 1 && number.back() == '.') number.remove_suffix(1);
  // The report's unit words, as people write them.
  if (!unit.empty() && unit.back() == '.') unit.remove_suffix(1);
  std::string shown(unit);
  // Unit words other than these four are kept as written.
  if (unit == "FT") shown = "ft";
  else if (unit == "M") shown = "m";
  else if (unit == "TONS") shown = "tons";
  else if (unit == "KN") shown = "kN";
  return shown.empty() ? std::string(number) : std::string(number) + " " + shown;
}

std::optional<std::string> ReadLimited(const std::string& path) {
  std::error_code error;
  // A missing file, a non-regular file, an unknown size or one above kRunFileReadLimit all give
  // nullopt.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kRunFileReadLimit) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // The string is cut to the bytes actually read, in case the file shrank after its size was
  // taken.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

std::vector<TReportMark> FindReportMarks(std::string_view report) {
  const std::vector<std::string_view> lines = Lines(report);
  std::vector<TReportMark> marks;
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    if (!IsBanner(lines[static_cast<std::size_t>(i)])) continue;
    // The mark starts and ends on the banner's zero-based line index.
    TReportMark mark{i, i, IsErrorBanner(lines[static_cast<std::size_t>(i)])};
    // The block's text follows its banner down to the next empty line; a
    // further banner there starts a block of its own.
    while (mark.LastLine + 1 < count) {
      const std::string_view next = lines[static_cast<std::size_t>(mark.LastLine + 1)];
      if (Blank(next) || IsBanner(next)) break;
      ++mark.LastLine;
    }
    marks.push_back(mark);
    // The scan resumes after the block; a banner that ended it is examined next as a block of its
    // own.
    i = mark.LastLine;
  }
  return marks;
}

int CountNoteBlocks(std::string_view notes) {
  int n = 0;
  for (const std::string_view line : Lines(notes))
    if (IsBanner(line)) ++n;
  return n;
}

TRunSummary SummariseRun(std::string_view report, std::optional<std::string_view> notes) {
  TRunSummary summary;
  summary.ReportRead = true;
  summary.ReportWarnings = static_cast<int>(FindReportMarks(report).size());
  // Without notes, Warnings keeps the default value of TRunSummary.
  if (notes) summary.Warnings = CountNoteBlocks(*notes);

  // The most efficient shaft: the last such block of the report.
  const std::vector<std::string_view> lines = Lines(report);
  std::size_t block = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (Has(lines[i], "THE MOST EFFICIENT SHAFT")) block = i;
  if (block == lines.size()) return summary;
  struct Field {
    const char* label;
    std::string* value;
  } fields[] = {{"DIAMETER OF STEM", &summary.Stem},
                {"DIAMETER OF BASE", &summary.Base},
                {"ESTIMATED SHAFT LENGTH", &summary.Length},
                {"ULTIMATE LOAD CAPACITY", &summary.Capacity}};
  // The block's lines follow its heading, parted by empty lines.
  for (std::size_t i = block + 1; i < lines.size() && i <= block + 12; ++i)
    for (Field& field : fields)
      if (field.value->empty() && Has(lines[i], field.label)) *field.value = ShaftValue(lines[i]);
  summary.ShaftFound = !summary.Stem.empty() && !summary.Base.empty() && !summary.Length.empty() &&
                       !summary.Capacity.empty();
  // A shaft is reported only with all four values; a partial block is cleared so no caller shows
  // half a shaft.
  if (!summary.ShaftFound) summary.Stem = summary.Base = summary.Length = summary.Capacity = {};
  return summary;
}

TRunSummary ReadRunSummary(const std::string& reportFile, const std::string& notesFile) {
  const std::optional<std::string> report = ReadLimited(reportFile);
  const std::optional<std::string> notes = ReadLimited(notesFile);
  TRunSummary summary;
  if (report) {
    // Without a report only the notes are counted, and ReportRead keeps its default.
    summary = SummariseRun(*report, notes ? std::optional<std::string_view>(*notes) : std::nullopt);
  } else if (notes) {
    summary.Warnings = CountNoteBlocks(*notes);
  }
  return summary;
}

// "30 in the report, 2 in the run notes"; "" when there are none (or the
// files could not be read).
std::string WarningCounts(const TRunSummary& s) {
  std::string text;
  if (s.ReportRead && s.ReportWarnings > 0) text = std::to_string(s.ReportWarnings) + " in the report";
  // Example: 30 report blocks and 2 note blocks give "30 in the report, 2 in the run notes".
  if (s.Warnings > 0) text += (text.empty() ? "" : ", ") + std::to_string(s.Warnings) + " in the run notes";
  return text;
}

std::string RunHeadline(const TRunSummary& s) {
  std::string text;
  if (!s.ReportRead) text = "The output file could not be read.";
  else if (!s.ShaftFound) text = "The output file names no design shaft: read its warnings and errors.";
  else
    text = "Most efficient shaft: stem " + s.Stem + ", base " + s.Base + ", length " + s.Length +
           "; ultimate capacity " + s.Capacity + ".";
  text += "\n";
  if (const std::string counts = WarningCounts(s); !counts.empty())
    text += "Warnings and errors: " + counts + ". Read them before using the figures.";
  else if (s.ReportRead && s.Warnings == 0)
    text += "No warnings or errors in the report or the run notes.";
  else if (s.Warnings < 0)
    text += "The run notes could not be read.";
  // When no second line was added, the newline added after the first sentence is dropped again.
  if (text.back() == '\n') text.pop_back();
  return text;
}

std::string RunMessage(const std::string& completion, const TRunSummary& summary) {
  return completion + "\n\n" + RunHeadline(summary);
}

std::string RunResultLine(const TRunSummary& s) {
  std::string text;
  if (!s.ReportRead) text = "no output file";
  else if (!s.ShaftFound) text = "no design shaft";
  else
    text = "stem " + s.Stem + ", base " + s.Base + ", length " + s.Length + ", ultimate capacity " + s.Capacity;
  if (const std::string counts = WarningCounts(s); !counts.empty()) text += "; warnings: " + counts;
  else if (s.ReportRead && s.Warnings == 0) text += "; no warnings";
  return text;
}

}  // namespace korven::app
