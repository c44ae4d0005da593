// A whole analysis on an arbitrary data file: never a crash, never a hang;
// and the JSON document of its results always parses.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "korven/engine.h"
#include "results_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("korven-fuzz-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  {
    std::ofstream out(dir / "f.kvd", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  korven::RunFiles files{dir / "f.kvd", dir / "f.kvo", dir / "f.kvp", dir / "f.kvr", dir};
  korven::RunResults results;
  korven::RunOptions options;
  options.results = &results;
  korven::runAnalysis(files, options);

  // Whatever the data file held (a title with broken UTF-8, figures without
  // a finite value), the document must be well-formed JSON of format 1.
  const std::string text = korven::cli::resultsJson(results, {"korven", "f.kvd", "status"});
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || doc.value("format", 0) != korven::cli::kJsonFormat) std::abort();
  korven::cli::capacityCsv(results);
  korven::cli::settlementCsv(results);
  return 0;
}
