// The checks of a project, along the limits of the field catalogue.
#include "korven/check.h"

#include <charconv>
#include <cmath>

namespace korven {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// A value as given, shortest form ("3E+38", "0.5", "1E+09").
static std::string shown(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

namespace {

// A depth of a message, with three decimals ("12.000").
std::string depth(double v) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  std::string s = res.ec == std::errc() ? std::string(buf, res.ptr) : shown(v);
  if (s == "-0.000") s = "0.000";
  return s;
}

std::string replaced(std::string text, const std::string& what, const std::string& value) {
  for (size_t at = text.find("{what}"); at != std::string::npos; at = text.find("{what}", at + what.size()))
    text.replace(at, 6, what);
  for (size_t at = text.find("{value}"); at != std::string::npos; at = text.find("{value}", at + value.size()))
    text.replace(at, 7, value);
  return text;
}

bool applies(Applies when, const Project& p, double value) {
  switch (when) {
    case Applies::Always: return true;
    case Applies::DesignLoadGiven: return p.designLoadGiven();
    case Applies::ShaftLengthGiven: return !p.designLoadGiven();
    case Applies::Uplift: return p.uplift();
    case Applies::Asd: return !p.lrfd();
    case Applies::Lrfd: return p.lrfd();
    case Applies::AboveZero: return value > 0;
  }
  return true;
}

bool within(double v, double low, bool lowIncluded, double high, bool highIncluded) {
  const bool aboveLow = lowIncluded ? v >= low : v > low;
  const bool belowHigh = highIncluded ? v <= high : v < high;
  return aboveLow && belowHigh;
}

// "1, 2, 3 OR 4", or "1 TO 9" for a longer run of codes.
std::string choiceList(std::span<const Choice> choices) {
  bool consecutive = true;
  for (size_t i = 1; i < choices.size(); ++i) consecutive = consecutive && choices[i].value == choices[i - 1].value + 1;
  if (consecutive && choices.size() > 4)
    return std::to_string(choices.front().value) + " TO " + std::to_string(choices.back().value);
  std::string text;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) text += i + 1 == choices.size() ? " OR " : ", ";
    text += std::to_string(choices[i].value);
  }
  return text;
}

class Checker {
 public:
  explicit Checker(const Project& p) : p_(p) {}

  std::vector<Problem> run() {
    for (const std::string& note : p_.fileNotes) add({}, Severity::Warning, "file", note);
    const int nl = static_cast<int>(p_.layers.size());
    if (nl < 1 || nl > kMaxLayers) {
      Problem& problem = add({Place::Project, 0, Key::NL}, Severity::Error, "layers",
                             "THE PROFILE MUST HAVE 1 TO " + std::to_string(kMaxLayers) + " LAYERS.");
      problem.value = nl;
      problem.low = 1;
      problem.high = kMaxLayers;
      problem.lowIncluded = problem.highIncluded = true;
    }
    for (const FieldSpec& f : projectFields()) {
      if (f.kind == ValueKind::Text || f.key == Key::NL) continue;
      // Line 5 holds the one of P and DGH that the computation mode uses.
      if (f.key == Key::P && !p_.designLoadGiven()) continue;
      if (f.key == Key::DGH && p_.designLoadGiven()) continue;
      value(f, {Place::Project, 0, f.key}, nullptr);
    }
    for (int n = 1; n <= nl; ++n) layer(n);
    severalValues();
    return std::move(problems_);
  }

 private:
  Problem& add(const FieldId& field, Severity severity, const char* kind, std::string message) {
    Problem problem;
    problem.field = field;
    problem.severity = severity;
    problem.kind = kind;
    problem.message = std::move(message);
    problems_.push_back(std::move(problem));
    return problems_.back();
  }

  // One value against its catalogue entry: a number of its kind, a code
  // among its choices, its limits, the general bound.
  // `where` places the value in its layer (" OF THE TOP ROW"), followed by
  // " OF LAYER n"; nullptr for the values of lines 1 to 5. The words of a
  // message are put together only when there is one.
  void value(const FieldSpec& f, const FieldId& id, const char* where, bool bottomRow = false) {
    const double v = p_.number(id);
    // Whole numbers of the integer fields as written, not in exponent form.
    const auto shown = [&f](double x) {
      if (f.kind == ValueKind::Integer && std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15)
        return std::to_string(static_cast<long long>(x));
      return korven::shown(x);
    };
    const auto whatOf = [&](bool layerWide) {
      std::string what = *f.description ? std::string(f.description) + " " + f.name() : std::string(f.name());
      if (where) what += std::string(layerWide ? "" : where) + " OF LAYER " + std::to_string(id.layer);
      return what;
    };
    const auto problem = [&](Severity severity, const char* kind, const std::string& message) -> Problem& {
      Problem& pr = add(id, severity, kind, message);
      pr.value = v;
      return pr;
    };
    // Not a number or an infinity (a project built in code): named without
    // it, since no run file ever shows such a figure.
    if (!std::isfinite(v)) {
      problem(Severity::Error, "not-finite", "THE " + whatOf(false) + " IS NOT A FINITE NUMBER.");
      return;
    }
    if (f.kind == ValueKind::Integer && v != std::trunc(v)) {
      problem(Severity::Error, "not-whole", "THE " + whatOf(false) + " (" + shown(v) + ") MUST BE A WHOLE NUMBER.");
      return;
    }
    bool refused = false;
    if (f.isCode()) {
      bool known = false;
      for (const Choice& c : f.choices) known = known || c.value == v;
      if (!known) {
        const bool below = v < f.choices.front().value;
        Problem& pr = f.outside == Severity::Error
                          ? problem(Severity::Error, "choice",
                                    "THE " + whatOf(false) + " (" + shown(v) + ") MUST BE " + choiceList(f.choices) + ".")
                          : problem(Severity::Warning, "choice",
                                    "THE " + whatOf(false) + " (" + shown(v) + ") IS NONE OF ITS CHOICES;\nIT IS READ AS " +
                                        (below ? f.readBelow : f.readAbove) + ".");
        pr.low = f.choices.front().value;
        pr.high = f.choices.back().value;
        pr.lowIncluded = pr.highIncluded = true;
        refused = f.outside == Severity::Error;
      }
    }
    for (const Limit& limit : f.limits) {
      if (refused) break;
      if (limit.layerWide && !bottomRow) continue;
      if (!applies(limit.when, p_, v)) continue;
      const double low = p_.si() ? limit.lowSI : limit.low;
      const double high = p_.si() ? limit.highSI : limit.high;
      if (within(v, low, limit.lowIncluded, high, limit.highIncluded)) continue;
      const char* message = p_.si() && limit.messageSI ? limit.messageSI : limit.message;
      Problem& pr = problem(limit.severity, "limit", replaced(message, whatOf(limit.layerWide), shown(v)));
      pr.low = low;
      pr.high = high;
      pr.lowIncluded = limit.lowIncluded;
      pr.highIncluded = limit.highIncluded;
      refused = limit.severity == Severity::Error;
    }
    if (!refused && std::fabs(v) > kLargestInputValue) {
      Problem& pr = problem(Severity::Error, "too-large",
                            "THE " + whatOf(false) + " (" + shown(v) + ") IS TOO LARGE: ITS MAGNITUDE MAY BE AT MOST 1E+09.");
      pr.low = -kLargestInputValue;
      pr.high = kLargestInputValue;
      pr.lowIncluded = pr.highIncluded = true;
    }
  }

  void layer(int n) {
    const Layer& layer = p_.layers[static_cast<size_t>(n - 1)];
    for (const FieldSpec& f : layerFields()) {
      if (f.key == Key::SANDOPT) continue;
      value(f, {Place::Layer, n, f.key}, "");
    }
    const auto row = rowFields(layer.SOIL);
    for (Place place : {Place::Top, Place::Bottom}) {
      const char* where = place == Place::Top ? " OF THE TOP ROW" : " OF THE BOTTOM ROW";
      for (const FieldSpec& f : row) value(f, {place, n, f.key}, where, place == Place::Bottom);
    }
    if (layer.SOIL == kSand) value(layerFields()[2], {Place::Layer, n, Key::SANDOPT}, "");
    for (const FieldSpec& f : coefficientFields(layer.SOIL, layer.SANDOPT)) {
      value(f, {Place::Top, n, Key::COEF}, " AT THE TOP");
      value(f, {Place::Bottom, n, Key::COEF}, " AT THE BOTTOM");
    }
    negativeCoefficients(n);
  }

  // A negative coefficient or Nc is not taken from the file: below 0.00001
  // at both ends the analysis computes it, below that at one end it is not
  // interpolated in the layer. Judged on the single-precision values the
  // analysis takes.
  void negativeCoefficients(int n) {
    const Layer& layer = p_.layers[static_cast<size_t>(n - 1)];
    const auto negative = [&](const std::string& name, Key key) {
      const float top = layer.top[key].single(), bottom = layer.bottom[key].single();
      if (!(top < 0.0f || bottom < 0.0f)) return;
      constexpr float kGiven = 0.00001f;  // below it at both ends: computed
      const bool computed = top < kGiven && bottom < kGiven;
      Problem& pr = add({top < 0.0f ? Place::Top : Place::Bottom, n, key}, Severity::Warning, "negative-coefficient",
                        "THE " + name + " OF LAYER " + std::to_string(n) + " IS NEGATIVE (" + shown(layer.top[key]) +
                            " AT THE TOP, " + shown(layer.bottom[key]) + " AT THE BOTTOM);\n" +
                            (computed ? "THE COMPUTED " + name + " IS USED INSTEAD."
                                      : "THE " + name + " OF THE FILE IS NOT USED IN THIS LAYER."));
      pr.value = top < 0.0f ? layer.top[key].value() : layer.bottom[key].value();
      pr.low = 0;
      pr.lowIncluded = true;
    };
    switch (layer.SOIL) {
      case kSand: negative(layer.SANDOPT < 2 ? "COEFFICIENT K" : "COEFFICIENT BETA", Key::COEF); break;
      case kClay:
      case kClayShale:
        negative("ALPHA", Key::COEF);
        negative("NC", Key::NC);
        break;
      case kGravellySand:
      case kGravel: negative("COEFFICIENT BETA", Key::COEF); break;
      default: break;
    }
  }

  void severalValues() {
    // A bell (a ratio whose integer part is not 0; exactly 1 is straight)
    // whose wall stands at 0 degrees from the vertical never meets the
    // base: the bell would be infinitely high.
    const float ratio = p_.RATIO.single() == 1.0f ? 0.0f : p_.RATIO.single();
    if ((ratio >= 1.0f || ratio <= -1.0f) && !(p_.BELANGL.single() > 0.0f)) {
      Problem& pr = add({Place::Project, 0, Key::BELANGL}, Severity::Error, "bell-angle",
                        "A BELLED SHAFT (RATIO ABOVE 1) NEEDS A BELL ANGLE (BELANGL) ABOVE 0 DEGREES.");
      pr.value = p_.BELANGL.value();
      pr.low = 0;
    }
    double top = 0;
    for (size_t i = 0; i < p_.layers.size(); ++i) {
      const double bottom = p_.layers[i].DEPTH.value();
      if (bottom < top) {
        const int n = static_cast<int>(i) + 1;
        Problem& pr = add({Place::Layer, n, Key::DEPTH}, Severity::Error, "layer-order",
                          "THE BOTTOM OF LAYER " + std::to_string(n) + " (" + depth(bottom) +
                              ") LIES ABOVE ITS TOP (" + depth(top) + ").");
        pr.value = bottom;
        pr.low = top;
        pr.lowIncluded = true;
      }
      if (std::isfinite(bottom)) top = bottom;
    }
    if (p_.DIALIM.single() != 0.0f && p_.DIALIM.single() < p_.DSTART.single()) {
      Problem& pr = add({Place::Project, 0, Key::DIALIM}, Severity::Warning, "one-diameter",
                        "THE MAXIMUM SHAFT DIAMETER DIALIM (" + shown(p_.DIALIM) +
                            ") IS SMALLER THAN THE MINIMUM DSTART (" + shown(p_.DSTART) +
                            "):\nONE DIAMETER IS ANALYSED.");
      pr.value = p_.DIALIM.value();
      pr.low = p_.DSTART.value();
      pr.lowIncluded = true;
    }
    // A ratio above 0 and below 1: the shaft is straight (the integer part
    // of the ratio is 0).
    if (p_.RATIO.single() > 0.0f && p_.RATIO.single() < 1.0f) {
      Problem& pr = add({Place::Project, 0, Key::RATIO}, Severity::Warning, "ratio-below-one",
                        "WARNING: THE RATIO OF BASE TO SHAFT DIAMETER RATIO (" + shown(p_.RATIO) +
                            ") IS BELOW 1: THE SHAFT IS ANALYSED AS A STRAIGHT SHAFT.");
      pr.value = p_.RATIO.value();
    }
    // A proposed shaft deeper than the profile leaves no room for the tip
    // zone.
    if (!p_.designLoadGiven() && !p_.layers.empty() && p_.layers.back().DEPTH.single() < p_.DGH.single()) {
      Problem& pr = add({Place::Project, 0, Key::DGH}, Severity::Warning, "shallow-profile",
                        "PLEASE PROVIDE THE SOIL DEPTH THAT IS TWO-DIAMETER DEEPER\nTHAN THE TIP OF DRILLED SHAFTS");
      pr.value = p_.DGH.value();
    }
  }

  const Project& p_;
  std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> check(const Project& project) { return Checker(project).run(); }

const Problem* firstError(const std::vector<Problem>& problems) {
  for (const Problem& p : problems)
    if (p.severity == Severity::Error) return &p;
  return nullptr;
}

}  // namespace korven
