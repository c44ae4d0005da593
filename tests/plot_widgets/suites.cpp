/*
 * Keeps the registry of named suite makers in a function-local static.
 */
#include "suites.h"

namespace korven::plot::test {

std::vector<std::pair<const char*, SuiteMaker>>& Suites() {
  static std::vector<std::pair<const char*, SuiteMaker>> suites;
  return suites;
}

}  // namespace korven::plot::test
