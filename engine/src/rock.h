// Rock part of a depth step: strong rock, decomposed rock and weak rock.
//
// In layers of types 4 to 7 the shaft is a rock socket whose diameter follows
// the trial diameter. At every one-foot step in such a layer the stepping asks
// this module for the step's rock values (after the unit-weight check, before
// the effective vertical stress):
//
//     RockStepInput in;                       // interpolated at the step
//     in.type = ...; in.IUPL = ...; in.socketScale = D / DSTART;
//     in.QUR = ...; in.QUCON = ...; in.BDS = ...; in.CS = ...; in.DISCT = ...;
//     in.z = z; in.si = IUNIT == 2;
//     const RockStep rock = rockStep(in);
//     // cohesion c = rock.c, side coefficient = rock.coefficient (rock has no
//     // friction angle, so tau = c); perimeter of the slice = rock.psock
//     // (pi D when psock is below 0.001); keep rock.qpsi as the strength of
//     // the last rock step of the run (end-of-run note on weak shale).
//     ...
//     if (type == 4 || type == 7) {           // at the tip point of the step
//       const RockTip tip = strongRockTip(in, rock);
//       q = tip.q;                            // tip.gap: why there is none
//       if (tip.socket) { Abase = tip.Abase; n2D = tip.n2D; }
//       aboveRock = false;                    // from this step on
//     }
//
// Decomposed rock (5) and weak rock (6) take only rockStep from here (socket
// diameter, perimeter, and a coefficient of 0.15 that lets the side rule run);
// their unit side resistance and tip resistance come from igm.h.
//
// All values are in the engine's internal units: strengths psf, lengths ft,
// tip resistance tons.
#pragma once

namespace korven {

// Layer values at the step, interpolated between the top and the bottom of
// the layer with the step's interpolation coordinate, as the stepping does
// for every layer property.
struct RockStepInput {
  int type = 0;             // layer type code: 4, 5, 6 or 7
  int IUPL = 1;             // 1 compression, 2 uplift
  float socketScale = 1;    // D / DSTART of the pass (1 in the first pass)
  float QUR = 0;            // uniaxial compressive strength of the rock, psf
  float QUCON = 0;          // compressive strength of the concrete, psf (types 4, 7)
  float BDS = 0;            // socket diameter as entered, ft (before scaling)
  float CS = 0;             // spacing of discontinuities, ft (types 4, 7)
  float DISCT = 0;          // thickness of the discontinuities, ft (types 4, 7)
  float z = 0;              // step depth, ft (named in the run notes only)
  bool si = false;          // IUNIT = 2: depths in the run notes in m
};

// Rock values of a step.
struct RockStep {
  float qu = 0;           // smaller of rock and concrete strength, psf (0 for types 5, 6)
  float qpsi = 0;         // qu in psi
  float B = 0;            // socket diameter, ft: BDS x socketScale
  float psock = 0;        // socket perimeter, ft: pi B
  float c = 0;            // cohesion that replaces the soil's, psf
  float coefficient = 0;  // side coefficient: f = coefficient x c / 2000 tsf
};

// The rock part of a step, for types 4 to 7:
//   - qu = min(QUR, QUCON); weak rock and decomposed rock carry no concrete
//     strength, so their qu (and qpsi, c) is 0;
//   - qu up to 280 psi: c = qu with a coefficient of 0.15; stronger rock:
//     c = 144 sqrt(qpsi) with a coefficient of 2.5;
//   - type 4 in compression with qu above 1000 psi carries its load in end
//     bearing only: c = 0.
RockStep rockStep(const RockStepInput& in);

// Tip resistance of a shaft whose tip stands at a strong-rock step.
struct RockTip {
  float q = 0;       // tip resistance, tons
  float Ksp = 0;     // bearing coefficient of the jointed rock
  // false when the socket diameter at the step is below 0.001 ft: there is
  // no socket to bear on, q is 0, and Abase and n2D must be left as they are.
  bool socket = true;
  // Why the rock gives no tip resistance at the step (reported by the
  // caller), or None.
  enum class Gap { None, NoSocket, NoSpacing } gap = Gap::None;
  float Abase = 0;   // socket area 0.7854 B^2, sq ft: replaces Abase for the rest of the pass
  int n2D = 0;       // steps of the tip zone: integer part of 2 B
};

// Strong-rock tip (types 4 and 7), from the same interpolated values and the
// step's rock values:
//   Ksp = (3 + s/B) / (10 sqrt(1 + 300 t/s)),  s = CS, t = DISCT;
//   q   = 3 Ksp (QUR / 2000) 0.7854 B^2        (the rock strength alone);
//   type 4 with qu (rock or concrete) up to 1000 psi carries its load in
//   side resistance only: q = 0.
// A spacing of 0 (Ksp undefined) or a missing socket gives q = 0, and the
// gap says which.
RockTip strongRockTip(const RockStepInput& in, const RockStep& step);

}  // namespace korven
