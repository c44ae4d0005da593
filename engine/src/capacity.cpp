// Driver of the axial capacity analysis: checks and echoes the input,
// converts it to internal units, and runs the diameter loop; each pass steps
// down the profile, forms the capacity rows, finds the design shaft, runs the
// load-settlement analysis of that shaft and keeps the pass's plot block.
#include <string>

#include "capacity.h"
#include "format.h"
#include "korven/engine.h"

namespace korven {

namespace {

void reject(Analysis& run, const std::string& reason) {
  const std::string block = "\n\n*********************ERROR**********************\n" + reason +
                            "\nTHE ANALYSIS WAS NOT RUN.\n\n";
  run.notes << block;
  run.report << block;
  run.console << block;
  run.status = kStatusInputRejected;
}

// End of the run: the most efficient shaft, the note on clay shale, and the
// plot data file.
void finishRun(Analysis& run) {
  writeBestShaft(run);
  const CapacityProject& p = run.project;
  if (run.lastRockQpsi < 1000.0f && !p.layers.empty() && p.layers.back().type == kClayShale) {
    run.report << "\n\nROCK WITH COMPRESSIVE STRENGTH LESS THAN 1000 PSI (6894 kPA)\n"
               << std::string(60, '-') << "\n"
               << "IF THE SETTLEMENT IS LESS THAN 0.4 IN. (10 mm), THE LOAD IS\n"
                  "CARRIED ENTIRELY IN SIDE RESISTANCE.  IF THE SETTLEMENT IS\n"
                  "GREATER THAN 0.4 IN. (10 MM), THE LOAD IS CARRIED ENTIRELY\n"
                  "IN END BEARING.\n";
  }
  writePlotFile(run);
}

}  // namespace

void runCapacityAnalysis(Analysis& run) {
  const std::string reason = rejectionReason(run.input);
  if (!reason.empty()) {
    reject(run, reason);
    return;
  }
  run.project = buildProject(run.input);
  writeInputEcho(run);

  const std::vector<float> diameters = trialDiameters(run.project);
  for (size_t n = 0; n < diameters.size(); ++n) {
    run.pass = static_cast<int>(n);
    run.socketScale = diameters[n] / run.project.DSTART;
    run.geom = shaftGeometry(run.project, diameters[n]);
    writePassHeading(run);
    stepProfile(run);
    if (!formRowsAndSearch(run)) break;  // NEED ANOTHER SOIL LAYER: no block for this pass
    if (!settleDesignShaft(run)) {
      // A settlement solver failure ends the analysis at once.
      writePlotFile(run);
      return;
    }
    updateBestShaft(run);
    storePlotBlock(run);
  }
  finishRun(run);
}

}  // namespace korven
