// Material rules of the soil layers: default side coefficients, default Nc,
// the friction angle of sand from the blow count, and the unit tip
// resistance of sand, clay, clay shale, gravelly sand and gravel.
//
// All values are in the internal units of the capacity analysis: depths and
// diameters ft, stresses psf, unit weights pcf, unit resistances tsf, tip
// resistances tons, angles degrees.
#pragma once

#include "units.h"

namespace korven::soil {

inline constexpr float kDegreesPerRadian = 57.29f;
inline constexpr float kAtmosphericPressurePsf = 2116.8f;
inline constexpr float kPsfPerTsf = 2000.0f;
inline constexpr float kMetresPerFoot = 0.3048f;  // depth functions of the gravels are in metres

// Side coefficient limits of the defaulted sand and the general limit of
// every defaulted layer.
inline constexpr float kCoefMin = 0.25f;
inline constexpr float kCoefMax = 1.2f;
// Unit side resistance limit of sand and gravelly sand under the beta rule, tsf.
inline constexpr float kBetaRuleSideLimitTsf = 2.1f;

// Coefficient "0 = computed" threshold of the data file.
inline constexpr float kGivenThreshold = 0.00001f;

// Beta of sand at depth z (ft) with blow count n, before the limits:
// 1.5 - 0.135 sqrt(z), reduced by n / 15 for 0 < n < 15.
float sandBetaAt(float z, float n);

// The general limit of a defaulted coefficient, 0.25 to 1.2.
float limitCoefficient(float coef);

// Alpha of clay and clay shale for a cohesion c (psf).
float defaultAlpha(float cPsf);

// Default Nc at depth z (ft) for clay (type 2, at most 9) and clay shale
// (type 3, at most 7); dstart is the smallest trial diameter (ft).
float defaultNc(float z, float dstart, int type);

// Beta of gravelly sand (type 8) and gravel (type 9) at depth z (ft), within
// their own limits (0.25 to 1.8 and 0.25 to 3.0).
float gravelBetaAt(int type, float z);

// Friction angle of sand (degrees) from the blow count n and the effective
// vertical stress sv (psf), read from the three chart curves.
float frictionAngleFromN(float n, float svPsf);

// Unit tip resistance rules of sand and gravels. `blowCountRule`: the
// layer has no friction angle at its bottom (always for the gravels).
// `ramp`: IEBS = 1 (tip resistance grows from zero at the surface to its full
// value at ten base diameters, and large bases are reduced).
// Returns the tip resistance q (tons).
float sandTip(bool blowCountRule, float n, float angleDeg, float abase, float bb, float z, bool ramp);

// True when the blow count exceeds 50 (the unit tip resistance of the
// blow-count rule is then limited to 30 tsf and a warning is written).
inline bool sandTipBlowCountWarning(float n) { return n > 50.0f; }

// Tip resistance q (tons) of clay (type 2) or clay shale (type 3): cohesion
// cTsf, bearing coefficient nc, base diameter bb and area abase, step depth z.
float clayTip(int type, float cTsf, float nc, float bb, float abase, float z);

// Weight of row i (0-based) of a tip zone of n rows: rising from 0 to 0.6
// at the middle of the zone and falling towards 0.4 at its end.
float tipZoneWeight(int i, int n);

}  // namespace korven::soil
