// Strong-rock socket load-settlement.
#include "socket.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "float_math.h"
#include "format.h"
#include "table_lookup.h"
#include "units.h"

namespace korven {

namespace {

// In feet of movement; above it the side resistance above the socket counts in full, below it in
// proportion.
constexpr float kFullMobilizationFt = 0.017f;  // movement that mobilizes all side resistance above the socket
// Fraction of f0·C within which two rounds of a layer's load must agree to end the walk through
// that layer.
constexpr float kWalkTolerance = 0.1f;
// A layer side resistance below this is set to zero, which also ends that layer's walk after the
// first round.
constexpr float kNoCapacityTons = 1e-20f;
constexpr int kWalkIterationCap = 1000;  // the walk converges in a few rounds; a cap guards odd data
// Every curve has 15 points, indexed 0 to 14 in socketMovement.
constexpr int kPoints = 15;

// Keyed by RQD in percent; at RQD 100 the ratio is 1.0, and rockSocketValues then takes the rock
// modulus unchanged.
constexpr std::array<float, 12> kRqdKeys{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100};
constexpr std::array<float, 12> kRockMassRatio{0.10f, 0.105f, 0.11f, 0.12f, 0.13f, 0.14f,
                                               0.17f, 0.20f,  0.47f, 0.73f, 0.85f, 1.0f};

// Keyed by socket L/B; the four rows serve Ec/Em of 10, 50, 100 and 5000 in socketInfluenceFactor,
// and all start at 1.1 for L/B 0.
constexpr std::array<float, 10> kSlenderness{0, 1, 2, 4, 5, 6, 8, 10, 12, 20};
constexpr std::array<float, 10> kInfluence10{1.1f, 0.50f, 0.44f, 0.395f, 0.385f, 0.375f, 0.373f, 0.37f, 0.367f, 0.365f};
constexpr std::array<float, 10> kInfluence50{1.1f, 0.45f, 0.35f, 0.28f, 0.26f, 0.24f, 0.23f, 0.215f, 0.205f, 0.20f};
constexpr std::array<float, 10> kInfluence100{1.1f, 0.43f, 0.34f, 0.255f, 0.235f, 0.21f, 0.19f, 0.18f, 0.16f, 0.155f};
constexpr std::array<float, 10> kInfluence5000{1.1f, 0.40f, 0.33f, 0.23f, 0.21f, 0.19f, 0.16f, 0.13f, 0.11f, 0.085f};
constexpr float kInfluenceLongSoftSocket = 0.385f;  // Ec/Em below 10 with L/B of 20 or more

// Normalized side curves at w/D = 0, 0.001, ... 0.020.
constexpr std::array<float, 21> kSandLower{0,    0.22f, 0.40f, 0.54f, 0.67f, 0.74f, 0.82f, 0.87f, 0.90f, 0.92f, 0.93f,
                                           0.93f, 0.93f, 0.93f, 0.92f, 0.92f, 0.92f, 0.91f, 0.91f, 0.90f, 0.90f};
// Pass 1 of the settlement reads the lower curves, pass 2 the upper ones.
constexpr std::array<float, 21> kSandUpper{0,    0.45f, 0.76f, 0.90f, 0.95f, 0.98f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
                                           1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f};
// The clay curves serve every layer type other than 1, including the surface layer's type 0.
constexpr std::array<float, 21> kClayLower{0,    0.29f, 0.52f, 0.70f, 0.78f, 0.84f, 0.87f, 0.89f, 0.89f, 0.88f, 0.87f,
                                           0.86f, 0.85f, 0.84f, 0.83f, 0.82f, 0.80f, 0.78f, 0.77f, 0.76f, 0.75f};
constexpr std::array<float, 21> kClayUpper{0,    0.74f, 0.92f, 0.97f, 1.00f, 1.01f, 1.02f, 1.02f, 1.02f, 1.01f, 1.01f,
                                           1.00f, 1.00f, 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f, 0.93f, 0.92f};

// Relative socket movement w/B of point k (0-based).
float socketMovement(int k) {
  // Points 0 to 11 grow by a factor of 1.5 from 0.00018, so point 11 is about 0.0156; points 12
  // and 13 are 0.025 and 0.05, and point 14 or above is 0.1.
  if (k < 12) return 0.00018f * fmath::pow(1.5f, static_cast<float>(k));
  return k == 12 ? 0.025f : (k == 13 ? 0.05f : 0.1f);
}

// The profile with the empty surface layer in front: index 1 is the surface
// layer, 2 .. N the layers of the input.
struct Profile {
  // Indexed 0 to N; index 0 and the surface layer 1 hold zeros. d and QS are read as running
  // values to the base of each layer: the code takes neighbour differences for a layer's thickness
  // and side resistance.
  std::vector<int> type;
  std::vector<float> d;
  std::vector<float> QS;
  int N = 1;
};

Profile profileOf(const SocketInput& in) {
  Profile p;
  const std::size_t n = in.layers.size();
  // With three input layers N is 4 and the vectors hold 5 entries, the layers sitting at 2, 3 and
  // 4.
  p.N = static_cast<int>(n) + 1;
  p.type.assign(n + 2, 0);
  p.d.assign(n + 2, 0.0f);
  p.QS.assign(n + 2, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    p.type[i + 2] = in.layers[i].type;
    p.d[i + 2] = in.layers[i].d;
    p.QS[i + 2] = in.layers[i].QS;
  }
  return p;
}

// Only the first curve is reset, which is the one curve this method fills.
void fillZeros(SettlementCurves& LSCURVE) {
  for (SettlementPoint& pt : LSCURVE.curve[0]) pt = SettlementPoint{};
}

}  // namespace

float rockMassModulusRatio(float RQD) { return lookup(kRqdKeys, kRockMassRatio, RQD); }

// Between the tabulated Ec/Em values the factor is linear: with IA 0.50 and IB 0.45, Ec/Em 30
// gives 0.50 - 0.05 × 20/40 = 0.475.
float socketInfluenceFactor(float EcEm, float LB) {
  const float IA = lookup(kSlenderness, kInfluence10, LB);
  const float IB = lookup(kSlenderness, kInfluence50, LB);
  const float IC = lookup(kSlenderness, kInfluence100, LB);
  const float ID = lookup(kSlenderness, kInfluence5000, LB);
  // Below 10 there is no interpolation: the Ec/Em 10 row is used, except at L/B 20 or more; at
  // 5000 and above the last row holds.
  if (EcEm < 10.0f) return LB >= 20.0f ? kInfluenceLongSoftSocket : IA;
  if (EcEm < 50.0f) return IA - (IA - IB) * (EcEm - 10.0f) / 40.0f;
  if (EcEm < 100.0f) return IB - (IB - IC) * (EcEm - 50.0f) / 50.0f;
  if (EcEm < 5000.0f) return IC - (IC - ID) * (EcEm - 100.0f) / 4900.0f;
  return ID;
}

// Type 1 is sand, every other type clay; pass 1 picks the lower curve, any other pass the upper.
float socketSideCurve(int type, int pass, float wOverD) {
  static constexpr std::array<float, 21> keys{0.0f,   0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.006f,
                                               0.007f, 0.008f, 0.009f, 0.010f, 0.011f, 0.012f, 0.013f,
                                               0.014f, 0.015f, 0.016f, 0.017f, 0.018f, 0.019f, 0.020f};
  const bool sand = type == 1;
  const auto& values = sand ? (pass == 1 ? kSandLower : kSandUpper) : (pass == 1 ? kClayLower : kClayUpper);
  return lookup(keys, values, wOverD);
}

// Layers of type above 3 are counted as socket, while Ls and zs take the socket to be the bottom
// nsock layers of the profile.
SocketValues rockSocketValues(const SocketInput& in) {
  const Profile p = profileOf(in);
  const int N = p.N;
  SocketValues v;
  for (int k = 2; k <= N; ++k)
    if (p.type[static_cast<std::size_t>(k)] > 3) ++v.nsock;
  const auto at = [](const std::vector<float>& a, int k) { return a[static_cast<std::size_t>(k)]; };
  // m is the last layer above the socket: with four input layers (N = 5) and two socket layers, m
  // is 3, Ls = d[5] - d[3] and zs = d[3].
  const int m = N - v.nsock;
  v.Ls = at(p.d, N) - at(p.d, m);
  v.zs = at(p.d, m);
  float rqd = 0.0f;
  float el = 0.0f;
  for (int k = 2; k <= N; ++k) {
    if (p.type[static_cast<std::size_t>(k)] <= 3) continue;
    const SocketLayer& l = in.layers[static_cast<std::size_t>(k - 2)];
    const float h = at(p.d, k) - at(p.d, k - 1);
    // Thickness-weighted averages of each layer's mean of top and bottom values; with Ls of zero
    // RQDavg and Ei stay 0.
    rqd += (l.RQDtop + l.RQDbottom) / 2.0f * h;
    el += (l.ELtop + l.ELbottom) / 2.0f * h;
  }
  if (v.Ls > 0.0f) {
    v.RQDavg = rqd / v.Ls;
    v.Ei = el / v.Ls;
  }
  // The socket carries the base resistance plus its own side resistance; QSabove is everything
  // down to the socket top.
  v.Qsock = in.QB + at(p.QS, N) - at(p.QS, m);
  v.QSabove = at(p.QS, m);
  v.B = in.BDS * in.socketScale;
  v.EmEi = rockMassModulusRatio(v.RQDavg);
  v.Em = v.RQDavg == 100.0f ? v.Ei : v.Ei * v.EmEi;
  v.EcEm = in.Ec / v.Em;
  v.LB = v.Ls / v.B;
  v.I = socketInfluenceFactor(v.EcEm, v.LB);
  // Relative movement at which the socket load reaches Qsock: the load formula P = B²·Em·wB/I in
  // the settlement gives exactly Qsock at wB = wBult.
  v.wBult = v.I * v.Qsock / (v.B * v.B * v.Em);
  return v;
}

SocketResult rockSocketSettlement(const SocketInput& in, std::ostream& report, std::ostream& notes,
                                  SettlementCurves& LSCURVE) {
  SocketResult result;
  writeLoadSettlementHeading(report);
  const Profile p = profileOf(in);
  const int N = p.N;
  SocketValues v = rockSocketValues(in);
  result.B = v.B;

  const char* reason = nullptr;
  // Checks run in this order and only the first failing one is reported; the negated comparisons
  // also catch NaN values.
  if (N < 2 || v.nsock < 1) reason = "THE SHAFT HAS NO ROCK SOCKET.";
  else if (!(v.B >= kMinSocketDiameterFt)) reason = "THE DIAMETER OF THE ROCK SOCKET IS ZERO.";
  else if (!(v.Ls > 0.0f)) reason = "THE LENGTH OF THE ROCK SOCKET IS ZERO (THE SHAFT ENDS AT THE TOP OF THE ROCK).";
  else if (!(v.Ei > 0.0f)) reason = "THE ELASTIC MODULUS OF THE ROCK IS ZERO.";
  else if (!(in.Ec > 0.0f)) reason = "THE ELASTIC MODULUS OF THE SHAFT IS ZERO.";
  else if (!(in.D > 0.0f)) reason = "THE DIAMETER OF THE SHAFT IS ZERO.";
  if (reason) {
    fillZeros(LSCURVE);
    writeNoCurveWarning(report, notes, reason);
    return result;
  }

  // The RQD is clamped and every value derived from it is found again; Ls and LB do not depend on
  // it.
  if (v.RQDavg < 0.0f || v.RQDavg > 100.0f) {
    const float held = v.RQDavg < 0.0f ? 0.0f : 100.0f;
    notes << "\n\n*********************WARNING**********************\n"
          << "THE AVERAGE RQD OF THE ROCK SOCKET =" << fmt::FE(v.RQDavg, 9, 2) << " % LIES OUTSIDE 0 TO 100;\n"
          << "THE SETTLEMENT IS COMPUTED WITH RQD =" << fmt::F(held, 7, 2) << " %.\n\n\n";
    v.RQDavg = held;
    v.EmEi = rockMassModulusRatio(v.RQDavg);
    v.Em = v.RQDavg == 100.0f ? v.Ei : v.Ei * v.EmEi;
    v.EcEm = in.Ec / v.Em;
    v.I = socketInfluenceFactor(v.EcEm, v.LB);
    v.wBult = v.I * v.Qsock / (v.B * v.B * v.Em);
  }

  const float B = v.B;
  const float D = in.D;
  const int m = N - v.nsock;
  std::array<float, kPoints> X1{}, Y1{}, X2{}, Y2{};
  bool capReached = false;

  // Pass 1 walks the lower side curves into X1/Y1, pass 2 the upper ones into X2/Y2.
  for (int pass = 1; pass <= 2; ++pass) {
    for (int k = 0; k < kPoints; ++k) {
      const std::size_t kk = static_cast<std::size_t>(k);
      float wB = socketMovement(k);
      // Movement is capped at wBult, so no point loads the socket beyond Qsock and later points
      // repeat that value.
      if (!(wB < v.wBult)) wB = v.wBult;
      const float P = B * B * v.Em * wB / v.I;
      X1[kk] = P;
      X2[kk] = P;
      // Base movement B·wB plus the elastic shortening of the socket length under P; dA is the
      // shortening of the shaft above the socket.
      const float dS = B * wB + v.Ls * P / (in.Ec * kPiOver4 * B * B);
      const float dA = v.zs * P / (in.Ec * kPiOver4 * B * B);
      // S reads Y1 before it is overwritten: zero in pass 1, and in pass 2 the movement that pass
      // 1 left there.
      const float S = Y1[kk] > kFullMobilizationFt ? v.QSabove : v.QSabove * Y1[kk] / kFullMobilizationFt;
      Y1[kk] = dS + dA;
      X1[kk] = P + S;
      if (pass == 2) {
        X2[kk] = X1[kk];
        Y2[kk] = Y1[kk];
      }
      // A single input layer is the socket itself, with no layers above to walk.
      if (N == 2) continue;

      // Walk up through the layers above the socket, adding the side
      // resistance each one mobilizes at the movement reached at its base.
      float& X = pass == 1 ? X1[kk] : X2[kk];
      float& Y = pass == 1 ? Y1[kk] : Y2[kk];
      const float rs = Y / D;
      float r0 = rs;
      float Pw = P;
      // From the layer just above the socket up to the surface layer; the surface layer has C and
      // h of zero, so its round leaves the load and movement unchanged.
      for (int j = m; j >= 1; --j) {
        const std::size_t jj = static_cast<std::size_t>(j);
        float C = 0.0f;
        float h = 0.0f;
        if (j >= 2) {
          C = p.QS[jj] - p.QS[jj - 1];
          if (C < kNoCapacityTons) C = 0.0f;
          h = p.d[jj] - p.d[jj - 1];
        }
        const int type = p.type[jj];
        const float f0 = socketSideCurve(type, pass, r0);
        const float Pb = Pw;
        Pw = Pb + C * f0;
        float r1 = r0;
        // The layer's shortening under the current load moves r1, and the load is the base load
        // plus C times the mean of the curve values at both ends; rounds repeat until the load
        // settles.
        for (int it = 0;; ++it) {
          r1 = r0 + h * Pw / (kPiOver4 * D * D * in.Ec) / D;
          const float f1 = socketSideCurve(type, pass, r1);
          const float Pprev = Pw;
          Pw = Pb + C * (f0 + f1) / 2.0f;
          if (C <= kNoCapacityTons || std::fabs(Pw - Pprev) <= kWalkTolerance * f0 * C) break;
          if (it + 1 >= kWalkIterationCap) {
            capReached = true;
            break;
          }
        }
        // Converts the relative movements back into a top movement in feet.
        Y = B * rs + D * (r1 - rs);
        X = Pw;
        r0 = r1;
      }
    }
  }

  // Written once per call, however many points reached the cap.
  if (capReached)
    notes << "\n\n*********************WARNING**********************\n"
          << "THE SIDE RESISTANCE ABOVE THE ROCK SOCKET DID NOT SETTLE WITHIN "
          << kWalkIterationCap << " ROUNDS;\n"
          << "THE LOAD-SETTLEMENT CURVE USES THE LAST VALUES REACHED.\n\n\n";

  auto& curve = LSCURVE.curve[0];
  for (std::size_t k = 0; k < static_cast<std::size_t>(kPoints); ++k) {
    // Only positive movements are converted, feet to metres and tons to kN in SI, otherwise feet
    // to inches; a zero point stays zero either way.
    if (Y1[k] > 0.0f) {
      if (in.si) {
        Y1[k] /= kFeetPerMetre;
        Y2[k] /= kFeetPerMetre;
        X1[k] *= kKnPerTon;
        X2[k] *= kKnPerTon;
      } else {
        Y1[k] *= kInchesPerFoot;
        Y2[k] *= kInchesPerFoot;
      }
    }
    curve[k] = SettlementPoint{X1[k], Y1[k], X2[k], Y2[k]};
  }
  result.curve = true;
  return result;
}

void writeLoadSettlementHeading(std::ostream& report) {
  report << "\n\n"
         << fmt::X(22) << "LOAD SETTLEMENT RELATIONSHIP" << fmt::X(6) << "\n"
         << fmt::X(15) << std::string(42, '-') << fmt::X(3) << "\n";
}

// The same warning goes to notes first, then to the report.
void writeNoCurveWarning(std::ostream& report, std::ostream& notes, std::string_view reason) {
  for (std::ostream* out : {&notes, &report}) {
    *out << "\n\n*********************WARNING**********************\n"
         << "NO LOAD-SETTLEMENT CURVE IS COMPUTED FOR THIS DIAMETER:\n"
         << reason << "\n\n\n";
  }
}

// Prints only the top load and top movement of the first curve, in kN and metres for SI, otherwise
// in tons and inches.
void writeTopLoadTable(std::ostream& report, const SettlementCurves& LSCURVE, bool si) {
  report << "\n";
  if (si) {
    report << fmt::X(22) << "TOP  LOAD     TOP MOVEMENT        " << "\n"
           << fmt::X(22) << "   kN              M             " << "\n";
  } else {
    report << fmt::X(22) << "TOP  LOAD     TOP MOVEMENT     " << "\n"
           << fmt::X(22) << "   TONS             IN.       " << "\n";
  }
  for (const SettlementPoint& pt : LSCURVE.curve[0])
    report << fmt::X(13) << fmt::E(pt.topLoad, 17, 4) << fmt::E(pt.topMovement, 17, 4) << "\n";
}

}  // namespace korven
