// The exception raised for an entry that cannot be assigned: by the
// expression evaluator, by the validation of numeric edits and by grid-table
// cells. User-interface code catches exactly this class and shows its message
// in an information box.
#pragma once

#include <stdexcept>
#include <string>

namespace korven {

class AssignmentError : public std::runtime_error {
 public:
  explicit AssignmentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace korven
