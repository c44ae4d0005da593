// The run object: all working storage of one analysis.
//
// The exported entry point and the C++ API build a fresh Analysis for every
// run, so every run starts from the initial values and several runs can go on
// side by side in one process (the batch runner relies on that).
#pragma once

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "datafile.h"
#include "findings.h"
#include "igm.h"
#include "korven/results.h"
#include "tz.h"

namespace korven {

// Rows are whole feet of shaft length; the step and row arrays hold shaft
// lengths 0 to 499 ft. A profile whose deepest step, plus the bottom
// exclusion and the bell, reaches 500 ft is rejected before the analysis.
inline constexpr int kRowCapacity = 500;

// One end (top or bottom) of a layer, in internal units: depths and lengths
// ft, strengths psf, unit weights pcf, moduli as entered (lb/sq in or
// kN/sq m) until converted to tsf, angles degrees.
struct LayerEnd {
  float nc = 0;      // bearing capacity coefficient Nc (clay, clay shale)
  float gamma = 0;   // total unit weight, pcf
  float phi = 0;     // friction angle, degrees
  float cu = 0;      // cohesion, psf
  float blows = 0;   // SPT blow count
  float tranlm = 0;  // side-friction limit, psf (1e10: no limit)
  float qbmax = 0;   // tip limit, psf (1e10: no limit)
  float coef = 0;    // K or beta (sand), alpha (clay, shale), beta (gravels)
  // Rock and intermediate geomaterials.
  float qur = 0, qucon = 0, cs = 0, disct = 0, bds = 0, el = 0, rqd = 0, slump = 0, delta = 0, nu = 0;
  int iface = 0;
};

// Values of a layer at the current step (interpolated between its ends).
struct LayerWorking {
  float coef = 0;    // side coefficient: K, beta or alpha
  float n = 0;       // blow count
  float phi = 0;     // friction angle, radians
  float c = 0;       // cohesion, psf
  float nc = 0;      // Nc
  float gamma = 0;   // unit weight, pcf
  float tranlm = 0;  // side-friction limit, tsf
  float qbmax = 0;   // tip limit, tsf
  float sv = 0;      // effective vertical stress, psf
};

// A layer of the profile. Index 0 of the profile is an empty layer of zero
// thickness at the ground surface; the data file's layers follow from 1.
struct ProfileLayer {
  float soil = 0;        // type code as read
  int type = 0;          // type code 1..9
  float top = 0;         // top depth as read (ft): the previous layer's DEPTH
  float bottomRead = 0;  // bottom depth as read (ft)
  float bottom = 0;      // bottom depth (ft); rounded to a whole foot in place when the stepping reaches it
  LayerEnd atTop, atBottom;
  float rfs = 1, rfb = 1;  // LRFD resistance factors, side and tip
  int sandopt = 0;         // sand selector: below 2 K, 2 or more beta (gravels are set to 2)
  bool coefDefaulted = false;
  LayerWorking work;
};

// The project in internal units (ft, tons, psf, pcf, tsf).
struct CapacityProject {
  bool si = false;
  bool designLoadMode = true;  // IDES 1: P given, the length is searched
  bool uplift = false;         // IUPL 2
  bool lrfd = false;           // ILRFD 1
  int IEBS = 1;
  float RUPL = 1;
  float DZ = 1;          // output depth increment, as entered (report units)
  float DSTART = 0, DIALIM = 0, RATIO = 0, BELANGL = 0, TOPLENG = 0, BS = 0;
  float Ec = 0;          // shaft modulus, tsf
  float EcEntered = 0;   // shaft modulus as entered (lb/sq in or kN/sq m)
  float WTD = 0, P = 0, DGH = 0, FST = 0, FSB = 0;
  int NL = 0;
  std::vector<ProfileLayer> layers;  // NL + 1 entries, index 0 the surface layer
};

// Shaft geometry of one trial diameter.
struct PassGeometry {
  float D = 0;          // stem diameter, ft
  float Astem = 0;      // sq ft
  float Bb = 0;         // base diameter, ft
  float Abase = 0;      // sq ft
  float t = 0;          // height of the cylindrical toe of a bell, ft
  float Hbell = 0;      // end of stem to base, ft
  float Vbell = 0;      // volume of the underream, cu yd
  float perimeter = 0;  // ft
  float steelArea = 0;  // area of one percent steel, sq in
  int n2D = 0;          // steps of the tip zone
  int BSr = 0;          // bottom exclusion rounded to whole feet
  bool belled = false;
};

// Per-layer summary of a pass, read by the load-settlement analyses.
struct LayerSummary {
  int type = 0;
  bool reached = false;    // the stepping made at least one step in the layer
  float zTop = 0;          // side-contributing depth of the first step, ft
  float zBottom = 0;       // side-contributing depth of the last step (then of the rows), ft
  float fTop = 0, fBottom = 0;  // unit side resistance at the first and last step, tsf
  float qTop = 0, qBottom = 0;  // unit tip resistance q / Abase at the first and last step, tsf
  float lengthLast = 0;    // shaft length at the last step, ft
  float qsLast = 0;        // cumulated side resistance at the last step (then of the rows), tons
};

// Results of the depth stepping of one pass, indexed by row number m (whole
// feet of shaft length).
struct StepArrays {
  std::array<float, kRowCapacity> QS{};   // cumulated ultimate side resistance, tons
  std::array<float, kRowCapacity> QSf{};  // cumulated factored side resistance, tons
  std::array<float, kRowCapacity> q{};    // tip resistance, tons
  std::array<float, kRowCapacity> f{};    // unit side resistance, tsf
  std::array<float, kRowCapacity> Lr{};   // row length, ft (0: no step stored at this row)
  std::array<float, kRowCapacity> V{};    // concrete volume, cu yd
  std::array<unsigned char, kRowCapacity> aboveRock{};
  int mlast = 0;  // row number of the last step of the pass
  // The last step of the pass (the deepest of the profile): its interpolation
  // coordinate in its layer, its side-contributing depth (ft) and the
  // effective vertical stress there (psf). The decomposed-rock and weak-rock
  // curves read them.
  float lastE = 0, lastZ = 0, lastSv = 0;
  // The steps in the order they were made: side-contributing depth (ft) and
  // unit side resistance (tsf).
  std::vector<float> z, fz;
};

// A capacity row. Internal units in `CapacityRow`, report units in the row
// table that printing, the shaft-length table and the plot block use.
struct CapacityRow {
  int k = 0;       // row number
  float Lr = 0;    // shaft length
  float V = 0;     // concrete volume
  float QS = 0, QB = 0, QU = 0, QBD = 0, QDN = 0, QUV = 0;
  float QSf = 0, QBf = 0;  // factored side and base (QBf holds W in uplift)
  int tipLayer = 0;        // profile index of the layer holding the tip
};

struct BestShaft {
  bool found = false;
  float length = 0, D = 0, Bb = 0, V = 0, QU = 0, QUV = 0;
  float score = 0;  // QUV, or QSf + QBf in LRFD runs
};

struct Analysis {
  Analysis(std::ostream& reportOut, std::ostream& plotOut, std::ostream& notesOut, std::ostream& consoleOut)
      : report(reportOut), plot(plotOut), notes(notesOut), console(consoleOut) {}

  // The project to analyse, as given (read from the data file or built in
  // code): the checks look at its values.
  Project source;
  // The same in single precision, units of the file: what the analysis
  // computes with. runCapacityAnalysis makes it from `source`.
  ProjectInput input;

  // Output files of the run and the console.
  std::ostream& report;
  std::ostream& plot;
  std::ostream& notes;
  std::ostream& console;

  // Run status: 0, or positive when a settlement solver failed or the
  // analysis could not be completed.
  int status = 0;
  // Why a run failed: the first line of its error block (empty while the
  // status is 0).
  std::string failure;
  // A load-settlement failure whose cause lies in the input: the sentence
  // that says what to change, the layer (profile index) and depth (ft) it
  // concerns (empty, 0 and -1 otherwise).
  std::string failureAdvice;
  int failureLayer = 0;
  float failureDepthFt = -1;

  // ---- Capacity analysis state -------------------------------------------
  CapacityProject project;  // input in internal units, profile with working values

  // Current diameter pass.
  int pass = 0;              // 0-based number of the pass
  float socketScale = 1;     // D / DSTART
  PassGeometry geom;
  StepArrays steps;
  std::vector<LayerSummary> summaries;  // per profile index (0 unused)
  std::vector<CapacityRow> rows;        // rows of the pass up to the design row, internal units
  std::vector<CapacityRow> rowTable;    // the same rows in report units
  // The rows of the pass's capacity table as the report prints them, in
  // report units: the rows down to the design shaft (design-load mode)
  // and the table at regular depths DZ when it is printed.
  std::vector<CapacityRow> reportTable;
  bool designReached = false;           // design load reached (design-load mode)
  bool haveDesign = false;              // the pass has a design shaft
  CapacityRow design;                   // design shaft of the pass, internal units
  int designTipLayer = 0;               // profile index of the design shaft's tip layer
  int rockLayersToTip = 0;              // rock layers (types 4 and above) from the top to the tip layer
  float designLength = 0;               // shaft length handed to the load-settlement analysis, ft
  bool settlementCurve = false;         // the design shaft of the pass got a load-settlement curve

  // Run-wide.
  BestShaft best;
  int NSET = 0;                 // settlement-curve code of the plot blocks
  SettlementCurves LSCURVE;     // settlement curves of the latest diameter, report units
  float lastRockQpsi = 0;       // uniaxial strength of the last rock step, psi
  IgmState igm;                 // weak-rock modulus samples, side resistance above the weak rock
  std::vector<std::string> plotBlocks;  // plot blocks of the finished passes, without their header count
  std::vector<int> plotRowCounts;       // NROW of each block
  std::vector<int> plotCurveCodes;      // NSET of each block
  bool needAnotherLayer = false;

  // The curves of the latest t-z call: the caller writes them to TZDATA.DAT
  // once the run ends (tzListingPending: a t-z call was made).
  TzListing tzListing;
  bool tzListingPending = false;

  // What the depth stepping found, in the order found (findings.h); the
  // report code words each one as it is recorded.
  std::vector<Finding> findings;

  // The results as data, when the caller asked for them.
  RunResults* results = nullptr;
};

// Force figures of the capacity analysis, tons: the force columns of the
// report (F9.2 tons, F9.1 kN) end just below a million tons, far beyond any
// drilled shaft. A step whose side or tip resistance passes this, or is not a
// finite number, stops the run with a message naming its layer.
inline constexpr float kLargestForceTons = 1.0e6f;

// "LAYER 2 (CLAY)": a layer of the profile for messages.
std::string layerName(const Analysis& run, int layer);

// Capacity analysis of the whole run (of run.source): checks, echo, unit conversion, diameter loop,
// depth stepping, capacity tables, design search, settlement and plot blocks.
// Returns when the last diameter is done or a solver failure ends the run;
// the result is left in `run.status`. Everything goes to the run's streams;
// the curves of TZDATA.DAT stay in `run.tzListing` for the caller to write.
void runCapacityAnalysis(Analysis& run);

}  // namespace korven
