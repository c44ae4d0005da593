// JSON and CSV forms of the results of a run.
#include "results_output.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "korven/schema.h"

namespace korven::cli {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The engine computes in single precision. A figure is written with the
// shortest digits that give back the same single-precision value, so 25.06
// reads 25.06 and not 25.059999465942383, and nothing it computed is lost.
std::string shortest(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  return std::string(buf, res.ptr);
}

ordered_json number(double v) {
  if (!std::isfinite(v) || !std::isfinite(static_cast<float>(v))) return nullptr;  // JSON has no infinity
  double exact = 0;
  const std::string text = shortest(v);
  std::from_chars(text.data(), text.data() + text.size(), exact);
  return exact;
}

// A value of the data file: whole numbers (codes, counts, and reals written
// without a fraction) as integers, as the file has them.
ordered_json inputNumber(double v) {
  if (std::isfinite(v) && std::fabs(v) < 1e15 && v == std::trunc(v)) return static_cast<long long>(v);
  return number(v);
}

ordered_json inputValues(const std::vector<InputValue>& values) {
  ordered_json out = ordered_json::object();
  for (const InputValue& v : values) out[v.name] = ordered_json{{"value", inputNumber(v.value)}, {"unit", v.unit}};
  return out;
}

// A cell of a results table as JSON.
ordered_json cellJson(const ResultCell& cell) {
  switch (cell.kind) {
    case ResultCell::Kind::Number: return number(cell.number);
    case ResultCell::Kind::Whole: return static_cast<long long>(cell.number);
    case ResultCell::Kind::Text: return cell.text;
    case ResultCell::Kind::Null: break;
  }
  return nullptr;
}

// The members of a table's row that the document carries (the schema's
// JSON columns); a figure that does not apply (the base-reduced total of an
// LRFD run, the tip of a weak-rock curve) is left out, or, with
// `keepNull`, written as null.
ordered_json rowObject(ResultTable table, const ResultRow& row, bool keepNull = false) {
  ordered_json out = ordered_json::object();
  const auto columns = resultColumns(table);
  for (size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    if (!columns[i].json || (!keepNull && row[i].kind == ResultCell::Kind::Null)) continue;
    out[columns[i].name] = cellJson(row[i]);
  }
  return out;
}

}  // namespace

std::string resultsJson(const RunResults& r, const RunHeading& heading) {
  ordered_json doc;
  doc["format"] = kJsonFormat;
  doc["program"] = heading.program;
  doc["data_file"] = heading.dataFile;
  doc["status"] = ordered_json{{"code", r.status},
                               {"ok", r.status == 0},
                               {"text", heading.status},
                               {"warnings", countMessages(r, RunMessage::Severity::Warning)},
                               {"errors", countMessages(r, RunMessage::Severity::Error)}};

  if (r.inputRead) {
    doc["units"] = ordered_json{{"length", r.units.length},
                                {"load", r.units.load},
                                {"volume", r.units.volume},
                                {"movement", r.units.movement},
                                {"load_per_volume", r.units.perVolume}};
    ordered_json input;
    input["title"] = r.input.title;
    input["unit_system"] = r.input.si ? "SI" : "English";
    input["mode"] = r.input.shaftLengthGiven ? "shaft length given" : "design load given";
    input["loading"] = r.input.uplift ? "uplift" : "compression";
    input["design_method"] = r.input.lrfd ? "LRFD" : "ASD";
    input["values"] = inputValues(r.input.values);
    ordered_json layers = ordered_json::array();
    for (const LayerInputSummary& l : r.input.layers) {
      ordered_json layer{{"number", l.number},      {"type", l.type},         {"type_name", l.typeName},
                         {"top", inputNumber(l.top)},    {"bottom", inputNumber(l.bottom)}, {"depth_unit", r.units.length},
                         {"top_row", inputValues(l.atTop)}, {"bottom_row", inputValues(l.atBottom)}};
      if (!l.coefficients.empty()) layer["coefficients"] = inputValues(l.coefficients);
      layers.push_back(std::move(layer));
    }
    input["layers"] = std::move(layers);
    doc["input"] = std::move(input);
  } else {
    doc["units"] = nullptr;
    doc["input"] = nullptr;
  }

  ordered_json diameters = ordered_json::array();
  for (const DiameterResult& d : r.diameters) {
    ordered_json dia{{"stem_diameter", number(d.stemDiameter)}, {"base_diameter", number(d.baseDiameter)}};
    ordered_json rows = ordered_json::array();
    for (const ResultRow& row : capacityRows(r, d)) rows.push_back(rowObject(ResultTable::Capacity, row));
    dia["rows"] = std::move(rows);
    const std::vector<ResultRow> design = designRows(r, d);
    dia["design"] = design.empty() ? ordered_json(nullptr) : rowObject(ResultTable::Design, design.front());
    if (d.settlementMethod.empty()) {
      dia["settlement"] = nullptr;
    } else {
      const std::vector<ResultRow> points = settlementRows(r, d);
      size_t next = 0;
      ordered_json curves = ordered_json::array();
      for (const SettlementCurveResult& c : d.curves) {
        ordered_json curve = ordered_json::array();
        for (size_t i = 0; i < c.points.size() && next < points.size(); ++i)
          curve.push_back(rowObject(ResultTable::Settlement, points[next++]));
        curves.push_back(ordered_json{{"name", c.name}, {"points", std::move(curve)}});
      }
      dia["settlement"] = ordered_json{{"method", d.settlementMethod}, {"curves", std::move(curves)}};
    }
    diameters.push_back(std::move(dia));
  }
  doc["diameters"] = std::move(diameters);

  if (r.mostEfficient) {
    const MostEfficientShaft& m = *r.mostEfficient;
    doc["most_efficient_shaft"] = ordered_json{{"stem_diameter", number(m.stemDiameter)},
                                               {"base_diameter", number(m.baseDiameter)},
                                               {"length", number(m.length)},
                                               {"volume", number(m.volume)},
                                               {"total", number(m.total)},
                                               {"total_per_volume", number(m.totalPerVolume)}};
  } else {
    doc["most_efficient_shaft"] = nullptr;
  }

  ordered_json messages = ordered_json::array();
  const int field = columnIndex(ResultTable::Messages, "field"), place = columnIndex(ResultTable::Messages, "place");
  for (const RunMessage& m : r.messages) {
    const ResultRow row = messageRow(m);
    ordered_json msg = rowObject(ResultTable::Messages, row, true);
    // The input value it concerns, when it concerns one.
    if (row[static_cast<size_t>(field)].kind != ResultCell::Kind::Null)
      msg["field"] = ordered_json{{"name", row[static_cast<size_t>(field)].text},
                                  {"place", row[static_cast<size_t>(place)].text}};
    messages.push_back(std::move(msg));
  }
  doc["messages"] = std::move(messages);

  return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

std::string csvNumber(double v) { return std::isfinite(v) ? shortest(v) : std::string(); }

std::string unitSuffix(const std::string& unit) {
  std::string s = "_";
  for (char c : unit) s += (c == ' ' || c == '/' || c == '^') ? '_' : c;
  return s;
}

}  // namespace

namespace {

// A CSV table of the schema: its CSV columns, each head with the unit of
// the run ("length_ft"), then one line per row; a figure that does not apply
// is left empty.
std::string csvTable(ResultTable table, const RunResults& r) {
  const auto columns = resultColumns(table);
  std::string out;
  for (const ResultColumn& c : columns) {
    if (!c.csv) continue;
    if (!out.empty()) out += ',';
    out += c.name;
    if (const std::string unit = unitName(c.quantity, r.units); !unit.empty()) out += unitSuffix(unit);
  }
  out += '\n';
  for (const ResultRow& row : resultRows(table, r)) {
    bool first = true;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (!columns[i].csv) continue;
      if (!first) out += ',';
      first = false;
      const ResultCell& cell = row[i];
      switch (cell.kind) {
        case ResultCell::Kind::Number: out += csvNumber(cell.number); break;
        case ResultCell::Kind::Whole: out += std::to_string(static_cast<long long>(cell.number)); break;
        case ResultCell::Kind::Text: out += cell.text; break;
        case ResultCell::Kind::Null: break;
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::string capacityCsv(const RunResults& r) { return csvTable(ResultTable::Capacity, r); }

std::string settlementCsv(const RunResults& r) { return csvTable(ResultTable::Settlement, r); }

}  // namespace korven::cli
