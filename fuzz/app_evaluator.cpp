// The expression evaluator on arbitrary entries: a value or an assignment
// error, never a crash, and never a value that is not finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "korven/input/assignerror.h"
#include "korven/input/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (char separator : {'.', ','}) {
    try {
      const long double value = korven::EvaluateEntry(text, separator);
      if (!std::isfinite(value)) std::abort();
    } catch (const korven::AssignmentError&) {
    }
  }
  return 0;
}
