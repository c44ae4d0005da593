// The project type: field access by identity.
#include "korven/project.h"

#include <cmath>
#include <stdexcept>

namespace korven {

namespace {

// Returned by number() for any field that holds no value, so callers can tell an unknown field by
// NaN rather than by a zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A number given for a code or a count: a whole number within int, else
// the nearest one there (NaN gives 0).
int wholeNumber(double v) {
  if (std::isnan(v)) return 0;
  // The bounds are checked before the cast because converting an out-of-range double to int is
  // undefined. Examples: 3e10 gives INT_MAX, and 2.5 gives 3 because lround rounds halves away
  // from zero.
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(std::lround(v));
}

// Maps a project-level key to its real member. It gives nullptr for any other key, so callers try
// projectCode next.
Real* projectReal(Project& p, Key key) {
  switch (key) {
    case Key::RUPL: return &p.RUPL;
    case Key::DZ: return &p.DZ;
    case Key::DSTART: return &p.DSTART;
    case Key::DIALIM: return &p.DIALIM;
    case Key::RATIO: return &p.RATIO;
    case Key::BELANGL: return &p.BELANGL;
    case Key::TOPLENG: return &p.TOPLENG;
    case Key::BS: return &p.BS;
    case Key::Ec: return &p.Ec;
    case Key::WTD: return &p.WTD;
    case Key::P: return &p.P;
    case Key::DGH: return &p.DGH;
    case Key::FST: return &p.FST;
    case Key::FSB: return &p.FSB;
    default: return nullptr;
  }
}

// Maps a project-level key to its integer code. A key that neither helper answers is not a stored
// project value; NL is derived from the layer count instead.
int* projectCode(Project& p, Key key) {
  switch (key) {
    case Key::IUNIT: return &p.IUNIT;
    case Key::IDES: return &p.IDES;
    case Key::IUPL: return &p.IUPL;
    case Key::IEBS: return &p.IEBS;
    case Key::ILRFD: return &p.ILRFD;
    default: return nullptr;
  }
}

}  // namespace

// Any key outside this switch throws out_of_range, so number(), real() and setNumber() check
// isRowKey() before indexing a row.
Real& Row::operator[](Key key) {
  switch (key) {
    case Key::NC: return NC;
    case Key::GAMMA: return GAMMA;
    case Key::PHI: return PHI;
    case Key::CU: return CU;
    case Key::BLOWS: return BLOWS;
    case Key::TRANLM: return TRANLM;
    case Key::QBMAX: return QBMAX;
    case Key::RFS: return RFS;
    case Key::RFB: return RFB;
    case Key::QUR: return QUR;
    case Key::QUCON: return QUCON;
    case Key::CS: return CS;
    case Key::DISCT: return DISCT;
    case Key::BDS: return BDS;
    case Key::EL: return EL;
    case Key::RQD: return RQD;
    case Key::IFACE: return IFACE;
    case Key::SLUMP: return SLUMP;
    case Key::DELTA: return DELTA;
    case Key::NU: return NU;
    case Key::COEF: return COEF;
    default: throw std::out_of_range(std::string(keyName(key)) + " is not a value of a property row");
  }
}

// The const_cast only lets the const overload share the non-const switch; the lookup writes
// nothing.
const Real& Row::operator[](Key key) const { return const_cast<Row&>(*this)[key]; }

Layer::Layer(int soil, double depth) : SOIL(soil), DEPTH(depth) {
  // Both rows take the defaults of this soil type's row fields. Zero defaults are skipped, leaving
  // what the Row members are initialised to.
  for (Row* row : {&top, &bottom})
    for (const FieldSpec& f : rowFields(soil))
      if (f.defaultValue != 0.0) (*row)[f.key] = f.defaultValue;
}

// Layer numbers are 1-based, so layer 1 reads layers[0]. A layer number of 0 or above the count
// gives NaN, like an unknown key.
double Project::number(const FieldId& field) const {
  Project& self = const_cast<Project&>(*this);
  if (field.place == Place::Project) {
    // NL is not a stored member; it is the current number of layers.
    if (field.key == Key::NL) return static_cast<double>(layers.size());
    if (const Real* r = projectReal(self, field.key)) return r->value();
    if (const int* c = projectCode(self, field.key)) return *c;
    return kNaN;
  }
  if (field.layer < 1 || field.layer > static_cast<int>(layers.size())) return kNaN;
  const Layer& layer = layers[static_cast<size_t>(field.layer - 1)];
  if (field.place == Place::Layer) {
    switch (field.key) {
      case Key::SOIL: return layer.SOIL;
      case Key::DEPTH: return layer.DEPTH.value();
      case Key::SANDOPT: return layer.SANDOPT;
      default: return kNaN;
    }
  }
  // This check keeps Row::operator[] from throwing for a key that belongs to no row.
  if (!isRowKey(field.key)) return kNaN;
  return (field.place == Place::Top ? layer.top : layer.bottom)[field.key].value();
}

// Hands out the Real itself so callers can assign both of its precisions. On a layer only DEPTH is
// a Real; SOIL and SANDOPT give nullptr.
Real* Project::real(const FieldId& field) {
  if (field.place == Place::Project) return projectReal(*this, field.key);
  if (field.layer < 1 || field.layer > static_cast<int>(layers.size())) return nullptr;
  Layer& layer = layers[static_cast<size_t>(field.layer - 1)];
  if (field.place == Place::Layer) return field.key == Key::DEPTH ? &layer.DEPTH : nullptr;
  if (!isRowKey(field.key)) return nullptr;
  return &(field.place == Place::Top ? layer.top : layer.bottom)[field.key];
}

const Real* Project::real(const FieldId& field) const { return const_cast<Project&>(*this).real(field); }

// Integer fields go through wholeNumber, so 2.6 stores 3 and NaN stores 0. The result is false,
// with nothing changed, for a field this cannot hold; that includes NL, since the layer count is
// not set here.
bool Project::setNumber(const FieldId& field, double value) {
  if (field.place == Place::Project) {
    if (Real* r = projectReal(*this, field.key)) {
      *r = value;
      return true;
    }
    if (int* c = projectCode(*this, field.key)) {
      *c = wholeNumber(value);
      return true;
    }
    return false;
  }
  if (field.layer < 1 || field.layer > static_cast<int>(layers.size())) return false;
  Layer& layer = layers[static_cast<size_t>(field.layer - 1)];
  if (field.place == Place::Layer) {
    switch (field.key) {
      case Key::SOIL: layer.SOIL = wholeNumber(value); return true;
      case Key::DEPTH: layer.DEPTH = value; return true;
      case Key::SANDOPT: layer.SANDOPT = wholeNumber(value); return true;
      default: return false;
    }
  }
  if (!isRowKey(field.key)) return false;
  (field.place == Place::Top ? layer.top : layer.bottom)[field.key] = value;
  return true;
}

}  // namespace korven
