// What the depth stepping and the capacity rows find: a soil whose input
// cannot give a strength, a rule used outside its range, rock that gives no
// tip resistance, a profile too short for the shaft. The computations record
// each finding; the report code words it for the report, the run notes and
// the console, and adds it to the results.
#pragma once

#include <array>

namespace korven {

struct Analysis;

enum class FindingKind {
  GravelBlowCount,      // the gravel beta rule at a blow count of 25 or less
  SandWithoutStrength,  // sand with neither a blow count nor a friction angle
  UnitWeightTooLow,     // total unit weight below 50 pcf
  ClayFromBlowCount,    // clay strength from the blow count
  SandTipBlowCount,     // tip resistance held at 30 tsf; values[0] the blow count
  RockTipNoSocket,      // no tip resistance: the socket diameter is zero
  RockTipNoSpacing,     // no tip resistance: the spacing of discontinuities is zero
  // The range checks of the weak-rock method, gathered over the steps of a
  // layer: values[0] the value at the first step, [1] the smallest, [2] the
  // largest.
  WeakRockShortSocket,
  WeakRockSlenderSocket,
  WeakRockModulusRatio,
  WeakRockSocketDiameter,
  // Findings of a diameter pass (no layer, no depth).
  NoRoomForTipZone,  // the profile is too short for the tip zone: no capacity row
  NeedAnotherLayer,  // the design load is not reached within the profile
};

// One record of the run's list of findings.
struct Finding {
  FindingKind kind = FindingKind::GravelBlowCount;
  int layer = 0;          // layer number
  float depth = -1;       // side-contributing depth of the step, ft (the first of a range); -1: none
  float depthTo = -1;     // the last step of a range, ft (a single step: depth)
  int steps = 1;          // steps the finding covers
  std::array<float, 3> values{};  // the figures it shows
};

// A finding at the step at `depth` (ft) of `layer`.
inline Finding stepFinding(FindingKind kind, int layer, float depth, float value = 0) {
  Finding f;
  f.kind = kind;
  f.layer = layer;
  f.depth = f.depthTo = depth;
  f.values[0] = value;
  return f;
}

// A finding of the diameter pass as a whole.
inline Finding passFinding(FindingKind kind) {
  Finding f;
  f.kind = kind;
  return f;
}

// Adds a finding to the run's list, writes its text to the report and the
// run notes (and the console) and its message to the results
// (findings_report.cpp).
void record(Analysis& run, const Finding& finding);

}  // namespace korven
