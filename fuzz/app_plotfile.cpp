// The plot data file reader on arbitrary bytes: every graph either filled
// completely or the read refused with a message, never a crash. The first
// byte chooses the project's settings (row form, units, design method,
// loading, layers). Whatever was read is then scaled for drawing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "korven/app/project.h"
#include "korven/app/resultgraphs.h"
#include "korven/app/soiltables.h"
#include "korven/plot/plotgeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static korven::app::TProjectModel project;
  static korven::app::TResultGraphs graphs;
  const unsigned settings = size ? data[0] : 0;
  korven::app::TProgramData& d = project.Data();
  d.CurrentFormat = (settings & 1u) == 0;
  d.IUNIT = (settings & 2u) ? 2 : 1;
  d.ILRFD = (settings & 4u) ? 1 : 2;
  d.IUPL = (settings & 8u) ? 2 : 1;
  d.DSTART = (settings & 16u) ? 1 : 3;
  project.LayerGrid().SetRowCount(1 + static_cast<int>((settings >> 5) & 3u));

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const bool read = graphs.ReadPlotText(text, d, project.LayerGrid(), &error);
  if (!read && error.empty()) std::abort();
  if (read) {
    const int diameters = graphs.pltSkin.CurveCount();
    for (korven::TGraphPlot* graph : {&graphs.pltTip, &graphs.FSpltTotal, &graphs.pltAxial, &graphs.pltLower})
      if (graph->CurveCount() != diameters) std::abort();
    for (int i = 0; i < diameters; ++i)
      if (graphs.pltTotal.Curve(i).PointCount() != graphs.pltTotal.PointCount()) std::abort();
  }
  for (korven::TGraphPlot* graph : graphs.All()) {
    korven::TPlotRange range;
    korven::ComputePlotRange(*graph, range);
    const korven::TTicks ticks = korven::ComputeTicks(range.Xmin, range.Xmax, 700, 14);
    if (ticks.Any() && ticks.Last - ticks.First > 1000) std::abort();
    const korven::TPlotMapping mapping(range, {40, 40, 740, 540}, graph->XOnTop);
    for (int i = 0; i < graph->CurveCount(); ++i)
      for (const korven::TFloatPoint& p : graph->Curve(i).Points()) mapping.DataToPixel(p.X, p.Y);
  }
  return 0;
}
