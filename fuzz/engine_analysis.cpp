// A whole analysis on an arbitrary data file: never a crash, never a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "korven/engine.h"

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
  korven::runAnalysis(files);
  return 0;
}
