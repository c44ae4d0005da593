// The twelve result graphs of the main window and the reader that fills them
// from the plot data file (.kvp) the engine writes for every run.
//
// Capacity versus depth (ultimate and reduced by the factors of safety or the
// LRFD resistance factors, for side, tip and total), the combined capacity
// graphs, and axial load versus settlement (trend, upper and lower bound,
// combined). The depth graphs also get one layer curve per soil layer, from
// which the plot window draws its hatched soil strip.
//
// kResultGraphs below declares the twelve once: the graph objects take
// their captions from it, the "&Graphics" menu its items and separators,
// and `korven plot` its file names. A new graph is a member of
// TResultGraphs and one row there.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  // The graphs in the order of the "&Graphics" menu (of kResultGraphs).
  std::array<TGraphPlot*, kGraphCount> All();
  // The graphs of capacity against depth, which get the layer curves.
  std::vector<TGraphPlot*> DepthGraphs();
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

// The groups of the "&Graphics" menu; a separator parts two groups.
enum class GraphGroup {
  UltimateCapacity,  // capacity against depth, ultimate
  ReducedCapacity,   // capacity against depth, reduced by the design method
  CombinedCapacity,  // side, tip and total of the first diameter
  Settlement,        // axial load against settlement
};

// One result graph.
struct TGraphDescriptor {
  TGraphPlot TResultGraphs::*Member;
  const char* Title;     // the graph's caption, its window's title
  const char* MenuText;  // its item in the "&Graphics" menu
  const char* FileName;  // `korven plot` writes it as FILE-<FileName>.<format>
  GraphGroup Group;
  // Axis captions as declared; the reduced graphs' x captions are replaced
  // at every reading by the wording of the design method.
  const char* XCaption;
  const char* XUnits;
  const char* YCaption;
  const char* YUnits;
  // Drawn from the upper- and lower-bound settlement curves, which a run
  // whose every tip is in rock does not have.
  bool NeedsBounds = false;

  TGraphPlot& Of(TResultGraphs& graphs) const { return graphs.*Member; }
  const TGraphPlot& Of(const TResultGraphs& graphs) const { return graphs.*Member; }
  bool DepthGraph() const { return Group != GraphGroup::Settlement; }
};

// The twelve graphs in the order of the "&Graphics" menu.
inline constexpr std::array<TGraphDescriptor, TResultGraphs::kGraphCount> kResultGraphs{{
    {&TResultGraphs::pltSkin, "Ultimate Skin Friction vs Depth", "Ultimate &Skin Friction vs Depth", "skin",
     GraphGroup::UltimateCapacity, "Ultimate Skin Friction ", "F2", "Depth ", "L2"},
    {&TResultGraphs::pltTip, "Ultimate Tip Resistance vs Depth", "Ultimate &Tip Resistance vs Depth", "tip",
     GraphGroup::UltimateCapacity, "Ultimate Tip Resistance ", "F2", "Depth ", "L2"},
    {&TResultGraphs::pltTotal, "Ultimate Total Capacity vs Depth", "Ultimate Total &Capacity vs Depth", "total",
     GraphGroup::UltimateCapacity, "Ultimate Total Capacity ", "F2", "Depth ", "L2"},
    {&TResultGraphs::FSpltSkin, "ASD/LRFD Skin Friction vs Depth ", "ASD/LRFD Skin Friction vs Depth ",
     "design-skin", GraphGroup::ReducedCapacity, "Skin Friction w/F.S.", "F2", "Depth", "L2"},
    {&TResultGraphs::FSpltTip, "ASD/LRFD Tip Resistance vs Depth ", "ASD/LRFD Tip Resistance vs Depth ",
     "design-tip", GraphGroup::ReducedCapacity, "Tip Resistance w/F.S.", "F2", "Depth", "L2"},
    {&TResultGraphs::FSpltTotal, "ASD/LRFD Total Capacity vs Depth", "ASD/LRFD Total Capacity vs Depth",
     "design-total", GraphGroup::ReducedCapacity, "Total Capacity w/F.S.", "F2", "Depth", "L2"},
    {&TResultGraphs::pltCombine, "Combined Plots vs Depth (ultimate)", "C&ombined Plots vs Depth (ultimate)",
     "combined", GraphGroup::CombinedCapacity, "Ultimate Axial Capacity", "F2", "Depth", "L2"},
    {&TResultGraphs::pltCombineD, "Combined Plots vs Depth (ASD/LRFD)", "Combined Plots vs Depth (ASD/LRFD)",
     "combined-design", GraphGroup::CombinedCapacity, "Axial Capacity w/F. S.", "F2", "Depth", "L2"},
    {&TResultGraphs::pltAxial, "Axial Load vs Settlement (averaged)", "Axial Load vs Settlement (averaged)",
     "settlement", GraphGroup::Settlement, "Axial Load ", "F2", "Settlement ", "L"},
    {&TResultGraphs::pltUpper, "Axial Load vs Settlement (upper bound)", "Axial Load vs Settlement (upper bound)",
     "settlement-upper", GraphGroup::Settlement, "Axial Load (upper bound)", "F2", "Settlement", "L", true},
    {&TResultGraphs::pltLower, "Axial Load vs Settlement (lower bound)", "Axial Load vs Settlement (lower bound)",
     "settlement-lower", GraphGroup::Settlement, "Axial Load (lower bound)", "F2", "Settlement", "L", true},
    {&TResultGraphs::pltCombinedSettle, "Combined Plots of Load vs Settlement",
     "Combined Plots of Load vs Settlement", "settlement-combined", GraphGroup::Settlement, "Axial Load", "F2",
     "Settlement", "L", true},
}};

// The row of a graph, or nullptr when it is none of the twelve.
const TGraphDescriptor* DescriptorOf(const TResultGraphs& graphs, const TGraphPlot& graph);

}  // namespace korven::app
