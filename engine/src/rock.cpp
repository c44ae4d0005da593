// Side and tip values of strong rock, decomposed rock and weak rock steps.
#include "rock.h"

#include <algorithm>
#include <cmath>

#include "stop.h"
#include "units.h"

namespace korven {

namespace {

constexpr float kPsfPerPsi = 144.0f;
constexpr float kWeakRockLimitPsf = 40320.0f;    // 280 psi: below, side resistance from qu itself
constexpr float kWeakRockCoefficient = 0.15f;
constexpr float kStrongRockCoefficient = 2.5f;
constexpr float kEndBearingRockPsf = 144000.0f;  // 1000 psi: type 4 switches from side to end bearing

}  // namespace

RockStep rockStep(const RockStepInput& in) {
  RockStep s;
  // Decomposed and weak rock carry no concrete strength: their side
  // resistance comes from the intermediate-geomaterial rules.
  const bool geomaterial = in.type == 5 || in.type == 6;
  const float qucon = geomaterial ? 0.0f : in.QUCON;
  s.qu = std::min(in.QUR, qucon);
  s.qpsi = s.qu / kPsfPerPsi;
  s.B = in.socketScale * in.BDS;
  s.psock = kPiGeometry * s.B;
  if (s.qu <= kWeakRockLimitPsf) {
    s.c = s.qu;
    s.coefficient = kWeakRockCoefficient;
  } else {
    s.c = kPsfPerPsi * std::sqrt(s.qpsi);
    s.coefficient = kStrongRockCoefficient;
  }
  if (in.type == 4 && in.IUPL == 1 && s.qu > kEndBearingRockPsf) s.c = 0.0f;
  return s;
}

RockTip strongRockTip(const RockStepInput& in, const RockStep& step) {
  RockTip tip;
  const float B = step.B;
  if (!(B >= kMinSocketDiameterFt)) {
    tip.socket = false;
    tip.gap = RockTip::Gap::NoSocket;
    return tip;
  }
  tip.Abase = kPiOver4 * B * B;
  tip.n2D = truncatedInt(2.0f * B, "THE NUMBER OF STEPS OF THE TIP ZONE (TWICE THE SOCKET DIAMETER)");
  const float s = in.CS;
  const float t = in.DISCT;
  if (!(s > 0.0f)) {
    // Ksp has no value without a spacing of the discontinuities; no bearing
    // is credited to the rock rather than a guessed one.
    tip.gap = RockTip::Gap::NoSpacing;
    return tip;
  }
  tip.Ksp = (3.0f + s / B) / (10.0f * std::sqrt(1.0f + 300.0f * t / s));
  tip.q = 3.0f * tip.Ksp * (in.QUR / kPoundsPerTon) * tip.Abase;
  if (in.type == 4 && step.qu <= kEndBearingRockPsf) tip.q = 0.0f;
  return tip;
}

}  // namespace korven
