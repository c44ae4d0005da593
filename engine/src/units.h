// Unit conversions and constants shared by the engine's methods.
#pragma once

namespace korven {

inline constexpr float kFeetPerMetre = 3.2808f;
inline constexpr float kPoundsPerTon = 2000.0f;
inline constexpr float kInchesPerFoot = 12.0f;
inline constexpr float kSqInPerSqFt = 144.0f;
inline constexpr float kKnPerTon = 8.896f;  // report loads of the rock and geomaterial curves
inline constexpr float kWaterUnitWeightPcf = 62.4f;
inline constexpr float kPiGeometry = 3.142f;  // pi of the shaft geometry and perimeter
inline constexpr float kPiOver4 = 0.7854f;    // pi / 4 of the rock tip, socket areas and uplift buoyancy
inline constexpr float kMinSocketDiameterFt = 0.001f;

}  // namespace korven
