// The t-z load-settlement analysis of a 50 ft shaft in 50 elements.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "tz.h"
#include "tz_model.h"

namespace {

// A 3 ft shaft, 50 ft long, in sand over clay over sand, as the capacity
// analysis hands it over: one step per foot, zones from first to last step.
korven::TzInput fiftyElementShaft(float D = 3.0f) {
  korven::TzInput in;
  struct Layer {
    int soil;
    float top, bottom, sideTop, sideBottom;
  };
  const Layer layers[] = {{1, 0, 15, 0.2f, 0.6f}, {2, 15, 35, 0.8f, 1.1f}, {1, 35, 70, 0.9f, 1.6f}};
  for (const Layer& l : layers) {
    in.layers.push_back({l.soil, l.top + 1.0f, l.bottom, l.sideTop, l.sideBottom, 10 * l.sideTop, 10 * l.sideBottom});
    for (float z = l.top + 1.0f; z <= l.bottom; z += 1.0f)
      in.steps.push_back({z, l.sideTop + (l.sideBottom - l.sideTop) * (z - l.top) / (l.bottom - l.top)});
  }
  in.M = 50;
  in.L = 50.0f;
  in.D = in.Db = D;
  in.QB = 380.0f;
  in.Ec = 3.6e6f;
  in.IUNIT = 1;
  return in;
}

// One 15-point curve: the curves of KCURVE and the column march.
void BM_TzCurve50Elements(benchmark::State& state) {
  const korven::TzModel model = korven::buildTzModel(fiftyElementShaft());
  std::array<korven::TzSolution, korven::kTzPoints> points{};
  int KCURVE = 1;
  for (auto _ : state) {
    const korven::TzCurveSet curves = korven::buildTzCurves(model, KCURVE);
    bool ok = korven::marchTz(model, curves, points);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(points);
    KCURVE = KCURVE % 3 + 1;
  }
}
BENCHMARK(BM_TzCurve50Elements);

// Conversions and everything that does not depend on the curve number, once per diameter.
void BM_TzPrepare(benchmark::State& state) {
  const korven::TzInput in = fiftyElementShaft();
  for (auto _ : state) {
    korven::TzPrepared shaft = korven::prepareTz(in);
    benchmark::DoNotOptimize(&shaft);
  }
}
BENCHMARK(BM_TzPrepare);

// The t-z part of a three-diameter project: three prepared shafts, nine
// TZSETTLE calls with their report tables, counters lines and TZDATA.DAT.
void BM_TzThreeDiametersNineCurves(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "korven-tz-bench";
  std::filesystem::create_directories(folder);
  const korven::TzInput inputs[3] = {fiftyElementShaft(3.0f), fiftyElementShaft(3.5f), fiftyElementShaft(4.0f)};
  korven::SettlementCurves LSCURVE;
  for (auto _ : state) {
    std::ostringstream report, notes;
    korven::TzOutputs out{report, notes, folder, LSCURVE};
    int status = 0;
    for (const korven::TzInput& in : inputs) {
      const korven::TzPrepared shaft = korven::prepareTz(in);
      for (int KCURVE = 1; KCURVE <= 3 && status == 0; ++KCURVE) korven::TZSETTLE(shaft, KCURVE, out, status);
    }
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_TzThreeDiametersNineCurves)->Unit(benchmark::kMicrosecond);

}  // namespace
