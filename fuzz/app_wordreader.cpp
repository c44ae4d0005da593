// The word reader on arbitrary bytes, read as integers, reals and lines: a
// value or an input error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "korven/input/wordreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korven::TWordReader reader;
  reader.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  // The first byte chooses the order of reads, so that every kind meets
  // every kind of word.
  const unsigned pattern = size ? data[0] : 0;
  for (int i = 0; i < 64 && !reader.AtEnd(); ++i) {
    try {
      switch ((pattern >> (i % 4 * 2)) & 3u) {
        case 0: reader.ReadInteger(); break;
        case 1: reader.ReadFloat(); break;
        case 2: reader.ReadLine(); break;
        default: reader.NextWord(); break;
      }
    } catch (const korven::InOutError&) {
    }
    reader.WordCount();
  }
  return 0;
}
