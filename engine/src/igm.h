// Intermediate geomaterials: decomposed rock (type 5) and weak rock (type 6).
//
// Two pieces for each material:
//   - the resistance step, called by the depth stepping at every step in such
//     a layer, after tau has been formed: it replaces tau by the unit side
//     resistance of the step (psf; the stepping then takes f = tau / 2000 tsf)
//     and gives the tip resistance of a shaft whose tip stands at the step
//     (tons; the tip limit and uplift rules of the stepping still apply);
//   - the load-settlement curve of the design shaft when its tip is in such a
//     layer, written into curve 1 of the settlement-curve table.
//
// Weak rock follows the cohesive-geomaterial socket model (factors Omega and
// Gamma, fluid-concrete pressure, adhesion and joint factors); decomposed rock
// estimates the friction angle, the at-rest coefficient and the base
// resistance from the blow count, and its curve comes from a closed-form
// pile-head stiffness solution.
//
// How the capacity side uses it:
//
//   run-wide:   IgmState igm;                 // owned by the run object
//
//   each step in a type 5 or 6 layer (after tau, and after DGH is set to the
//   layer mid-depth plus TOPLENG in design-load mode):
//       IgmStepInput in{profile, layer, e, z, D, D / DSTART, DSTART, sv, DGH,
//                       WTD, Ec, IUNIT == 2};
//       const IgmStepResult r = type == 6 ? weakRockStep(in, igm) : decomposedRockStep(in);
//       tau = r.tau;  q = r.q;
//       validityLog.add(r.validity, z);      // weak rock
//   after the steps of each weak-rock layer:
//       validityLog.write(run.report, run.notes, layerNumber, si);
//   at the first step of each weak-rock layer, after that step's slice has
//   been added to the cumulated side resistance QS:
//       igm.captureQSabove(QS);
//
//   after the depth stepping of each diameter, whatever the tip layer:
//       igm.resetModulusSamples();
//   then, for the design shaft of the pass:
//       tip layer type 6:  weakRockCurve(curveInput, igm, run.report, run.notes, run.LSCURVE);
//       tip layer type 5:  decomposedRockCurve(curveInput, run.report, run.notes, run.LSCURVE);
//   and the plot-block step writes the top-load table (writeTopLoadTable in
//   socket.h). Neither curve changes the plot block's curve count.
//
// Units: lengths ft, stresses psf, unit weights pcf, moduli (EL, Ec) tsf,
// loads tons at the interfaces; the curves are stored in report units
// (English: tons and in.; SI: kN and m).
#pragma once

#include <array>
#include <ostream>
#include <span>

#include "tz.h"  // SettlementCurves (LSCURVE)

namespace korven {

// ---------------------------------------------------------------------------
// The profile as the stepping holds it.
// ---------------------------------------------------------------------------

// Values at the top or at the bottom of a layer, in internal units. Fields a
// layer type does not carry stay 0.
struct IgmRow {
  float QUR = 0;    // weak rock: uniaxial compressive strength, psf
  float EL = 0;     // modulus of the rock core (weak rock) or of the geomaterial (decomposed rock), tsf
  float RQD = 0;    // weak rock: rock quality designation, percent
  float BDS = 0;    // socket diameter as entered, ft (not scaled)
  float SLUMP = 0;  // weak rock: slump of the concrete as entered (in. English, m SI)
  float DELTA = 0;  // weak rock: interface friction angle, degrees
  // Weak rock: interface 1 rough/closed joints, 2 smooth/closed, 3 rough/open,
  // 4 smooth/open. Interpolated like every property and truncated to an
  // integer; a value that is none of these counts as rough with closed joints.
  float IFACE = 0;
  float GAMMA = 0;  // total unit weight, pcf (decomposed rock, and every layer above one)
  float BLOWS = 0;  // decomposed rock: SPT blow count
};

// One layer of the profile. The profile may start with the empty surface
// layer (type 0, zero thickness) or with the first layer of the data file;
// the results are the same. Depths are those of the stepping at the time of
// the call: the bottoms of the layers reached so far rounded to whole feet;
// the top of a layer is the (rounded) bottom of the layer above, 0 for the
// first layer.
struct IgmLayer {
  int type = 0;  // type code 1..9
  float top = 0;     // ft
  float bottom = 0;  // ft
  IgmRow atTop, atBottom;
};

// A property at a position of a layer: top + (bottom - top) e / (bottom - top
// of the layer), e the depth of the position below the layer top.
float igmAt(const IgmLayer& layer, float IgmRow::* field, float e);

// Run-wide state of the intermediate-geomaterial methods, owned by the run
// object (one per run, never reset between diameters except as below).
struct IgmState {
  // Running sum and count of the weak-rock modulus samples: every weak-rock
  // step adds the modulus EL at its position, and the weak-rock curve adds 15
  // samples of the modulus at the design depth; the intact modulus Ei is
  // sum / count. Cleared after the depth stepping of every diameter (just
  // before its curve would be computed, whatever the tip layer), so the next
  // diameter's steps start from the 15 samples of a weak-rock curve, or from
  // nothing.
  float modulusSum = 0;
  int modulusCount = 0;
  // Cumulated ultimate side resistance (tons) reached at the first weak-rock
  // step of the run, its own slice included: the side resistance of the shaft
  // above the weak-rock socket. Captured once per run (while still below
  // 0.00001) and kept for every later diameter.
  float QSabove = 0;
  // Socket length of the latest weak-rock step, ft (kept when a step finds no
  // rock layer to measure it from).
  float socketLength = 0;

  void resetModulusSamples() {
    modulusSum = 0;
    modulusCount = 0;
  }
  void captureQSabove(float QS) {
    if (QSabove < 0.00001f) QSabove = QS;
  }
};

// ---------------------------------------------------------------------------
// Resistance step.
// ---------------------------------------------------------------------------

struct IgmStepInput {
  std::span<const IgmLayer> layers;  // the whole profile, top down
  int layer = 0;        // index in `layers` of the layer of the step (must be valid)
  float e = 0;          // interpolation coordinate of the step (ft below the layer top)
  float z = 0;          // step depth, ft
  float D = 0;          // trial stem diameter, ft
  float socketScale = 1;  // D / DSTART
  float DSTART = 0;     // smallest trial diameter, ft
  float sv = 0;         // effective vertical stress at z, psf
  float DGH = 0;        // design depth: proposed length, or in design-load mode the
                        // mid-depth of the layer plus TOPLENG, ft
  float WTD = 0;        // water table depth, ft
  float Ec = 0;         // shaft modulus, tsf
  bool si = false;      // IUNIT = 2 (slump entered in m)
};

// The checks of the weak-rock method's range at a step, in the order of its
// messages: the design socket too short (L'/B at most 2), the socket too
// slender (L/B above 20), the modulus ratio Ec/Em outside 10 to 500, the
// socket diameter outside 1.64 to 5 ft. Each holds the value its message
// shows when the step lies outside the range.
enum WeakRockCheck : int { kShortSocket, kSlenderSocket, kModulusRatio, kSocketDiameter, kWeakRockChecks };

struct WeakRockValidity {
  std::array<bool, kWeakRockChecks> outside{};
  std::array<float, kWeakRockChecks> value{};
};

struct IgmStepResult {
  float tau = 0;  // unit side resistance, psf
  float q = 0;    // tip resistance of a shaft ending at the step, tons
  WeakRockValidity validity;  // weak rock only
};

// Weak-rock step. Adds the step's modulus sample to `state`. The range checks
// of the method come back in the result; the computation goes on whatever
// they say (WeakRockValidityLog gathers them for the report).
IgmStepResult weakRockStep(const IgmStepInput& in, IgmState& state);

// The validity checks of the weak-rock steps of one layer in one diameter
// pass. The checks repeat at every step; the log gathers them so that each
// is reported once, when the layer's steps are done, with the depth range
// and the number of steps it covers (and the range of its value when that
// varied).
class WeakRockValidityLog {
 public:
  // Adds the checks of the step at depth z (ft).
  void add(const WeakRockValidity& validity, float z);
  bool empty() const;
  // Starts the log afresh (for the next layer).
  void clear() { ranges_ = {}; }

  struct Range {
    int steps = 0;
    float zFrom = 0, zTo = 0;     // ft
    float first = 0, low = 0, high = 0;  // the value at the first step, its smallest and largest
  };
  const Range& range(WeakRockCheck check) const { return ranges_[check]; }

 private:
  std::array<Range, kWeakRockChecks> ranges_{};
};

// Decomposed-rock step.
IgmStepResult decomposedRockStep(const IgmStepInput& in);

// ---------------------------------------------------------------------------
// Load-settlement curves.
// ---------------------------------------------------------------------------

struct IgmCurveInput {
  std::span<const IgmLayer> layers;  // the whole profile, depths as the stepping left them
  int tipLayer = 0;     // index in `layers` of the layer holding the design shaft's tip
  // The last depth step of the pass (the deepest step of the profile). Its
  // coordinate is applied to the tip layer: weak rock takes the socket
  // diameter of the first curve point there; decomposed rock takes the blow
  // count and the socket there, and the effective stress of that step when it
  // lies above DGH + 2B (else the tip layer's own weights).
  float lastE = 0;      // its interpolation coordinate, ft
  float lastZ = 0;      // its depth, ft
  float lastSv = 0;     // effective vertical stress at lastZ, psf
  float DGH = 0;        // design depth as the last step left it, ft
  float QSult = 0;      // ultimate side resistance QS of the design shaft, tons
  float D = 0;          // stem diameter, ft
  float socketScale = 1;  // D / DSTART
  float DSTART = 0;     // ft
  float WTD = 0;        // ft
  float Ec = 0;         // shaft modulus, tsf
  bool si = false;      // IUNIT = 2: curve in kN and m
};

// Weak-rock curve (tip in type 6): writes the "LOAD SETTLEMENT RELATIONSHIP"
// heading to the report and fills curve 1 of LSCURVE (top load, top movement;
// tip movement 0, tip load untouched). Adds 15 modulus samples to `state`.
// Returns false, with a message in the run notes and the report and curve 1
// set to zeros, when the socket has no length or no diameter.
bool weakRockCurve(const IgmCurveInput& in, IgmState& state, std::ostream& report, std::ostream& notes,
                   SettlementCurves& LSCURVE);

// Intermediate values of the decomposed-rock curve (internal units: psf, ft, lb).
struct DecomposedRockSolution {
  float sv = 0;      // effective vertical stress, psf
  float N = 0;       // blow count at the position
  float B = 0;       // socket diameter, ft
  float OCR = 0;
  float phi = 0;     // friction angle, radians
  float K0 = 0;
  float fmax = 0;    // unit side resistance, psf
  float qmax = 0;    // unit base resistance, psf
  float L = 0;       // shaft length of the stiffness solution, ft
  float Eb = 0;      // modulus at the base, psf
  float rho = 0;     // modulus ratio (average / base)
  float lambda = 0;  // shaft-to-soil stiffness ratio
  float zeta = 0;
  float muL = 0;
  float I = 0;       // settlement influence factor
  float P1 = 0;      // load at full side mobilization, lb
  float w1 = 0;      // its settlement, ft
  float Qult = 0;    // ultimate load, lb
  float dw = 0;      // settlement from P1 to Qult, ft
  bool valid = false;  // false: the stiffness solution has no finite value for these data
};

// The decomposed-rock stiffness solution for the design shaft.
DecomposedRockSolution solveDecomposedRock(const IgmCurveInput& in);

// Decomposed-rock curve (tip in type 5): writes the heading to the report and
// fills the top load and top movement of curve 1 of LSCURVE (the tip columns
// are left as they are). Returns false, with a message in the run notes and
// the report and the top columns set to zeros, when the solution has no
// finite value.
bool decomposedRockCurve(const IgmCurveInput& in, std::ostream& report, std::ostream& notes,
                         SettlementCurves& LSCURVE);

// ---------------------------------------------------------------------------
// Tables of the weak-rock method, read by linear interpolation (the end
// values hold outside the tables).
// ---------------------------------------------------------------------------

// Adhesion factor alpha at normal stress sigma_n / pa and strength qu (psf).
float adhesionFactor(float sigmaNOverPa, float qu);
// Fluid-concrete pressure factor M at slump (in.) and depth zc (ft).
float fluidConcreteFactor(float slumpIn, float zc);
// Rock-mass modulus reduction Em/Ei at RQD (%), closed or open joints.
float weakRockModulusRatio(float RQD, bool openJoints);
// Joint factor alpha_E at Em/Ei.
float jointFactor(float EmOverEi);
// Smooth-socket factor n at Em / sigma_n and qu / pa.
float smoothSocketFactor(float EmOverSigmaN, float quOverPa);

}  // namespace korven
