#include "korven/app/soiltables.h"

#include <memory>

#include "korven/input/gridtable.h"

namespace korven::app {

namespace {

using Captions = std::vector<std::string>;

// Middle dot that starts a bullet line of a comment.
constexpr const char* kBullet = "\xC2\xB7";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) {
    if (!text.empty()) text += '\r';
    text += line;
  }
  return text;
}

constexpr const char* kTopBottom = "Location, 1=Top, 2=Bottom";

void DeclareTemplate(TGridTable& table, int identifier, const char* caption, bool topLeft) {
  table.SetIdentifier(identifier);
  table.SetCaption(caption);
  table.SetMinRows(2);
  table.SetMaxRows(2);
  table.SetRowGroup(1);
  if (topLeft) table.SetTopLeft(kTopBottom);
}

void AddFloat(TGridTable& table, const char* caption, const char* unitString = "",
              long double defaultValue = 0.0L) {
  table.Add<TFloatColumn>(Captions{caption}, unitString, defaultValue);
}

void AddBlowCounts(TGridTable& table, const char* caption, bool limited) {
  if (limited)
    table.Add<TIntColumn>(Captions{caption}, 0, 0, 100);
  else
    table.Add<TIntColumn>(Captions{caption}, 0);
}

void DeclareClayLike(TGridTable& table) {
  AddFloat(table, "Total Unit Weight", "F/L2^3");
  AddFloat(table, "Cohesion", "F/L2^2");
  AddBlowCounts(table, "Blow Counts -Optional-", true);
  AddFloat(table, "Alpha Factor");
  AddFloat(table, "Bearing Capacity Coefficient, Nc");
}

void DeclareStrongRock(TGridTable& table, const char* thickness, const char* rqd) {
  AddFloat(table, "Rock Compressive Strength", "F/L2^2");
  AddFloat(table, "Concrete Compressive Strength", "F/L2^2");
  AddFloat(table, "Discontinuity Spacing", "L2");
  AddFloat(table, thickness, "L2");
  AddFloat(table, "Socket Diameter", "L2");
  AddFloat(table, "Elastic Modulus", "F/L^2");
  AddFloat(table, rqd);
}

void DeclareGravel(TGridTable& table) {
  AddFloat(table, "Total Unit Weight", "F/L2^3");
  AddBlowCounts(table, "Blow Counts", false);
  AddFloat(table, "Beta (optional)");
}

}  // namespace

const std::array<std::string, kSoilTypeCount>& SoilTypeNames() {
  static const std::array<std::string, kSoilTypeCount> names{
    "sand (FHWA Spec.)",
    "clay (FHWA Spec.)",
    "shale (Reese &Aurora)",
    "strong rock (FHWA - use either side friction or end bearing)",
    "decomposed rock/gravel (FHWA Spec.)",
    "weak rock (FHWA Spec.)",
    "strong rock (side friction+end bearing)",
    "gravelly sand (Rollins et al)",
    "gravel (Rollins et al)",
  };
  return names;
}

const std::array<std::string, 4>& InterfaceConditions() {
  static const std::array<std::string, 4> conditions{
    "Rough Surface w/closed joints",
    "Smooth Surface w/closed joints",
    "Rough Surface w/open joints",
    "Smooth Surface w/open joints",
  };
  return conditions;
}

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
  layers.Add<TEnumColumn>(Captions{"          Soil Type          "},
                          Captions(SoilTypeNames().begin(), SoilTypeNames().end()));
  layers.Add<TFloatColumn>(Captions{"Depth at Bottom ", "of each Layer"}, "L2", 0.0L);
  TGridTableList templates;
  for (int id : kTemplateIdentifiers) templates.AddIdentifier(id);
  layers.Add<TTableColumn>(Captions{"   Layer  Data   "}, templates);
  layers.Add<TFloatColumn>(Captions{"Max. Side ", "Friction"}, "F/L2^2", 0.0L);
  layers.Add<TFloatColumn>(Captions{"Max. End ", "Bearing"}, "F/L2^2", 0.0L);
  layers.Add<TFloatColumn>(Captions{"LRFD Resistance Factor", "(Side Friction)"}, "", 1.0L);
  layers.Add<TFloatColumn>(Captions{"LRFD Resistance Factor", "(End Bearing)"}, "", 1.0L);

  DeclareTemplate(tblDataSand, 1, "Sand Layer Data", true);
  tblDataSand.SetComments(SandComments());
  AddFloat(tblDataSand, "Total Unit Weight", "F/L2^3");
  AddFloat(tblDataSand, "Friction Angle");
  AddBlowCounts(tblDataSand, "Blow Counts -Optional-", true);
  AddFloat(tblDataSand, "Ko");
  AddFloat(tblDataSand, "Beta");

  DeclareTemplate(tblDataClay, 2, "Clay Layer Data", true);
  tblDataClay.SetComments(ClayComments());
  DeclareClayLike(tblDataClay);

  DeclareTemplate(tblDataShale, 3, "Shale Layer Data", true);
  DeclareClayLike(tblDataShale);

  DeclareTemplate(tblDataStrongRock, 4, "Strong Rock Layer Data", true);
  DeclareStrongRock(tblDataStrongRock, "Dicontinuity Thickness", "RQD, %");

  DeclareTemplate(tblDataDecomposed, 5, "Decomposed Geo. Layer Data", true);
  AddFloat(tblDataDecomposed, "Total Unit Weight,", "F/L2^3");
  AddBlowCounts(tblDataDecomposed, "Blow Counts (SPT Test)", true);
  AddFloat(tblDataDecomposed, "Poisson's Ratio");
  AddFloat(tblDataDecomposed, "Young's Modulus -optional-", "F/L^2");
  AddFloat(tblDataDecomposed, "Socket Diameter", "L2");

  DeclareTemplate(tblDataWeakRock, 6, "Weak Rock Layer Data", true);
  AddFloat(tblDataWeakRock, "Rock Compressive Strength", "F/L2^2");
  tblDataWeakRock.Add<TEnumColumn>(Captions{"Interface Condition"},
                                   Captions(InterfaceConditions().begin(), InterfaceConditions().end()));
  AddFloat(tblDataWeakRock, "Concrete Slump", "L");
  AddFloat(tblDataWeakRock, "Interface Friction Angle, Deg.");
  AddFloat(tblDataWeakRock, "Socket Diameter", "L2");
  AddFloat(tblDataWeakRock, "Elastic Modulus of Rock Core", "F/L^2");
  AddFloat(tblDataWeakRock, "RQD (%)");

  DeclareTemplate(tblDataStrongRock2, 7, "Strong Rock Layer Data", true);
  DeclareStrongRock(tblDataStrongRock2, "Discontinuity Thickness", "RQD,%");

  DeclareTemplate(tblDataGravellySand, 31, "Gravelly Sand Layer Data", false);
  DeclareGravel(tblDataGravellySand);

  DeclareTemplate(tblDataGravel, 32, "Gravel Layer Data", false);
  DeclareGravel(tblDataGravel);
}

std::vector<TGridTable*> TSoilTables::All() {
  return {&tblSoilLayers,     &tblDataSand,        &tblDataClay,         &tblDataShale,
          &tblDataStrongRock, &tblDataDecomposed,  &tblDataWeakRock,     &tblDataStrongRock2,
          &tblDataGravellySand, &tblDataGravel};
}

std::vector<const TGridTable*> TSoilTables::All() const {
  const auto tables = const_cast<TSoilTables*>(this)->All();
  return {tables.begin(), tables.end()};
}

TGridTable* TSoilTables::Template(int soilType) {
  if (soilType < 1 || soilType > kSoilTypeCount) return nullptr;
  return All()[static_cast<std::size_t>(soilType)];
}

void TSoilTables::ShowResistanceFactors(bool lrfd) {
  tblSoilLayers.Column(kColSideResistanceFactor).SetVisible(lrfd);
  tblSoilLayers.Column(kColEndResistanceFactor).SetVisible(lrfd);
}

}  // namespace korven::app
