// A project: everything one data file (.kvd) holds, as values a program can
// build, change, check, analyse and write.
//
//   korven::Project p;                      // the defaults of a new project, no layers
//   p.TITLE = "Bent 4";
//   p.IDES = 1; p.P = 300;                  // the length for 300 tons is sought
//   p.DSTART = 3; p.DIALIM = 4; p.Ec = 4000000;
//   korven::Layer& clay = p.layers.emplace_back(korven::kClay, 15);
//   clay.top.GAMMA = clay.bottom.GAMMA = 120;
//   clay.top.CU = 1000; clay.bottom.CU = 1500;
//   std::vector<korven::Problem> problems = korven::check(p);   // korven/check.h
//   std::string text = korven::writeProject(p);                 // korven/projectfile.h
//
// The names are those of the data file; korven/fields.h says, for each, its
// line and position there, its unit and its limits. Every value is in the
// unit system of IUNIT (1 English: ft, tons, lb/ft^2, lb/ft^3, lb/in^2; 2 SI:
// m, kN, kN/m^2, kN/m^3). Plain C++: the engine, the runner, the application
// and the Python module share it.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "korven/codes.h"
#include "korven/fields.h"

namespace korven {

// A real of a project: the number as given, and the single-precision value
// the analysis computes with. Read from a data file, each is parsed from the
// text of the value, so the analysis gets exactly the figure a parse of the
// text to single precision gives (a double rounded to single precision can
// differ in rare cases); given in code, the single value is the number
// rounded. Converts to and from double, so it reads and assigns like one.
class Real {
 public:
  constexpr Real() = default;
  constexpr Real(double value) : value_(value), single_(toSingle(value)) {}
  constexpr Real(double value, float single) : value_(value), single_(single) {}

  constexpr double value() const { return value_; }
  constexpr float single() const { return single_; }
  constexpr operator double() const { return value_; }

  // Equal numbers (the single value follows from them).
  constexpr bool operator==(const Real& other) const { return value_ == other.value_; }
  constexpr bool operator==(double other) const { return value_ == other; }

  // A double rounded to single precision; beyond its range, an infinity.
  static constexpr float toSingle(double v) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (v > kLargest) return std::numeric_limits<float>::infinity();
    if (v < -kLargest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
  }

 private:
  double value_ = 0;
  float single_ = 0;
};

// The values of one property row: the top or the bottom of a layer. A row
// holds every key; a layer type uses those of its layout (rowFields) and
// the data file holds only those. COEF is, for a sand, clay or clay shale,
// the value at this end of its coefficient line (K or beta, alpha).
struct Row {
  Real NC, GAMMA, PHI, CU, BLOWS, TRANLM, QBMAX;
  Real RFS = 1, RFB = 1;  // LRFD resistance factors; the analysis takes the bottom row's
  Real QUR, QUCON, CS, DISCT, BDS, EL, RQD, IFACE, SLUMP, DELTA, NU, COEF;

  // The value of a row key (NC ... COEF); throws std::out_of_range for the
  // keys of lines 1 to 5 and of the layer line.
  Real& operator[](Key key);
  const Real& operator[](Key key) const;
  bool operator==(const Row&) const = default;
};

// One layer of the profile, from the bottom of the layer above (the ground
// surface for the first) down to DEPTH.
struct Layer {
  int SOIL = kSand;  // layer type code 1 to 9 (korven/codes.h)
  Real DEPTH;        // depth of the bottom of the layer
  Row top, bottom;
  // Sand: 1 the coefficients (top.COEF, bottom.COEF) are K, 2 they are beta.
  int SANDOPT = 2;

  Layer() = default;
  // A layer of a type with the defaults of a new table row (a weak rock's
  // interface condition 1, resistance factors 1, everything else 0).
  explicit Layer(int soil, double depth = 0);
  bool operator==(const Layer&) const = default;
};

struct Project {
  std::string TITLE = "New Pile";  // one line; the report prints its first 72 characters
  int IUNIT = 1;                   // 1 English, 2 SI
  int IDES = 2;                    // 1 the design load P is given, 2 the shaft length DGH
  int IUPL = 1;                    // 1 compression, 2 uplift
  Real RUPL = 1;                   // reduction factor of the side resistance in uplift
  Real DZ = 1;                     // output depth increment
  int IEBS = 1;                    // end bearing in sand: 1 linear to 10 diameters, 0 full at every depth
  int ILRFD = 2;                   // 1 LRFD, 2 ASD
  // The drilled shaft.
  Real DSTART, DIALIM, RATIO, BELANGL, TOPLENG, BS, Ec;
  Real WTD;         // depth of the water table
  Real P;           // design load, written when IDES is 1
  Real DGH;         // proposed shaft length, written when IDES is 2
  Real FST = 2.5;   // factors of safety (ASD)
  Real FSB = 3.0;
  std::vector<Layer> layers;  // from the top down; the data file's NL is their number
  // What the reader of a data file found besides the project (values skipped
  // at the ends of lines, text after the last layer), one text each in the
  // engine's words; check() names each as a warning.
  std::vector<std::string> fileNotes;

  bool si() const { return IUNIT == 2; }
  bool designLoadGiven() const { return IDES != 2; }
  bool lrfd() const { return ILRFD == 1; }
  bool uplift() const { return IUPL == 2; }

  // Any field by its identity, as a number (codes and counts too; NL is the
  // number of layers). NaN for TITLE, for a layer that does not exist and
  // for a key that has no place there.
  double number(const FieldId& field) const;
  // Sets a field by its identity; false when it has no place to go (TITLE,
  // NL, a layer that does not exist). Codes take the number as a whole
  // number.
  bool setNumber(const FieldId& field, double value);
  // The real of a field, to read or set with its single-precision value;
  // nullptr for TITLE, NL, the codes and a layer that does not exist.
  Real* real(const FieldId& field);
  const Real* real(const FieldId& field) const;

  bool operator==(const Project&) const = default;
};

}  // namespace korven
