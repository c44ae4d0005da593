/*
 * Evaluates a typed numeric entry as an arithmetic expression and returns its value as a long
 * double. Any error throws AssignmentError with a common prefix. Entry removes blanks and replaces
 * each innermost parenthesised group with its value written as text, repeating until no ")"
 * remains. Flat then splits the text into operand strings and operator characters and reduces them
 * in four precedence passes, writing each intermediate result back as text. Operand turns one
 * operand string into a number by peeling function-name prefixes and a trailing "!", then reading
 * a constant, a "$" hex integer or a decimal number. One decimal separator is fixed per Evaluator
 * and is used both to parse and to write intermediate text.
 */
#include "korven/input/evaluator.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "korven/input/assignerror.h"
#include "korven/units/numtext.h"

namespace korven {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kEuler = 2.718281828459045235360287471352662498L;
// Intermediate values are written back into the entry with this many digits.
constexpr int kIntermediateDigits = 18;

constexpr std::string_view kBlankEntry = "entry cannot be blank";
constexpr std::string_view kUnmatchedParentheses = "() (parentheses) do not match";
constexpr std::string_view kInvalidExpression = "invalid expression";
constexpr std::string_view kInvalidCharacters = "invalid character(s) in expression";
constexpr std::string_view kInvalidHex = "invalid use of $ (hex function)";
constexpr std::string_view kFactorialOfFraction = "! (factoral) applicable to integers only";
constexpr std::string_view kDivisionByZero = "floating point division by zero";
constexpr std::string_view kInvalidOperation = "invalid floating point operation";
constexpr std::string_view kOverflow = "floating point overflow";
constexpr std::string_view kIntegerDivisionByZero = "division by zero";

// Every evaluation error goes through here, so each message carries kEvaluateErrorPrefix ahead of
// the specific reason.
[[noreturn]] void Fail(std::string_view reason) {
  throw AssignmentError(std::string(kEvaluateErrorPrefix) + std::string(reason));
}

// A computed value must be finite: NaN is an invalid operation, an infinity
// an overflow.
long double Checked(long double value) {
  if (std::isnan(value)) Fail(kInvalidOperation);
  if (std::isinf(value)) Fail(kOverflow);
  return value;
}

// A zero divisor is reported as division by zero before dividing. Any other result still goes
// through Checked.
long double Reciprocal(long double x) {
  if (x == 0) Fail(kDivisionByZero);
  return Checked(1.0L / x);
}

enum class Function {
  ArcTanH, ArcTan, CoTan, TanH, Tan, ArcCosH, ArcCos, CosH, CoSec, Cos, Sec, ArcSinH, ArcSin,
  SinH, Sin, Csc, Abs, Frac, Int, Ln, Round, Ceil, Floor, Log, Sqrt, Factorial
};

struct FunctionName {
  std::string_view name;
  Function function;
};

// Tested in this order; the first prefix that matches wins, so longer names
// that start with a shorter one come first ("cosec" before "cos").
constexpr std::array<FunctionName, 25> kFunctions{{
    {"arctanh", Function::ArcTanH}, {"arctan", Function::ArcTan}, {"cotan", Function::CoTan},
    {"tanh", Function::TanH},       {"tan", Function::Tan},       {"arccosh", Function::ArcCosH},
    {"arccos", Function::ArcCos},   {"cosh", Function::CosH},     {"cosec", Function::CoSec},
    {"cos", Function::Cos},         {"sec", Function::Sec},       {"arcsinh", Function::ArcSinH},
    {"arcsin", Function::ArcSin},   {"sinh", Function::SinH},     {"sin", Function::Sin},
    {"csc", Function::Csc},         {"abs", Function::Abs},       {"frac", Function::Frac},
    {"int", Function::Int},         {"ln", Function::Ln},         {"round", Function::Round},
    {"ceil", Function::Ceil},       {"floor", Function::Floor},   {"log", Function::Log},
    {"sqrt", Function::Sqrt},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Needs an exact, case-insensitive match with a whole table name. Flat uses it to decide that a
// minus right after "sin" or "log" is the argument's sign.
bool IsFunctionName(std::string_view text) {
  const std::string lower = Lower(text);
  for (const auto& f : kFunctions)
    if (lower == f.name) return true;
  return false;
}

// Keeps ceil and floor results inside the signed 32-bit range. For example, floor(3e9) fails as an
// overflow instead of returning a number no int can hold.
long double ToInt32(long double x) {
  if (x < -2147483648.0L || x > 2147483647.0L) Fail(kOverflow);
  return x;
}

// An exact half goes to the even neighbour. For 2.5, round gives 3, but the fraction is 0.5, so
// the result is 2*round(1.25) = 2. For -2.5 it is 2*round(-1.25) = -2, and for 3.5 it is
// 2*round(1.75) = 4.
long double RoundHalfEven(long double x) {
  long double r = std::round(x);  // halves away from zero
  if (std::fabs(x - std::trunc(x)) == 0.5L) r = 2.0L * std::round(x / 2.0L);
  return r;
}

// Applies one prefix function or the factorial to an already computed value. Results that can be
// NaN or infinite pass through Checked.
long double Apply(Function f, long double x) {
  switch (f) {
    case Function::ArcTanH:
      // atanh(±1) is infinite, so it is reported as division by zero instead of the overflow
      // Checked would give.
      if (std::fabs(x) == 1) Fail(kDivisionByZero);
      return Checked(std::atanh(x));
    case Function::ArcTan: return Checked(std::atan(x));
    // The tangent is checked first. A zero tangent then fails in Reciprocal as division by zero.
    case Function::CoTan: return Reciprocal(Checked(std::tan(x)));
    case Function::TanH: return Checked(std::tanh(x));
    case Function::Tan: return Checked(std::tan(x));
    case Function::ArcCosH: return Checked(std::acosh(x));
    case Function::ArcCos: return Checked(std::acos(x));
    case Function::CosH: return Checked(std::cosh(x));
    case Function::CoSec:
    case Function::Csc: return Reciprocal(Checked(std::sin(x)));
    case Function::Cos: return Checked(std::cos(x));
    case Function::Sec: return Reciprocal(Checked(std::cos(x)));
    case Function::ArcSinH: return Checked(std::asinh(x));
    case Function::ArcSin: return Checked(std::asin(x));
    case Function::SinH: return Checked(std::sinh(x));
    case Function::Sin: return Checked(std::sin(x));
    case Function::Abs: return std::fabs(x);
    case Function::Frac: return x - std::trunc(x);
    case Function::Int: return std::trunc(x);
    case Function::Ln:
      if (x == 0) Fail(kDivisionByZero);
      return Checked(std::log(x));
    case Function::Round: return RoundHalfEven(x);
    case Function::Ceil: return ToInt32(std::ceil(x));
    case Function::Floor: return ToInt32(std::floor(x));
    case Function::Log:
      if (x == 0) Fail(kDivisionByZero);
      return Checked(std::log10(x));
    case Function::Sqrt: return Checked(std::sqrt(x));
    case Function::Factorial: {
      // Only whole numbers are accepted, so 3.5! fails while 5! multiplies 5*4*3*2 = 120.
      if (x != std::trunc(x)) Fail(kFactorialOfFraction);
      long double result = 1.0L;
      for (long double k = std::fabs(x); k > 1.0L; k -= 1.0L) {
        result *= k;
        // Checked after each multiplication, so a large argument stops at the first step that
        // overflows and does not run on with an infinity.
        if (std::isinf(result)) Fail(kOverflow);
      }
      return x < 0 ? -result : result;
    }
  }
  // Reached only for a value outside the listed enumerators, since every listed one returns inside
  // the switch.
  return x;
}

// Returns the digit's value 0 to 15, or -1 for any other character, which ReadHex treats as an
// error.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "$" followed by a hexadecimal integer of at most 32 bits, read as a signed
// 32-bit integer ($FFFFFFFF is -1, the form a negative number is shown in).
long double ReadHex(std::string_view text) {
  // Skips the leading "$". A lone "$" leaves no digits and fails.
  std::string_view digits = text.substr(1);
  if (digits.empty()) Fail(kInvalidHex);
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) Fail(kInvalidHex);
    value = value * 16 + static_cast<unsigned>(d);
    // Checked after every digit, so "$100000000" fails on its ninth digit. Leading zeros keep the
    // value small and are accepted.
    if (value > 0xFFFFFFFFu) Fail(kInvalidHex);
  }
  return static_cast<long double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Holds only the decimal separator. Every method is const, so one Evaluator can be used for any
// number of entries.
class Evaluator {
 public:
  explicit Evaluator(char decimalSeparator) : separator_(decimalSeparator) {}

  // For "2*(3+4)", the first ")" is at 6 and the last "(" before it at 2. The inner "3+4" becomes
  // "7", giving "2*7", and Flat returns 14.
  long double Entry(std::string_view text) const {
    if (text.empty()) Fail(kBlankEntry);
    std::string s;
    s.reserve(text.size());
    for (char c : text)
      if (c != ' ' && c != '\t') s += c;

    // Innermost groups first: the first ")" and the last "(" before it.
    for (std::size_t close; (close = s.find(')')) != std::string::npos;) {
      // A ")" at position 0 has no room for a "(" before it. This test also keeps close-1 from
      // wrapping around.
      const std::size_t open = close == 0 ? std::string::npos : s.rfind('(', close - 1);
      if (open == std::string::npos) Fail(kUnmatchedParentheses);
      // The recursive call evaluates a text with no parentheses, so it goes straight to Flat. An
      // empty "()" fails there as a blank entry.
      const long double value = Entry(std::string_view(s).substr(open + 1, close - open - 1));
      // The group's value is written back as text, so the outer level parses it again like any
      // other operand. A "(" with no matching ")" stays in the text that Flat receives.
      s.replace(open, close - open + 1, Text(value));
    }
    return Flat(s);
  }

 private:
  std::string Text(long double value) const {
    return FormatGeneral(value, kIntermediateDigits, separator_);
  }

  // An "e" or "E" right after a digit or the decimal separator starts the
  // exponent of a number, so a sign after it belongs to the number. After
  // anything else the letter is the constant e.
  bool IsExponentMarker(const std::string& s, std::size_t i) const {
    // Position 0 cannot be an exponent because no digit precedes it. So "e-1" at the start reads
    // as the constant e minus 1.
    if (i == 0 || (s[i] != 'e' && s[i] != 'E')) return false;
    const char before = s[i - 1];
    return (before >= '0' && before <= '9') || before == separator_;
  }

  // The minus is left out on purpose: whether it is an operator or a sign depends on what comes
  // before it, which Flat decides.
  static bool IsOperatorChar(char c) {
    return c == '^' || c == '*' || c == '/' || c == '%' || c == '&' || c == '+' || c == '|' ||
           c == '=';
  }

  // Evaluates a text without closed groups.
  long double Flat(const std::string& s) const {
    // When built, operands and operators alternate: operand i is the left side of operator i and
    // operand i+1 its right side.
    std::vector<std::string> operands;
    std::vector<char> operators;
    if (!s.empty()) {
      std::string operand;
      for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        bool isOperator = IsOperatorChar(c);
        // The plus in "1e+3" stays in the operand so the number keeps its exponent.
        if (c == '+' && i > 0 && IsExponentMarker(s, i - 1)) isOperator = false;  // 1e+3
        if (c == '-') {
          // A minus is a sign when it starts an operand, follows an operator,
          // another minus or a number's exponent letter, or comes right after
          // a function name, the factorial sign or the hexadecimal sign.
          const char before = i == 0 ? '\0' : s[i - 1];
          // "5-3" splits at the minus because the operand "5" is non-empty and "5" is not an
          // operator. In "2*-3" the minus follows "*" and becomes the sign of "-3".
          const bool sign = operand.empty() || IsOperatorChar(before) || before == '-' ||
                            IsExponentMarker(s, i - 1) || IsFunctionName(operand) ||
                            operand == "!" || operand == "$";
          isOperator = !sign;
        }
        if (isOperator) {
          operands.push_back(std::move(operand));
          operand.clear();
          operators.push_back(c);
        } else {
          operand += c;
        }
      }
      operands.push_back(std::move(operand));
    }
    // A blank text, such as an entry of spaces only, gives no operands and fails here as an
    // invalid expression.
    if (operands.size() != operators.size() + 1) Fail(kInvalidExpression);

    // Passes run from the highest precedence down, and each reduces its operators left to right.
    // So "2^3^2" is (2^3)^2 = 64, and "8/2/2" is 2.
    ApplyPass(operands, operators, "^");
    ApplyPass(operands, operators, "*/%&");
    ApplyPass(operands, operators, "+-|");
    ApplyPass(operands, operators, "=");
    return Operand(operands.front());
  }

  // Each reduced pair is merged into one operand holding the result as text, and its operator is
  // removed. The index stays put so the new operand meets the next operator.
  void ApplyPass(std::vector<std::string>& operands, std::vector<char>& operators,
                 std::string_view pass) const {
    for (std::size_t i = 0; i < operators.size();) {
      if (pass.find(operators[i]) == std::string_view::npos) {
        ++i;
        continue;
      }
      const long double left = Operand(operands[i]);
      const long double right = Operand(operands[i + 1]);
      operands[i] = Text(Binary(operators[i], left, right));
      operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  static long double Binary(char op, long double left, long double right) {
    switch (op) {
      case '^':
        // A zero base with a negative power would divide by zero, so it is reported as that before
        // pow is called.
        if (left == 0 && right < 0) Fail(kDivisionByZero);
        return Checked(std::pow(left, right));
      case '*': return Checked(left * right);
      case '/':
        // 0/0 has no value and is an invalid operation. Any other x/0 is division by zero.
        if (right == 0) Fail(left == 0 ? kInvalidOperation : kDivisionByZero);
        return Checked(left / right);
      case '%': {
        // Remainder of the truncated operands, with the sign of the left.
        constexpr long double kInt64Limit = 9223372036854775808.0L;
        const long double l = std::trunc(left), r = std::trunc(right);
        // Operands that do not fit in int64 cannot be converted, so they fail before the cast.
        if (std::fabs(l) >= kInt64Limit || std::fabs(r) >= kInt64Limit) Fail(kInvalidOperation);
        const auto li = static_cast<std::int64_t>(l), ri = static_cast<std::int64_t>(r);
        if (ri == 0) Fail(kIntegerDivisionByZero);
        // Dividing by -1 always leaves 0. Answering directly avoids the INT64_MIN % -1 case, which
        // overflows.
        return ri == -1 ? 0.0L : static_cast<long double>(li % ri);
      }
      // The logical operators and "=" give 1 for true and 0 for false, so their results combine
      // with further arithmetic.
      case '&': return (left != 0 && right != 0) ? 1.0L : 0.0L;
      case '+': return Checked(left + right);
      case '-': return Checked(left - right);
      case '|': return (left != 0 || right != 0) ? 1.0L : 0.0L;
      default: return left == right ? 1.0L : 0.0L;  // '='
    }
  }

  // The value of one operand: a number, a constant, or functions applied to
  // the operand text that follows them. Prefixes are peeled off in a loop
  // and applied innermost first.
  long double Operand(std::string_view operandText) const {
    std::string t(operandText);
    std::vector<Function> pending;
    long double value = 0;
    for (;;) {
      // Double minus signs cancel, so "--5" reads as "5". This is repeated after each peeled
      // prefix, so "sin--1" becomes "sin" applied to "1".
      for (std::size_t p; (p = t.find("--")) != std::string::npos;) t.erase(p, 2);
      // Lower-casing happens inside the loop, so constants and function names match in any case.
      t = Lower(t);
      if (t == "pi") { value = kPi; break; }
      if (t == "-pi") { value = -kPi; break; }
      if (t == "e") { value = kEuler; break; }
      if (t == "-e") { value = -kEuler; break; }

      bool matched = false;
      for (const auto& f : kFunctions) {
        // Prefix matching in table order means "sinsqrt4" peels "sin" and then "sqrt", leaving
        // "4".
        if (t.compare(0, f.name.size(), f.name) == 0) {
          pending.push_back(f.function);
          t.erase(0, f.name.size());
          matched = true;
          break;
        }
      }
      if (matched) continue;
      // A trailing "!" is peeled like a prefix. "3!" leaves "3" with a pending factorial, giving
      // 6.
      if (!t.empty() && t.back() == '!') {
        pending.push_back(Function::Factorial);
        t.pop_back();
        continue;
      }
      if (!t.empty() && t.front() == '$') {
        value = ReadHex(t);
        break;
      }
      const auto number = ParseReal(t, separator_);
      if (!number) Fail(kInvalidCharacters);
      value = *number;
      break;
    }
    // Functions are applied from the last peeled to the first. For "sinsqrt4", sqrt runs first and
    // gives 2, then sin(2).
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) value = Apply(*it, value);
    return value;
  }

  char separator_;
};

}  // namespace

long double EvaluateEntry(std::string_view text, char decimalSeparator) {
  return Evaluator(decimalSeparator).Entry(text);
}

// Same as the other overload, using the user's decimal separator.
long double EvaluateEntry(std::string_view text) {
  return EvaluateEntry(text, UserDecimalSeparator());
}

}  // namespace korven
