#include "korven/app/resultgraphs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "korven/app/soiltables.h"
#include "korven/units/numtext.h"

namespace korven::app {

namespace {

// Bounds that keep a damaged header from asking for absurd amounts of
// memory. The engine analyses at most 197 diameters and 500 depth rows.
constexpr int kMaxDiameters = 1000;
constexpr int kMaxRows = 10000;
// Points of one capacity graph (diameters times rows): a little more than the
// engine can write (197 diameters of at most 502 rows), so that a damaged
// header of a few bytes cannot make the reader set aside gigabytes before it
// finds that the rows are missing.
constexpr long kMaxCapacityPoints = 100000;
// Rows of one load-settlement curve block, and points of a settlement
// curve (the origin and the block's rows).
constexpr int kCurveRows = 15;
constexpr int kSettlementPoints = kCurveRows + 1;

void Declare(TGraphPlot& graph, const TGraphDescriptor& row) {
  graph.Caption = row.Title;
  graph.XCaption = row.XCaption;
  graph.XUnits = row.XUnits;
  graph.YCaption = row.YCaption;
  graph.YUnits = row.YUnits;
  // Settings shared by all result graphs.
  graph.CurveName = "Curve #";
  graph.ShowLegend = true;
  graph.ShowLayers = false;
  graph.ShowWall = false;
  graph.ShowThree = false;
  graph.ShowFontWidth = true;
  graph.Markers = 1;
  graph.SizeFont = 10;
  graph.LegendFont = 11;
  graph.WidthLine = 1;
  graph.XOnTop = true;
  // A load test can be drawn on the load-settlement graphs.
  graph.AcceptsMeasured = row.Group == GraphGroup::Settlement;
}

int ReadCount(TWordReader& reader, int minimum, int maximum, const char* expectation) {
  const int value = reader.ReadInteger();
  if (value < minimum || value > maximum) throw reader.ErrorAtLastWord(expectation);
  return value;
}

int ReadRowCount(TWordReader& reader, int diameters) {
  const int rows = ReadCount(reader, 2, kMaxRows, "A row count from 2 to 10000 was expected but not found.");
  if (static_cast<long>(rows) * diameters > kMaxCapacityPoints)
    throw reader.ErrorAtLastWord("The diameters and rows of this file are more than a run writes.");
  return rows;
}

// A value of a block: the engine computes in single precision, so no value
// of a plot data file it wrote lies beyond the range of single precision; a
// damaged file's 1E400 would otherwise become the limit of an axis.
long double ReadValue(TWordReader& reader) {
  const long double value = reader.ReadFloat();
  if (!(std::fabs(value) <= static_cast<long double>(std::numeric_limits<float>::max())))
    throw reader.ErrorAtLastWord("A number of at most 3.4E+38 in magnitude was expected but not found.");
  return value;
}

// Gives every curve of a graph `n` points; new points repeat the curve's
// last point, as a shorter block of a later diameter is padded.
void GrowPadded(TGraphPlot& graph, int n) {
  const int old = graph.PointCount();
  graph.SetPointCount(n);
  if (old == 0) return;
  for (int i = 0; i < graph.CurveCount(); ++i)
    for (int j = old; j < n; ++j) graph.Point(i, j) = graph.Point(i, j - 1);
}

void CopyCurves(TGraphPlot& combined, std::initializer_list<const TGraphPlot*> sources) {
  int k = 0;
  for (const TGraphPlot* source : sources) {
    TLine& target = combined.Curve(k++);
    target.SetPointCount(source->PointCount());
    for (int j = 0; j < source->PointCount(); ++j) target.Point(j) = source->Point(0, j);
  }
}

}  // namespace

LayerPattern LayerPatternOf(int soilType) {
  switch (soilType) {
    case kSand: return {7, " SAND "};
    case kClay: return {1, " CLAY "};
    case kClayShale: return {8, " SHALE "};
    case kStrongRock: return {9, " ROCK "};
    case kDecomposedRock: return {10, " WEAK ROCK "};
    case kWeakRock: return {12, " GW "};
    case kStrongRockBoth: return {9, " ROCK "};
    case kGravellySand: return {11, " GW "};
    case kGravel: return {12, " GRAVEL "};
    default: return {1, " CLAY "};
  }
}

TResultGraphs::TResultGraphs() {
  for (const TGraphDescriptor& row : kResultGraphs) Declare(row.Of(*this), row);
}

std::array<TGraphPlot*, TResultGraphs::kGraphCount> TResultGraphs::All() {
  std::array<TGraphPlot*, kGraphCount> graphs{};
  for (std::size_t i = 0; i < graphs.size(); ++i) graphs[i] = &kResultGraphs[i].Of(*this);
  return graphs;
}

std::vector<TGraphPlot*> TResultGraphs::DepthGraphs() {
  std::vector<TGraphPlot*> graphs;
  for (const TGraphDescriptor& row : kResultGraphs)
    if (row.DepthGraph()) graphs.push_back(&row.Of(*this));
  return graphs;
}

bool TResultGraphs::IsBoundGraph(const TGraphPlot& graph) const {
  const TGraphDescriptor* row = DescriptorOf(*this, graph);
  return row && row->NeedsBounds;
}

const TGraphDescriptor* DescriptorOf(const TResultGraphs& graphs, const TGraphPlot& graph) {
  for (const TGraphDescriptor& row : kResultGraphs)
    if (&row.Of(graphs) == &graph) return &row;
  return nullptr;
}

void TResultGraphs::SetUnits(int system) {
  for (TGraphPlot* graph : All()) graph->SetUnits(system);
}

bool TResultGraphs::ReadPlotFile(const std::filesystem::path& fileName, TProgramData& data,
                                 const TGridTable& layers, std::string* error) {
  return Read([&](TWordReader& reader) { reader.Open(fileName); }, data, layers, error);
}

bool TResultGraphs::ReadPlotText(std::string_view text, TProgramData& data, const TGridTable& layers,
                                 std::string* error) {
  return Read([&](TWordReader& reader) { reader.Load(text); }, data, layers, error);
}

bool TResultGraphs::Read(const std::function<void(TWordReader&)>& load, TProgramData& data,
                         const TGridTable& layers, std::string* error) {
  try {
    TWordReader reader;
    load(reader);
    ReadBlocks(reader, data);
    AddLayerCurves(layers);
    SetUnits(data.IUNIT);
    return true;
  } catch (const InOutError& e) {
    if (error) *error = e.what();
    return false;
  }
}

void TResultGraphs::ReadBlocks(TWordReader& reader, TProgramData& data) {
  const bool lrfd = data.ILRFD == 1;
  const bool uplift = data.IUPL > 1;
  const bool si = data.IUNIT == 2;

  const int ndia = ReadCount(reader, 1, kMaxDiameters,
                             "A number of diameters from 1 to 1000 was expected but not found.");
  TGraphPlot* const capacity[] = {&pltSkin, &pltTip, &pltTotal, &FSpltSkin, &FSpltTip, &FSpltTotal};
  TGraphPlot* const settlement[] = {&pltAxial, &pltUpper, &pltLower};
  // New curves take the graph's point count: empty the curves first, so a
  // damaged file read after a long one never gives a thousand curves the old
  // file's ten thousand points each before its own row count is checked.
  for (TGraphPlot* graph : capacity) graph->SetPointCount(0);
  for (TGraphPlot* graph : settlement) graph->SetPointCount(0);
  for (TGraphPlot* graph : capacity) graph->SetCurveCount(ndia);
  for (TGraphPlot* graph : settlement) graph->SetCurveCount(ndia);
  for (TGraphPlot* graph : {&pltCombine, &pltCombineD, &pltCombinedSettle}) graph->SetCurveCount(3);

  FSpltSkin.XCaption = lrfd ? "LRFD Side Resistance " : "Side Resistance/F.S. ";
  FSpltTip.XCaption = lrfd ? "LRFD Tip Resistance " : "Tip Resistance/F.S. ";
  FSpltTotal.XCaption = lrfd ? "LRFD Total Resistance " : "Total Resistance/F.S. ";
  pltCombineD.XCaption = lrfd ? "LRFD Resistance " : "Resistance/F.S. ";
  if (uplift) FSpltTip.XCaption = "Self-Weight";

  for (TGraphPlot* graph : {&pltCombine, &pltCombineD}) {
    graph->Curve(0).Name = "  Skin Friction";
    graph->Curve(1).Name = uplift ? "  Self-Weight" : "  Tip Resistance";
    graph->Curve(2).Name = "  Total Capacity";
  }
  pltCombinedSettle.Curve(0).Name = "  Trend (Averaged)";
  pltCombinedSettle.Curve(1).Name = "  Upper Bound";
  pltCombinedSettle.Curve(2).Name = "  Lower Bound";

  int rows = ReadRowCount(reader, ndia);
  int points = rows;
  for (TGraphPlot* graph : capacity) graph->SetPointCount(0);
  for (TGraphPlot* graph : capacity) graph->SetPointCount(points);
  for (TGraphPlot* graph : settlement) graph->SetPointCount(0);
  for (TGraphPlot* graph : settlement) graph->SetPointCount(kSettlementPoints);

  // Every block header carries the run's settlement-curve code as it stood
  // when the block was written: it rises from 0 to 3 at the first diameter
  // whose tip is in soil, and each block holds as many curve blocks as its
  // own header says. The bound graphs are offered when any block has them.
  int curveBlocks = reader.ReadInteger();
  int bounds = curveBlocks;
  SetUnits(data.IUNIT);

  for (int i = 0; i < ndia; ++i) {
    const long double diameter = data.DSTART + (si ? 0.152L : 0.5L) * i;
    const std::string name = "Dia=" + FormatGeneral(diameter, 10) + (si ? " m" : " ft");
    for (TGraphPlot* graph : capacity) graph->Curve(i).Name = name;
    for (TGraphPlot* graph : settlement) graph->Curve(i).Name = name;

    // A later block with more rows than the ones before widens every
    // capacity graph; the earlier curves are padded with their last row.
    if (rows > points) {
      for (TGraphPlot* graph : capacity) GrowPadded(*graph, rows);
      points = rows;
    }
    for (int j = 0; j < points; ++j) {
      if (j >= rows) {
        for (TGraphPlot* graph : capacity) graph->Point(i, j) = graph->Point(i, j - 1);
        continue;
      }
      const long double depth = ReadValue(reader);
      for (TGraphPlot* graph : capacity) graph->Point(i, j).Y = depth;
      if (data.CurrentFormat) {
        for (TGraphPlot* graph : capacity) graph->Point(i, j).X = ReadValue(reader);
        if (uplift) FSpltTip.Point(i, j).X = pltTip.Point(i, j).X;
      } else {
        // Rows of earlier engine versions: depth, QS, QB, QU and one value
        // that is not used; the reduced values follow from the factors.
        pltSkin.Point(i, j).X = ReadValue(reader);
        pltTip.Point(i, j).X = ReadValue(reader);
        pltTotal.Point(i, j).X = ReadValue(reader);
        ReadValue(reader);
        FSpltSkin.Point(i, j).X = pltSkin.Point(i, j).X / data.FST;
        FSpltTip.Point(i, j).X = uplift ? pltTip.Point(i, j).X : pltTip.Point(i, j).X / data.FSB;
        FSpltTotal.Point(i, j).X = FSpltSkin.Point(i, j).X + FSpltTip.Point(i, j).X;
      }
    }
    TFloatPoint& lastTip = pltTip.Point(i, points - 1);
    if (lastTip.X < 0.0001L) lastTip.X = 0.00001L;

    const int blocks = curveBlocks > 2 ? 3 : 1;
    for (int k = 0; k < 3; ++k) {
      TLine& curve = settlement[k]->Curve(i);
      curve.Point(0) = TFloatPoint{};
      for (int j = 1; j < kSettlementPoints; ++j) {
        if (k >= blocks) {
          // No bound curves for a diameter whose tip is in rock.
          curve.Point(j) = TFloatPoint{};
          continue;
        }
        curve.Point(j).X = ReadValue(reader);  // load at the shaft top
        curve.Point(j).Y = ReadValue(reader);  // movement of the shaft top
        ReadValue(reader);                     // load at the tip
        ReadValue(reader);                     // movement of the tip
      }
    }

    if (i + 1 < ndia) {
      reader.ReadInteger();  // the number of diameters, repeated
      rows = ReadRowCount(reader, ndia);
      curveBlocks = reader.ReadInteger();
      bounds = std::max(bounds, curveBlocks);
    }
  }
  data.SettlementBounds = bounds;

  CopyCurves(pltCombine, {&pltSkin, &pltTip, &pltTotal});
  CopyCurves(pltCombineD, {&FSpltSkin, &FSpltTip, &FSpltTotal});
  CopyCurves(pltCombinedSettle, {&pltAxial, &pltUpper, &pltLower});
}

void TResultGraphs::AddLayerCurves(const TGridTable& layers) {
  const int count = layers.RowCount();
  for (TGraphPlot* graph : DepthGraphs()) {
    if (graph->CurveCount() == 0 || graph->PointCount() == 0) {
      graph->SetLayerCount(0);
      continue;
    }
    graph->SetLayerCount(count);
    graph->SetLayerPointCount(1);
    for (int k = 0; k < count; ++k) {
      const LayerPattern pattern = LayerPatternOf(layers.Column(kColSoilType).GetInteger(k));
      TLine& layer = graph->Layer(k);
      layer.Name = pattern.name;
      layer.Point(0) = {static_cast<long double>(pattern.code), layers.Column(kColDepth).GetFloat(k)};
    }
  }
}

}  // namespace korven::app
