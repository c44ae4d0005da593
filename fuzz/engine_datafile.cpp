// The engine's data-file reader on arbitrary bytes: a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    korven::readDataFile(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const korven::DataFileError&) {
  }
  return 0;
}
