// Reading a data file held in memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "datafile.h"

// The file is read once, before timing, so each iteration measures only readDataFile parsing the
// same text held in memory.
static void BM_ReadDataFile(benchmark::State& state) {
  std::ifstream in(KORVEN_EXAMPLES "/sand-clay-english.kvd", std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  std::string text = buf.str();
  for (auto _ : state) {
    auto input = korven::readDataFile(text);
    benchmark::DoNotOptimize(input);
  }
}
BENCHMARK(BM_ReadDataFile);
