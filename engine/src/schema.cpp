// The results of a run as tables of named columns.
#include "korven/schema.h"

#include <cstring>

namespace korven {

namespace {

using Q = Quantity;

// The order here is the order in which capacityRows fills a row: the stem diameter, the ten
// figures pushed by appendFigures, then the design flag. A column added or moved here needs its
// cell pushed at the same place there, or every later cell lands under the wrong name.
constexpr ResultColumn kCapacity[] = {
    {"stem_diameter", Q::Length, "stem diameter of the shaft", true, false},
    {"length", Q::Length, "shaft length", true, true},
    {"volume", Q::Volume, "concrete volume", true, true},
    {"side", Q::Load, "ultimate side resistance QS", true, true},
    {"tip", Q::Load, "ultimate base resistance QB (in uplift the effective weight of the shaft WT)", true, true},
    {"total", Q::Load, "ultimate total resistance QU", true, true},
    {"side_reduced", Q::Load, "ASD: QS/FST; LRFD: factored side resistance", true, true},
    {"tip_reduced", Q::Load, "ASD: QB/FSB; LRFD: factored base resistance", true, true},
    {"total_reduced", Q::Load, "ASD: QDN = QS/FST + QB/FSB; LRFD: the sum of the factored resistances", true, true},
    {"total_base_reduced", Q::Load, "ASD only: QBD = QS + QB/FSB", false, true},
    {"total_per_volume", Q::LoadPerVolume, "QU per volume of concrete", false, true},
    {"design", Q::Flag, "1 on the design shaft of the diameter", true, false},
};

// The design shaft: the columns of its capacity row, then where it is.
constexpr ResultColumn kDesign[] = {
    {"stem_diameter", Q::Length, "stem diameter of the shaft", false, false},
    {"base_diameter", Q::Length, "base diameter: the bell, or the rock socket when the tip is in strong rock", false,
     false},
    {"length", Q::Length, "shaft length", false, true},
    {"volume", Q::Volume, "concrete volume", false, true},
    {"side", Q::Load, "ultimate side resistance QS", false, true},
    {"tip", Q::Load, "ultimate base resistance QB (in uplift WT)", false, true},
    {"total", Q::Load, "ultimate total resistance QU", false, true},
    {"side_reduced", Q::Load, "ASD: QS/FST; LRFD: factored side resistance", false, true},
    {"tip_reduced", Q::Load, "ASD: QB/FSB; LRFD: factored base resistance", false, true},
    {"total_reduced", Q::Load, "ASD: QDN; LRFD: the sum of the factored resistances", false, true},
    {"total_base_reduced", Q::Load, "ASD only: QBD = QS + QB/FSB", false, true},
    {"total_per_volume", Q::LoadPerVolume, "QU per volume of concrete", false, true},
    {"row", Q::Number, "index of the design shaft among the capacity rows of its diameter (from 0)", false, true},
    {"tip_layer", Q::Number, "layer holding the tip (1 = top layer)", false, true},
    {"settlement_method", Q::Text, "how the load-settlement curves were found: t-z, rock socket, weak rock, "
                                   "decomposed rock",
     false, false},
};

// The order matches the cells pushed by settlementRows, which writes one row for each point of
// each curve of a diameter.
constexpr ResultColumn kSettlement[] = {
    {"stem_diameter", Q::Length, "stem diameter of the shaft", true, false},
    {"method", Q::Text, "t-z, rock socket, weak rock or decomposed rock", true, false},
    {"curve", Q::Text, "trend, upper bound, lower bound, or the method's one curve", true, false},
    {"point", Q::Number, "point of the curve, from 1", true, false},
    {"top_load", Q::Load, "load at the top of the shaft", true, true},
    {"top_movement", Q::Movement, "settlement of the top", true, true},
    {"tip_load", Q::Load, "load at the tip (rock socket: the method's second curve); none for weak and decomposed "
                          "rock",
     true, true},
    {"tip_movement", Q::Movement, "settlement of the tip; none for weak and decomposed rock", true, true},
};

// The field of a message goes into the JSON document as one member of its
// own ("field": {"name", "place"}), not as two.
constexpr ResultColumn kMessages[] = {
    {"severity", Q::Text, "warning or error", false, true},
    {"code", Q::Text, "a short stable name of the kind of message", false, true},
    {"text", Q::Text, "what was found, on one line", false, true},
    {"stem_diameter", Q::Length, "the diameter concerned; none for a message of the whole run", false, true},
    {"layer", Q::Number, "the layer concerned (1 = top layer); none when it concerns no one layer", false, true},
    {"depth_from", Q::Length, "depth of the first step concerned; none when it concerns no steps", false, true},
    {"depth_to", Q::Length, "depth of the last step concerned", false, true},
    {"count", Q::Number, "steps (or occurrences) the message stands for", false, true},
    {"field", Q::Text, "the input value concerned, by its name in the data file (RFS); none when it concerns none",
     false, false},
    {"place", Q::Text, "where that value belongs: project, layer, top row, bottom row", false, false},
};

// Every figure of these tables goes through here as a plain double cell; counts and indices use
// ResultCell::whole instead.
ResultCell number(double v) { return ResultCell::of(v); }

// A run counts as LRFD only once its input was read, so a run whose input could not be read is
// treated as ASD here.
bool lrfdRun(const RunResults& r) { return r.inputRead && r.input.lrfd; }

// The figures of a capacity row, in the order of the row columns.
void appendFigures(ResultRow& row, const RunResults& r, const CapacityRowResult& c) {
  // Exactly ten cells, length through total_per_volume, in the same order as those columns in both
  // kCapacity and kDesign; both tables rely on this shared order.
  row.push_back(number(c.length));
  row.push_back(number(c.volume));
  row.push_back(number(c.side));
  row.push_back(number(c.tip));
  row.push_back(number(c.total));
  row.push_back(number(c.sideReduced));
  row.push_back(number(c.tipReduced));
  row.push_back(number(c.totalReduced));
  // total_base_reduced is an ASD figure: an LRFD run gets a null cell instead of totalBaseFactor,
  // so the row keeps its width.
  row.push_back(lrfdRun(r) ? ResultCell::null() : number(c.totalBaseFactor));
  row.push_back(number(c.totalPerVolume));
}

}  // namespace

// Flag, Number and Text columns, and any other quantity, have no unit and give an empty name.
std::string unitName(Quantity quantity, const ResultUnits& units) {
  switch (quantity) {
    case Q::Length: return units.length;
    case Q::Load: return units.load;
    case Q::Volume: return units.volume;
    case Q::Movement: return units.movement;
    case Q::LoadPerVolume: return units.perVolume;
    default: return "";
  }
}

// The static arrays convert to spans over their own storage, so a returned span stays valid for
// the whole program. A table value outside the four cases gives an empty span.
std::span<const ResultColumn> resultColumns(ResultTable table) {
  switch (table) {
    case ResultTable::Capacity: return kCapacity;
    case ResultTable::Design: return kDesign;
    case ResultTable::Settlement: return kSettlement;
    case ResultTable::Messages: return kMessages;
  }
  return {};
}

// Exact, case-sensitive match on the name, first match wins; -1 when no column has it. The same
// name can sit at different places: "length" is index 1 in Capacity but 2 in Design, after
// base_diameter.
int columnIndex(ResultTable table, const char* name) {
  const auto columns = resultColumns(table);
  for (size_t i = 0; i < columns.size(); ++i)
    if (std::strcmp(columns[i].name, name) == 0) return static_cast<int>(i);
  return -1;
}

// These are the words listed for the "place" column of kMessages; a value outside the four cases
// gives an empty string.
const char* placeName(Place place) {
  switch (place) {
    case Place::Project: return "project";
    case Place::Layer: return "layer";
    case Place::Top: return "top row";
    case Place::Bottom: return "bottom row";
  }
  return "";
}

// One row per capacity row of the diameter, in the same order, so the index of a row here is the
// index that designRow refers to.
std::vector<ResultRow> capacityRows(const RunResults& r, const DiameterResult& d) {
  std::vector<ResultRow> rows;
  rows.reserve(d.rows.size());
  for (size_t i = 0; i < d.rows.size(); ++i) {
    ResultRow row;
    row.reserve(std::size(kCapacity));
    row.push_back(number(d.stemDiameter));
    appendFigures(row, r, d.rows[i]);
    // Only the row whose index equals designRow is flagged: with designRow 2 and four rows, the
    // flags read 0, 0, 1, 0; a designRow of -1 flags none.
    row.push_back(ResultCell::whole(static_cast<int>(i) == d.designRow ? 1 : 0));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<ResultRow> designRows(const RunResults& r, const DiameterResult& d) {
  // At most one row: a designRow of -1 or past the last row gives no row at all, so such a
  // diameter is absent from the Design table rather than shown with empty cells.
  if (d.designRow < 0 || d.designRow >= static_cast<int>(d.rows.size())) return {};
  ResultRow row;
  row.reserve(std::size(kDesign));
  row.push_back(number(d.stemDiameter));
  row.push_back(number(d.baseDiameter));
  appendFigures(row, r, d.rows[static_cast<size_t>(d.designRow)]);
  // The 0-based designRow itself, the same index whose capacity row carries the design flag of 1.
  row.push_back(ResultCell::whole(d.designRow));
  row.push_back(ResultCell::whole(d.tipLayer));
  // An empty method becomes null rather than an empty text cell.
  row.push_back(d.settlementMethod.empty() ? ResultCell::null() : ResultCell::of(d.settlementMethod));
  return {std::move(row)};
}

// Curves follow d.curves and points follow each curve, so a diameter with two curves of 15 points
// gives 30 rows.
std::vector<ResultRow> settlementRows(const RunResults&, const DiameterResult& d) {
  std::vector<ResultRow> rows;
  for (const SettlementCurveResult& c : d.curves) {
    for (size_t i = 0; i < c.points.size(); ++i) {
      const SettlementPointResult& p = c.points[i];
      ResultRow row;
      row.reserve(std::size(kSettlement));
      row.push_back(number(d.stemDiameter));
      row.push_back(ResultCell::of(d.settlementMethod));
      row.push_back(ResultCell::of(c.name));
      // Points are numbered from 1: the first point of a curve (i = 0) gets 1.
      row.push_back(ResultCell::whole(static_cast<long long>(i) + 1));
      row.push_back(number(p.topLoad));
      row.push_back(number(p.topMovement));
      // When tipColumns is off, both tip cells are null together and the row keeps all eight
      // cells.
      row.push_back(d.tipColumns ? number(p.tipLoad) : ResultCell::null());
      row.push_back(d.tipColumns ? number(p.tipMovement) : ResultCell::null());
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// Cells are pushed in the order of kMessages; field and place are two separate cells here.
ResultRow messageRow(const RunMessage& m) {
  ResultRow row;
  row.reserve(std::size(kMessages));
  // Any severity other than Error is written as "warning".
  row.push_back(ResultCell::of(m.severity == RunMessage::Severity::Error ? "error" : "warning"));
  row.push_back(ResultCell::of(m.code));
  row.push_back(ResultCell::of(m.text));
  // The diameter cell depends on diameterIndex, not on the value of diameter, so a run-wide
  // message (index below 0) gets null.
  row.push_back(m.diameterIndex >= 0 ? number(m.diameter) : ResultCell::null());
  // Layers count from 1, so 0 or less means the message concerns no one layer.
  row.push_back(m.layer > 0 ? ResultCell::whole(m.layer) : ResultCell::null());
  // depth_from and depth_to share the one hasDepth test, so they are either both present or both
  // null.
  row.push_back(m.hasDepth ? number(m.depthFrom) : ResultCell::null());
  row.push_back(m.hasDepth ? number(m.depthTo) : ResultCell::null());
  // count is the one optional-looking column that is never null.
  row.push_back(ResultCell::whole(m.count));
  // Both field cells depend on the same test, so field and place are null together.
  row.push_back(m.field ? ResultCell::of(keyName(m.field->key)) : ResultCell::null());
  row.push_back(m.field ? ResultCell::of(placeName(m.field->place)) : ResultCell::null());
  return row;
}

// Rows of the three shaft tables follow the order of r.diameters, each diameter's block kept
// together; Messages gives one row per message in order.
std::vector<ResultRow> resultRows(ResultTable table, const RunResults& r) {
  std::vector<ResultRow> rows;
  // Takes the block by value and moves each row out, so cells are not copied again.
  const auto append = [&rows](std::vector<ResultRow> more) {
    for (ResultRow& row : more) rows.push_back(std::move(row));
  };
  switch (table) {
    case ResultTable::Capacity:
      for (const DiameterResult& d : r.diameters) append(capacityRows(r, d));
      break;
    case ResultTable::Design:
      for (const DiameterResult& d : r.diameters) append(designRows(r, d));
      break;
    case ResultTable::Settlement:
      for (const DiameterResult& d : r.diameters) append(settlementRows(r, d));
      break;
    case ResultTable::Messages:
      for (const RunMessage& m : r.messages) rows.push_back(messageRow(m));
      break;
  }
  return rows;
}

}  // namespace korven
