// Exported entry point of korvencalc: reads names.dat in the current folder
// and runs one analysis. Nothing escapes across the C boundary.
#include <iostream>

#include "korven/console.h"
#include "korven/engine.h"
#include "korven/ishaft.h"

namespace {

constexpr std::int32_t kRequestAnalysis = 17;

std::int32_t runRequest(std::int32_t requestCode) {
  if (requestCode != kRequestAnalysis) return korven::kStatusBadRequest;
  try {
    // The title and the file names reach a console as written.
    korven::ConsoleOutput console(std::cout, true);
    return korven::runFromNamesFile("names.dat", std::cin, &std::cout);
  } catch (...) {
    return korven::kStatusInternal;
  }
}

}  // namespace

extern "C" {
KORVEN_EXPORT std::int32_t ISHAFT(std::int32_t requestCode) { return runRequest(requestCode); }
KORVEN_EXPORT std::int32_t _ISHAFT(std::int32_t requestCode) { return runRequest(requestCode); }
}
