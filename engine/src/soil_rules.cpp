/*
 * Pure functions for the soil-layer rules, with no shared state: each takes depths, blow counts or
 * stresses and returns a coefficient, an angle or a tip resistance. The friction-angle chart is
 * read through a local interpolator over 1-based breakpoint tables. The tip rules reduce for base
 * size and depth after finding the unit resistance.
 */
#include "soil_rules.h"
#include "float_math.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "datafile.h"

namespace korven::soil {

float sandBetaAt(float z, float n) {
  float beta = 1.5f - 0.135f * std::sqrt(z);
  // No limit is applied here: z = 16 ft gives 0.96, and n = 10 makes it 0.64; n of 0, or of 15 and
  // above, leaves it unreduced.
  if (n > 0.0f && n < 15.0f) beta = beta * n / 15.0f;
  return beta;
}

float limitCoefficient(float coef) { return std::min(std::max(coef, kCoefMin), kCoefMax); }

float defaultAlpha(float cPsf) {
  float r = cPsf / kAtmosphericPressurePsf;
  if (r <= 1.5f) return 0.55f;
  // Falls linearly from 0.55 to 0.45 between r = 1.5 and 2.5; c = 4233.6 psf gives r = 2 and 0.50.
  if (r < 2.5f) return 0.55f - 0.1f * (r - 1.5f);
  return 0.55f;
}

float defaultNc(float z, float dstart, int type) {
  float nc = 6.0f * (1.0f + 0.2f * z / dstart);
  float limit = type == kClayShale ? 7.0f : 9.0f;
  // Clay reaches its cap of 9 at z = 2.5 dstart; clay shale reaches 7 at z = 0.83 dstart.
  return std::min(nc, limit);
}

float gravelBetaAt(int type, float z) {
  float zm = kMetresPerFoot * z;
  if (type == kGravellySand) {
    float beta = 2.0f - 0.15f * fmath::pow(zm, 0.75f);
    return std::min(std::max(beta, 0.25f), 1.8f);
  }
  // Any type other than gravelly sand takes this curve; z = 10 ft gives zm = 3.05 and beta = 2.62.
  float beta = 3.4f * fmath::exp(-0.085f * zm);
  return std::min(std::max(beta, 0.25f), 3.0f);
}

namespace {

// Friction-angle chart of sand: blow-count breakpoints and three curves
// (no overburden, 20 psi and 40 psi overburden), degrees. The arrays are
// 1-based as the chart is read: element 0 is unused.
constexpr std::array<float, 22> kNT = {0, 0, 2, 4, 6, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90};
constexpr std::array<float, 8> kCB = {0, 0, 32, 34, 36, 38, 42, 45};
constexpr std::array<float, 15> kCC = {0, 0, 0, 0, 30, 32, 34, 36, 37, 39, 40, 41, 42, 44, 45};
constexpr std::array<float, 22> kCA = {0, 0, 0, 0, 0, 31, 32, 34, 35, 36, 36, 37, 38, 39, 39, 40, 41, 42, 42, 43, 44, 44};

// Value of a chart curve at blow count n, searching the breakpoints from k0.
template <size_t Size>
float chart(const std::array<float, Size>& curve, float n, int k0) {
  if (n <= 0.0f) return curve[1];
  const int last = static_cast<int>(Size) - 1;
  // Starting at k0 keeps the search off the leading zeros of the shorter curves. A blow count
  // beyond the curve's last breakpoint extends its last segment; chart(kCC, 12, 5) stops at k = 6
  // and gives 32.8.
  int k = std::max(k0, 2);
  while (k < last && n > kNT[static_cast<size_t>(k)]) ++k;
  const auto K = static_cast<size_t>(k);
  return curve[K - 1] + (n - kNT[K - 1]) * (curve[K] - curve[K - 1]) / (kNT[K] - kNT[K - 1]);
}

}  // namespace

float frictionAngleFromN(float n, float svPsf) {
  const float s = svPsf / kSqInPerSqFt;  // psi
  if (s >= 40.0f) {
    if (n > 90.0f) return 45.0f;
    if (n <= 10.0f) return 3.0f * n;
    return chart(kCA, n, 5);
  }
  if (s > 20.0f) {
    if (n > 90.0f) return 45.0f;
    if (n <= 6.0f) return 5.0f * n;
    if (n < 10.0f) return 30.0f + (n - 6.0f) * 2.0f / 4.0f;
    if (n <= 55.0f) {
      float a = chart(kCC, n, 5);
      float b = chart(kCA, n, 5);
      // Blends the two curves by overburden: s = 30 psi and n = 12 give 32.8 - 10 * 1.4 / 20 =
      // 32.1 degrees.
      return a - (s - 20.0f) * (a - b) / 20.0f;
    }
    float a = chart(kCA, n, 15);
    return a + (40.0f - s) * (45.0f - a) / 20.0f;
  }
  if (n > 55.0f) return 45.0f;
  if (n < 6.0f) {
    float a = chart(kCB, n, 1);
    return a - (s / 20.0f) * (a - 30.0f);
  }
  if (n <= 20.0f) {
    float a = chart(kCB, n, 4);
    float b = chart(kCC, n, 4);
    return a - (a - b) * s / 20.0f;
  }
  float a = chart(kCC, n, 7);
  return a + (20.0f - s) * (45.0f - a) / 20.0f;
}

float sandTip(bool blowCountRule, float n, float angleDeg, float abase, float bb, float z, bool ramp) {
  // A base wider than 4.17 ft is scaled by 50 / (12 bb), with the base taken in inches; bb = 5
  // gives 0.83.
  const bool largeBase = ramp && bb > 4.17f;
  float q = 0;
  if (blowCountRule) {
    float unit = n < 50.0f ? std::min(0.6f * n, 30.0f) : 30.0f;
    q = abase * unit;
    if (largeBase) q = q * 50.0f / (12.0f * bb);
  } else if (angleDeg <= 30.0f) {
    q = 0.00001f;
  } else {
    // The angle ranges join: 16 at 36 degrees and 40 at 41.
    if (angleDeg <= 36.0f) {
      q = (angleDeg - 30.0f) * 2.667f * abase;
    } else if (angleDeg <= 41.0f) {
      q = (16.0f + 4.8f * (angleDeg - 36.0f)) * abase;
    } else {
      q = 40.0f * abase;
    }
    if (largeBase) q = q * 50.0f / (12.0f * bb);
  }
  // With bb = 3 ft, a step at z = 15 ft keeps half of q.
  if (ramp && z < 10.0f * bb) q = q * z / (10.0f * bb);
  return q;
}

float clayTip(int type, float cTsf, float nc, float bb, float abase, float z) {
  float fr = 1.0f;
  if (bb > 6.25f) {
    float qu = 2.0f * cTsf;
    float psi2 = std::min(std::max(0.45f * std::sqrt(qu), 0.5f), 1.5f);
    float psi1 = std::min(0.0071f + 0.0021f * z / bb, 0.015f);
    // c = 2 tsf, bb = 8 ft, z = 40 ft: psi2 = 0.9, psi1 capped at 0.015, fr = 2.5 / 3.69 = 0.68.
    fr = std::min(2.5f / (2.5f * psi2 + 12.0f * bb * psi1), 1.0f);
  }
  float unit = cTsf * nc;
  if (type == kClay) unit = std::min(unit, 40.0f);
  return abase * unit * fr;
}

float tipZoneWeight(int i, int n) {
  float x = static_cast<float>(i) / static_cast<float>(n);
  // Both branches give 0.6 at x = 0.5; n = 4, i = 3 gives 0.5.
  return x <= 0.5f ? 0.6f * x / 0.5f : 0.6f * (2.0f - x) / 1.5f;
}

}  // namespace korven::soil
