// JSON and CSV forms of the results of a run.
#include "results_output.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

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

ordered_json rowJson(const CapacityRowResult& r, bool lrfd) {
  ordered_json row{{"length", number(r.length)},
                   {"volume", number(r.volume)},
                   {"side", number(r.side)},
                   {"tip", number(r.tip)},
                   {"total", number(r.total)},
                   {"side_reduced", number(r.sideReduced)},
                   {"tip_reduced", number(r.tipReduced)},
                   {"total_reduced", number(r.totalReduced)}};
  if (!lrfd) row["total_base_reduced"] = number(r.totalBaseFactor);
  row["total_per_volume"] = number(r.totalPerVolume);
  return row;
}

const char* placeName(Place place) {
  switch (place) {
    case Place::Project: return "project";
    case Place::Layer: return "layer";
    case Place::Top: return "top row";
    case Place::Bottom: return "bottom row";
  }
  return "";
}

bool isLrfd(const RunResults& r) { return r.inputRead && r.input.lrfd; }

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
  const bool lrfd = isLrfd(r);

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
    input["design_method"] = lrfd ? "LRFD" : "ASD";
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
    for (const CapacityRowResult& row : d.rows) rows.push_back(rowJson(row, lrfd));
    dia["rows"] = std::move(rows);
    if (d.designRow >= 0 && d.designRow < static_cast<int>(d.rows.size())) {
      ordered_json design = rowJson(d.rows[static_cast<size_t>(d.designRow)], lrfd);
      design["row"] = d.designRow;
      design["tip_layer"] = d.tipLayer;
      dia["design"] = std::move(design);
    } else {
      dia["design"] = nullptr;
    }
    if (d.settlementMethod.empty()) {
      dia["settlement"] = nullptr;
    } else {
      ordered_json curves = ordered_json::array();
      for (const SettlementCurveResult& c : d.curves) {
        ordered_json points = ordered_json::array();
        for (const SettlementPointResult& p : c.points) {
          ordered_json point{{"top_load", number(p.topLoad)}, {"top_movement", number(p.topMovement)}};
          if (d.tipColumns) {
            point["tip_load"] = number(p.tipLoad);
            point["tip_movement"] = number(p.tipMovement);
          }
          points.push_back(std::move(point));
        }
        curves.push_back(ordered_json{{"name", c.name}, {"points", std::move(points)}});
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
  for (const RunMessage& m : r.messages) {
    ordered_json msg{{"severity", m.severity == RunMessage::Severity::Error ? "error" : "warning"},
                     {"code", m.code},
                     {"text", m.text}};
    msg["stem_diameter"] = m.diameterIndex >= 0 ? number(m.diameter) : ordered_json(nullptr);
    msg["layer"] = m.layer > 0 ? ordered_json(m.layer) : ordered_json(nullptr);
    msg["depth_from"] = m.hasDepth ? number(m.depthFrom) : ordered_json(nullptr);
    msg["depth_to"] = m.hasDepth ? number(m.depthTo) : ordered_json(nullptr);
    msg["count"] = m.count;
    // The input value it concerns, when it concerns one.
    if (m.field) msg["field"] = ordered_json{{"name", keyName(m.field->key)}, {"place", placeName(m.field->place)}};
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

std::string capacityCsv(const RunResults& r) {
  const std::string len = unitSuffix(r.units.length), load = unitSuffix(r.units.load);
  std::string out = "stem_diameter" + len + ",length" + len + ",volume" + unitSuffix(r.units.volume) + ",side" + load +
                    ",tip" + load + ",total" + load + ",side_reduced" + load + ",tip_reduced" + load +
                    ",total_reduced" + load + ",design\n";
  for (const DiameterResult& d : r.diameters) {
    for (size_t i = 0; i < d.rows.size(); ++i) {
      const CapacityRowResult& row = d.rows[i];
      out += csvNumber(d.stemDiameter) + "," + csvNumber(row.length) + "," + csvNumber(row.volume) + "," +
             csvNumber(row.side) + "," + csvNumber(row.tip) + "," + csvNumber(row.total) + "," +
             csvNumber(row.sideReduced) + "," + csvNumber(row.tipReduced) + "," + csvNumber(row.totalReduced) + "," +
             (static_cast<int>(i) == d.designRow ? "1" : "0") + "\n";
    }
  }
  return out;
}

std::string settlementCsv(const RunResults& r) {
  const std::string len = unitSuffix(r.units.length), load = unitSuffix(r.units.load),
                    mov = unitSuffix(r.units.movement);
  std::string out = "stem_diameter" + len + ",method,curve,point,top_load" + load + ",top_movement" + mov +
                    ",tip_load" + load + ",tip_movement" + mov + "\n";
  for (const DiameterResult& d : r.diameters) {
    for (const SettlementCurveResult& c : d.curves) {
      for (size_t i = 0; i < c.points.size(); ++i) {
        const SettlementPointResult& p = c.points[i];
        out += csvNumber(d.stemDiameter) + "," + d.settlementMethod + "," + c.name + "," + std::to_string(i + 1) + "," +
               csvNumber(p.topLoad) + "," + csvNumber(p.topMovement) + "," +
               (d.tipColumns ? csvNumber(p.tipLoad) + "," + csvNumber(p.tipMovement) : std::string(",")) + "\n";
      }
    }
  }
  return out;
}

}  // namespace korven::cli
