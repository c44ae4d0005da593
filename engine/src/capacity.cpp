// Driver of the axial capacity analysis: checks and echoes the input,
// converts it to internal units, and runs the diameter loop; each pass steps
// down the profile, forms the capacity rows, finds the design shaft, runs the
// load-settlement analysis of that shaft and keeps the pass's plot block.
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "capacity.h"
#include "format.h"
#include "korven/check.h"
#include "korven/engine.h"
#include "results_collect.h"

namespace korven {

namespace {

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A message of several lines as one line of the results.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// An error block in the run notes, the report and the console; the run ends
// with kStatusInputRejected. `field`: the input value it concerns.
void writeErrorBlock(Analysis& run, const std::string& reason, const char* closing, const char* code,
                     std::optional<FieldId> field = std::nullopt) {
  const std::string block =
      "\n\n*********************ERROR**********************\n" + reason + "\n" + closing + "\n\n";
  run.notes << block;
  run.report << block;
  run.console << block;
  run.status = kStatusInputRejected;
  run.failure = firstLine(reason);
  raiseForRun(run, RunMessage::Severity::Error, code, oneLine(reason), field);
}

// A warning block in the run notes and the report.
void writeWarningBlock(Analysis& run, const std::string& text, std::optional<FieldId> field) {
  const std::string block = "\n\n*********************WARNING**********************\n" + text + "\n\n\n";
  run.notes << block;
  run.report << block;
  raiseForRun(run, RunMessage::Severity::Warning, "input-warning", oneLine(text), field);
}

// The field of a problem of the checks, unless it concerns none (a note of
// the data file's reader).
std::optional<FieldId> fieldOf(const Problem& problem) {
  if (problem.kind == "file") return std::nullopt;
  return problem.field;
}

// Messages of a pass whose rows and design search are done (besides its
// findings).
void raisePassMessages(Analysis& run) {
  using S = RunMessage::Severity;
  const CapacityProject& p = run.project;
  if (!p.designLoadMode && !run.rows.empty() && run.rows.back().Lr < p.DGH)
    raise(run, S::Warning, "proposed-length-below-rows",
          "the proposed length lies below the last capacity row; the last row is taken as the design shaft");
}

// Messages of the load-settlement analysis of the pass's design shaft.
void raiseSettlementMessages(Analysis& run, bool completed) {
  using S = RunMessage::Severity;
  if (!completed) {
    std::string text = "the load-settlement analysis failed (status " + std::to_string(run.status) + "); the run ends here";
    // A curve or a tip beyond the soil profile: the message names the layer
    // and the depth, and says what to change.
    if (!run.failureAdvice.empty()) {
      // As one message of the results: no capital, no closing period.
      std::string advice = run.failureAdvice;
      if (advice.back() == '.') advice.pop_back();
      advice[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(advice[0])));
      text += ": " + advice;
    }
    raise(run, S::Error, "settlement-failed", text, run.failureLayer, run.failureDepthFt);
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

// The load-settlement curves the plot block of the pass will carry must be
// finite numbers.
void checkSettlementCurves(const Analysis& run) {
  const int curves = run.NSET > 1 ? 3 : 1;
  for (int c = 0; c < curves; ++c) {
    for (const SettlementPoint& pt : run.LSCURVE.curve[static_cast<size_t>(c)]) {
      if (std::isfinite(pt.topLoad) && std::isfinite(pt.topMovement) && std::isfinite(pt.tipLoad) &&
          std::isfinite(pt.tipMovement))
        continue;
      const float length = run.project.si ? kFeetPerMetre : 1.0f;
      throw AnalysisStopped("THE LOAD-SETTLEMENT CURVE OF THE SHAFT OF" + fmt::F(run.geom.D / length, 8, 3) +
                            (run.project.si ? " M" : " FT") + " DIAMETER (TIP IN " +
                            layerName(run, run.designTipLayer) + ") IS NOT A FINITE NUMBER.\n" +
                            "CHECK THE VALUES OF " + layerName(run, run.designTipLayer) +
                            ", THE SHAFT DIAMETERS AND THE MODULUS Ec.");
    }
  }
}

void runPasses(Analysis& run) {
  // The checks of the project: the first error refuses it, every warning
  // gets a block.
  const std::vector<Problem> problems = check(run.source);
  if (const Problem* error = firstError(problems)) {
    writeErrorBlock(run, error->message, "THE ANALYSIS WAS NOT RUN.", "input-rejected", fieldOf(*error));
    return;
  }
  const std::string reason = rejectionReason(run.input);
  if (!reason.empty()) {
    writeErrorBlock(run, reason, "THE ANALYSIS WAS NOT RUN.", "input-rejected");
    return;
  }
  for (const Problem& warning : problems) {
    // The echo says that the profile ends above the proposed length, in
    // its place; a straight shaft by its ratio gets a line below.
    if (warning.kind == "shallow-profile" || warning.kind == "ratio-below-one") continue;
    writeWarningBlock(run, warning.message, fieldOf(warning));
  }
  // A ratio below 1 changes nothing in the report or the plot data: only
  // the run notes tell the user that no bell was analysed.
  for (const Problem& note : problems) {
    if (note.kind != "ratio-below-one") continue;
    run.notes << note.message << "\n";
    raiseForRun(run, RunMessage::Severity::Warning, "ratio-below-one", note.message.substr(note.message.find(' ') + 1),
                note.field);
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
    if (run.settlementCurve) checkSettlementCurves(run);
    updateBestShaft(run);
    storePlotBlock(run);
    collectPass(run);
  }
  finishRun(run);
  collectRunEnd(run);
}

}  // namespace

std::string layerName(const Analysis& run, int layer) {
  static const char* const kNames[] = {"",           "SAND",      "CLAY",        "CLAY SHALE",    "STRONG ROCK",
                                       "DECOMPOSED ROCK", "WEAK ROCK", "STRONG ROCK", "GRAVELLY SAND", "GRAVEL"};
  const auto& layers = run.project.layers;
  const int type = layer >= 1 && static_cast<size_t>(layer) < layers.size() ? layers[static_cast<size_t>(layer)].type : 0;
  std::string name = "LAYER " + std::to_string(layer);
  if (type >= 1 && type <= 9) name += std::string(" (") + kNames[type] + ")";
  return name;
}

void runCapacityAnalysis(Analysis& run) {
  run.input = engineInput(run.source);
  if (run.results) collectInput(*run.results, run.source);
  try {
    runPasses(run);
  } catch (const AnalysisStopped& e) {
    // A figure the analysis cannot carry on with: the passes finished so far
    // keep their plot blocks.
    writeErrorBlock(run, e.what(), "THE ANALYSIS WAS STOPPED.", "analysis-stopped");
    writePlotFile(run);
    collectRunEnd(run);
  }
  // TZDATA.DAT, the curves of the latest t-z call of the run, is written by
  // the caller with the other outputs (run.tzListing).
}

}  // namespace korven
