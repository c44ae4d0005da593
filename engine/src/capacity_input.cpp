// Preparing the input of the capacity analysis: the checks of what the
// analysis can take, unit conversion to ft, tons, psf and pcf, the default
// side coefficients and Nc, the trial diameters and the shaft geometry.
#include <algorithm>
#include <cmath>
#include <string>

#include "capacity.h"
#include "float_math.h"
#include "format.h"
#include "soil_rules.h"

namespace korven {

// Rounds half up by flooring x + 0.5, so 2.5 gives 3, 2.49 gives 2 and -2.5 gives -2.
float roundedFoot(float x) { return std::floor(x + 0.5f); }

namespace {

// True only for sand, clay, clay shale, gravelly sand and gravel, so the default side coefficients
// below skip every rock type.
bool isSoilType(int type) {
  return type == kSand || type == kClay || type == kClayShale || type == kGravellySand || type == kGravel;
}

}  // namespace

// Returns an empty string when the input fits the arrays of the analysis, otherwise the message.
// It builds the project first, so every check works in feet even for SI input, and it checks every
// trial diameter because each has its own base and bell height.
std::string rejectionReason(const ProjectInput& in) {
  // Sizes: the number of trial diameters, the tip zone and the deepest row
  // must fit the arrays of the analysis.
  const std::string tooDeep = "THE PROFILE IS TOO DEEP: SHAFT LENGTHS (WITH THE IGNORED BOTTOM PORTION AND THE BELL) AND "
                              "TWICE THE BASE DIAMETER MUST STAY BELOW " + std::to_string(kRowCapacity) + " FT.";
  CapacityProject p = buildProject(in);
  // The negated test also rejects a BS that is not a number, since every comparison with NaN is
  // false.
  if (!(p.BS < kRowCapacity)) return tooDeep;
  float deepestBottom = 0;
  // Starts from 0, so a profile without layers gives a deepest bottom of 0.
  for (const ProfileLayer& layer : p.layers) deepestBottom = std::max(deepestBottom, layer.bottomRead);
  const float bsr = roundedFoot(p.BS);
  for (float d : trialDiameters(p)) {
    // Example: RATIO 2.5 and d 3 ft give a 7.5 ft base, and the tip zone of twice that, 15 ft,
    // must stay below kRowCapacity.
    const float bb = hasBell(p.RATIO) ? p.RATIO * d : d;
    if (!(2.0f * bb < kRowCapacity)) return tooDeep;
    const PassGeometry g = shaftGeometry(p, d);
    // The deepest step lies at most one foot below the rounded bottom of the
    // profile (a top exclusion with a fraction of a foot shifts the steps).
    const float deepestLength = roundedFoot(deepestBottom) + 1.0f + bsr + g.Hbell;
    // Example: a deepest bottom of 40.3 ft rounds to 40, plus 1 is 41, plus BS 2.4 rounded to 2
    // and a bell of 3.1 gives 46.1. The check needs 46.6 to stay below kRowCapacity.
    if (!(deepestLength + 0.5f < static_cast<float>(kRowCapacity))) return tooDeep;
  }
  return {};
}

// Rock values and moduli stay as entered here. convertRockValues and convertModuli scale them
// after the input echo, so the echo can show them unchanged.
CapacityProject buildProject(const ProjectInput& in) {
  CapacityProject p;
  p.si = in.si;
  // Any ides other than 2 selects design-load mode. Uplift needs iupl exactly 2, and LRFD needs
  // ilrfd exactly 1.
  p.designLoadMode = in.ides != 2;
  p.uplift = in.iupl == 2;
  p.lrfd = in.ilrfd == 1;
  p.IEBS = in.iebs;
  p.RUPL = in.rupl;
  p.DZ = in.dz;
  p.DSTART = in.dstart;
  p.DIALIM = in.dialim;
  // A ratio of exactly 1 is stored as 0.
  p.RATIO = in.ratio == 1.0f ? 0.0f : in.ratio;
  p.BELANGL = in.belangl;
  p.TOPLENG = in.topleng;
  p.BS = in.bs;
  // EcEntered keeps the value as entered for the reports, and convertModuli derives Ec from it.
  p.EcEntered = in.ec;
  p.Ec = in.ec;
  p.WTD = in.wtd;
  p.P = in.p;
  p.DGH = in.dgh;
  p.FST = in.fst;
  p.FSB = in.fsb;
  p.NL = in.nl;
  // Both values are still in the entered units here. DSTART 3 with DIALIM 2 gives DIALIM 3, and so
  // a single trial diameter.
  if (p.DIALIM < p.DSTART) p.DIALIM = p.DSTART;

  // Each factor is 1 in US units, so the scaling below leaves US values unchanged.
  const float length = p.si ? kFeetPerMetre : 1.0f;
  const float stress = p.si ? kPsfPerKilopascal : 1.0f;
  const float unitWeight = p.si ? kPcfPerKilonewtonPerCubicMetre : 1.0f;
  if (p.si) {
    p.P = p.P * kTonsPerKilonewton;
    p.WTD = p.WTD * length;
    p.DGH = p.DGH * length;
    p.DSTART = p.DSTART * length;
    p.DIALIM = p.DIALIM * length;
    p.TOPLENG = p.TOPLENG * length;
    p.BS = p.BS * length;
  }

  // Slot 0 stays default so that layers are numbered 1 to NL. in.layers must hold at least NL
  // entries.
  p.layers.assign(static_cast<size_t>(p.NL) + 1, ProfileLayer{});
  float top = 0;
  for (int i = 1; i <= p.NL; ++i) {
    const LayerInput& src = in.layers[static_cast<size_t>(i - 1)];
    ProfileLayer& layer = p.layers[static_cast<size_t>(i)];
    layer.soil = src.soil;
    layer.type = src.type;
    // Each layer starts at the bottom of the one above, and the first at 0. Depths of 10 and 25
    // give layers from 0 to 10 and from 10 to 25.
    layer.top = top;
    layer.bottomRead = src.depth * length;
    // bottomRead keeps the depth as read. bottom starts equal to it.
    layer.bottom = layer.bottomRead;
    top = layer.bottomRead;
    layer.rfs = src.rfs;
    layer.rfb = src.rfb;
    layer.sandopt = src.sandopt;
    const LayerRow* rows[2] = {&src.top, &src.bottom};
    LayerEnd* ends[2] = {&layer.atTop, &layer.atBottom};
    for (int e = 0; e < 2; ++e) {
      const LayerRow& r = *rows[e];
      LayerEnd& end = *ends[e];
      end.nc = r.nc;
      // Only gamma, cu, tranlm and qbmax are scaled here. The rock values and el keep their
      // entered units.
      end.gamma = r.gamma * unitWeight;
      end.phi = r.phi;
      end.cu = r.cu * stress;
      end.blows = static_cast<float>(r.blows);
      end.tranlm = r.tranlm * stress;
      end.qbmax = r.qbmax * stress;
      end.coef = r.coef;
      end.qur = r.qur;
      end.qucon = r.qucon;
      end.cs = r.cs;
      end.disct = r.disct;
      end.bds = r.bds;
      end.el = r.el;
      end.rqd = r.rqd;
      end.slump = r.slump;
      end.delta = r.delta;
      end.nu = r.nu;
      end.iface = r.iface;
    }
    // Clay and clay shale never use a friction angle.
    if (layer.type == kClay || layer.type == kClayShale) layer.atTop.phi = layer.atBottom.phi = 0;
    // Gravelly sand and gravel always use the beta rule.
    if (layer.type == kGravellySand || layer.type == kGravel) layer.sandopt = 2;
  }

  // Default side coefficients: a coefficient left at zero at both ends is
  // computed at each end from that end's depth and values.
  for (int i = 1; i <= p.NL; ++i) {
    ProfileLayer& layer = p.layers[static_cast<size_t>(i)];
    if (!isSoilType(layer.type)) continue;
    // A coefficient counts as given when either end reaches kGivenThreshold. A layer with one
    // given end keeps both ends as entered.
    if (!(layer.atTop.coef < soil::kGivenThreshold && layer.atBottom.coef < soil::kGivenThreshold)) continue;
    layer.coefDefaulted = true;
    const float depth[2] = {layer.top, layer.bottomRead};
    LayerEnd* ends[2] = {&layer.atTop, &layer.atBottom};
    for (int e = 0; e < 2; ++e) {
      LayerEnd& end = *ends[e];
      switch (layer.type) {
        case kSand:
          // Under the beta rule, beta comes from the end's depth and blow count. Otherwise the
          // entered value below the threshold is kept, and both cases then pass through
          // limitCoefficient.
          if (layer.sandopt > 1) end.coef = soil::sandBetaAt(depth[e], end.blows);
          end.coef = soil::limitCoefficient(end.coef);
          break;
        case kClay:
        case kClayShale:
          // Alpha comes from that end's cu, already in psf.
          end.coef = soil::defaultAlpha(end.cu);
          break;
        case kGravellySand:
        case kGravel:
          end.coef = soil::gravelBetaAt(layer.type, depth[e]);
          break;
        default:
          break;
      }
    }
  }

  // Default Nc of clay and clay shale left at zero at both ends.
  for (int i = 1; i <= p.NL; ++i) {
    ProfileLayer& layer = p.layers[static_cast<size_t>(i)];
    if (layer.type != kClay && layer.type != kClayShale) continue;
    // Nc uses the same test: it is defaulted only when both ends are below the threshold.
    if (!(layer.atTop.nc < soil::kGivenThreshold && layer.atBottom.nc < soil::kGivenThreshold)) continue;
    // DSTART is already in feet here, because the SI conversion above has run.
    layer.atTop.nc = soil::defaultNc(layer.top, p.DSTART, layer.type);
    layer.atBottom.nc = soil::defaultNc(layer.bottomRead, p.DSTART, layer.type);
  }
  return p;
}

// Scales in place and does nothing in US units, so each layer must be converted exactly once.
void convertRockValues(CapacityProject& project, int i) {
  if (!project.si) return;
  ProfileLayer& layer = project.layers[static_cast<size_t>(i)];
  for (LayerEnd* end : {&layer.atTop, &layer.atBottom}) {
    end->qur = end->qur * kPsfPerKilopascal;
    end->qucon = end->qucon * kPsfPerKilopascal;
    end->cs = end->cs * kFeetPerMetre;
    end->disct = end->disct * kFeetPerMetre;
    end->bds = end->bds * kFeetPerMetre;
  }
}

// Turns lb/sq in (144 sq in per sq ft, 2000 lb per ton) or kN/sq m into tons/sq ft. For example,
// 3,000,000 lb/sq in becomes 216,000. Ec is recomputed from EcEntered each time, while el is
// scaled in place.
void convertModuli(CapacityProject& project) {
  const float factor = project.si ? kPsfPerKilopascal / 2000.0f : 144.0f / 2000.0f;
  project.Ec = project.EcEntered * factor;
  for (ProfileLayer& layer : project.layers) {
    layer.atTop.el = layer.atTop.el * factor;
    layer.atBottom.el = layer.atBottom.el * factor;
  }
}

std::vector<float> trialDiameters(const CapacityProject& project) {
  std::vector<float> diameters;
  float d = project.DSTART;
  // Steps from DSTART by kDiameterStep. The tolerance admits DIALIM itself despite float rounding.
  // Because the size test runs before each push, the list can hold kMaxDiameters + 1 values.
  while (d < project.DIALIM + kDiameterTolerance && static_cast<int>(diameters.size()) <= kMaxDiameters) {
    diameters.push_back(d);
    d = d + kDiameterStep;
  }
  return diameters;
}

PassGeometry shaftGeometry(const CapacityProject& project, float D) {
  PassGeometry g;
  g.D = D;
  g.Astem = kPiGeometry * D * D / 4.0f;
  g.belled = hasBell(project.RATIO);
  g.Bb = g.belled ? project.RATIO * D : D;
  g.Abase = kPiGeometry * g.Bb * g.Bb / 4.0f;
  // t is the height of the straight toe of the bell: 0.25 ft up to a 3.52 ft stem, 0.5 ft above
  // that.
  g.t = D <= 3.52f ? 0.25f : 0.5f;
  if (g.belled) {
    // Example: D 3, Bb 7.5 and a 30 degree angle give 4.5 / (2 × 0.577) = 3.90, plus t 0.25 = 4.15
    // ft.
    g.Hbell = (g.Bb - D) / (2.0f * fmath::tan(project.BELANGL / soil::kDegreesPerRadian)) + g.t;
    // The toe cylinder plus the frustum π h/3 (r1² + r2² + r1 r2), with r1 = D/2 and r2 = Bb/2,
    // converted to cubic yards.
    g.Vbell = (g.t * g.Abase +
               kPiGeometry * (g.Hbell - g.t) / 3.0f * (D * D / 4.0f + g.Bb * g.Bb / 4.0f + D * g.Bb / 4.0f)) /
              kCubicFeetPerCubicYard;
  }
  g.perimeter = kPiGeometry * D;
  // The number of one-foot steps of the tip zone, truncated: Bb 3.75 gives 7.
  g.n2D = truncatedInt(2.0f * g.Bb, "THE NUMBER OF STEPS OF THE TIP ZONE (TWICE THE BASE DIAMETER)");
  // One percent of the stem area in sq in: D 3 gives 7.07 × 0.01 × 144 = 10.2.
  g.steelArea = (kPiGeometry * D * D * 0.01f / 4.0f) * 144.0f;
  g.BSr = nearestInt(project.BS, "THE IGNORED BOTTOM PORTION BS");
  return g;
}

}  // namespace korven
