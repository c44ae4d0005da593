// The names.dat reader on arbitrary bytes: never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  korven::RunRequest request = korven::readRunRequest(in);
  for (const auto& p : request.paths)
    if (p.size() > 255) __builtin_trap();
  return 0;
}
