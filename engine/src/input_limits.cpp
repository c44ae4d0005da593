#include "input_limits.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace korven {

namespace {

// A value as the file gives it, shortest form ("3E+38", "0.5").
std::string shown(double v) {
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  std::string s(buf, res.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

using Reason = std::optional<std::string>;

Reason within(const std::string& name, double v, double lo, double hi, const std::string& range) {
  if (v >= lo && v <= hi) return std::nullopt;
  return "THE " + name + " (" + shown(v) + ") MUST BE " + range + ".";
}

Reason notNegative(const std::string& name, double v) {
  if (v >= 0) return std::nullopt;
  return "THE " + name + " (" + shown(v) + ") MUST NOT BE NEGATIVE.";
}

Reason notTooLarge(const std::string& name, double v) {
  if (std::fabs(v) <= kLargestInputValue) return std::nullopt;
  return "THE " + name + " (" + shown(v) + ") IS TOO LARGE: ITS MAGNITUDE MAY BE AT MOST 1E+09.";
}

// Every real of a property row within the general bound; the "no limit"
// mark of TRANLM and QBMAX (a zero in the file) is not a value.
Reason rowTooLarge(const LayerRow& r, const std::string& where) {
  const struct {
    const char* name;
    float value;
  } values[] = {{"NC", r.nc},       {"GAMMA", r.gamma}, {"PHI", r.phi},     {"CU", r.cu},       {"QUR", r.qur},
                {"QUCON", r.qucon}, {"CS", r.cs},       {"DISCT", r.disct}, {"BDS", r.bds},     {"EL", r.el},
                {"RQD", r.rqd},     {"SLUMP", r.slump}, {"DELTA", r.delta}, {"NU", r.nu},       {"COEF", r.coef},
                {"BLOWS", static_cast<float>(r.blows)}};
  for (const auto& v : values)
    if (auto reason = notTooLarge(std::string(v.name) + " OF " + where, v.value)) return reason;
  for (const auto& [name, v] : {std::pair<const char*, float>{"TRANLM", r.tranlm}, {"QBMAX", r.qbmax}})
    if (v != kNoLimit)
      if (auto reason = notTooLarge(std::string(name) + " OF " + where, v)) return reason;
  return std::nullopt;
}

// The values of one property row that have a meaning of their own.
Reason rowReason(const LayerInput& layer, const LayerRow& r, const std::string& where) {
  if (auto reason = rowTooLarge(r, where)) return reason;
  const int t = layer.type;
  const bool soil = t == kSand || t == kClay || t == kClayShale;
  const bool rock = t == kStrongRock || t == kStrongRockBoth || t == kWeakRock;
  // Blow counts: the layer tables take 0 to 100 for sand, clay, clay shale and
  // decomposed rock; no count is negative.
  if (soil || t == kDecomposedRock) {
    if (auto reason = within("BLOW COUNT BLOWS OF " + where, r.blows, 0, 100, "0 TO 100")) return reason;
  } else if (t == kGravellySand || t == kGravel) {
    if (auto reason = notNegative("BLOW COUNT BLOWS OF " + where, r.blows)) return reason;
  }
  if (t == kSand && !(r.phi >= 0.0f && r.phi < 90.0f))
    return "THE FRICTION ANGLE PHI OF " + where + " (" + shown(r.phi) + ") MUST BE AT LEAST 0 AND BELOW 90 DEGREES.";
  if (soil)
    if (auto reason = notNegative("COHESION CU OF " + where, r.cu)) return reason;
  if (rock) {
    if (auto reason = notNegative("ROCK COMPRESSIVE STRENGTH QUR OF " + where, r.qur)) return reason;
    if (auto reason = notNegative("ELASTIC MODULUS EL OF " + where, r.el)) return reason;
    if (auto reason = notNegative("SOCKET DIAMETER BDS OF " + where, r.bds)) return reason;
  }
  if (t == kStrongRock || t == kStrongRockBoth) {
    if (auto reason = notNegative("CONCRETE COMPRESSIVE STRENGTH QUCON OF " + where, r.qucon)) return reason;
    if (auto reason = notNegative("DISCONTINUITY SPACING CS OF " + where, r.cs)) return reason;
    if (auto reason = notNegative("DISCONTINUITY THICKNESS DISCT OF " + where, r.disct)) return reason;
  }
  if (t == kWeakRock) {
    if (r.iface < 1 || r.iface > 4)
      return "THE INTERFACE CONDITION IFACE OF " + where + " (" + std::to_string(r.iface) + ") MUST BE 1, 2, 3 OR 4.";
    if (auto reason = notNegative("CONCRETE SLUMP SLUMP OF " + where, r.slump)) return reason;
    if (!(r.delta >= 0.0f && r.delta < 90.0f))
      return "THE INTERFACE FRICTION ANGLE DELTA OF " + where + " (" + shown(r.delta) +
             ") MUST BE AT LEAST 0 AND BELOW 90 DEGREES.";
  }
  if (t == kDecomposedRock) {
    if (auto reason = notNegative("YOUNG'S MODULUS EL OF " + where, r.el)) return reason;
    if (auto reason = notNegative("SOCKET DIAMETER BDS OF " + where, r.bds)) return reason;
  }
  return std::nullopt;
}

}  // namespace

std::string inputLimitReason(const ProjectInput& in) {
  const bool si = in.si;
  const auto first = [&]() -> Reason {
    // The shaft, as the drilled-shaft dialog takes it: its maxima are plain
    // numbers, so they hold in the unit system of the file (30 ft in an
    // English file, 30 m in an SI one). Below about an inch no drilled shaft
    // exists; the smallest diameter is the only limit in physical units.
    const std::string unit = si ? " M" : " FT";
    const float diameterMin = si ? 0.03f : 0.1f;
    if (in.dstart > 0.0f && in.dstart < diameterMin)
      return "THE MINIMUM SHAFT DIAMETER DSTART (" + shown(in.dstart) + ") MUST BE AT LEAST " +
             (si ? "0.03 M." : "0.1 FT.");
    if (in.dstart > kLargestDiameter)
      return "THE MINIMUM SHAFT DIAMETER DSTART (" + shown(in.dstart) + ") MUST BE AT MOST 30" + unit + ".";
    if (in.dialim > kLargestDiameter)
      return "THE MAXIMUM SHAFT DIAMETER DIALIM (" + shown(in.dialim) + ") MUST BE AT MOST 30" + unit + ".";
    // A ratio below 1 is a straight shaft (its integer part is 0); a negative
    // one describes no base at all.
    if (auto reason = within("RATIO OF BASE TO SHAFT DIAMETER RATIO", in.ratio, 0, kLargestRatio, "FROM 0 TO 10"))
      return reason;
    if (auto reason = within("ANGLE OF THE BELL BELANGL", in.belangl, 0, 90, "FROM 0 TO 90 DEGREES")) return reason;
    if (!(in.topleng < kLargestTopLength))
      return "THE IGNORED TOP PORTION TOPLENG (" + shown(in.topleng) + ") MUST BE LESS THAN 100000" + unit + ".";
    if (in.bs > kLargestBottomLength)
      return "THE LENGTH OF THE BOTTOM PORTION WITHOUT SIDE FRICTION BS (" + shown(in.bs) + ") MUST BE AT MOST 100" +
             unit + ".";
    if (auto reason = within("MODULUS OF ELASTICITY OF THE SHAFT Ec", in.ec, 0, 3.0e8, "FROM 0 TO 300000000"))
      return reason;
    if (auto reason = notTooLarge("OUTPUT DEPTH INCREMENT DZ", in.dz)) return reason;

    // Loading and water: the report prints the load, the proposed length and
    // the water depth in fields of ten characters with one decimal.
    if (in.ides == 2) {
      if (!(in.dgh > 0.0f && in.dgh <= kLargestLoadOrLength))
        return "THE PROPOSED SHAFT LENGTH DGH (" + shown(in.dgh) +
               ") MUST BE GREATER THAN 0 AND AT MOST 10000000 WHEN THE SHAFT LENGTH IS GIVEN.";
    } else {
      if (!(in.p > 0.0f))
        return "THE DESIGN LOAD P (" + shown(in.p) + ") MUST BE GREATER THAN 0 WHEN THE SHAFT LENGTH IS SOUGHT.";
      if (auto reason = within("DESIGN LOAD P", in.p, 0, kLargestLoadOrLength, "AT MOST 10000000")) return reason;
    }
    // A water table below the profile (99999, say) means no water; one above
    // the ground surface makes the whole profile buoyant.
    if (auto reason = within("WATER TABLE DEPTH WTD", in.wtd, -kLargestWaterDepth, kLargestWaterDepth,
                             "FROM -9999999 TO 9999999"))
      return reason;
    if (in.iupl == 2)
      if (auto reason = within("REDUCTION FACTOR FOR UPLIFT RUPL", in.rupl, 0, 1, "FROM 0 TO 1")) return reason;
    if (in.ilrfd != 1) {
      if (auto reason = within("FACTOR OF SAFETY FST", in.fst, 0, 99.99, "GREATER THAN 0 AND AT MOST 99.99")) return reason;
      if (auto reason = within("FACTOR OF SAFETY FSB", in.fsb, 0, 99.99, "GREATER THAN 0 AND AT MOST 99.99")) return reason;
    }
    // Values the run does not use are numbers of the file all the same: the
    // general bound holds for them too.
    if (auto reason = notTooLarge("MAXIMUM SHAFT DIAMETER DIALIM", in.dialim)) return reason;
    if (in.iupl != 2)
      if (auto reason = notTooLarge("REDUCTION FACTOR FOR UPLIFT RUPL", in.rupl)) return reason;
    if (in.ilrfd == 1) {
      if (auto reason = notTooLarge("FACTOR OF SAFETY FST", in.fst)) return reason;
      if (auto reason = notTooLarge("FACTOR OF SAFETY FSB", in.fsb)) return reason;
    }

    for (size_t i = 0; i < in.layers.size(); ++i) {
      const LayerInput& layer = in.layers[i];
      const std::string n = std::to_string(i + 1);
      if (auto reason = notTooLarge("DEPTH OF LAYER " + n, layer.depth)) return reason;
      if (auto reason = rowReason(layer, layer.top, "THE TOP ROW OF LAYER " + n)) return reason;
      if (auto reason = rowReason(layer, layer.bottom, "THE BOTTOM ROW OF LAYER " + n)) return reason;
      if (auto reason = notTooLarge("LRFD RESISTANCE FACTOR RFS OF LAYER " + n, layer.rfs)) return reason;
      if (auto reason = notTooLarge("LRFD RESISTANCE FACTOR RFB OF LAYER " + n, layer.rfb)) return reason;
      if (in.ilrfd == 1) {
        if (auto reason = notNegative("LRFD RESISTANCE FACTOR RFS OF LAYER " + n, layer.rfs)) return reason;
        if (auto reason = notNegative("LRFD RESISTANCE FACTOR RFB OF LAYER " + n, layer.rfb)) return reason;
      }
    }
    return std::nullopt;
  };
  return first().value_or(std::string());
}

bool straightByRatio(const ProjectInput& in) { return in.ratio > 0.0f && in.ratio < 1.0f; }

std::string straightShaftNote(const ProjectInput& in) {
  return "WARNING: THE RATIO OF BASE TO SHAFT DIAMETER RATIO (" + shown(in.ratio) +
         ") IS BELOW 1: THE SHAFT IS ANALYSED AS A STRAIGHT SHAFT.";
}

std::vector<std::string> inputWarnings(const ProjectInput& in) {
  std::vector<std::string> warnings = in.warnings;
  // Codes outside their choices are read as one of them: say which.
  const struct {
    const char* name;
    int value;
    bool known;
    const char* readAs;
  } codes[] = {
      {"UNIT SYSTEM IUNIT", in.iunit, in.iunit == 1 || in.iunit == 2, "1: THE FILE IS READ IN ENGLISH UNITS"},
      {"COMPUTATION MODE IDES", in.ides, in.ides == 1 || in.ides == 2, "1: THE LENGTH FOR THE DESIGN LOAD IS SOUGHT"},
      {"LOADING IUPL", in.iupl, in.iupl == 1 || in.iupl == 2, "1: COMPRESSION"},
      {"END BEARING IN SAND IEBS", in.iebs, in.iebs == 0 || in.iebs == 1, "0: FULL END BEARING AT EVERY DEPTH"},
      {"DESIGN METHOD ILRFD", in.ilrfd, in.ilrfd == 1 || in.ilrfd == 2, "2: ALLOWABLE STRESS DESIGN"},
  };
  for (const auto& c : codes)
    if (!c.known)
      warnings.push_back("THE " + std::string(c.name) + " (" + std::to_string(c.value) + ") IS NONE OF ITS CHOICES;\nIT IS READ AS " +
                         c.readAs + ".");
  // A negative coefficient or Nc is not taken from the file: below 0.00001
  // at both ends the analysis computes it, below that at one end it is not
  // interpolated in the layer.
  for (size_t i = 0; i < in.layers.size(); ++i) {
    const LayerInput& layer = in.layers[i];
    const std::string n = std::to_string(i + 1);
    const auto negative = [&](const std::string& name, float top, float bottom) {
      if (!(top < 0.0f || bottom < 0.0f)) return;
      constexpr float kGiven = 0.00001f;  // below it at both ends: computed
      const bool computed = top < kGiven && bottom < kGiven;
      warnings.push_back("THE " + name + " OF LAYER " + n + " IS NEGATIVE (" + shown(top) + " AT THE TOP, " +
                         shown(bottom) + " AT THE BOTTOM);\n" +
                         (computed ? "THE COMPUTED " + name + " IS USED INSTEAD."
                                   : "THE " + name + " OF THE FILE IS NOT USED IN THIS LAYER."));
    };
    switch (layer.type) {
      case kSand: negative(layer.sandopt < 2 ? "COEFFICIENT K" : "COEFFICIENT BETA", layer.top.coef, layer.bottom.coef); break;
      case kClay:
      case kClayShale:
        negative("ALPHA", layer.top.coef, layer.bottom.coef);
        negative("NC", layer.top.nc, layer.bottom.nc);
        break;
      case kGravellySand:
      case kGravel: negative("COEFFICIENT BETA", layer.top.coef, layer.bottom.coef); break;
      default: break;
    }
  }
  if (in.dialim != 0.0f && in.dialim < in.dstart)
    warnings.push_back("THE MAXIMUM SHAFT DIAMETER DIALIM (" + shown(in.dialim) +
                       ") IS SMALLER THAN THE MINIMUM DSTART (" + shown(in.dstart) +
                       "):\nONE DIAMETER IS ANALYSED.");
  return warnings;
}

}  // namespace korven
