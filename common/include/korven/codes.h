// Codes that the engine and the application share. They meet in the data
// file, which carries them as plain numbers, so both sides must read them
// alike: one declaration here, used by both (plain C++, no code to link).
#pragma once

namespace korven {

// Layer type codes, as the data file, the engine and the application number
// the materials of a layer.
enum SoilType : int {
  kSand = 1,
  kClay = 2,
  kClayShale = 3,
  kStrongRock = 4,      // side friction or end bearing
  kDecomposedRock = 5,
  kWeakRock = 6,
  kStrongRockBoth = 7,  // side friction plus end bearing
  kGravellySand = 8,
  kGravel = 9,
};
inline constexpr int kSoilTypeCount = 9;

// The most layers a profile holds: the rows of the application's layer
// grid, and the size of the profile the engine analyses (its reader refuses
// a data file with more).
inline constexpr int kMaxLayers = 20;

}  // namespace korven
