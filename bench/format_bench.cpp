// The fixed-layout fields of the report, the plot data file and TZDATA.DAT:
// a thousand figures of single precision, as the analysis prints them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "format.h"

namespace {

// Seed 3 gives the same thousand figures on every run. Their magnitudes spread evenly in exponent
// from 1e-4 to 1e6, and about one in four is negative, so an exponent of 2.5 yields about 316.2 or
// -316.2.
std::vector<float> figures() {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> exponent(-4.0f, 6.0f);
  std::vector<float> v(1000);
  for (float& x : v) x = std::pow(10.0f, exponent(random)) * (random() % 4 == 0 ? -1.0f : 1.0f);
  return v;
}

void BM_ExponentFields(benchmark::State& state) {
  const std::vector<float> values = figures();
  std::string line;
  line.reserve(20 * values.size());
  // The buffer is reserved before timing and only cleared inside it, so the timed work is the
  // formatting rather than growing the string.
  for (auto _ : state) {
    line.clear();
    for (float v : values) korven::fmt::appendE(line, v, 16, 4);
    benchmark::DoNotOptimize(line.data());
  }
  // Items are the figures formatted, so items_per_second reads as fields per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ExponentFields);

void BM_FixedFields(benchmark::State& state) {
  const std::vector<float> values = figures();
  std::string line;
  line.reserve(20 * values.size());
  for (auto _ : state) {
    line.clear();
    for (float v : values) korven::fmt::appendF(line, v, 12, 2);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FixedFields);

}  // namespace
