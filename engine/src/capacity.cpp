// Capacity analysis driver (being built): reading is done by the caller.
#include "analysis.h"

namespace korven {

void runCapacityAnalysis(Analysis& run) {
  run.notes << "\n THE CAPACITY ANALYSIS IS NOT AVAILABLE IN THIS BUILD.\n";
  run.status = 13;
}

}  // namespace korven
