// Plot data file: one block per trial diameter with the capacity curves
// versus depth and the load-settlement curves of the design shaft.
//
// The blocks are kept in the run object and written together at the end of
// the run, so that the diameter count in every block header is the number of
// blocks the file really holds, also when the run ends early.
#include <string>

#include "capacity.h"
#include "format.h"
#include "socket.h"

namespace korven {

using fmt::E;
using fmt::I;

namespace {

// One line of figures: each a blank and E10.3.
void appendReals(std::string& s, std::initializer_list<float> values) {
  for (float v : values) {
    s += ' ';
    fmt::appendE(s, v, 10, 3);
  }
  s += '\n';
}

}  // namespace

ReducedValues reducedValues(const CapacityRow& r, const CapacityProject& p) {
  if (p.lrfd) return ReducedValues{r.QSf, r.QBf, r.QSf + r.QBf};
  return ReducedValues{r.QS / p.FST, r.QB / p.FSB, r.QDN};
}

void storePlotBlock(Analysis& run) {
  const CapacityProject& p = run.project;
  std::string b;
  // The two opening lines, a line of five and one of two figures per row,
  // and one line of four per settlement point.
  b.reserve(128 + run.rowTable.size() * 90 + kTzCurves * kTzPoints * 45);
  b += "   0.0  0.0  0.0  0.0  0.0 0.0  0.0  \n";
  const float firstDepth = run.rowTable.empty() ? 0.0f : run.rowTable.front().Lr;
  b += ' ';
  fmt::appendE(b, firstDepth, 10, 3);
  b += "   0.0   0.0  0.0 0.0  0.0  0.0 \n";
  for (const CapacityRow& r : run.rowTable) {
    // Reduced resistances: each row's own factored side and tip resistance
    // in LRFD runs, the allowable values in ASD runs.
    const ReducedValues reduced = reducedValues(r, p);
    appendReals(b, {r.Lr, r.QS, r.QB, r.QU, reduced.side});
    appendReals(b, {reduced.tip, reduced.total});
  }
  // One curve (a tip in rock or an intermediate geomaterial): the report
  // also lists its top loads and top movements. A design shaft whose curve
  // could not be computed has only the warning that says why; its plot block
  // still carries the 15 points (zeros) that the file layout requires.
  if (run.NSET < 2 && run.settlementCurve) writeTopLoadTable(run.report, run.LSCURVE, p.si);
  const int curves = run.NSET > 1 ? 3 : 1;
  for (int c = 0; c < curves; ++c)
    for (const SettlementPoint& pt : run.LSCURVE.curve[static_cast<size_t>(c)])
      appendReals(b, {pt.topLoad, pt.topMovement, pt.tipLoad, pt.tipMovement});
  run.plotBlocks.push_back(std::move(b));
  run.plotRowCounts.push_back(static_cast<int>(run.rowTable.size()) + 2);
  run.plotCurveCodes.push_back(run.NSET);
}

void writePlotFile(Analysis& run) {
  const int ndia = static_cast<int>(run.plotBlocks.size());
  for (size_t i = 0; i < run.plotBlocks.size(); ++i) {
    run.plot << I(ndia, 6) << I(run.plotRowCounts[i], 6) << I(run.plotCurveCodes[i], 6) << "\n";
    run.plot << run.plotBlocks[i];
  }
  run.plotBlocks.clear();
  run.plotRowCounts.clear();
  run.plotCurveCodes.clear();
}

}  // namespace korven
