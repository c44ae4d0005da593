// A batch of projects as `korven run -j N` runs it: every example project
// copied 200 times (1,800 projects), each copy in a folder of its own, analysed by N threads
// that take the next project as they finish one. Each run reads its data
// file and replaces its report, plot data file and run notes and writes
// TZDATA.DAT (four files a project), as the runner does. The figure to read
// is items_per_second: projects per second (wall clock). The batch is as
// large as a real one on purpose: with a few dozen projects each output is
// replaced while the system is still writing the previous one to the disk,
// which measures the disk rather than the runner.
//
//   build/bench/korven_bench --benchmark_filter=Batch
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "korven/engine.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCopies = 200;

struct Batch {
  fs::path root;
  std::vector<korven::RunFiles> projects;

  Batch() {
    root = fs::temp_directory_path() / "korven-batch-bench";
    fs::remove_all(root);
    int n = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
      for (const auto& entry : fs::directory_iterator(KORVEN_EXAMPLES)) {
        if (entry.path().extension() != ".kvd") continue;
        const fs::path folder = root / std::to_string(n++);
        fs::create_directories(folder);
        const fs::path input = folder / "p.kvd";
        fs::copy_file(entry.path(), input);
        projects.push_back(korven::RunFiles{input, folder / "p.kvo", folder / "p.kvp", folder / "p.kvr", folder});
      }
    }
  }
  ~Batch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// Runs the whole batch with `threads` workers; false when a run failed.
bool runBatch(const std::vector<korven::RunFiles>& projects, unsigned threads) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto worker = [&] {
    for (size_t i = next++; i < projects.size(); i = next++) {
      korven::RunResults results;
      korven::RunOptions options;
      options.results = &results;
      if (korven::analyse(projects[i], options).status != korven::kStatusOk) ok = false;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  return ok;
}

void BM_Batch(benchmark::State& state) {
  static const Batch batch;
  const auto threads = static_cast<unsigned>(state.range(0));
  runBatch(batch.projects, threads);  // the outputs exist from here on, as in a rerun
  for (auto _ : state) {
    if (!runBatch(batch.projects, threads)) state.SkipWithError("a run of the batch failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batch.projects.size()));
}
BENCHMARK(BM_Batch)->Arg(1)->Arg(2)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
