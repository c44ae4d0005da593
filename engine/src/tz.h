// Load-settlement of a drilled shaft whose tip lies in soil: the t-z analysis.
//
// The shaft is a column of elastic elements carried along its side by
// normalized load-transfer (t-z) curves and at its tip by a normalized base
// curve. For the design shaft of a trial diameter the capacity analysis
// computes three load-settlement curves of the shaft top: the trend
// (averaged), the upper-bound and the lower-bound curve.
//
// How the capacity analysis uses it, once per trial diameter whose design
// shaft ends in sand, clay, clay shale, gravelly sand or gravel (types 1, 2,
// 3, 8, 9):
//
//     TzInput in;                    // filled from the pass, internal units
//     ...
//     const TzPrepared shaft = prepareTz(in);   // unit conversions, once
//     TzOutputs out{run.report, run.notes, run.tzFolder, run.LSCURVE};
//     for (int KCURVE = 1; KCURVE <= 3; ++KCURVE) {
//       TZSETTLE(shaft, KCURVE, out, run.status);
//       if (run.status > 0) return;  // the analysis ends at once
//     }
//     // the plot block's curve count becomes 3
//
// prepareTz converts the caller's values (ft, tsf, tons) once into the
// solver's inches, pounds and psi and builds everything that does not depend
// on the curve number. TZSETTLE only reads the prepared shaft, so the tip
// diameter and the tip resistance are converted exactly once per diameter
// whatever the order or number of the calls.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korven {

// ---------------------------------------------------------------------------
// Input, in the engine's internal units (ft, tsf, tons) whatever IUNIT is.
// ---------------------------------------------------------------------------

// One layer of the profile, top down. The side-resistance zone of a layer is
// the part of the layer over which the depth stepping of this pass evaluated
// side resistance:
//   - zoneTop: the side-contributing depth z of the layer's first step;
//   - zoneBottom: the side-contributing depth of the layer's last step, then
//     updated by the capacity rows: every row that does not end the search
//     sets the bottom of its tip layer to Lr - BSr - Hbell, and the design
//     row sets its tip layer's bottom to Lr - BSr - Hbell (design-load mode)
//     or to Lr (shaft-length mode);
//   - a layer that the stepping never reached keeps the top and bottom depth
//     read from the data file (converted to ft, bottom rounded as the pass
//     rounds it).
// The unit resistances are those at the top and at the bottom of the zone
// (the layer summaries of the pass). Of them, only the unit side resistance
// at the bottom of the deepest layer's zone enters the solution: it gives the
// maximum load transfer of the deepest side curve, which lies 0.01 in. above
// that bottom, so it should be the value at the bottom depth passed.
// A zone whose bottom lies above its top (a design shaft whose side zone ends
// above the first step of its tip layer) is taken as a zone of no thickness
// at its top, as is a zone whose bottom equals its top.
struct TzLayer {
  int soil = 0;             // type code 1..9 (SoilType)
  float zoneTop = 0;        // ft below the ground surface
  float zoneBottom = 0;     // ft below the ground surface
  float sideTop = 0;        // ultimate unit side resistance at zoneTop, tsf
  float sideBottom = 0;     // ultimate unit side resistance at zoneBottom, tsf
  float endBearingTop = 0;  // ultimate unit end bearing at zoneTop (q / Abase), tsf
  float endBearingBottom = 0;  // ultimate unit end bearing at zoneBottom, tsf
};

// One depth step of the pass: every step of the whole pass, top down, in the
// order the stepping made them (not only those of the design shaft).
struct TzStep {
  float depth = 0;  // side-contributing depth z of the step, ft
  float side = 0;   // unit side resistance f of the step, tsf, after its limits
                    // and the uplift factors (the value stored as f(m))
};

struct TzInput {
  // The profile, layer 1 (top) to NL; the solver uses all of them. The
  // deepest point of the strength profile is the bottom of the last layer's
  // zone. NL = layers.size(), 1 to 29.
  std::vector<TzLayer> layers;
  // The step profile of the pass.
  std::vector<TzStep> steps;
  // Number of capacity rows of this diameter up to and including the design
  // row; it becomes the number of shaft elements.
  int M = 0;
  // Shaft length, ft: depth of the tip below the ground surface. Design-load
  // mode: the design row's length Lr. Shaft-length mode: the proposed length
  // DGH.
  float L = 0;
  float D = 0;   // stem diameter, ft
  float Db = 0;  // tip diameter, ft: the base diameter Bb when belled, else D
  // Length at the bottom without side resistance, ft: the bell height Hbell
  // plus the rounded bottom exclusion BSr of the pass.
  float bottomLength = 0;
  float TOPLENG = 0;  // upper exclusion zone without side resistance, ft
  // Ultimate tip resistance of the design row, tons: the base column of the
  // design row, which in uplift holds the shaft weight W.
  float QB = 0;
  // Shaft modulus as the data file gives it: lb/sq in when IUNIT = 1,
  // kN/sq m when IUNIT = 2 (not the tsf value of the capacity analysis).
  float Ec = 0;
  // Unit system of the report: 1 English (tons, in.), 2 SI (kN, m).
  int IUNIT = 1;
  // Bottom of the deepest layer of the data file, ft, as the pass rounds it
  // (0: not given); named in the message of a shaft that reaches below the
  // strength profile.
  float profileBottom = 0;
};

// ---------------------------------------------------------------------------
// Output.
// ---------------------------------------------------------------------------

inline constexpr int kTzCurves = 3;    // trend, upper bound, lower bound
inline constexpr int kTzPoints = 15;   // one per assumed tip movement

// One point of a load-settlement curve, in report units: loads in tons
// (English) or kN (SI), movements in inches (English) or m (SI).
struct SettlementPoint {
  float topLoad = 0;
  float topMovement = 0;
  float tipLoad = 0;
  float tipMovement = 0;
};

// The settlement-curve table LSCURVE of a run: 3 curves x 15 points. The run
// object owns it; the plot block of a diameter copies it unchanged. Curve
// index 0 is KCURVE 1 (trend), 1 the upper bound, 2 the lower bound.
struct SettlementCurves {
  std::array<std::array<SettlementPoint, kTzPoints>, kTzCurves> curve{};
};

struct TzModel;     // the shaft in inches, pounds and psi (tz_model.h)
struct TzCurveSet;  // the curves of one call (tz_model.h)

// The curves of the latest t-z call of a run, kept until the run ends, when
// they become the text of TZDATA.DAT: a run of three diameters makes nine
// calls and writes the listing once, so only that one text is ever made.
class TzListing {
 public:
  // The latest call failed before its curves existed: the listing is empty.
  void clear();
  // The latest call's shaft and curves.
  void keep(std::shared_ptr<const TzModel> model, TzCurveSet curves);
  // The text of TZDATA.DAT (empty after clear()).
  std::string text() const;

 private:
  std::shared_ptr<const TzModel> model_;
  std::shared_ptr<const TzCurveSet> curves_;
};

// Where one call writes.
struct TzOutputs {
  std::ostream& report;  // the output report: result table and warnings
  std::ostream& notes;   // the run notes: counters line and error messages
  // Folder that receives TZDATA.DAT; empty: the current folder of the
  // process.
  std::filesystem::path tzFolder;
  SettlementCurves& LSCURVE;  // curve KCURVE is filled on success
  // Set by a failed call: the first line of its message, what the run's
  // caller shows as the reason.
  std::string failure = {};
  // When set, each call leaves its curves here instead of writing
  // TZDATA.DAT, and the caller writes the latest ones with the run's other
  // outputs: a run of three diameters then makes the listing once instead
  // of nine times, and never writes it when its outputs are not written.
  TzListing* listing = nullptr;
  // For a curve or a tip beyond the strength profile: the plain sentence
  // that follows the method's bare message (what it means for the project
  // and what to change), the layer concerned (1 = top) and the depth, ft.
  std::string advice = {};
  int failureLayer = 0;
  float failureDepthFt = -1;
};

// Replaces TZDATA.DAT in `folder` (empty: the current folder) by `text`, for
// a call without `listing`. Returns false, with the warning in `notes`, when
// it cannot be written.
bool writeTzListing(const std::filesystem::path& folder, const std::string& text, std::ostream& notes);

// ---------------------------------------------------------------------------
// The analysis.
// ---------------------------------------------------------------------------

// A shaft prepared for the t-z analysis: built once per diameter by
// prepareTz, then read by the three calls of TZSETTLE. Move-only.
class TzPrepared {
 public:
  TzPrepared(TzPrepared&&) noexcept;
  TzPrepared& operator=(TzPrepared&&) noexcept;
  ~TzPrepared();
  const TzModel& model() const { return *model_; }

 private:
  explicit TzPrepared(std::shared_ptr<const TzModel> model);
  friend TzPrepared prepareTz(const TzInput& in);
  friend void TZSETTLE(const TzPrepared& shaft, int KCURVE, TzOutputs& out, int& status);
  std::shared_ptr<const TzModel> model_;
};

// Converts the caller's values to inches, pounds and psi (lengths x 12, unit
// resistances x 2000 / 144, loads x 2000, Ec to psi) and builds the strength
// profile, the element zones, the side-curve depths and their maximum load
// transfer, the shaft stiffness profile and the assumed tip movements.
// Never throws for bad values: a problem found here is reported by the first
// TZSETTLE call.
TzPrepared prepareTz(const TzInput& in);

// Runs the t-z analysis of the prepared shaft for curve KCURVE (1 trend,
// 2 upper bound, 3 lower bound). On success `status` is left unchanged (0),
// the result table is written to the report, curve KCURVE of LSCURVE is
// filled, the counters line "15 M 0 M" goes to the run notes and TZDATA.DAT
// is rewritten with the curves of this call. On failure `status` becomes
// positive, the warning is written (to the report and, but for error 2, to
// the run notes), `out.failure` gets its first line and the call returns at
// once; the caller must then end the analysis. The codes (korven/engine.h):
//   kStatusTzNoConvergence (2)  a side-curve depth lies more than 0.1 in. below the
//                               strength profile (zones out of depth order);
//   kStatusTzBadCurve (4)       with a cohesive base table (deepest layer not sand), the
//                               tip less the bottom length lies more than 0.1 in. below
//                               the strength profile;
//   kStatusInputRejected (13)   values the analysis cannot handle (D, L or Ec not positive,
//                               M below 1, no layers);
//   kStatusSolverLimit (15)     an element's movement did not settle within the iteration cap.
void TZSETTLE(const TzPrepared& shaft, int KCURVE, TzOutputs& out, int& status);

}  // namespace korven
