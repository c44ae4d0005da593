// The application's data-file reader on arbitrary bytes, in both reading
// modes: a message and a usable project, never a crash. Whatever was read
// is written again and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "korven/app/project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static korven::app::TProjectModel model;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto mode : {korven::app::ReadMode::Current, korven::app::ReadMode::OlderVersion}) {
    model.OpenProjectText(text, "fuzz.kvd", mode);
    const int rows = model.LayerGrid().RowCount();
    if (rows < 1 || rows > korven::kMaxLayers) std::abort();
    // A project the application holds is always written in a form it reads
    // back completely and writes again unchanged.
    const std::string written = model.ProjectText();
    if (!model.OpenProjectText(written, "fuzz.kvd").empty()) std::abort();
    if (model.ProjectText() != written) std::abort();
  }
  return 0;
}
