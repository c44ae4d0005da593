// The calculation report of a large run: 20 trial diameters with about 150
// capacity rows each (some 3,200 rows of tables), every graph and the notes.
// Three steps, timed apart and together: taking the run up from its files
// (the analysis once more in memory, held against the files), laying out the
// pages, and writing them as PDF.
//
//   build/bench/korven_report_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "korven/engine.h"
#include "korven/report/report.h"

namespace fs = std::filesystem;

namespace {

// Shaft length 152 ft given; diameters 2 to 11.5 ft; clay over sand over
// clay to 185 ft.
constexpr const char* kProject =
    "Report benchmark: 20 diameters of about 150 rows\n"
    "1\n"
    "2 1 1 1 1 2\n"
    "2 11.5 0 0 0 0 4000000\n"
    "3 10 152 2 3\n"
    "2 60\n"
    "0 120 0.0 1000 0 0 0 1 1\n"
    "0 120 0.0 2000 0 0 0 1 1\n"
    "0 0\n"
    "1 120\n"
    "0.0 115 32 0.0 15 0 0 1 1\n"
    "0.0 120 36 0.0 40 0 0 1 1\n"
    "2\n"
    "0 0\n"
    "2 185\n"
    "0 125 0.0 3000 0 0 0 1 1\n"
    "0 125 0.0 5000 0 0 0 1 1\n"
    "0 0\n";

const fs::path& Project() {
  static const fs::path input = [] {
    const fs::path dir = fs::temp_directory_path() / "korven-report-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path kvd = dir / "large.kvd";
    std::ofstream(kvd) << kProject;
    korven::RunFiles files{kvd, dir / "large.kvo", dir / "large.kvp", dir / "large.kvr", dir};
    korven::analyse(files);
    return kvd;
  }();
  return input;
}

std::unique_ptr<korven::report::TReportSource> Load(benchmark::State& state) {
  std::string error;
  auto source = korven::report::LoadReportSource(Project(), "korven bench", error);
  if (!source) state.SkipWithError(error.c_str());
  return source;
}

void Rows(benchmark::State& state, const korven::report::TReportSource& source) {
  size_t rows = 0;
  for (const auto& d : source.Run.results.diameters) rows += d.rows.size();
  state.counters["diameters"] = static_cast<double>(source.Run.results.diameters.size());
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ReportTakeUpRun(benchmark::State& state) {
  for (auto _ : state) {
    auto source = Load(state);
    benchmark::DoNotOptimize(source.get());
  }
}
BENCHMARK(BM_ReportTakeUpRun)->Unit(benchmark::kMillisecond);

void BM_ReportLayOutPages(benchmark::State& state) {
  auto source = Load(state);
  if (!source) return;
  int pages = 0;
  for (auto _ : state) {
    korven::report::TReport report(*source, korven::report::TPaper::A4);
    pages = report.PageCount();
  }
  Rows(state, *source);
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportLayOutPages)->Unit(benchmark::kMillisecond);

void BM_ReportWritePdf(benchmark::State& state) {
  auto source = Load(state);
  if (!source) return;
  const korven::report::TReport report(*source, korven::report::TPaper::A4);
  size_t bytes = 0;
  for (auto _ : state) bytes = korven::report::ReportPdf(report, "bench", nullptr).size();
  state.counters["pages"] = report.PageCount();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportWritePdf)->Unit(benchmark::kMillisecond);

// What korven-report does for a run whose files are up to date.
void BM_ReportWhole(benchmark::State& state) {
  for (auto _ : state) {
    auto source = Load(state);
    if (!source) return;
    const korven::report::TReport report(*source, korven::report::TPaper::A4);
    benchmark::DoNotOptimize(korven::report::ReportPdf(report, "bench", nullptr).size());
  }
}
BENCHMARK(BM_ReportWhole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
