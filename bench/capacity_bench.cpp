// Capacity analysis of a realistic project: five layers over 90 ft, three
// trial diameters (3, 3.5 and 4 ft), design load 280 tons.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "analysis.h"
#include "capacity.h"
#include "datafile.h"
#include "text_stream.h"

namespace {

const korven::Project& benchProject() {
  static const korven::Project project = [] {
    std::ifstream in(KORVEN_EXAMPLES "/five-layers-english-asd.kvd", std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return korven::readProject(buf.str());
  }();
  return project;
}

// The whole analysis as the engine runs it: the checks of the project, echo, three diameter passes,
// capacity tables, three t-z curves per diameter, the plot data file, the
// console lines and the text of TZDATA.DAT, all to memory.
void BM_CapacityAnalysisWithSettlement(benchmark::State& state) {
  for (auto _ : state) {
    korven::TextStream report(64 * 1024), plot(32 * 1024), notes(1024), console;
    korven::Analysis run(report, plot, notes, console);
    run.source = benchProject();
    korven::runCapacityAnalysis(run);
    if (run.status != 0) state.SkipWithError("the analysis failed");
    const std::string listing = run.tzListing.text();
    benchmark::DoNotOptimize(report.text().size() + plot.text().size() + listing.size());
  }
}
BENCHMARK(BM_CapacityAnalysisWithSettlement)->Unit(benchmark::kMicrosecond);

// The capacity part alone: echo, then per diameter the depth stepping, the
// rows, the design search and the plot block (no settlement analysis).
void BM_CapacityPasses(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream report, plot, notes, console;
    korven::Analysis run(report, plot, notes, console);
    run.input = korven::engineInput(benchProject());
    run.project = korven::buildProject(run.input);
    korven::writeInputEcho(run);
    for (float d : korven::trialDiameters(run.project)) {
      run.geom = korven::shaftGeometry(run.project, d);
      korven::writePassHeading(run);
      korven::stepProfile(run);
      korven::formRowsAndSearch(run);
      korven::storePlotBlock(run);
    }
    korven::writePlotFile(run);
    benchmark::DoNotOptimize(report.str().size() + plot.str().size());
  }
}
BENCHMARK(BM_CapacityPasses)->Unit(benchmark::kMicrosecond);

// The depth stepping of one diameter over the 90 ft profile.
void BM_DepthStepping(benchmark::State& state) {
  std::ostringstream report, plot, notes, console;
  korven::Analysis run(report, plot, notes, console);
  run.input = korven::engineInput(benchProject());
  run.project = korven::buildProject(run.input);
  korven::convertModuli(run.project);
  run.geom = korven::shaftGeometry(run.project, run.project.DSTART);
  for (auto _ : state) {
    korven::stepProfile(run);
    benchmark::DoNotOptimize(run.steps.QS[static_cast<size_t>(run.steps.mlast)]);
  }
}
BENCHMARK(BM_DepthStepping)->Unit(benchmark::kMicrosecond);

}  // namespace
