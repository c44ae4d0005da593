/*
 * Reads a table of load-settlement readings and adds it to a graph as a curve of markers only. The
 * header row chooses the separator: a semicolon if it has one, else a comma. Each header field
 * names its column's unit, and the units table turns both columns into the units of the graph's
 * axes. ReadMeasuredCurve checks and converts text and writes the curve only on success.
 * LoadMeasuredCurve reads a file and passes its content to ReadMeasuredCurve. AddMeasuredCurve
 * appends the result to the plot.
 */
#include "korven/plot/measuredcurve.h"

#include "korven/platform/files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "korven/units/numtext.h"
#include "korven/units/units.h"

namespace korven {

namespace {

enum class Kind { Force, Length };

struct Unit {
  const char* name;
  Kind kind;
  // Size of one of this unit in the kind's base unit: kN for a force, m for a length. For example
  // "mm" is 0.001.
  long double si;  // kN or m in one unit
};

// Forces in kN, lengths in m. A ton is the short ton of 2000 lb, as in the
// English reports; a tonne is the metric tonne-force.
constexpr long double kPoundForce = 0.0044482216152605L;  // kN
// Searched in order by lower-case name, so unit names in headers match without regard to case.
// "mn" is 1000 kN and is a different entry from "m".
constexpr Unit kUnits[] = {
    {"n", Kind::Force, 0.001L},
    {"kn", Kind::Force, 1.0L},
    {"mn", Kind::Force, 1000.0L},
    {"lb", Kind::Force, kPoundForce},
    {"lbs", Kind::Force, kPoundForce},
    {"lbf", Kind::Force, kPoundForce},
    {"kip", Kind::Force, 1000 * kPoundForce},
    {"kips", Kind::Force, 1000 * kPoundForce},
    {"ton", Kind::Force, 2000 * kPoundForce},
    {"tons", Kind::Force, 2000 * kPoundForce},
    {"tonne", Kind::Force, 9.80665L},
    {"tonnes", Kind::Force, 9.80665L},
    {"mm", Kind::Length, 0.001L},
    {"cm", Kind::Length, 0.01L},
    {"m", Kind::Length, 1.0L},
    {"in", Kind::Length, 0.0254L},
    {"inch", Kind::Length, 0.0254L},
    {"inches", Kind::Length, 0.0254L},
    {"ft", Kind::Length, 0.3048L},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Gives nullptr for an empty or unknown name. Callers treat that as "no unit".
const Unit* FindUnit(std::string_view name) {
  const std::string key = Lower(name);
  for (const Unit& unit : kUnits)
    if (key == unit.name) return &unit;
  return nullptr;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  // Strips one pair of enclosing quotes and trims again, recursing, so a quoted field such as "
  // load_kN " reduces to load_kN.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = Trim(text.substr(1, text.size() - 2));
  return text;
}

// The unit of a header field: the text after the last underscore, or
// inside the last parentheses or brackets.
std::string_view UnitOfColumn(std::string_view field) {
  if (!field.empty() && (field.back() == ')' || field.back() == ']')) {
    const char open = field.back() == ')' ? '(' : '[';
    const std::size_t at = field.rfind(open);
    if (at == std::string_view::npos) return {};
    // Takes the text between the opening bracket and the last character. For example "Load (kN)"
    // gives "kN" and "settlement_mm" gives "mm". A closing bracket with no opening one gives an
    // empty unit.
    return Trim(field.substr(at + 1, field.size() - at - 2));
  }
  const std::size_t at = field.rfind('_');
  if (at == std::string_view::npos) return {};
  return Trim(field.substr(at + 1));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // Treats CR, LF and CRLF each as one line break. Blank lines are kept, so line numbers in
    // errors match the file.
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    // An empty row gives one empty field, so the caller sees a count of 1.
    fields.push_back(Trim(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // A separator at the end of the row (as some spreadsheets write) adds no
  // column.
  while (fields.size() > 2 && fields.back().empty()) fields.pop_back();
  return fields;
}

// The size in kN or m of one unit of a graph axis, from its label.
std::optional<long double> AxisUnitSize(std::string_view unitString, int system, Kind kind) {
  // The label is resolved for the plot's unit system. A unit of the other kind is rejected like an
  // unknown one.
  const Unit* unit = FindUnit(AxisUnitsLabel(unitString, system));
  if (!unit || unit->kind != kind) return std::nullopt;
  return unit->si;
}

}  // namespace

bool ReadMeasuredCurve(std::string_view text, const std::filesystem::path& fileName, const TGraphPlot& plot,
                       TMeasuredCurve& curve, std::string& error) {
  const std::string file = fileName.filename().string();
  const auto fail = [&](std::size_t line, const std::string& message) {
    error = file + ", line " + std::to_string(line) + ": " + message;
    return false;
  };

  // Only a graph with load on x and settlement on y can take readings.
  const auto xSize = AxisUnitSize(plot.XUnits, plot.Units(), Kind::Force);
  const auto ySize = AxisUnitSize(plot.YUnits, plot.Units(), Kind::Length);
  if (!plot.AcceptsMeasured || !xSize || !ySize) {
    error = "A load test can only be added to a graph of load against settlement.";
    return false;
  }

  // Without this, a byte order mark would become part of the first column's name and hide its
  // unit.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // UTF-8 byte order mark
  const std::vector<std::string_view> lines = SplitLines(text);
  std::size_t header = 0;
  while (header < lines.size() && Trim(lines[header]).empty()) ++header;
  const char* headerHint =
      "the first row must name the two columns with their units, for example load_kN,settlement_mm.";
  if (header == lines.size()) return fail(1, std::string("the file is empty: ") + headerHint);

  // A semicolon separator also allows decimal commas in the values.
  const char separator = lines[header].find(';') != std::string_view::npos ? ';' : ',';
  const std::vector<std::string_view> columns = SplitFields(lines[header], separator);
  if (columns.size() != 2)
    return fail(header + 1, "found " + std::to_string(columns.size()) + " columns; " + headerHint);
  const Unit* units[2] = {nullptr, nullptr};
  for (int c = 0; c < 2; ++c) {
    units[c] = FindUnit(UnitOfColumn(columns[static_cast<std::size_t>(c)]));
    if (!units[c])
      return fail(header + 1, "the column \"" + std::string(columns[static_cast<std::size_t>(c)]) +
                                  "\" does not end in a known unit. " + kMeasuredUnitsHint);
  }
  if (units[0]->kind == units[1]->kind)
    return fail(header + 1, "one column must be a load and the other a settlement, for example load_kN,settlement_mm.");
  // Either column order is accepted, because loadColumn follows the unit kinds.
  const int loadColumn = units[0]->kind == Kind::Force ? 0 : 1;
  // The factors take a reading straight to axis units. For example, with a settlement column in mm
  // and a y axis in m, the factor is 0.001 / 1, so 25 gives 0.025. A column in lb on a kN axis
  // gives 1000 lb as about 4.448.
  const long double loadFactor = units[loadColumn]->si / *xSize;
  const long double settlementFactor = units[1 - loadColumn]->si / *ySize;

  // The curve is built in a local and moved out only at the end, so the caller's curve is
  // unchanged on any failure.
  TMeasuredCurve read;
  read.Name = fileName.stem().string();
  for (std::size_t n = header + 1; n < lines.size(); ++n) {
    // Blank rows are skipped but still counted for the line numbers.
    if (Trim(lines[n]).empty()) continue;
    const std::vector<std::string_view> fields = SplitFields(lines[n], separator);
    if (fields.size() != 2)
      return fail(n + 1, "two values separated by \"" + std::string(1, separator) + "\" were expected, found " +
                             std::to_string(fields.size()) + ".");
    long double values[2];
    for (int c = 0; c < 2; ++c) {
      const std::string_view field = fields[static_cast<std::size_t>(c)];
      std::optional<long double> value = ParseReal(field, '.');
      // A field such as "1,5" fails as a point-decimal number and is then read with a comma
      // decimal. This retry happens only with ';' separators.
      if (!value && separator == ';') value = ParseReal(field, ',');
      if (!value) return fail(n + 1, "\"" + std::string(field) + "\" is not a number.");
      values[c] = *value;
    }
    TFloatPoint point{values[loadColumn] * loadFactor, values[1 - loadColumn] * settlementFactor};
    // Rejects infinities, NaN and magnitudes above 1e30 after conversion.
    if (!std::isfinite(point.X) || !std::isfinite(point.Y) || std::fabs(point.X) > 1e30L ||
        std::fabs(point.Y) > 1e30L)
      return fail(n + 1, "the value is too large for a load test.");
    // The limit is checked before the push, so the curve holds at most kMaxMeasuredPoints
    // readings.
    if (static_cast<int>(read.Points.size()) >= kMaxMeasuredPoints)
      return fail(n + 1, "a load test of more than " + std::to_string(kMaxMeasuredPoints) +
                             " readings is not accepted.");
    read.Points.push_back(point);
  }
  if (read.Points.empty())
    return fail(header + 2, "no readings follow the header row.");
  curve = std::move(read);
  return true;
}

bool LoadMeasuredCurve(const std::filesystem::path& fileName, const TGraphPlot& plot, TMeasuredCurve& curve,
                       std::string& error) {
  std::error_code ec;
  // The error_code overload does not throw. If the check itself fails, the path is not treated as
  // a folder and readFile reports the problem.
  if (std::filesystem::is_directory(fileName, ec)) {
    error = "Cannot open file \"" + fileName.string() + "\". It is a folder.";
    return false;
  }
  // Bounded, and never waiting on a FIFO or reading a device.
  std::string content;
  // readFile gives an empty string on success and otherwise the reason for the failure.
  if (const std::string why = files::readFile(fileName, content); !why.empty()) {
    error = "Cannot open file \"" + fileName.string() + "\". " + files::sentence(why);
    return false;
  }
  return ReadMeasuredCurve(content, fileName, plot, curve, error);
}

void AddMeasuredCurve(TGraphPlot& plot, const TMeasuredCurve& curve) {
  // The curve count grows by one first, so the new curve is the last one.
  plot.SetCurveCount(plot.CurveCount() + 1);
  TLine& line = plot.Curve(plot.CurveCount() - 1);
  // Named and drawn so that nobody takes the readings for a prediction.
  line.Name = std::string(kMeasuredPrefix) + curve.Name;
  // Only markers are drawn, so the readings are not joined by lines.
  line.MarkersOnly = true;
  line.Points() = curve.Points;
}

}  // namespace korven
