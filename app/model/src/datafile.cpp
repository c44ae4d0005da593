#include "korven/app/datafile.h"

#include <cmath>

#include "korven/app/soiltables.h"
#include "korven/units/numtext.h"

namespace korven::app {

namespace {

constexpr const char* kLineEnd = "\r\n";
// Written where a soil row carries a value that its layer type does not use.
constexpr const char* kFiller = "0.0 ";
// Significant digits of reals in the data file.
constexpr int kRealDigits = 8;

// Columns of the material templates.
namespace sand {
constexpr int kGamma = 0, kPhi = 1, kBlows = 2, kKo = 3, kBeta = 4;
}
namespace clay {  // also shale
constexpr int kGamma = 0, kCohesion = 1, kBlows = 2, kAlpha = 3, kNc = 4;
}
namespace strongrock {
constexpr int kQur = 0, kQucon = 1, kSpacing = 2, kThickness = 3, kSocket = 4, kModulus = 5,
              kRqd = 6;
}
namespace decomposed {
constexpr int kGamma = 0, kBlows = 1, kPoisson = 2, kModulus = 3, kSocket = 4;
}
namespace weakrock {
constexpr int kQur = 0, kInterface = 1, kSlump = 2, kDelta = 3, kSocket = 4, kModulus = 5,
              kRqd = 6;
}
namespace gravel {  // gravelly sand and gravel
constexpr int kGamma = 0, kBlows = 1, kBeta = 2;
}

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

void WriteLayerRows(std::string& out, int type, const TGridTable* t, const TGridTable& layers,
                    int layer) {
  const long double tranlm = layers.Cell(kColMaxSideFriction, layer).AsFloat();
  const long double qbmax = layers.Cell(kColMaxEndBearing, layer).AsFloat();
  const long double rfs = layers.Cell(kColSideResistanceFactor, layer).AsFloat();
  const long double rfb = layers.Cell(kColEndResistanceFactor, layer).AsFloat();

  for (int row = 0; row < 2; ++row) {
    LineWriter line(out);
    switch (type) {
      case kSand:
        line.Filler()
            .Real(FloatAt(t, sand::kGamma, row))
            .Real(FloatAt(t, sand::kPhi, row))
            .Filler()
            .Int(IntAt(t, sand::kBlows, row))
            .Real(tranlm).Real(qbmax).Real(rfs).Real(rfb);
        break;
      case kClay:
      case kClayShale:
        line.Real(FloatAt(t, clay::kNc, row))
            .Real(FloatAt(t, clay::kGamma, row))
            .Filler()
            .Real(FloatAt(t, clay::kCohesion, row))
            .Int(IntAt(t, clay::kBlows, row))
            .Real(tranlm).Real(qbmax).Real(rfs).Real(rfb);
        break;
      case kStrongRock:
      case kStrongRockBoth:
        line.Real(FloatAt(t, strongrock::kQur, row))
            .Real(FloatAt(t, strongrock::kQucon, row))
            .Real(FloatAt(t, strongrock::kSpacing, row))
            .Real(FloatAt(t, strongrock::kThickness, row))
            .Real(FloatAt(t, strongrock::kSocket, row))
            .Real(tranlm)
            .Real(FloatAt(t, strongrock::kModulus, row))
            .Real(FloatAt(t, strongrock::kRqd, row))
            .Real(qbmax).Real(rfs).Real(rfb);
        break;
      case kWeakRock:
        line.Real(FloatAt(t, weakrock::kQur, row))
            .Int(IntAt(t, weakrock::kInterface, row))
            .Real(FloatAt(t, weakrock::kSlump, row))
            .Real(FloatAt(t, weakrock::kDelta, row))
            .Real(FloatAt(t, weakrock::kSocket, row))
            .Real(tranlm)
            .Real(FloatAt(t, weakrock::kModulus, row))
            .Real(FloatAt(t, weakrock::kRqd, row))
            .Real(qbmax).Real(rfs).Real(rfb);
        break;
      case kDecomposedRock:
        line.Real(FloatAt(t, decomposed::kGamma, row))
            .Int(IntAt(t, decomposed::kBlows, row))
            .Real(FloatAt(t, decomposed::kPoisson, row))
            .Real(FloatAt(t, decomposed::kModulus, row))
            .Real(FloatAt(t, decomposed::kSocket, row))
            .Real(tranlm).Real(qbmax).Real(rfs).Real(rfb);
        break;
      default:  // gravelly sand, gravel
        line.Real(FloatAt(t, gravel::kGamma, row))
            .Int(IntAt(t, gravel::kBlows, row))
            .Real(FloatAt(t, gravel::kBeta, row))
            .Real(tranlm).Real(qbmax).Real(rfs).Real(rfb);
        break;
    }
    line.End(true);
  }

  if (type == kSand) {
    // Ko is kept only when Ko at the bottom is greater than zero; otherwise
    // the pair holds beta.
    const bool ko = FloatAt(t, sand::kKo, 1) > 0;
    const int column = ko ? sand::kKo : sand::kBeta;
    LineWriter(out).Int(ko ? 1 : 2).End(true);
    LineWriter(out).Real(FloatAt(t, column, 0)).Real(FloatAt(t, column, 1)).End(true);
  } else if (type == kClay || type == kClayShale) {
    LineWriter(out).Real(FloatAt(t, clay::kAlpha, 0)).Real(FloatAt(t, clay::kAlpha, 1)).End(false);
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

    for (int row = 0; row < 2; ++row) {
      switch (type) {
        case kSand:
          r_.ReadFloat();  // filler
          Float(t, sand::kGamma, row);
          Float(t, sand::kPhi, row);
          r_.ReadFloat();  // filler
          Int(t, sand::kBlows, row);
          LimitsAndFactors(layer, type, false);
          break;
        case kClay:
        case kClayShale:
          Float(t, clay::kNc, row);
          Float(t, clay::kGamma, row);
          r_.ReadFloat();  // filler
          Float(t, clay::kCohesion, row);
          Int(t, clay::kBlows, row);
          LimitsAndFactors(layer, type, false);
          break;
        case kStrongRock:
        case kStrongRockBoth:
          Float(t, strongrock::kQur, row);
          Float(t, strongrock::kQucon, row);
          Float(t, strongrock::kSpacing, row);
          Float(t, strongrock::kThickness, row);
          Float(t, strongrock::kSocket, row);
          SideLimit(layer);
          Float(t, strongrock::kModulus, row);
          Float(t, strongrock::kRqd, row);
          LimitsAndFactors(layer, type, true);
          break;
        case kWeakRock:
          Float(t, weakrock::kQur, row);
          Int(t, weakrock::kInterface, row);
          Float(t, weakrock::kSlump, row);
          Float(t, weakrock::kDelta, row);
          Float(t, weakrock::kSocket, row);
          SideLimit(layer);
          Float(t, weakrock::kModulus, row);
          Float(t, weakrock::kRqd, row);
          LimitsAndFactors(layer, type, true);
          break;
        case kDecomposedRock:
          Float(t, decomposed::kGamma, row);
          Int(t, decomposed::kBlows, row);
          Float(t, decomposed::kPoisson, row);
          Float(t, decomposed::kModulus, row);
          Float(t, decomposed::kSocket, row);
          LimitsAndFactors(layer, type, false);
          break;
        default:  // gravelly sand, gravel
          Float(t, gravel::kGamma, row);
          Int(t, gravel::kBlows, row);
          Float(t, gravel::kBeta, row);
          LimitsAndFactors(layer, type, false);
          break;
      }
    }

    if (type == kSand) {
      const int column = r_.ReadInteger() == 1 ? sand::kKo : sand::kBeta;
      Float(t, column, 0);
      Float(t, column, 1);
    } else if (type == kClay || type == kClayShale) {
      Float(t, clay::kAlpha, 0);
      Float(t, clay::kAlpha, 1);
    }
  }

  void Float(TGridTable* t, int column, int row) { t->Cell(column, row).SetFloat(r_.ReadFloat()); }
  void Int(TGridTable* t, int column, int row) { t->Cell(column, row).SetInteger(r_.ReadInteger()); }
  void SideLimit(int layer) { layers_.Cell(kColMaxSideFriction, layer).SetFloat(r_.ReadFloat()); }

  // The layer-wide values at the end of a row: TRANLM (unless the row type
  // had it earlier), QBMAX, and RFS and RFB when the row's line is complete.
  // Values of the bottom row overwrite those of the top row.
  void LimitsAndFactors(int layer, int type, bool sideLimitRead) {
    if (!sideLimitRead) SideLimit(layer);
    layers_.Cell(kColMaxEndBearing, layer).SetFloat(r_.ReadFloat());
    if (r_.WordCount() >= RowLength(type)) {
      layers_.Cell(kColSideResistanceFactor, layer).SetFloat(r_.ReadFloat());
      layers_.Cell(kColEndResistanceFactor, layer).SetFloat(r_.ReadFloat());
    }
  }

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

int RowLength(int soilType) {
  switch (soilType) {
    case kSand:
    case kClay:
    case kClayShale:
    case kDecomposedRock: return 9;
    case kStrongRock:
    case kWeakRock:
    case kStrongRockBoth: return 11;
    case kGravellySand:
    case kGravel: return 7;
    default: return 0;
  }
}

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
