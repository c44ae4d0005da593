// The results of a run as tables: one schema of named columns with their
// units, from which every table of results is taken (the runner's JSON and
// CSV files, and whatever shows the results as a table).
//
//   const korven::RunResults& r = result.results;
//   for (const korven::ResultColumn& c : korven::resultColumns(korven::ResultTable::Capacity))
//     header.push_back(std::string(c.name) + " [" + korven::unitName(c.quantity, r.units) + "]");
//   for (const korven::ResultRow& row : korven::resultRows(korven::ResultTable::Capacity, r)) ...
//
// Four tables:
//   Capacity   - one row per capacity row of every trial diameter, from the
//                top down; `design` is 1 on the design shaft.
//   Design     - one row per diameter that has a design shaft.
//   Settlement - one row per point of every load-settlement curve.
//   Messages   - one row per warning or error of the run.
// Figures are in the units of the report (RunResults::units): English runs
// ft, tons, cu yd and in. (movements); SI runs m, kN, m^3 and m.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "korven/results.h"

namespace korven {

enum class ResultTable { Capacity, Design, Settlement, Messages };

// What a column holds, which gives its unit.
enum class Quantity : unsigned char {
  Length,         // depths, lengths, diameters
  Load,           // resistances and loads
  Volume,         // concrete volume
  Movement,       // settlements
  LoadPerVolume,  // capacity per volume of concrete
  Number,         // a count, an index or a layer number (no unit)
  Flag,           // 1 or 0
  Text,
};

// The unit of a quantity in a run's results ("ft", "kN/m^3"); "" for
// numbers, flags and texts.
std::string unitName(Quantity quantity, const ResultUnits& units);

struct ResultColumn {
  const char* name;     // "side_reduced": the member of the JSON document, the head of the CSV column
  Quantity quantity;
  const char* meaning;  // one line for a reader of the table
  bool csv;             // a column of the runner's CSV file of the table
  bool json;            // a member of the table's objects in the runner's JSON document
};

// The columns of a table, in order.
std::span<const ResultColumn> resultColumns(ResultTable table);
// The index of a column of a table by its name; -1 when it has none.
int columnIndex(ResultTable table, const char* name);

// One cell: nothing (a figure that does not apply: the base-reduced total
// of an LRFD run, the tip columns of a weak-rock curve, the layer of a
// message of the whole run), a number, a whole number, or a text.
struct ResultCell {
  enum class Kind : unsigned char { Null, Number, Whole, Text };
  Kind kind = Kind::Null;
  double number = 0;
  std::string text;

  static ResultCell null() { return {}; }
  static ResultCell of(double v) { return {Kind::Number, v, {}}; }
  static ResultCell whole(long long v) { return {Kind::Whole, static_cast<double>(v), {}}; }
  static ResultCell of(std::string t) { return {Kind::Text, 0, std::move(t)}; }
};
using ResultRow = std::vector<ResultCell>;  // one cell per column of the table

// Every row of a table for a run.
std::vector<ResultRow> resultRows(ResultTable table, const RunResults& results);

// The rows of one diameter: its capacity rows, its design shaft (one row,
// or none), the points of its curves.
std::vector<ResultRow> capacityRows(const RunResults& results, const DiameterResult& diameter);
std::vector<ResultRow> designRows(const RunResults& results, const DiameterResult& diameter);
std::vector<ResultRow> settlementRows(const RunResults& results, const DiameterResult& diameter);
// One message as a row of the Messages table.
ResultRow messageRow(const RunMessage& message);

// The name of a place of a field in the Messages table ("top row").
const char* placeName(Place place);

}  // namespace korven
