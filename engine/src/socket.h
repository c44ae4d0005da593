// Load-settlement of a design shaft whose tip is in strong rock (types 4, 7).
//
// The settlement of the rock socket follows from its elastic response: an
// influence factor read from the socket slenderness L/B and the ratio of the
// shaft modulus to the rock-mass modulus, the rock-mass modulus being the
// intact modulus reduced by the rock quality designation. Above the socket,
// the side resistance of the overlying layers is added as far as the shaft
// movement mobilizes it, read from normalized side curves. Two passes over 15
// assumed socket movements: lower-bound side curves, then upper-bound ones.
//
// How the capacity side uses it, once per diameter pass whose design shaft
// ends in strong rock (at least one layer of type 4 or above from the first
// layer down to the tip layer, and the tip layer of type 4 or 7):
//
//     std::vector<SocketLayer> layers;   // first layer down to the tip layer
//     ...                                // from the per-layer summaries
//     SocketInput in{layers, QB, BDS of the tip layer at its top, D / DSTART, D, Ec, IUNIT == 2};
//     const SocketResult r = rockSocketSettlement(in, run.report, run.notes, run.LSCURVE);
//     if (r.B >= 0.001f) Bb = r.B;       // the socket is the base of the pass
//     // the plot-block step then writes the top-load table (writeTopLoadTable)
//     // and one curve block; the curve count is left as it is.
//
// Working units: ft, tsf, tons; curve 1 of LSCURVE is stored in report units
// (English: tons and in.; SI: kN and m).
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "tz.h"  // SettlementCurves (LSCURVE)

namespace korven {

// One layer from the first layer of the profile down to the tip layer of the
// design shaft, taken from the per-layer summaries of the pass.
struct SocketLayer {
  int type = 0;  // type code 1..9
  // Position of the layer: for the layers above the tip layer their bottom
  // depth (ft, rounded as the stepping left it); for the tip layer the
  // side-contributing depth the design search recorded in its summary.
  float d = 0;
  // Cumulated ultimate side resistance of the layer's summary, tons: the
  // value at its last step (as updated by the capacity rows); for the tip
  // layer the design shaft's QS. A layer the stepping never reached (above
  // TOPLENG) carries 0.
  float QS = 0;
  float RQDtop = 0, RQDbottom = 0;  // percent
  float ELtop = 0, ELbottom = 0;    // intact-rock modulus, tsf
};

struct SocketInput {
  std::span<const SocketLayer> layers;  // first layer of the profile .. tip layer (last)
  // Ultimate base resistance of the design shaft, tons: the base column of
  // the design row (in uplift it holds the shaft weight W).
  float QB = 0;
  float BDS = 0;          // socket diameter at the top of the tip layer, ft (not scaled)
  float socketScale = 1;  // D / DSTART of the pass
  float D = 0;            // stem diameter, ft
  float Ec = 0;           // shaft modulus, tsf
  bool si = false;        // IUNIT = 2: curve in kN and m
};

// The socket as the method sees it (working units).
struct SocketValues {
  int nsock = 0;      // layers of type above 3 from the first down to the tip
  float Ls = 0;       // socket length: the last nsock layers down to the tip, ft
  float zs = 0;       // depth of the socket top, ft
  float RQDavg = 0;   // thickness-weighted RQD of the rock layers, percent
  float Ei = 0;       // thickness-weighted intact modulus, tsf
  float Qsock = 0;    // ultimate socket resistance, tons
  float QSabove = 0;  // ultimate side resistance above the socket, tons
  float B = 0;        // socket diameter, ft
  float EmEi = 0;     // rock-mass modulus ratio at RQDavg
  float Em = 0;       // rock-mass modulus, tsf
  float EcEm = 0;
  float LB = 0;
  float I = 0;        // influence factor
  float wBult = 0;    // relative socket movement at the ultimate socket load
};

SocketValues rockSocketValues(const SocketInput& in);

struct SocketResult {
  bool curve = false;  // false: no curve (message written, curve 1 set to zeros)
  float B = 0;         // socket diameter: the base diameter of the pass
};

// Runs the socket settlement: fills all four columns of curve 1 of LSCURVE
// (top load and movement of the socket with the side resistance above it;
// load and movement of the upper-bound walk through the layers above) and
// writes the "LOAD SETTLEMENT RELATIONSHIP" heading to the report. When the
// socket cannot be analysed (no length, no diameter, no rock or shaft
// modulus) it writes a warning to the run notes and the report and sets
// curve 1 to zeros. An RQD average outside 0 to 100 is held to that range,
// with a note.
SocketResult rockSocketSettlement(const SocketInput& in, std::ostream& report, std::ostream& notes,
                                  SettlementCurves& LSCURVE);

// Rock-mass modulus ratio Em/Ei at RQD (%).
float rockMassModulusRatio(float RQD);
// Settlement influence factor of the socket at Ec/Em and L/B.
float socketInfluenceFactor(float EcEm, float LB);
// Mobilized share of a layer's ultimate side resistance at the movement
// ratio w/D: sand (type 1) or clay columns (every other type), lower bound
// (pass 1) or upper bound (pass 2).
float socketSideCurve(int type, int pass, float wOverD);

// ---------------------------------------------------------------------------
// Report blocks shared by the rock and intermediate-geomaterial curves.
// ---------------------------------------------------------------------------

// Two empty lines, "LOAD SETTLEMENT RELATIONSHIP" and its underline.
void writeLoadSettlementHeading(std::ostream& report);

// The warning block written instead of a curve that cannot be computed, to the
// run notes and to the report.
void writeNoCurveWarning(std::ostream& report, std::ostream& notes, std::string_view reason);

// The table of the design shaft's curve when the tip is in rock or an
// intermediate geomaterial: the "TOP  LOAD     TOP MOVEMENT" heading and the
// 15 points of curve 1 (top load, top movement), in report units.
void writeTopLoadTable(std::ostream& report, const SettlementCurves& LSCURVE, bool si);

}  // namespace korven
