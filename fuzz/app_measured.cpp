// The load-test CSV reader on arbitrary bytes: a curve or a message naming
// the line, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "korven/plot/graphplot.h"
#include "korven/plot/measuredcurve.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static korven::TGraphPlot graph;
  graph.XUnits = "F2";
  graph.YUnits = "L";
  graph.AcceptsMeasured = true;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int system : {1, 2}) {
    graph.SetUnits(system);
    korven::TMeasuredCurve curve;
    std::string error;
    if (korven::ReadMeasuredCurve(text, "fuzz.csv", graph, curve, error)) {
      if (curve.Points.empty()) std::abort();
    } else if (error.rfind("fuzz.csv, line ", 0) != 0) {
      std::abort();
    }
  }
  return 0;
}
