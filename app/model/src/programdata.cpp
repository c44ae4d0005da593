/*
 * Maps the indices 0 to 6 onto seven shaft fields of TProgramData, so callers can read or write
 * them by position; any other index throws std::out_of_range.
 */
#include "korven/app/programdata.h"

#include <stdexcept>

namespace korven::app {

long double& TProgramData::ShaftValue(int index) {
  switch (index) {
    case 0: return DSTART;
    case 1: return DIALIM;
    case 2: return RATIO;
    case 3: return BELANGL;
    case 4: return TOPLENG;
    case 5: return BS;
    case 6: return Ec;
    default: throw std::out_of_range("Shaft value index out of range");
  }
}

long double TProgramData::ShaftValue(int index) const {
  return const_cast<TProgramData*>(this)->ShaftValue(index);
}

}  // namespace korven::app
