#include "korven/app/datafile.h"

#include <cmath>

#include "korven/app/soiltables.h"
#include "korven/fields.h"
#include "korven/units/numtext.h"

namespace korven::app {

namespace {

constexpr const char* kLineEnd = "\r\n";
// Written where a soil row carries a value that its layer type does not use.
constexpr const char* kFiller = "0.0 ";
// Significant digits of reals in the data file.
constexpr int kRealDigits = 8;

bool IsRock(int type) { return type >= kStrongRock && type <= kStrongRockBoth; }

// Builds the text of one line.
class LineWriter {
 public:
  explicit LineWriter(std::string& out) : out_(out) {}
  LineWriter& Real(long double value) {
    out_ += DataFileReal(value);
    out_ += ' ';
    return *this;
  }
  LineWriter& Int(int value) {
    out_ += std::to_string(value);
    out_ += ' ';
    return *this;
  }
  LineWriter& Filler() {
    out_ += kFiller;
    return *this;
  }
  // Ends the line; some lines end without the blank after their last value.
  void End(bool trailingBlank) {
    if (!trailingBlank && !out_.empty() && out_.back() == ' ') out_.pop_back();
    out_ += kLineEnd;
  }

 private:
  std::string& out_;
};

// Values of a layer's property table; a layer without one writes zeros.
long double FloatAt(const TGridTable* table, int column, int row) {
  return table ? table->Cell(column, row).AsFloat() : 0.0L;
}
int IntAt(const TGridTable* table, int column, int row) {
  return table ? table->Cell(column, row).AsInteger() : 0;
}

// The two property rows of a layer and its coefficient lines, along the
// catalogue's layout of its type: the layer-wide values from the layer
// grid, the others from the layer's property table.
void WriteLayerRows(std::string& out, int type, const TGridTable* t, const TGridTable& layers, int layer) {
  using Grid = FieldSpec::Grid;
  for (int row = 0; row < 2; ++row) {
    LineWriter line(out);
    for (const FieldSpec& f : rowFields(type)) {
      if (f.filler)
        line.Filler();
      else if (f.grid == Grid::LayerGrid)
        line.Real(layers.Cell(f.column, layer).AsFloat());
      else if (f.kind == ValueKind::Integer)
        line.Int(IntAt(t, f.column, row));
      else
        line.Real(FloatAt(t, f.column, row));
    }
    line.End(lineEndsWithBlank(FileLine::Row));
  }

  // A sand keeps Ko only when Ko at the bottom is greater than zero;
  // otherwise its pair holds beta.
  const int sandOption = type == kSand && FloatAt(t, coefficientFields(kSand, 1)[0].column, 1) > 0 ? 1 : 2;
  if (type == kSand) LineWriter(out).Int(sandOption).End(lineEndsWithBlank(FileLine::SandOption, type));
  const auto coefficients = coefficientFields(type, sandOption);
  if (!coefficients.empty()) {
    const int column = coefficients[0].column;
    LineWriter(out).Real(FloatAt(t, column, 0)).Real(FloatAt(t, column, 1)).End(lineEndsWithBlank(FileLine::Coefficients, type));
  }
}

// Reads the values of one data file into the project, in file order.
class ProjectReader {
 public:
  ProjectReader(TWordReader& reader, ReadMode mode, TProgramData& data, TGridTable& layers,
                const std::function<void(int)>& setUnitSystem)
      : r_(reader), mode_(mode), data_(data), layers_(layers), setUnitSystem_(setUnitSystem) {}

  void Read() {
    data_.TITLE = r_.ReadLine();
    setUnitSystem_(r_.ReadInteger());

    data_.IDES = r_.ReadInteger();
    data_.IUPL = r_.ReadInteger();
    data_.RUPL = r_.ReadFloat();
    data_.DZ = r_.ReadFloat();
    data_.CurrentFormat = mode_ == ReadMode::Current;
    if (mode_ == ReadMode::Current) {
      data_.IEBS = r_.ReadInteger();
      data_.ILRFD = r_.ReadInteger();
    } else {
      // Files of the previous version have four or five values here and no
      // design method (it stays ASD).
      data_.IEBS = r_.WordCount() == 5 ? r_.ReadInteger() : 1;
    }

    for (int i = 0; i < TProgramData::kShaftValueCount; ++i) data_.ShaftValue(i) = r_.ReadFloat();

    const int layerCount = r_.ReadInteger();
    if (layerCount < 1 || layerCount > kMaxLayers)
      throw r_.ErrorAtLastWord("A number of layers from 1 to 20 was expected but not found.");
    layers_.SetRowCount(layerCount);
    data_.WTD = r_.ReadFloat();
    const long double loadOrLength = r_.ReadFloat();
    data_.P = data_.IDES == 1 ? loadOrLength : 0.0L;
    data_.DGH = data_.IDES == 1 ? 0.0L : loadOrLength;
    data_.FST = r_.ReadFloat();
    data_.FSB = r_.ReadFloat();

    for (int layer = 0; layer < layerCount; ++layer) ReadLayer(layer);
  }

 private:
  void ReadLayer(int layer) {
    const int type = r_.ReadInteger();
    if (type < 1 || type > kSoilTypeCount)
      throw r_.ErrorAtLastWord("A soil type from 1 to 9 was expected but not found.");
    layers_.Cell(kColSoilType, layer).SetInteger(type);  // makes the layer's property table
    layers_.Cell(kColDepth, layer).SetFloat(r_.ReadFloat());

    TGridTable* t = layers_.Cell(kColLayerData, layer).AsTable();
    if (!t) return;
    t->SetRowCount(2);
    t->SetNumber(layer + 1);

    using Grid = FieldSpec::Grid;
    const auto fields = rowFields(type);
    for (int row = 0; row < 2; ++row) {
      for (const FieldSpec& f : fields) {
        // Rows of the previous version end before RFS and RFB, the last two
        // of every layout: they are read when the row's line is complete,
        // else they keep their defaults. The bottom row's values of the
        // layer-wide cells overwrite the top row's.
        if (f.key == Key::RFS && r_.WordCount() < RowLength(type)) break;
        if (f.filler)
          r_.ReadFloat();
        else if (f.grid == Grid::LayerGrid)
          layers_.Cell(f.column, layer).SetFloat(r_.ReadFloat());
        else if (f.kind == ValueKind::Integer)
          Int(t, f.column, row);
        else
          Float(t, f.column, row);
      }
    }

    // A sand's pair is Ko when SANDOPT is 1, else beta; a clay's alpha.
    const int sandOption = type == kSand ? (r_.ReadInteger() == 1 ? 1 : 2) : 2;
    const auto coefficients = coefficientFields(type, sandOption);
    if (!coefficients.empty()) {
      Float(t, coefficients[0].column, 0);
      Float(t, coefficients[0].column, 1);
    }
  }

  void Float(TGridTable* t, int column, int row) { t->Cell(column, row).SetFloat(r_.ReadFloat()); }
  void Int(TGridTable* t, int column, int row) { t->Cell(column, row).SetInteger(r_.ReadInteger()); }

  TWordReader& r_;
  ReadMode mode_;
  TProgramData& data_;
  TGridTable& layers_;
  const std::function<void(int)>& setUnitSystem_;
};

}  // namespace

std::string DataFileReal(long double value) {
  // Every number written must read back: a value beyond the largest one that
  // 8 digits can show within the extended range (possible only after a
  // unit conversion of an absurd entry) is written as that largest one.
  constexpr long double kLargest = 1.1897314e4932L;
  if (std::isnan(value)) value = 0;
  if (std::fabs(value) > kLargest) value = std::copysign(kLargest, value);
  return FormatGeneral(value, kRealDigits, '.');
}

int RowLength(int soilType) { return rowLength(soilType); }

std::string ComposeDataFile(TProgramData& data, const TGridTable& layers) {
  // The stored mode is the one whose value is given.
  data.IDES = data.DGH > 0 ? 2 : 1;
  if (data.IDES == 1)
    data.DGH = 0;
  else
    data.P = 0;

  std::string out;
  // The title is one line: a line break inside it would shift every value.
  std::string title = data.TITLE;
  for (char& c : title)
    if (c == '\r' || c == '\n') c = ' ';
  out += title;
  out += kLineEnd;
  LineWriter(out).Int(data.IUNIT).End(true);
  LineWriter(out)
      .Int(data.IDES).Int(data.IUPL).Real(data.RUPL).Real(data.DZ).Int(data.IEBS).Int(data.ILRFD)
      .End(false);
  {
    LineWriter line(out);
    for (int i = 0; i < TProgramData::kShaftValueCount; ++i) line.Real(data.ShaftValue(i));
    line.End(false);
  }
  LineWriter(out)
      .Int(layers.RowCount())
      .Real(data.WTD)
      .Real(data.IDES == 1 ? data.P : data.DGH)
      .Real(data.FST)
      .Real(data.FSB)
      .End(false);

  for (int layer = 0; layer < layers.RowCount(); ++layer) {
    const int type = layers.Cell(kColSoilType, layer).AsInteger();
    LineWriter(out).Int(type).Real(layers.Cell(kColDepth, layer).AsFloat()).End(true);
    if (RowLength(type) == 0) continue;  // an unknown type has no rows
    if (IsRock(type)) data.SettlementBounds = 0;
    WriteLayerRows(out, type, layers.Cell(kColLayerData, layer).AsTable(), layers, layer);
  }
  return out;
}

void ReadDataFile(TWordReader& reader, ReadMode mode, TProgramData& data, TGridTable& layers,
                  const std::function<void(int)>& setUnitSystem) {
  ProjectReader(reader, mode, data, layers, setUnitSystem).Read();
}

}  // namespace korven::app
