// A whole analysis on an arbitrary data file, its outputs kept in memory.
// Never a crash, a hang or an escaping exception; every failed run says why;
// and no output holds a figure that is not a finite number or that does not
// fit its field (the engine's last guard turns such a run into an internal
// error, which is a finding: a check that should have named the input is
// missing). The JSON document of the results always parses.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "analyse_text.h"
#include "korven/engine.h"
#include "results_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The folder of the t-z listing, removed when the process ends.
  static const struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("korven-fuzz-run-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } folder;
  const std::filesystem::path& dir = folder.path;
  static const korven::RunFiles files{dir / "f.kvd", dir / "f.kvo", dir / "f.kvp", dir / "f.kvr", dir};
  static korven::RunResults results;
  static const korven::RunOptions options = [] {
    korven::RunOptions o;
    o.results = &results;
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    o.when = when;
    return o;
  }();
  const korven::RunTexts run =
      korven::analyseText(std::string_view(reinterpret_cast<const char*>(data), size), files, options);
  // A run that completed with errors (an ERROR block of its input checks)
  // has no reason by design: its notes and messages say what they found.
  const bool finding = run.outcome.status == korven::kStatusInternal ||
                       (run.outcome.status != korven::kStatusOk &&
                        run.outcome.status != korven::kStatusCompletedWithErrors && run.outcome.reason.empty()) ||
                       (run.outcome.status == korven::kStatusCompletedWithErrors && run.outcome.errors == 0);
  if (finding) {
    // KORVEN_FUZZ_SHOW=1 shows what the finding ran: the data file and the outputs.
    if (std::getenv("KORVEN_FUZZ_SHOW"))
      std::fprintf(stderr, "---- data file\n%s\n---- status %d: %s\n---- report\n%s\n---- notes\n%s\n",
                   std::string(std::string_view(reinterpret_cast<const char*>(data), size)).c_str(), run.outcome.status, run.outcome.reason.c_str(), run.report.c_str(),
                   run.notes.c_str());
    std::abort();
  }

  // Whatever the data file held (a title with broken UTF-8, figures without
  // a finite value), the document of the results is well-formed JSON of
  // format 1 with the run's status.
  const std::string text = korven::cli::resultsJson(results, {"korven", "f.kvd", "status"});
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || doc.value("format", 0) != korven::cli::kJsonFormat) std::abort();
  if (doc["status"].value("code", -1) != run.outcome.status) std::abort();
  korven::cli::capacityCsv(results);
  korven::cli::settlementCsv(results);
  return 0;
}
