// The t-z analysis in the solver's own units (inches, pounds, psi): the
// prepared shaft and the pieces of the solution, open to the tests and the
// benchmarks. The capacity analysis needs tz.h only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tz.h"

namespace korven {

inline constexpr int kTzCurvePointCount = 10;  // points of every side curve and of the base curve

// One point of the strength profile: two per layer, at the top and at the
// bottom of its side-resistance zone.
struct TzStrengthPoint {
  float depth = 0;       // in.
  float side = 0;        // ultimate unit side resistance, psi
  float endBearing = 0;  // ultimate unit end bearing, psi
};

// One side load-transfer curve: five per layer.
struct TzSideCurve {
  int number = 0;  // 1 to 5 NL
  int soil = 0;    // type code of its layer
  float depth = 0; // in.
  float fmax = 0;  // maximum unit load transfer, psi
};

// How the load transfer at an element's middle is read from the side curves.
// It never changes during a march, so it is found once per shaft.
struct TzElement {
  float middle = 0;  // depth of the element's middle, in.
  float AE = 0;      // axial stiffness at the middle, lb
  // kind 0: inside the top exclusion zone, no load transfer;
  // kind 1: curve `upper` alone;
  // kind 2: between curve `lower` (-1: the zero curve at the ground surface)
  //         and curve `upper`, at `fraction` of the way from lower to upper.
  int kind = 0;
  int lower = -1;
  int upper = 0;
  float fraction = 0;
};

// One step of the step profile.
struct TzStepPoint {
  float depth = 0;  // in.
  float side = 0;   // unit side resistance, psi
};

struct TzStiffnessPoint {
  float depth = 0;  // in.
  float AE = 0;     // lb
};

struct TzModel {
  // Input the analysis cannot handle: status and message (0: none).
  int inputStatus = 0;
  std::string inputReason;  // what the shaft lacks, one line

  // Failure of the curve checks, reported by every call: 0, 2 or 4, with the
  // depth (in.) the warning shows.
  int curveError = 0;
  float curveErrorDepth = 0;
  int curveErrorLayer = 0;    // the layer (1 = top) of the curve or of the tip beyond the profile
  int curveErrorSoil = 0;     // its type code
  float strengthBottom = 0;   // deepest point of the strength profile, in.
  float profileBottom = 0;    // bottom of the deepest layer, in. (0: not given)

  int IUNIT = 1;
  int M = 0;
  int NL = 0;
  float D12 = 0;        // stem diameter, in.
  float Db12 = 0;       // tip diameter, in.
  float baseWidth = 0;  // 12 max(D, Db), in.: scale of the base-curve movements
  float L12 = 0;        // shaft length, in.
  float h = 0;          // element length, in.
  float topExclusion = 0;  // TOPLENG, in.
  float QB = 0;         // ultimate tip resistance, lb
  float E = 0;          // shaft modulus, psi
  bool cohesionlessBase = false;  // base table of the deepest layer

  std::vector<TzStrengthPoint> strength;  // 2 NL points
  std::vector<float> zoneTop, zoneBottom; // element zones Ti, Bi per layer, in.
  std::vector<TzStepPoint> steps;         // step profile, in. and psi
  std::vector<TzSideCurve> curves;        // 5 NL side curves
  std::array<TzStiffnessPoint, 3> stiffness{};
  std::array<float, kTzPoints> tipMovements{};  // assumed tip movements, in.
  std::vector<TzElement> elements;        // element e = 2 .. M+1, from the tip upward

  // Lines and fields of TZDATA.DAT that do not depend on the curve number.
  std::vector<std::string> listingCurveHeads;  // per side curve: number, points, depth
  std::array<std::array<std::string, kTzCurvePointCount>, 2> listingSideMovements{};  // 0 cohesionless, 1 cohesive
  std::array<std::string, kTzCurvePointCount> listingBaseMovements{};
};

// The curves of one call (one KCURVE): the points of every side curve and of
// the base curve.
struct TzCurveSet {
  // Movements of the side curves, in.: index 0 cohesionless, 1 cohesive.
  std::array<std::array<float, kTzCurvePointCount>, 2> sideMovement{};
  std::vector<std::array<float, kTzCurvePointCount>> sideLoad;  // psi, per side curve
  std::vector<unsigned char> sideTable;                          // 0 cohesionless, 1 cohesive
  std::array<float, kTzCurvePointCount> baseMovement{};          // in.
  std::array<float, kTzCurvePointCount> baseLoad{};              // lb
};

// One point of a curve in the solver's units: pounds and inches.
struct TzSolution {
  float topLoad = 0;
  float topMovement = 0;
  float tipLoad = 0;
  float tipMovement = 0;
};

// Where a march stopped when an element's movement did not settle.
struct TzMarchFailure {
  int element = 0;           // e, 2 .. M+1
  float middle = 0;          // in.
  float tipMovement = 0;     // assumed tip movement, in.
};

// The 15 assumed tip movements for a stem of D12 inches.
std::array<float, kTzPoints> assumedTipMovements(float D12);

// Load transfer of a curve given by its points at movement w: linear between
// the point before the first point whose movement exceeds w and that point;
// flat beyond the last point.
float readCurve(const std::array<float, kTzCurvePointCount>& movement,
                const std::array<float, kTzCurvePointCount>& load, float w);

// Builds the converted shaft (the work of prepareTz).
TzModel buildTzModel(const TzInput& in);

// Side and base curves of curve number KCURVE (1 trend, 2 upper, 3 lower).
TzCurveSet buildTzCurves(const TzModel& model, int KCURVE);

// Unit load transfer (psi) at the middle of element `element` (index into
// model.elements) for a movement w.
float elementLoadTransfer(const TzModel& model, const TzCurveSet& curves, const TzElement& element, float w);

// Column march from the tip upward for the 15 assumed tip movements. Returns
// false when an element's movement did not settle within the iteration cap.
bool marchTz(const TzModel& model, const TzCurveSet& curves, std::array<TzSolution, kTzPoints>& points,
             TzMarchFailure* failure = nullptr);

// The second half of TZSETTLE, once the checks have passed and the curves of
// KCURVE are built: puts the text of TZDATA.DAT into `listing` (when not
// null), writes the counters line to the run notes, marches, and writes the
// result table and curve KCURVE of LSCURVE, or sets `status` when the march
// fails.
void settleTzCurve(const TzModel& model, const TzCurveSet& curves, int KCURVE, TzOutputs& out, std::string* listing,
                   int& status);

// Most iterations for one element's movement before the march gives up.
inline constexpr int kTzMaxIterations = 1000;

}  // namespace korven
