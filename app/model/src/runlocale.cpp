/*
 * While an object lives, the C numeric locale is "C" and the application's decimal separator is
 * '.'; the destructor restores the previous locale name and separator.
 */
#include "korven/app/runlocale.h"

#include <clocale>

#include "korven/units/numtext.h"

namespace korven::app {

TRunNumericLocale::TRunNumericLocale() : separator_(UserDecimalSeparator()) {
  if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) numeric_ = current;
  std::setlocale(LC_NUMERIC, "C");
  SetUserDecimalSeparator('.');
}

TRunNumericLocale::~TRunNumericLocale() {
  if (!numeric_.empty()) std::setlocale(LC_NUMERIC, numeric_.c_str());
  SetUserDecimalSeparator(separator_);
}

}  // namespace korven::app
