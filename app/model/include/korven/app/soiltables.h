// The soil profile: the layer grid (one row per layer, from the top down) and
// the nine material templates from which each layer's two-row property table
// (top and bottom of the layer) is made.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "korven/codes.h"
#include "korven/input/gridtable.h"

namespace korven::app {

// Wording of the soil types, in code order.
const std::array<std::string, kSoilTypeCount>& SoilTypeNames();
// Weak rock interface conditions 1 to 4.
const std::array<std::string, 4>& InterfaceConditions();
// Template identifiers, by soil type code.
inline constexpr std::array<int, kSoilTypeCount> kTemplateIdentifiers{1, 2, 3, 4, 5, 6, 7, 31, 32};
inline constexpr int kLayerGridIdentifier = 10;

// Columns of the layer grid.
enum LayerColumn : int {
  kColSoilType = 0,
  kColDepth = 1,
  kColLayerData = 2,
  kColMaxSideFriction = 3,
  kColMaxEndBearing = 4,
  kColSideResistanceFactor = 5,
  kColEndResistanceFactor = 6,
};

// Comments shown under the tables; lines are separated by a carriage return.
const std::string& LayerComments(bool lrfd);
const std::string& SandComments();
const std::string& ClayComments();

// The grid tables of the main window, declared in code.
class TSoilTables {
 public:
  explicit TSoilTables(TGridTableRegistry& registry);
  TSoilTables(const TSoilTables&) = delete;
  TSoilTables& operator=(const TSoilTables&) = delete;

  TGridTable tblSoilLayers;
  TGridTable tblDataSand;
  TGridTable tblDataClay;
  TGridTable tblDataShale;
  TGridTable tblDataStrongRock;
  TGridTable tblDataDecomposed;
  TGridTable tblDataWeakRock;
  TGridTable tblDataStrongRock2;
  TGridTable tblDataGravellySand;
  TGridTable tblDataGravel;

  // Every grid table of the main window: the layer grid, then the templates.
  std::vector<TGridTable*> All();
  std::vector<const TGridTable*> All() const;
  // The template of a soil type code, or nullptr.
  TGridTable* Template(int soilType);
  // Shows the two resistance-factor columns while LRFD is the design method.
  void ShowResistanceFactors(bool lrfd);
};

}  // namespace korven::app
