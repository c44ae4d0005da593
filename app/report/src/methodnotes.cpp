/*
 * Turns a run's results into the plain-English method notes of the report. There is one list of
 * general notes on how capacity is summed, one note per soil layer chosen by its type code, and
 * one settlement note per method that some trial diameter used. Input values are looked up by name
 * in flat name/value lists. A magnitude below kNotGiven counts as not given, and then the wording
 * describes the program's own default instead of the given figure. Numbers are written with Fixed,
 * which always uses a period, and Short, which also trims trailing zeros. GeneralNotes and
 * LayerNotes return nothing when the run's input was not read.
 */
#include "korven/report/methodnotes.h"

#include "korven/app/soiltables.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace korven::report {

namespace {

using namespace korven::app;  // the soil type codes

// Values below this count as "not given" (the analysis then computes them).
constexpr double kNotGiven = 0.00001;


// True when either end of the layer has a value, so a value given only at the bottom still counts
// as given. A name missing from the list reads as 0 through LayerValue and so counts as not given.
bool Given(const LayerInputSummary& layer, const std::string& name) {
  return std::fabs(LayerValue(layer.atTop, name)) >= kNotGiven || std::fabs(LayerValue(layer.atBottom, name)) >= kNotGiven;
}

// A figure without trailing zeros: 0.25, 1.2, 30.
std::string Short(double v) {
  // Three decimals, then trailing zeros and a bare period are stripped: 1.200 becomes "1.2",
  // 30.000 becomes "30", and 0.0004 becomes "0.000" and then "0". The period check leaves "inf"
  // and "NaN" from Fixed untouched.
  std::string s = Fixed(v, 3);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// "from 0.3 at the top to 0.5 at the bottom" or "0.4 throughout".
std::string Range(double top, double bottom, const std::string& unit = "") {
  const std::string u = unit.empty() ? "" : " " + unit;
  // The raw doubles are compared exactly, so two ends that differ only past the third decimal
  // still print as a range, for example "from 0.3 to 0.3".
  if (top == bottom) return Short(top) + u + " throughout the layer";
  return "from " + Short(top) + u + " at the top to " + Short(bottom) + u + " at the bottom";
}

// Reads the two ends from the layer's coefficients list, where top and bottom are stored under
// separate names, rather than from atTop/atBottom.
std::string Coefficient(const LayerInputSummary& layer, const std::string& top, const std::string& bottom) {
  return Range(LayerValue(layer.coefficients, top), LayerValue(layer.coefficients, bottom));
}

// Same threshold test as Given, applied to the two named entries of the coefficients list.
bool CoefficientGiven(const LayerInputSummary& layer, const std::string& top, const std::string& bottom) {
  return std::fabs(LayerValue(layer.coefficients, top)) >= kNotGiven ||
         std::fabs(LayerValue(layer.coefficients, bottom)) >= kNotGiven;
}

// The limits the user set on a layer: the maximum unit side resistance
// (TRANLM) and the maximum unit tip resistance (QBMAX); 0 at an end is no
// limit there.
std::string Limits(const LayerInputSummary& layer, const std::string& stressUnit) {
  // Each end is judged on its own, so a limit of 0 at one end prints "none" there while the other
  // end shows its figure.
  const auto value = [&](double v) { return std::fabs(v) < kNotGiven ? std::string("none") : Short(v) + " " + stressUnit; };
  const auto ends = [&](const std::string& name) {
    const double top = LayerValue(layer.atTop, name), bottom = LayerValue(layer.atBottom, name);
    if (top == bottom) return value(top) + " throughout the layer";
    return "at the top " + value(top) + ", at the bottom " + value(bottom);
  };
  std::string out;
  // Each sentence starts with a space because LayerNotes appends the result to the last paragraph
  // of the layer's note.
  if (Given(layer, "TRANLM")) out += " The unit side resistance is held at the given limit: " + ends("TRANLM") + ".";
  if (Given(layer, "QBMAX")) out += " The unit tip resistance is held at the given limit: " + ends("QBMAX") + ".";
  return out;
}

// The two reductions of the unit tip resistance of sand, gravelly sand and
// gravel that the large-base option turns on. The depth reduction does not
// depend on the width of the base.
constexpr const char* kBaseReductions =
    " With the large-base reduction chosen, the unit tip resistance of a base wider than 4.17 ft (1.27 m) is "
    "reduced in the ratio 50 / base diameter in inches, and that of a tip less than ten base diameters deep in "
    "the ratio depth / ten base diameters.";

// The tip rule of sand by the blow count, shared by gravelly sand and gravel.
std::string BlowCountTip(bool reduceLargeBase) {
  std::string s =
      "Tip resistance from the blow count: 0.6 N tsf (57.5 kPa per blow), at most 30 tsf (2873 kPa); a warning "
      "marks the depths where N exceeds 50.";
  if (reduceLargeBase) s += kBaseReductions;
  return s;
}

void SandNote(const LayerInputSummary& layer, bool reduceLargeBase, std::vector<std::string>& out) {
  // A missing SANDOPT reads as 0 and selects the lateral earth-pressure wording; any value of 2 or
  // more selects the β wording.
  const bool beta = LayerValue(layer.coefficients, "SANDOPT") >= 2;
  if (beta) {
    std::string side =
        "Side resistance by the \u03b2 method: in every one-foot slice the unit side resistance is \u03b2 times "
        "the effective vertical stress at the middle of the slice, at most 2.1 tsf (201 kPa). ";
    if (CoefficientGiven(layer, "BETA_TOP", "BETA_BOTTOM"))
      side += "\u03b2 was given, " + Coefficient(layer, "BETA_TOP", "BETA_BOTTOM") + ".";
    else
      side += "\u03b2 was not given: the program takes 1.5 \u2212 0.135 \u221az (z the depth in ft) at every "
              "depth, reduced in the ratio N/15 where the blow count N is below 15, and keeps it between 0.25 "
              "and 1.2.";
    out.push_back(side);
  } else {
    std::string side =
        "Side resistance by the lateral earth-pressure method: in every one-foot slice the unit side "
        "resistance is K (\u03c3\u2032v tan \u03c6 + c), \u03c3\u2032v the effective vertical stress. ";
    if (CoefficientGiven(layer, "K_TOP", "K_BOTTOM"))
      side += "K was given, " + Coefficient(layer, "K_TOP", "K_BOTTOM") + ".";
    else
      side += "K was not given: the program uses its lower limit, 0.25.";
    // Reported only when the friction angle is absent at both ends, matching Given.
    if (!Given(layer, "PHI"))
      side += " No friction angle was given: it is read at every depth from the blow count and the overburden "
              "pressure.";
    out.push_back(side);
  }
  // Only the bottom end decides the tip rule, and it uses <= rather than the < in Given. A
  // friction angle given only at the top still gives the blow-count tip text.
  if (std::fabs(LayerValue(layer.atBottom, "PHI")) <= kNotGiven) {
    out.push_back(BlowCountTip(reduceLargeBase));
  } else {
    std::string tip =
        "Tip resistance from the friction angle: none up to 30\u00b0, rising to 16 tsf (1532 kPa) at 36\u00b0 "
        "and to 40 tsf (3830 kPa) at 41\u00b0, and 40 tsf above.";
    if (reduceLargeBase) tip += kBaseReductions;
    out.push_back(tip);
  }
}

// The shale flag changes three things: the default shear-strength sentence, whether the tip has
// the 40 tsf cap, and the Nc cap in the default (7 instead of 9).
void ClayNote(const LayerInputSummary& layer, bool shale, std::vector<std::string>& out) {
  std::string side =
      "Side resistance by the \u03b1 method: the unit side resistance is \u03b1 times the undrained shear "
      "strength cu. ";
  if (CoefficientGiven(layer, "ALPHA_TOP", "ALPHA_BOTTOM"))
    side += "\u03b1 was given, " + Coefficient(layer, "ALPHA_TOP", "ALPHA_BOTTOM") + ".";
  else
    side += "\u03b1 was not given: the program takes 0.55, less by 0.1 per unit of cu/pa where cu/pa lies "
            "between 1.5 and 2.5 (pa the atmospheric pressure).";
  if (!Given(layer, "CU"))
    side += shale ? " No shear strength was given: it is taken from the blow count as N/53 tsf."
                  : " No undrained shear strength was given: it is taken from the blow count as 0.1 N tsf, which "
                    "is not recommended for the final design.";
  out.push_back(side);
  std::string tip = "Tip resistance: cu Nc";
  tip += shale ? " (clay shale has no upper limit). " : ", at most 40 tsf (3830 kPa). ";
  // Nc is read from atTop/atBottom rather than from the coefficients list, unlike α.
  if (Given(layer, "NC"))
    tip += "Nc was given, " + Range(LayerValue(layer.atTop, "NC"), LayerValue(layer.atBottom, "NC")) + ".";
  else
    tip += std::string("Nc was not given: the program takes 6 (1 + 0.2 z/D), z the depth and D the smallest "
                       "trial diameter, at most ") +
           (shale ? "7." : "9.");
  tip += " A base wider than 6.25 ft (1.91 m) gets a reduction for its size.";
  out.push_back(tip);
}

// both selects the paragraph where side and tip resistance add up; otherwise the 1000 psi rule
// picks one of them. The first paragraph is the same in both cases.
void StrongRockNote(bool both, std::vector<std::string>& out) {
  out.push_back(
      "A rock socket: side resistance from the uniaxial compressive strength qu, the smaller of the rock's and "
      "the concrete's: 0.15 qu where qu is at most 280 psi (1.93 MPa), otherwise 2.5 \u221aqu (qu in psi), "
      "over the perimeter of the socket, whose diameter grows with the trial diameter.");
  if (both)
    out.push_back(
        "Side resistance and end bearing both count. Tip resistance: 3 Ksp qu over the socket's area, Ksp = "
        "(3 + s/B) / (10 \u221a(1 + 300 t/s)) from the spacing s and the thickness t of the discontinuities.");
  else
    out.push_back(
        "The socket carries the load either in side resistance or in end bearing: where qu exceeds 1000 psi "
        "(6.89 MPa) the side resistance is not counted in compression and the tip carries the load, 3 Ksp qu "
        "over the socket's area, Ksp = (3 + s/B) / (10 \u221a(1 + 300 t/s)) from the spacing s and the "
        "thickness t of the discontinuities; otherwise the tip resistance is not counted.");
}

// Takes no layer, so the note never reflects any values the user gave for this layer.
void DecomposedRockNote(std::vector<std::string>& out) {
  out.push_back(
      "An intermediate geomaterial, decomposed rock or gravel, by the FHWA method for cohesionless "
      "geomaterials: from the blow count N the program estimates the overconsolidation ratio, the friction "
      "angle \u03c6\u2032 and the at-rest coefficient K0; the unit side resistance is tan(0.75 \u03c6\u2032) "
      "K0 \u03c3\u2032v.");
  out.push_back("Tip resistance: 2.15 \u03c3\u2032v OCR^0.8 over the area of the socket.");
}

void WeakRockNote(std::vector<std::string>& out) {
  out.push_back(
      "An intermediate geomaterial, weak rock, by the FHWA method for cohesive geomaterials: the side "
      "resistance follows from the compressive strength qu with an adhesion factor set by the pressure of the "
      "fluid concrete, is reduced for the jointing of the rock mass (RQD) and is mobilized according to the "
      "stiffness of the socket (factors \u03a9 and \u0393); smooth interfaces use the interface friction angle.");
  out.push_back(
      "Tip resistance from the modulus of the rock mass and the shape of the socket, at most 2.5 qu. Sockets "
      "outside 1.64 to 5 ft (0.5 to 1.53 m), L/D outside 2 to 20 and Ec/Em outside 10 to 500 get a warning.");
}

// The gravel flag picks the noun, drops the 2.1 tsf side limit and picks the default β formula;
// the tip paragraph is the same for both soils.
void GravelNote(const LayerInputSummary& layer, bool gravel, bool reduceLargeBase, std::vector<std::string>& out) {
  std::string side = std::string("Side resistance by the \u03b2 method of Rollins et al. for ") +
                     (gravel ? "gravel" : "gravelly sand") +
                     ": the unit side resistance is \u03b2 times the effective vertical stress at the middle of "
                     "every one-foot slice" +
                     (gravel ? " (no upper limit). " : ", at most 2.1 tsf (201 kPa). ");
  // β here comes from COEF at the layer's two ends, not from the BETA_* coefficients that sand
  // uses.
  if (Given(layer, "COEF")) {
    side += "\u03b2 was given, " + Range(LayerValue(layer.atTop, "COEF"), LayerValue(layer.atBottom, "COEF")) + ".";
  } else {
    side += gravel ? "\u03b2 was not given: the program takes 3.4 e^(\u22120.085 z), z the depth in m, between "
                     "0.25 and 3.0."
                   : "\u03b2 was not given: the program takes 2.0 \u2212 0.15 z^0.75, z the depth in m, between "
                     "0.25 and 1.8.";
    // The blow-count warning is described only when the program's own β applies, since only that
    // rule carries the restriction.
    side += " A warning marks the depths where the blow count is 25 or less, for which this rule does not hold.";
  }
  out.push_back(side);
  out.push_back(BlowCountTip(reduceLargeBase));
}

std::string LengthText(double v, const RunResults& r) { return Fixed(v, 2) + " " + r.units.length; }

}  // namespace

std::string Fixed(double value, int decimals) {
  // A period whatever the locale, as in the run's report and JSON results.
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value < 0 ? "-inf" : "inf";
  // A fixed-format double can need over 300 integer digits. If the result does not fit, the error
  // branch below leaves the string empty.
  char buf[400];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string s(buf, result.ec == std::errc() ? result.ptr : buf);
  // A negative value that rounds to zero loses its sign: -0.0004 at three decimals becomes
  // "-0.000" and then "0.000". "-0.001" keeps its sign because it has a nonzero digit.
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    bool zero = true;
    for (char c : s)
      if (c >= '1' && c <= '9') zero = false;
    if (zero) s.erase(0, 1);
  }
  return s;
}

// Linear search; the first entry with the name wins. A missing name returns 0, which every caller
// treats as not given.
double LayerValue(const std::vector<InputValue>& values, const std::string& name) {
  for (const InputValue& v : values)
    if (v.name == name) return v.value;
  return 0;
}

double InputValueOf(const RunResults& results, const std::string& name) {
  return LayerValue(results.input.values, name);
}

std::vector<std::string> GeneralNotes(const RunResults& r) {
  std::vector<std::string> out;
  if (!r.inputRead) return out;
  out.push_back(
      "The shaft is analysed for every trial diameter in one-foot steps of length: for a shaft ending at each "
      "step the side resistance is summed over the slices above it, and the tip resistance is the weighted "
      "average of the values over a zone of two base diameters below the tip.");
  // TOPLENG and BS are lengths at the top and bottom of the shaft. A value that is zero, negative
  // or absent adds no phrase.
  const double top = InputValueOf(r, "TOPLENG"), bottom = InputValueOf(r, "BS");
  std::vector<std::string> ignored;
  if (top > 0) ignored.push_back("over the top " + LengthText(top, r));
  if (bottom > 0) ignored.push_back("over the bottom " + LengthText(bottom, r));
  // A bell is mentioned only when RATIO, truncated toward zero, is nonzero and RATIO is not
  // exactly 1. A ratio of 0.5 truncates to 0 and is left out, while 1.5 is included.
  if (static_cast<int>(InputValueOf(r, "RATIO")) != 0 && InputValueOf(r, "RATIO") != 1)
    ignored.push_back("along the bell");
  if (!ignored.empty()) {
    std::string text = "No side resistance is counted ";
    for (size_t i = 0; i < ignored.size(); ++i)
      text += (i == 0 ? "" : i + 1 == ignored.size() ? " and " : ", ") + ignored[i];
    out.push_back(text + " of the shaft.");
  }
  // Only an IUPL of exactly 2 produces the uplift note; any other value, including a missing one,
  // leaves it out.
  if (InputValueOf(r, "IUPL") == 2)
    out.push_back("Uplift: the tip resistance is not counted; the side resistance is multiplied by the uplift "
                  "reduction factor (" +
                  Short(InputValueOf(r, "RUPL")) +
                  ") and, for a belled shaft, by the base ratio, and the weight of the shaft less its buoyancy "
                  "below the water table takes the place of the tip resistance.");
  // Any ILRFD other than 1, including a missing value, gives the ASD wording with FST and FSB.
  if (InputValueOf(r, "ILRFD") == 1)
    out.push_back("LRFD: the side resistance of every slice is multiplied by the side resistance factor of its "
                  "layer, and the tip resistance by the tip resistance factor of the layer that holds the tip.");
  else
    out.push_back("ASD: the allowable load QDN divides the side resistance by the factor of safety on side "
                  "friction (" +
                  Short(InputValueOf(r, "FST")) + ") and the tip resistance by that on the base (" +
                  Short(InputValueOf(r, "FSB")) + ").");
  return out;
}

std::vector<TMethodNote> LayerNotes(const RunResults& r) {
  std::vector<TMethodNote> notes;
  if (!r.inputRead) return notes;
  // Only an IEBS of exactly 1 adds the large-base reductions to the tip text of sand, gravelly
  // sand and gravel.
  const bool reduceLargeBase = InputValueOf(r, "IEBS") == 1;
  // A length unit of "m" gives metric stress units; any other unit name gives imperial ones.
  const std::string stress = r.units.length == "m" ? "kN/m\u00b2" : "lb/ft\u00b2";
  for (const LayerInputSummary& layer : r.input.layers) {
    TMethodNote note;
    // The heading shows the layer's depths with two decimals, for example "Layer 2: Clay, 3.00 to
    // 7.50 ft".
    note.Heading = "Layer " + std::to_string(layer.number) + ": " + layer.typeName + ", " + Fixed(layer.top, 2) +
                   " to " + Fixed(layer.bottom, 2) + " " + r.units.length;
    switch (layer.type) {
      case kSand: SandNote(layer, reduceLargeBase, note.Paragraphs); break;
      case kClay: ClayNote(layer, false, note.Paragraphs); break;
      case kClayShale: ClayNote(layer, true, note.Paragraphs); break;
      case kStrongRock: StrongRockNote(false, note.Paragraphs); break;
      case kStrongRockBoth: StrongRockNote(true, note.Paragraphs); break;
      case kDecomposedRock: DecomposedRockNote(note.Paragraphs); break;
      case kWeakRock: WeakRockNote(note.Paragraphs); break;
      case kGravellySand: GravelNote(layer, false, reduceLargeBase, note.Paragraphs); break;
      case kGravel: GravelNote(layer, true, reduceLargeBase, note.Paragraphs); break;
      // An unknown type still gets one paragraph, so the limits below always have a paragraph to
      // join.
      default: note.Paragraphs.push_back("A layer of an unknown type: it takes no part in the analysis."); break;
    }
    // The limits are appended to the last paragraph, which is the tip paragraph for every type
    // that has one, rather than forming a paragraph of their own.
    if (const std::string limits = Limits(layer, stress); !limits.empty() && !note.Paragraphs.empty())
      note.Paragraphs.back() += limits;
    notes.push_back(std::move(note));
  }
  return notes;
}

std::vector<TMethodNote> SettlementNotes(const RunResults& r) {
  // The name must equal a DiameterResult's settlementMethod string exactly for that diameter to be
  // listed under the method.
  struct Method {
    const char* name;
    const char* heading;
    const char* text;
  };
  static const Method kMethods[] = {
      {"t-z", "Load-settlement by load-transfer (t-z) curves",
       "The shaft is a column of elastic elements carried along its side by normalized load-transfer curves "
       "(cohesionless for sand, cohesive for the other layers) and at its tip by a normalized base curve chosen "
       "by the deepest layer, scaled by the ultimate side and tip resistances above. The curves are solved from "
       "the tip upward for fifteen tip movements, three times: with the trend (averaged), the upper-bound and "
       "the lower-bound curves."},
      {"rock socket", "Load-settlement of a rock socket",
       "The settlement of the socket follows from an influence factor read from its slenderness L/B and from "
       "the ratio of the shaft's modulus to that of the rock mass (the intact rock's modulus reduced for RQD); "
       "the side resistance of the layers above the socket is added with lower- and upper-bound normalized "
       "curves, and the shaft above the socket shortens elastically."},
      {"weak rock", "Load-settlement in weak rock",
       "The FHWA method for cohesive intermediate geomaterials: for fifteen movements of the socket its side "
       "and base resistances are mobilized according to the stiffness of the rock mass, the side resistance of "
       "the layers above is added, and the elastic shortening of the shaft above the socket is added to the "
       "movement."},
      {"decomposed rock", "Load-settlement in decomposed rock",
       "A closed-form solution for the stiffness of the shaft head in a granular geomaterial: the load at which "
       "the side resistance is fully mobilized and its settlement follow from the modulus at the base (given, "
       "or from the blow count); beyond it the base takes up the rest of the ultimate load."},
  };
  // Unlike the other two functions, this one does not check inputRead; it relies only on the
  // diameters in the results.
  std::vector<TMethodNote> notes;
  for (const Method& m : kMethods) {
    std::vector<std::string> diameters;
    for (const DiameterResult& d : r.diameters)
      if (d.settlementMethod == m.name) diameters.push_back(Fixed(d.stemDiameter, r.units.length == "m" ? 3 : 2));
    // A method that no diameter used gets no note.
    if (diameters.empty()) continue;
    std::string used = diameters.size() == 1 ? "Used for the shaft of " : "Used for the shafts of ";
    for (size_t i = 0; i < diameters.size(); ++i)
      used += (i == 0 ? "" : i + 1 == diameters.size() ? " and " : ", ") + diameters[i];
    used += " " + r.units.length + " diameter.";
    // The notes follow the order of kMethods. Each note has the method's description and then the
    // list of diameters it was used for.
    notes.push_back(TMethodNote{m.heading, {m.text, used}});
  }
  return notes;
}

}  // namespace korven::report
