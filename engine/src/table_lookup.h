// Reading the engine's fixed tables (normalized curves, factor tables).
#pragma once

#include <array>
#include <cstddef>

namespace korven {

// Linear interpolation in a table of increasing keys; the end values hold
// outside it.
template <std::size_t N>
float lookup(const std::array<float, N>& keys, const std::array<float, N>& values, float x) {
  if (!(x > keys[0])) return values[0];
  if (x >= keys[N - 1]) return values[N - 1];
  std::size_t k = 1;
  while (k < N - 1 && x > keys[k]) ++k;
  return values[k - 1] + (x - keys[k - 1]) * (values[k] - values[k - 1]) / (keys[k] - keys[k - 1]);
}

}  // namespace korven
