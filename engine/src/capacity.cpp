// Driver of the axial capacity analysis: checks and echoes the input,
// converts it to internal units, and runs the diameter loop; each pass steps
// down the profile, forms the capacity rows, finds the design shaft, runs the
// load-settlement analysis of that shaft and keeps the pass's plot block.
#include <string>

#include "capacity.h"
#include "format.h"
#include "korven/engine.h"
#include "results_collect.h"

namespace korven {

namespace {

void reject(Analysis& run, const std::string& reason) {
  const std::string block = "\n\n*********************ERROR**********************\n" + reason +
                            "\nTHE ANALYSIS WAS NOT RUN.\n\n";
  run.notes << block;
  run.report << block;
  run.console << block;
  run.status = kStatusInputRejected;
  raiseForRun(run, RunMessage::Severity::Error, "input-rejected", reason);
}

// Messages of a pass whose rows and design search are done.
void raisePassMessages(Analysis& run) {
  using S = RunMessage::Severity;
  const CapacityProject& p = run.project;
  if (run.rows.empty())
    raise(run, S::Warning, "no-capacity-row",
          "the profile is too short for the tip zone of this diameter: no capacity row");
  if (run.needAnotherLayer)
    raise(run, S::Error, "need-another-layer",
          "the design load is not reached within the profile: NEED ANOTHER SOIL LAYER");
  if (!p.designLoadMode && !run.rows.empty() && run.rows.back().Lr < p.DGH)
    raise(run, S::Warning, "proposed-length-below-rows",
          "the proposed length lies below the last capacity row; the last row is taken as the design shaft");
}

// Messages of the load-settlement analysis of the pass's design shaft.
void raiseSettlementMessages(Analysis& run, bool completed) {
  using S = RunMessage::Severity;
  if (!completed) {
    raise(run, S::Error, "settlement-failed",
          "the load-settlement analysis failed (status " + std::to_string(run.status) + "); the run ends here");
  } else if (run.haveDesign && !run.settlementCurve) {
    raise(run, S::Warning, "no-settlement-curve",
          "no load-settlement curve could be computed for the design shaft (see the run notes)");
  }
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
  if (!run.input.layers.empty() && run.input.layers.back().depth < run.input.dgh)
    raiseForRun(run, RunMessage::Severity::Warning, "profile-above-proposed-length",
                "the profile ends above the proposed shaft length: provide soil two diameters below the tip");

  const std::vector<float> diameters = trialDiameters(run.project);
  for (size_t n = 0; n < diameters.size(); ++n) {
    run.pass = static_cast<int>(n);
    run.socketScale = diameters[n] / run.project.DSTART;
    run.geom = shaftGeometry(run.project, diameters[n]);
    writePassHeading(run);
    stepProfile(run);
    const bool rowsFormed = formRowsAndSearch(run);
    raisePassMessages(run);
    if (!rowsFormed) {
      // NEED ANOTHER SOIL LAYER: no plot block for this pass.
      collectPass(run);
      break;
    }
    const bool settled = settleDesignShaft(run);
    raiseSettlementMessages(run, settled);
    if (!settled) {
      // A settlement solver failure ends the analysis at once.
      collectPass(run);
      writePlotFile(run);
      collectRunEnd(run);
      return;
    }
    updateBestShaft(run);
    storePlotBlock(run);
    collectPass(run);
  }
  finishRun(run);
  collectRunEnd(run);
}

}  // namespace korven
