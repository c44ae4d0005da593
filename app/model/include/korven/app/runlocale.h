// The numeric locale of an analysis run.
#pragma once

#include <string>

namespace korven::app {

// Forces "." as the decimal separator while the engine runs: LC_NUMERIC is
// set to "C" and the separator the entries use (korven::UserDecimalSeparator)
// to "."; the destructor restores both, whatever way the run ends.
class TRunNumericLocale {
 public:
  TRunNumericLocale();
  ~TRunNumericLocale();
  TRunNumericLocale(const TRunNumericLocale&) = delete;
  TRunNumericLocale& operator=(const TRunNumericLocale&) = delete;

 private:
  std::string numeric_;
  char separator_;
};

}  // namespace korven::app
