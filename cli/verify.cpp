// korven verify: runs the worked examples of the verification folder and
// compares the computed figures with the published ones.
#include "verify.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>

#include "korven/engine.h"
#include "korven/platform/files.h"
#include "korven/platform/terminal.h"

namespace fs = std::filesystem;

namespace korven::cli {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be one number: trailing text fails the `ptr` test, and "inf" or
// "nan", which `from_chars` accepts, are refused by `isfinite`. `from_chars` also refuses a
// leading '+'.
bool parseDouble(std::string_view text, double& value) {
  text = trim(text);
  if (text.empty()) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  return res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(value);
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string padRight(std::string s, size_t w) {
  if (s.size() < w) s.resize(w, ' ');
  return s;
}

std::string padLeft(const std::string& s, size_t w) { return s.size() < w ? std::string(w - s.size(), ' ') + s : s; }

// Decimals that show a figure to about five significant digits.
int decimalsFor(double v) {
  // Examples: 1234.5 gets 1 decimal, 12.345 gets 2 and 0.5 gets 3. The published figure's decimals
  // are also used for the computed one, so the two columns line up.
  const double a = std::fabs(v);
  if (a >= 1000) return 1;
  if (a >= 10) return 2;
  return 3;
}

// The examples' data files and the list of published figures, from a folder
// or built into the program.
class Source {
 public:
  // Without a folder, every file comes from bundledVerificationFiles().
  explicit Source(std::optional<fs::path> folder) : folder_(std::move(folder)) {}

  // A bundled file matches only by its exact name. A folder file counts as read when
  // files::readFile returns an empty message.
  bool read(const std::string& name, std::string& text) const {
    if (!folder_) {
      for (const BundledFile& f : bundledVerificationFiles())
        if (name == f.name) {
          text = std::string(f.text);
          return true;
        }
      return false;
    }
    return files::readFile(*folder_ / name, text).empty();
  }

  // Names the source in error messages: the folder path or the bundled examples.
  std::string where() const { return folder_ ? folder_->string() : std::string("the bundled examples"); }

 private:
  std::optional<fs::path> folder_;
};

// One example run in a folder of its own, removed afterwards.
struct ExampleRun {
  // True only when the analysis succeeded and the first diameter has a design row. Only then may
  // computedValue index `results`.
  bool ran = false;
  std::string problem;  // why it could not be run
  RunResults results;
};

// Each example is copied into the shared work folder, so the report, plot and notes files are
// written next to the copy. On failure, `problem` carries the reason and `ran` stays false.
ExampleRun runExample(const Source& source, const std::string& name, const fs::path& work) {
  ExampleRun run;
  std::string text;
  if (!source.read(name, text)) {
    run.problem = "cannot read " + name + " from " + source.where();
    return run;
  }
  const fs::path input = work / name;
  {
    std::ofstream out(input, std::ios::binary);
    out << text;
    if (!out.flush()) {
      run.problem = "cannot write " + input.string();
      return run;
    }
  }
  RunFiles files;
  files.input = input;
  // `replace_extension` is applied to a copy of `input`, so each output shares the input's stem in
  // the work folder.
  files.report = fs::path(input).replace_extension(".kvo");
  files.plot = fs::path(input).replace_extension(".kvp");
  files.notes = fs::path(input).replace_extension(".kvr");
  files.tzFolder = work;
  RunOptions options;
  // runAnalysis fills `run.results` through this pointer. The ExampleRun later keeps the results
  // after the work folder is gone.
  options.results = &run.results;
  const int status = runAnalysis(files, options);
  if (status != kStatusOk) {
    run.problem = "the analysis failed with status " + std::to_string(status);
    return run;
  }
  // computedValue reads `diameters[0].rows[designRow]` without checking, so both conditions are
  // settled here.
  if (run.results.diameters.empty() || run.results.diameters[0].designRow < 0) {
    run.problem = "the first trial diameter has no design shaft";
    return run;
  }
  run.ran = true;
  return run;
}

// The computed figure of a quantity, or a reason why there is none.
bool computedValue(const RunResults& r, const PublishedValue& published, double& value, std::string& problem,
                   std::string& label) {
  // Every quantity is taken from the first trial diameter's design row.
  const std::string& quantity = published.quantity;
  const DiameterResult& d = r.diameters[0];
  const CapacityRowResult& row = d.rows[static_cast<size_t>(d.designRow)];
  if (quantity == "QS" || quantity == "QB" || quantity == "QU") {
    // The units are compared as plain strings. A figure published in another load unit fails
    // instead of being converted.
    if (published.unit != r.units.load) {
      problem = "published in '" + published.unit + "', computed in '" + r.units.load + "'";
      return false;
    }
    value = quantity == "QS" ? row.side : quantity == "QB" ? row.tip : row.total;
    label = quantity + " (" + r.units.load + ")";
    return true;
  }
  // `rfind(prefix, 0) == 0` is a prefix test: "side-trend-at:0.5" gives side, with movement text
  // "0.5".
  const bool side = quantity.rfind("side-trend-at:", 0) == 0;
  const bool base = quantity.rfind("base-trend-at:", 0) == 0;
  if (!side && !base) {
    problem = "unknown quantity '" + quantity + "'";
    return false;
  }
  const std::string movementText = quantity.substr(quantity.find(':') + 1);
  double movement = 0;
  if (!parseDouble(movementText, movement) || !(movement > 0)) {
    problem = "the movement of '" + quantity + "' is not a positive number";
    return false;
  }
  // `tipLayer` is 1-based into `r.input.layers`. The bounds check comes before the index below.
  if (d.tipLayer < 1 || d.tipLayer > static_cast<int>(r.input.layers.size()) || r.input.layers.empty()) {
    problem = "the design shaft has no tip layer";
    return false;
  }
  // Movements are in in. (English) or m (SI); diameters in ft or m.
  const double perLength = r.input.si ? 1.0 : 12.0;
  const int tipType = r.input.layers[static_cast<size_t>(d.tipLayer - 1)].type;
  const int deepestType = r.input.layers.back().type;
  TransferCurve curve;
  double diameter;
  if (side) {
    // The side curves follow the layer: cohesionless for sand, cohesive otherwise.
    curve = tipType == 1 ? TransferCurve::CohesionlessSide : TransferCurve::CohesiveSide;
    diameter = d.stemDiameter * perLength;
  } else {
    // The base curve follows the deepest layer: cohesionless for sand and the gravels.
    curve = deepestType == 1 || deepestType == 8 || deepestType == 9 ? TransferCurve::CohesionlessBase
                                                                       : TransferCurve::CohesiveBase;
    diameter = std::max(d.stemDiameter, d.baseDiameter) * perLength;
  }
  value = normalizedTransfer(curve, 1, movement / diameter);
  label = std::string(side ? "side" : "base") + " trend at " + movementText + " " + r.units.movement;
  return true;
}

// The folder gets a random name and up to 100 tries. `create_directory` fails on an existing name,
// so another run's folder is never reused. An empty path means every try failed.
fs::path makeWorkFolder() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path p = fs::temp_directory_path() / ("korven-verify-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) return p;
  }
  return {};
}

}  // namespace

// Lines end at '\n'. Blank lines and lines starting with '#' are skipped but still counted, so
// error line numbers match the file.
bool parsePublished(std::string_view text, std::vector<PublishedValue>& values, std::string& error) {
  values.clear();
  int lineNo = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    // Five fields separated by commas, then the source (which may hold commas).
    std::vector<std::string_view> fields;
    // Only the first five commas split fields. In "a.kvd, QU, 812.5, kip, 2.5, Report, table 4"
    // the source is "Report, table 4". The unit may be empty.
    for (int i = 0; i < 5; ++i) {
      const size_t comma = line.find(',');
      if (comma == std::string_view::npos) break;
      fields.push_back(trim(line.substr(0, comma)));
      line = line.substr(comma + 1);
    }
    if (fields.size() < 5) {
      error = "line " + std::to_string(lineNo) + ": six fields separated by commas were expected";
      return false;
    }
    PublishedValue v;
    v.file = std::string(fields[0]);
    v.quantity = std::string(fields[1]);
    v.unit = std::string(fields[3]);
    v.source = std::string(trim(line));
    if (v.file.empty() || v.quantity.empty()) {
      error = "line " + std::to_string(lineNo) + ": the file and the quantity must be given";
      return false;
    }
    // The example is a file of the folder: it is copied into a working
    // folder of its own, and a path ("../x.kvd", "/etc/x") would lead out.
    if (v.file.find_first_of("/\\") != std::string::npos || v.file == "." || v.file == "..") {
      error = "line " + std::to_string(lineNo) + ": the example must be the name of a file in the folder, not a path";
      return false;
    }
    // Zero is refused because verifyCommand divides by the published figure's magnitude.
    if (!parseDouble(fields[2], v.published) || v.published == 0) {
      error = "line " + std::to_string(lineNo) + ": the published figure must be a number other than 0";
      return false;
    }
    if (!parseDouble(fields[4], v.tolerance) || v.tolerance < 0) {
      error = "line " + std::to_string(lineNo) + ": the tolerance must be a percentage of 0 or more";
      return false;
    }
    values.push_back(std::move(v));
  }
  // An empty list or a file of comments alone is an error rather than a vacuous pass.
  if (values.empty()) {
    error = "no published figure is listed";
    return false;
  }
  return true;
}

// Exit code 2 is returned for a usage error. An argument after "--" is a folder even if it starts
// with '-'.
int verifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<fs::path> folder;
  bool optionsEnded = false;  // after "--" every argument is a folder
  for (const std::string& a : args) {
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && !a.empty() && a[0] == '-') {
      err << "korven: unknown option '" << files::terminalLine(a) << "' for verify\n";
      return 2;
    }
    if (folder) {
      err << "korven: verify takes at most one folder\n";
      return 2;
    }
    folder = fs::path(a);
  }
  const Source source(folder);

  std::string manifest;
  if (!source.read("published.csv", manifest)) {
    err << "korven: cannot read published.csv from " << files::terminalLine(source.where()) << "\n";
    return 1;
  }
  std::vector<PublishedValue> published;
  std::string error;
  if (!parsePublished(manifest, published, error)) {
    err << "korven: published.csv: " << files::terminalLine(error) << "\n";
    return 1;
  }

  const fs::path work = makeWorkFolder();
  if (work.empty()) {
    err << "korven: cannot create a working folder in " << fs::temp_directory_path().string() << "\n";
    return 1;
  }
  std::map<std::string, ExampleRun> runs;
  // Each distinct example file is run once. Its ExampleRun serves every published figure that
  // names it.
  for (const PublishedValue& v : published)
    if (!runs.count(v.file)) runs.emplace(v.file, runExample(source, v.file, work));
  std::error_code ec;
  // The work folder is removed before the table is printed. Everything needed is already held in
  // `runs`.
  fs::remove_all(work, ec);

  // These widths match the widths of the rows printed below.
  out << padRight("example", 30) << padRight("quantity", 26) << padLeft("published", 11) << padLeft("computed", 11)
      << padLeft("difference", 12) << padLeft("tolerance", 11) << "  verdict\n";
  int failures = 0;
  for (const PublishedValue& v : published) {
    const ExampleRun& run = runs.at(v.file);
    const std::string example = files::terminalLine(fs::path(v.file).stem().string());
    double computed = 0;
    std::string problem = run.problem;
    // This label is used when no figure is computed. On success computedValue replaces it with the
    // quantity and the computed unit.
    std::string label = v.quantity + (v.unit.empty() || v.unit == "-" ? "" : " (" + v.unit + ")");
    label = files::terminalLine(label);
    // If the example did not run, computedValue is skipped and `problem` keeps the run's reason.
    bool have = run.ran && computedValue(run.results, v, computed, problem, label);
    const int decimals = decimalsFor(v.published);
    out << padRight(example, 30) << padRight(label, 26) << padLeft(fixed(v.published, decimals), 11);
    // A figure that cannot be computed counts as a failure and shows dashes in place of numbers.
    if (!have) {
      ++failures;
      out << padLeft("-", 11) << padLeft("-", 12) << padLeft(fixed(v.tolerance, 1) + " %", 11) << "  FAIL ("
          << files::terminalLine(problem) << ")\n";
      continue;
    }
    // The difference is relative to the published figure, in percent. Example: published 200 and
    // computed 205 give +2.50 %.
    double difference = (computed - v.published) / std::fabs(v.published) * 100.0;
    if (std::fabs(difference) < 0.005) difference = 0.0;  // no "-0.00 %"
    // The 1e-9 slack lets a difference exactly at the tolerance pass despite floating-point
    // rounding.
    const bool pass = std::fabs(difference) <= v.tolerance + 1e-9;
    if (!pass) ++failures;
    out << padLeft(fixed(computed, decimals), 11) << padLeft(fixed(difference, 2) + " %", 12)
        << padLeft(fixed(v.tolerance, 1) + " %", 11) << "  " << (pass ? "pass" : "FAIL") << "\n";
  }
  out << "\n";
  if (failures == 0)
    out << "All " << published.size() << " published figures are reproduced within their tolerances.\n";
  else
    out << failures << " of " << published.size() << " published figures are NOT reproduced within their tolerances.\n";
  // Any failure, including an example that could not run, gives exit code 1.
  return failures == 0 ? 0 : 1;
}

}  // namespace korven::cli
