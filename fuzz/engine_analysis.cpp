// A whole analysis on an arbitrary data file, its outputs kept in memory.
// Never a crash, a hang or an escaping exception; every failed run says why;
// and no output holds a figure that is not a finite number or that does not
// fit its field (the engine's last guard turns such a run into an internal
// error, which is a finding: a check that should have named the input is
// missing).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "analyse_text.h"
#include "korven/engine.h"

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
  static const korven::RunOptions options = [] {
    korven::RunOptions o;
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    o.when = when;
    return o;
  }();
  const korven::RunTexts run =
      korven::analyseText(std::string_view(reinterpret_cast<const char*>(data), size), files, options);
  if (run.outcome.status == korven::kStatusInternal) std::abort();
  if (run.outcome.status != korven::kStatusOk && run.outcome.reason.empty()) std::abort();
  return 0;
}
