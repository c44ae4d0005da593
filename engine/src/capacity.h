// Pieces of the capacity analysis, shared by its source files and open to
// the tests.
#pragma once

#include <string>
#include <vector>

#include "analysis.h"
#include "stop.h"
#include "igm.h"
#include "socket.h"
#include "tz.h"
#include "units.h"

namespace korven {

// Conversion factors of SI input to the internal English units, and of the
// internal units back to SI for printing.
inline constexpr float kTonsPerKilonewton = 0.1124f;
inline constexpr float kPsfPerKilopascal = 20.885f;
inline constexpr float kPcfPerKilonewtonPerCubicMetre = 6.3659f;
inline constexpr float kCubicYardsPerCubicMetre = 1.3078f;  // cu yd -> m3: divide
inline constexpr float kSquareMetresPerSquareInch = 0.00064516f;
inline constexpr float kTonsPerCubicYardPerKnPerCubicMetre = 0.08594f;  // 0.1124 / 1.3078

inline constexpr float kDiameterStep = 0.5f;   // ft between trial diameters
inline constexpr float kDiameterTolerance = 0.02f;
inline constexpr float kConcreteUnitWeightPcf = 150.0f;
inline constexpr float kWaterUnitWeightTcf = 0.0312f;  // 62.4 pcf in tons per cu ft
inline constexpr float kCubicFeetPerCubicYard = 27.0f;

// Largest number of trial diameters: from the smallest diameter of an SI
// file (0.03 m) to the largest (30 m) in steps of 0.5 ft.
inline constexpr int kMaxDiameters = 197;
// Smallest output depth increment of the shaft-length table.
inline constexpr float kMinDepthIncrement = 0.01f;

// A bell exists when the integer part of RATIO is not 0.
inline bool hasBell(float ratio) { return ratio >= 1.0f || ratio <= -1.0f; }
// A depth rounded to a whole foot, a fraction of 0.5 or more rounding up.
float roundedFoot(float x);

// ---- Preparation (capacity_input.cpp) -----------------------------------

// What the arrays of the analysis cannot hold (a profile too deep for its
// rows), once the checks of the project (korven/check.h) have passed.
// Returns an empty string when it can run, else the reason (written by the
// caller to the run notes and the report).
std::string rejectionReason(const ProjectInput& in);

// Builds the internal project: normalisation, SI conversion, default
// coefficients and Nc. The rock values stay as entered (they are converted
// after the echo by convertRockValues).
CapacityProject buildProject(const ProjectInput& in);
void convertRockValues(CapacityProject& project, int layer);
void convertModuli(CapacityProject& project);

// Trial diameters the loop visits (D starts at DSTART, rises by 0.5 ft while
// below DIALIM + 0.02 ft).
std::vector<float> trialDiameters(const CapacityProject& project);

// Shaft geometry of the trial diameter D.
PassGeometry shaftGeometry(const CapacityProject& project, float D);

// ---- Report texts (capacity_report.cpp) ---------------------------------

// Head of the input echo: title, load or proposed depth, uplift factor,
// number of layers, water table; the shallow-profile warning; the factors of
// safety; the soil information with the layer blocks. Rock values are
// converted after their layer's block.
void writeInputEcho(Analysis& run);
// Shaft block, legend and table heading of a diameter pass.
void writePassHeading(Analysis& run);
// One row in the fixed layout of the capacity table (report units).
std::string formatRow(const CapacityRow& reportRow, bool si, bool lrfd);
void appendRow(std::string& out, const CapacityRow& reportRow, bool si, bool lrfd);
void writeBestShaft(Analysis& run);

// ---- Effective vertical stress and depth stepping (capacity_steps.cpp) --

// Effective vertical stress profile: one point per foot over all layers,
// built from the current (possibly rounded) layer bottoms.
class StressTable {
 public:
  void build(const CapacityProject& project);
  // Effective vertical stress (psf) at depth z (ft).
  float at(float z) const;
  const std::vector<float>& depths() const { return depth_; }
  const std::vector<float>& stresses() const { return sv_; }

 private:
  std::vector<float> depth_, sv_;
};

// Walks down the profile in one-foot steps for the current diameter and
// fills run.steps and run.summaries.
void stepProfile(Analysis& run);

// The profile as the decomposed-rock and weak-rock rules read it, index for
// index with the analysis profile (index 0 the empty surface layer): the top
// of a layer is the bottom of the layer above as the stepping has left it
// (rounded once reached), strengths psf, moduli tsf, socket diameters ft.
std::vector<IgmLayer> igmProfile(const CapacityProject& project);

// ---- Capacity rows and design search (capacity_rows.cpp) ----------------

// Tip resistance of a shaft ending at row k, averaged over the tip zone.
float tipZoneResistance(const Analysis& run, int k);
// Forms the rows, prints them, searches the design shaft and prints the
// shaft-length table. Returns false when the run must end (design load
// not reached).
bool formRowsAndSearch(Analysis& run);
// Load-settlement of the design shaft. Returns false when a solver failure
// ends the run.
bool settleDesignShaft(Analysis& run);
void updateBestShaft(Analysis& run);

// Reduced resistances of a row of the row table (report units), as the plot
// data file and the results carry them: ASD QS/FST, QB/FSB and QDN; LRFD the
// factored side and base resistances and their sum.
struct ReducedValues {
  float side = 0, tip = 0, total = 0;
};
ReducedValues reducedValues(const CapacityRow& reportRow, const CapacityProject& project);

// Row table values converted for the report (SI: m, cu m, kN).
CapacityRow toReportUnits(const CapacityRow& row, bool si, bool lrfd);

// The t-z hand-off of the design shaft of the current pass.
TzInput buildTzInput(const Analysis& run);

// The socket-settlement hand-off of a design shaft ending in strong rock:
// the layers from the first one down to the tip layer, from the per-layer
// summaries of the pass (the caller keeps the vector alive while `in` is used).
SocketInput buildSocketInput(const Analysis& run, std::vector<SocketLayer>& layers);

// The curve hand-off of a design shaft ending in decomposed or weak rock (the
// caller keeps the profile alive while `in` is used).
IgmCurveInput buildIgmCurveInput(const Analysis& run, const std::vector<IgmLayer>& profile);

// ---- Plot data file (capacity_plot.cpp) ---------------------------------

// Rows and curve blocks of the current pass (everything after the header).
void storePlotBlock(Analysis& run);
// Writes the stored blocks, each header carrying the number of blocks written.
void writePlotFile(Analysis& run);

}  // namespace korven
