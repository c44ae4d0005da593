// The twelve result graphs of the main window and the reader that fills them
// from the plot data file (.kvp) the engine writes for every run.
//
// Capacity versus depth (ultimate and reduced by the factors of safety or the
// LRFD resistance factors, for side, tip and total), the combined capacity
// graphs, and axial load versus settlement (trend, upper and lower bound,
// combined). The depth graphs also get one layer curve per soil layer, from
// which the plot window draws its hatched soil strip.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "korven/app/programdata.h"
#include "korven/input/gridtable.h"
#include "korven/input/wordreader.h"
#include "korven/plot/graphplot.h"

namespace korven::app {

// Shown after a run when the plot data file cannot be read.
inline constexpr const char* kPlotReadFailed = "An error occured in running the main program.";

// Hatch pattern code and layer-curve name of a soil type code (1 to 9).
struct LayerPattern {
  int code;
  const char* name;
};
LayerPattern LayerPatternOf(int soilType);

class TResultGraphs {
 public:
  TResultGraphs();
  TResultGraphs(const TResultGraphs&) = delete;
  TResultGraphs& operator=(const TResultGraphs&) = delete;

  TGraphPlot pltSkin;             // ultimate side resistance vs depth, one curve per diameter
  TGraphPlot pltTip;              // ultimate tip resistance
  TGraphPlot pltTotal;            // ultimate total capacity
  TGraphPlot FSpltSkin;           // side resistance reduced by the design method
  TGraphPlot FSpltTip;            // tip resistance reduced (uplift: the shaft weight)
  TGraphPlot FSpltTotal;          // total reduced
  TGraphPlot pltCombine;          // side, tip, total of the first diameter
  TGraphPlot pltCombineD;         // the same reduced
  TGraphPlot pltAxial;            // load vs settlement, trend curve, one per diameter
  TGraphPlot pltUpper;            // upper-bound curve
  TGraphPlot pltLower;            // lower-bound curve
  TGraphPlot pltCombinedSettle;   // trend, upper, lower of the first diameter

  static constexpr int kGraphCount = 12;
  // The graphs in the order of the "&Graphics" menu.
  std::array<TGraphPlot*, kGraphCount> All();
  // The eight capacity-versus-depth graphs, in the order their layer curves
  // are filled.
  std::array<TGraphPlot*, 8> DepthGraphs();
  // The three bound graphs, offered only when the run produced three
  // settlement curves per diameter.
  bool IsBoundGraph(const TGraphPlot& graph) const;

  // Reads a plot data file into the graphs. `data` supplies the unit
  // system, design method, loading, factors of safety, first diameter and
  // row form; its SettlementBounds receives the file's settlement-curve code.
  // `layers` is the layer grid (soil type and bottom depth of each layer).
  // Returns true when the whole file was read. On a damaged file the
  // curves filled so far keep their values, `error` (when given) receives
  // the reader's message and the result is false.
  bool ReadPlotFile(const std::filesystem::path& fileName, TProgramData& data,
                    const TGridTable& layers, std::string* error = nullptr);
  // The same with the file's content given.
  bool ReadPlotText(std::string_view text, TProgramData& data, const TGridTable& layers,
                    std::string* error = nullptr);

  // Sets the unit system of every graph.
  void SetUnits(int system);

 private:
  bool Read(const std::function<void(TWordReader&)>& load, TProgramData& data,
            const TGridTable& layers, std::string* error);
  void ReadBlocks(TWordReader& reader, TProgramData& data);
  void AddLayerCurves(const TGridTable& layers);
};

}  // namespace korven::app
