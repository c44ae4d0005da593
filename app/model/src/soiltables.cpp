/*
 * Builds the soil grid tables from the field catalogue. The layer grid takes its columns from
 * layerGridColumns, with a table column in third place that refers to the per-material templates.
 * Each soil type gets a two-row template whose columns come from propertyColumns. AddColumn
 * chooses a choice, bounded or unbounded integer, or float column from each field's kind and
 * limits. The fixed texts (soil names, interface conditions, comments) are built on first call and
 * kept in function-local statics. Template finds a soil type's table by its position in All, so
 * All's order must follow the soil type numbering.
 */
#include "korven/app/soiltables.h"

#include <cmath>
#include <memory>
#include <span>

#include "korven/fields.h"
#include "korven/input/gridtable.h"

namespace korven::app {

namespace {

using Captions = std::vector<std::string>;

// Middle dot that starts a bullet line of a comment.
constexpr const char* kBullet = "\xC2\xB7";

// Puts '\r' between lines but not before the first or after the last: {"a", "b"} gives "a\rb".
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) {
    if (!text.empty()) text += '\r';
    text += line;
  }
  return text;
}

constexpr const char* kTopBottom = "Location, 1=Top, 2=Bottom";

// The header lines of a column: the catalogue separates them by '\n'.
Captions CaptionLines(const char* caption) {
  Captions lines;
  std::string text = caption;
  // Splits at each '\n', keeping empty pieces: "A\n\nB" gives "A", "" and "B", and a caption with
  // no '\n' gives one line.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

Captions ChoiceTexts(std::span<const Choice> choices) {
  Captions texts;
  for (const Choice& c : choices) texts.push_back(c.text);
  return texts;
}

// The range the grid takes in an integer column: the field's refusal that
// always holds, when it has both ends (blow counts 0 to 100).
bool IntegerRange(const FieldSpec& f, int& minimum, int& maximum) {
  // Only the first limit that always applies, is an error, and has two finite ends is used;
  // warnings, conditional limits and open-ended limits are skipped. The cast truncates toward
  // zero, so 0.0 and 100.0 give 0 and 100.
  for (const Limit& limit : f.limits) {
    if (limit.when != Applies::Always || limit.severity != Severity::Error) continue;
    if (!std::isfinite(limit.low) || !std::isfinite(limit.high)) continue;
    minimum = static_cast<int>(limit.low);
    maximum = static_cast<int>(limit.high);
    return true;
  }
  return false;
}

// One column of a grid table, as the catalogue describes its field.
void AddColumn(TGridTable& table, const FieldSpec& f) {
  const Captions captions = CaptionLines(f.caption);
  // Coded fields are tested before the value kind, so a coded field always becomes a choice column
  // showing its choices' texts.
  if (f.isCode()) {
    table.Add<TEnumColumn>(captions, ChoiceTexts(f.choices));
  } else if (f.kind == ValueKind::Integer) {
    int minimum = 0, maximum = 0;
    // Without such a range the integer column gets only its default and no bounds.
    if (IntegerRange(f, minimum, maximum))
      table.Add<TIntColumn>(captions, static_cast<int>(f.defaultValue), minimum, maximum);
    else
      table.Add<TIntColumn>(captions, static_cast<int>(f.defaultValue));
  } else {
    table.Add<TFloatColumn>(captions, f.unit, static_cast<long double>(f.defaultValue));
  }
}

// A material's template: its caption and identifier, and the columns of
// its property table in the catalogue's order.
void DeclareTemplate(TGridTable& table, int soilType) {
  // soilType must be one for which material() returns a material, since the result is dereferenced
  // directly.
  const Material& m = *material(soilType);
  table.SetIdentifier(m.templateId);
  table.SetCaption(m.caption);
  // Exactly two rows in one group; with a location caption the corner header labels them 1 = top
  // and 2 = bottom.
  table.SetMinRows(2);
  table.SetMaxRows(2);
  table.SetRowGroup(1);
  if (m.locationCaption) table.SetTopLeft(kTopBottom);
  for (const FieldSpec* f : propertyColumns(soilType)) AddColumn(table, *f);
}

}  // namespace

const std::array<std::string, kSoilTypeCount>& SoilTypeNames() {
  // Filled once, on the first call, from the first kSoilTypeCount soil choices in their order;
  // later calls return the same array.
  static const std::array<std::string, kSoilTypeCount> names = [] {
    std::array<std::string, kSoilTypeCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = soilChoices()[i].text;
    return texts;
  }();
  return names;
}

const std::array<std::string, 4>& InterfaceConditions() {
  static const std::array<std::string, 4> conditions = [] {
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = interfaceChoices()[i].text;
    return texts;
  }();
  return conditions;
}

// Both texts are built on the first call whatever lrfd is; the LRFD text is the ASD text followed
// by the resistance-factor lines.
const std::string& LayerComments(bool lrfd) {
  static const std::string asd = Lines({
    "Max. Side Friction and Max. End Bearing:",
    std::string(kBullet) +
        " If entries are left as zero, the program assumes no limits in side friction and end "
        "bearing computed by the program.",
  });
  static const std::string withFactors = Lines({
    asd,
    "LRFD Resistance Factors",
    std::string(kBullet) +
        " Options for entering LRFD resistance factors for side friction and for for tip "
        "resistance in each layer.",
  });
  return lrfd ? withFactors : asd;
}

const std::string& SandComments() {
  static const std::string text = Lines({
    "The user may optionally enter blow counts only in cases when the friction angle and Ko are not ",
    "readily available.",
    "When both friction angles and blow counts are entered, the friction angles are used for",
    "computation if Ko is also entered; otherwise blow counts are used.",
    "If the user intends to use Ko for side-friction computation, please leave Beta as zero. ",
    "If the user intends to use Beta coefficient for side-friction computation, please leave Ko as zero.",
    "If the user designates zero values for both Ko and Beta, the program will internally generate Beta",
    "for side-friction computation.",
  });
  return text;
}

const std::string& ClayComments() {
  static const std::string text = Lines({
    "The user may optionally enter blow counts only in cases the cohesion is not readily available.",
    "If the user designates zero values for both Alpha factor and Nc,",
    "the program will internally generate those values during computation.",
  });
  return text;
}

TSoilTables::TSoilTables(TGridTableRegistry& registry)
    : tblSoilLayers(registry),
      tblDataSand(registry),
      tblDataClay(registry),
      tblDataShale(registry),
      tblDataStrongRock(registry),
      tblDataDecomposed(registry),
      tblDataWeakRock(registry),
      tblDataStrongRock2(registry),
      tblDataGravellySand(registry),
      tblDataGravel(registry) {
  // Layer grid. The blanks around two of the headers centre them.
  TGridTable& layers = tblSoilLayers;
  layers.SetIdentifier(kLayerGridIdentifier);
  layers.SetCaption("Soil Layer Data");
  layers.SetMaxRows(kMaxLayers);
  layers.SetMinRows(1);
  layers.SetRowGroup(1);
  layers.SetTopLeft("Layer");
  layers.SetComments(LayerComments(false));
  // Its columns: soil type and depth, the property table, then the
  // layer-wide values of the rows.
  const std::vector<const FieldSpec*> columns = layerGridColumns();
  // The first two catalogue fields come before the table column and the rest after it, which makes
  // the table column the third; this needs at least two fields.
  AddColumn(layers, *columns[0]);
  AddColumn(layers, *columns[1]);
  TGridTableList templates;
  // Lists the templates a layer row can point to for its property data.
  for (int id : kTemplateIdentifiers) templates.AddIdentifier(id);
  layers.Add<TTableColumn>(Captions{"   Layer  Data   "}, templates);
  for (std::size_t i = 2; i < columns.size(); ++i) AddColumn(layers, *columns[i]);

  DeclareTemplate(tblDataSand, kSand);
  tblDataSand.SetComments(SandComments());
  DeclareTemplate(tblDataClay, kClay);
  tblDataClay.SetComments(ClayComments());
  DeclareTemplate(tblDataShale, kClayShale);
  DeclareTemplate(tblDataStrongRock, kStrongRock);
  DeclareTemplate(tblDataDecomposed, kDecomposedRock);
  DeclareTemplate(tblDataWeakRock, kWeakRock);
  DeclareTemplate(tblDataStrongRock2, kStrongRockBoth);
  DeclareTemplate(tblDataGravellySand, kGravellySand);
  DeclareTemplate(tblDataGravel, kGravel);
}

std::vector<TGridTable*> TSoilTables::All() {
  return {&tblSoilLayers,     &tblDataSand,        &tblDataClay,         &tblDataShale,
          &tblDataStrongRock, &tblDataDecomposed,  &tblDataWeakRock,     &tblDataStrongRock2,
          &tblDataGravellySand, &tblDataGravel};
}

std::vector<const TGridTable*> TSoilTables::All() const {
  // Builds the pointer list through the non-const overload; no table is changed here.
  const auto tables = const_cast<TSoilTables*>(this)->All();
  return {tables.begin(), tables.end()};
}

TGridTable* TSoilTables::Template(int soilType) {
  // Index 0 of All is the layer grid, so type 1 gives tblDataSand and type 2 gives tblDataClay;
  // types outside 1 to kSoilTypeCount give nullptr.
  if (soilType < 1 || soilType > kSoilTypeCount) return nullptr;
  return All()[static_cast<std::size_t>(soilType)];
}

void TSoilTables::ShowResistanceFactors(bool lrfd) {
  // Only these two layer columns change with the design method; the session shows them when ILRFD
  // is 1.
  tblSoilLayers.Column(kColSideResistanceFactor).SetVisible(lrfd);
  tblSoilLayers.Column(kColEndResistanceFactor).SetVisible(lrfd);
}

}  // namespace korven::app
