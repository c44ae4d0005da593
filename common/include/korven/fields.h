// The field catalogue: one entry per input field of the data file (.kvd).
//
// Every value a project holds is named here once: its name in the data file
// (DSTART, GAMMA, QUR, RFS ...), the line and the position it takes there,
// its unit string (as the units component knows them: "L2", "F/L2^2"), the
// caption the application shows for it, the choices of a code, and its
// limits, refused or warned about. The readers and the writer of the data
// file walk these layouts, the application declares its property tables
// from them, and check() (korven/check.h) takes its limits from them; no
// other place knows which value of a row is which.
//
// A field has a stable identity, FieldId: where it belongs in the project
// (the whole project, a layer, the top or the bottom of a layer), the layer
// number and its key. A message of the checks or of a run can carry it, so
// that a warning names its field and the application can go there.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "korven/codes.h"

namespace korven {

// The fields, by their names in the data file.
enum class Key : unsigned char {
  // Line 1 to line 5.
  TITLE, IUNIT, IDES, IUPL, RUPL, DZ, IEBS, ILRFD,
  DSTART, DIALIM, RATIO, BELANGL, TOPLENG, BS, Ec,
  NL, WTD, P, DGH, FST, FSB,
  // The layer line, and the selector line of a sand.
  SOIL, DEPTH, SANDOPT,
  // The values of a property row: the top or the bottom of a layer. COEF is
  // the gravels' beta of the row, and also the value at that end of the
  // coefficient line of a sand (K or beta) or of a clay or clay shale
  // (alpha).
  NC, GAMMA, PHI, CU, BLOWS, TRANLM, QBMAX, RFS, RFB, QUR, QUCON, CS, DISCT, BDS, EL, RQD, IFACE, SLUMP,
  DELTA, NU, COEF,
};
inline constexpr int kKeyCount = static_cast<int>(Key::COEF) + 1;
inline constexpr int kFirstRowKey = static_cast<int>(Key::NC);
inline constexpr int kRowKeyCount = kKeyCount - kFirstRowKey;
inline constexpr bool isRowKey(Key k) { return static_cast<int>(k) >= kFirstRowKey; }

// The name of a key in the data file ("GAMMA", "Ec").
const char* keyName(Key key);

// Where a field belongs in a project.
enum class Place : unsigned char {
  Project,  // lines 1 to 5
  Layer,    // SOIL, DEPTH, SANDOPT of one layer
  Top,      // the property row at the top of a layer (and the top value of its coefficient line)
  Bottom,   // the row at the bottom
};

// The identity of one input field of a project.
struct FieldId {
  Place place = Place::Project;
  int layer = 0;  // 1 = the top layer; 0 for the fields of the whole project
  Key key = Key::TITLE;
  bool operator==(const FieldId&) const = default;
};
// "DSTART", "layer 2 SOIL", "layer 2 top GAMMA": the identity in words.
std::string fieldText(const FieldId& field);

// The lines of a data file.
enum class FileLine : unsigned char {
  Title,         // line 1
  Units,         // line 2: IUNIT
  Options,       // line 3: IDES IUPL RUPL DZ IEBS ILRFD
  Shaft,         // line 4: DSTART ... Ec
  Profile,       // line 5: NL WTD P-or-DGH FST FSB
  Layer,         // SOIL DEPTH
  Row,           // a property row; written twice, top and bottom
  SandOption,    // SANDOPT (sand)
  Coefficients,  // COEF at the top and at the bottom (sand, clay, clay shale)
};

enum class ValueKind : unsigned char {
  Text,     // TITLE
  Integer,  // written without a decimal point; codes and counts
  Real,
};

// How bad a problem of a value is: a warning is analysed and named in the
// run notes; an error refuses the analysis.
enum class Severity : unsigned char { Warning, Error };

// When a limit holds.
enum class Applies : unsigned char {
  Always,
  DesignLoadGiven,   // IDES 1: the length for the design load P is sought
  ShaftLengthGiven,  // IDES 2: the proposed length DGH is analysed
  Uplift,            // IUPL 2
  Asd,               // ILRFD other than 1
  Lrfd,              // ILRFD 1
  AboveZero,         // the value itself is above zero (the smallest diameter)
};

// A limit of a field's value: within [low, high] (ends included or not;
// infinite for none), in the units of the data file.
struct Limit {
  double low, high;
  bool lowIncluded, highIncluded;
  double lowSI, highSI;  // the same in an SI file (unit-bound limits differ)
  Applies when;
  Severity severity;
  // A row value that holds for the whole layer (RFS, RFB): checked on the
  // bottom row, whose value the analysis uses, and named "OF LAYER n".
  bool layerWide;
  // The message of a value outside: "{what}" is the field's description,
  // name and place ("MINIMUM SHAFT DIAMETER DSTART", "COHESION CU OF THE
  // TOP ROW OF LAYER 1"), "{value}" the value as given.
  const char* message;
  const char* messageSI;  // nullptr: the same in an SI file
};

// One choice of a code.
struct Choice {
  int value;
  const char* text;  // as the application shows it
};

// The catalogue entry of one field. Row fields have an entry per layer type:
// the same key may have another caption or limit in another material.
struct FieldSpec {
  Key key;
  const char* description;  // in messages: "MINIMUM SHAFT DIAMETER"; empty: the name alone
  const char* caption;      // in the application; lines of a two-line header separated by '\n'
  const char* unit;         // unit string ("L2", "F/L2^3"); "" for factors, angles, counts and codes
  ValueKind kind;
  FileLine line;
  int position;       // 1-based place on its line (for a row field, in the row)
  bool filler;        // written as "0.0"; the analysis does not use it
  double defaultValue;  // of a new project, a new layer or a new table row
  std::span<const Choice> choices;  // a code: its choices; empty for other fields
  // A code value outside its choices: refused (Error), or read as one of
  // them (Warning) as readBelow / readAbove say ("1: COMPRESSION").
  Severity outside;
  const char* readBelow;
  const char* readAbove;
  std::span<const Limit> limits;
  // Where the application shows it: a column of the layer grid, or of the
  // layer's property table; -1 in neither (the values of lines 1 to 5 have
  // dialogs).
  enum class Grid : unsigned char { None, LayerGrid, Properties } grid;
  int column;

  const char* name() const { return keyName(key); }
  bool isCode() const { return !choices.empty(); }
};

// The values of lines 1 to 5 in file order (P and DGH share position 3 of
// line 5: the data file holds the one of the computation mode).
std::span<const FieldSpec> projectFields();
// SOIL and DEPTH of the layer line, and SANDOPT.
std::span<const FieldSpec> layerFields();
// A property row of a layer type, in file order; empty for a type outside
// 1 to 9.
std::span<const FieldSpec> rowFields(int soilType);
// The coefficient line of a layer type: one entry, for the value at the top
// (position 1) and at the bottom (position 2). A sand's pair is K when
// SANDOPT is below 2 (1, its one choice for K), beta otherwise, as the
// analysis reads it: `sandOption` picks the entry (its caption and table
// column). Empty for the types without one.
std::span<const FieldSpec> coefficientFields(int soilType, int sandOption = 2);

// Values of a property row of a layer type (7, 9 or 11); 0 for a type
// outside 1 to 9.
int rowLength(int soilType);
// Whether a line ends with a blank after its last value (the writer's
// layout: the title, line 3, line 4, line 5 and the alpha line of a clay
// do not).
bool lineEndsWithBlank(FileLine line, int soilType = 0);

// The entry of a field of a project whose layer has type `soilType` (for
// Place::Project, ignored); nullptr when the field has none (a key of
// another material).
const FieldSpec* findField(const FieldId& field, int soilType = 0, int sandOption = 2);

// The materials of the application: their property tables.
struct Material {
  int type;              // SOIL code (its wording: soilChoices())
  const char* caption;   // the property table's caption ("Sand Layer Data")
  int templateId;        // the template table's identifier (1 to 7, 31, 32)
  bool locationCaption;  // the table shows "Location, 1=Top, 2=Bottom" in its top-left cell
};
// The material of a type code 1 to 9; nullptr outside.
const Material* material(int soilType);
// The columns of a layer type's property table, in column order: the row
// fields and coefficient fields shown there (a sand's Ko and Beta both).
std::vector<const FieldSpec*> propertyColumns(int soilType);
// The columns of the layer grid that hold fields (SOIL, DEPTH, TRANLM,
// QBMAX, RFS, RFB), in column order; column 2 holds the property table.
std::vector<const FieldSpec*> layerGridColumns();

// Choices of the weak rock's interface condition, IFACE 1 to 4.
std::span<const Choice> interfaceChoices();
// Choices of SOIL, 1 to 9, in the application's wording.
std::span<const Choice> soilChoices();

// The unit of a unit string in the results of a run ("ft", "lb/ft^2",
// "kN/m^2"; "" for none): the names the JSON document gives the input
// values.
std::string resultUnitName(const char* unitString, bool si);

}  // namespace korven
