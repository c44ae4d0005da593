// Evaluator of numeric entries. Every number the engineer types may be an
// arithmetic expression: 12*2.5, sqrt(2)*pi, $1F, 4!.
//
// The evaluator rewrites text: parenthesised groups are evaluated first and
// replaced by the text of their value, the remaining text is split at
// operators into operands, and the operators are applied in four precedence
// passes (^; * / % &; + - |; =), each result written back as text with 18
// significant digits. Function names bind to the operand text that follows
// them, so sqrt16+9 is 13 while sqrt(16+9) is 5.
#pragma once

#include <string_view>

namespace korven {

// Prefix of every evaluator message; the reason follows after a carriage
// return.
inline constexpr std::string_view kEvaluateErrorPrefix = "Entry could not be evaluated:\r";

// Evaluates an entry. Numbers are read, and intermediate values written, with
// `decimalSeparator`.
//
// Throws AssignmentError with a message starting with kEvaluateErrorPrefix:
// for the six malformed-entry cases, and also for floating-point faults
// (division by zero, an invalid operation such as the square root of a
// negative number, overflow), whose reasons are "floating point division by
// zero", "invalid floating point operation" and "floating point overflow".
// The result is always a finite number.
long double EvaluateEntry(std::string_view text, char decimalSeparator);

// Evaluates with the user's decimal separator (UserDecimalSeparator()).
long double EvaluateEntry(std::string_view text);

}  // namespace korven
