// Capacity rows of a diameter pass: side, base and total resistance of the
// shaft ending at every whole foot, the design search, the table at regular
// depths of the shaft-length mode and the hand-off of the design shaft to
// the load-settlement analysis.
#include <algorithm>
#include <cmath>
#include <string>

#include "capacity.h"
#include "findings.h"
#include "format.h"
#include "korven/engine.h"
#include "soil_rules.h"

namespace korven {

using fmt::X;

float tipZoneResistance(const Analysis& run, int k) {
  const PassGeometry& g = run.geom;
  const StepArrays& st = run.steps;
  const int d8 = truncatedInt(g.Hbell + static_cast<float>(g.BSr), "THE BELL HEIGHT PLUS THE IGNORED BOTTOM PORTION");
  const int j0 = d8 + k + 1;
  const auto J0 = static_cast<size_t>(j0);
  // A zone of fewer than two rows has no weight: its first row is the tip.
  if (g.D < 1.0f || g.n2D < 2) return st.q[J0];
  // Rows of the zone below the top of strong rock take the tip resistance of
  // the last row above it when the zone starts above the rock.
  const bool startsAboveRock = st.aboveRock[J0] != 0;
  float lastAbove = st.q[J0];
  float sumW = 0;
  float sumWQ = 0;
  for (int i = 0; i < g.n2D; ++i) {
    const auto J = static_cast<size_t>(j0 + i);
    float q = st.q[J];
    if (startsAboveRock) {
      if (st.aboveRock[J] != 0)
        lastAbove = q;
      else
        q = lastAbove;
    }
    const float w = soil::tipZoneWeight(i, g.n2D);
    sumW = sumW + w;
    sumWQ = sumWQ + w * q;
  }
  return sumWQ / sumW;
}

CapacityRow toReportUnits(const CapacityRow& row, bool si, bool lrfd) {
  if (!si) return row;
  CapacityRow r = row;
  r.Lr = row.Lr / kFeetPerMetre;
  r.V = row.V / kCubicYardsPerCubicMetre;
  r.QS = row.QS / kTonsPerKilonewton;
  r.QB = row.QB / kTonsPerKilonewton;
  r.QU = row.QU / kTonsPerKilonewton;
  r.QBD = row.QBD / kTonsPerKilonewton;
  r.QDN = row.QDN / kTonsPerKilonewton;
  r.QSf = row.QSf / kTonsPerKilonewton;
  r.QBf = row.QBf / kTonsPerKilonewton;
  r.QUV = row.QUV / kTonsPerCubicYardPerKnPerCubicMetre;
  (void)lrfd;
  return r;
}

namespace {

// The first layer, from the top, whose bottom lies deeper than the tip.
int tipLayerOf(const CapacityProject& p, float Lr) {
  for (int i = 1; i <= p.NL; ++i)
    if (p.layers[static_cast<size_t>(i)].bottom > Lr) return i;
  return p.NL;
}

// Table at regular depths DZ of the shaft-length mode, interpolated between
// the kept rows; depths down to `bound` (report units). A depth shallower
// than the first kept row has no row below which to interpolate and is not
// printed.
void writeRegularTable(Analysis& run, float bound) {
  const CapacityProject& p = run.project;
  const PassGeometry& g = run.geom;
  const std::vector<CapacityRow>& rows = run.rowTable;
  if (rows.empty() || !(p.DZ >= kMinDepthIncrement)) return;
  const float length = p.si ? kFeetPerMetre : 1.0f;
  const float excluded = (static_cast<float>(g.BSr) + p.TOPLENG) / length;
  const float excludedWithBell = (static_cast<float>(g.BSr) + p.TOPLENG + g.Hbell) / length;
  const int jmax = truncatedInt(rows.back().Lr / p.DZ + 1.0f, "THE NUMBER OF DEPTHS OF THE TABLE AT REGULAR DEPTHS");
  std::string text;
  std::vector<CapacityRow> printed;
  for (int j = 1; j <= jmax; ++j) {
    const float d = static_cast<float>(j) * p.DZ;
    if (d > bound) break;
    if (!(d >= excluded && d > excludedWithBell)) continue;
    size_t b = 0;
    while (b < rows.size() && rows[b].Lr < d) ++b;
    if (b == rows.size()) break;
    CapacityRow r;
    if (b == 0) {
      if (rows[0].Lr != d) continue;
      r = rows[0];
    } else {
      const CapacityRow& lo = rows[b - 1];
      const CapacityRow& hi = rows[b];
      const float t = (d - lo.Lr) / (hi.Lr - lo.Lr);
      auto lerp = [t](float a, float c) { return a + (c - a) * t; };
      r.V = lerp(lo.V, hi.V);
      r.QS = lerp(lo.QS, hi.QS);
      r.QB = lerp(lo.QB, hi.QB);
      r.QU = lerp(lo.QU, hi.QU);
      r.QBD = lerp(lo.QBD, hi.QBD);
      r.QDN = lerp(lo.QDN, hi.QDN);
      r.QUV = lerp(lo.QUV, hi.QUV);
      r.QSf = lerp(lo.QSf, hi.QSf);
      r.QBf = lerp(lo.QBf, hi.QBf);
    }
    r.Lr = d;
    appendRow(text, r, p.si, p.lrfd);
    printed.push_back(r);
  }
  run.report << text;
  run.reportTable.insert(run.reportTable.end(), printed.begin(), printed.end());
}

// Every figure of a row must fit its column of the table; a figure that does
// not (a profile or shaft far outside what the method is for) stops the run.
void checkRowFits(const Analysis& run, const CapacityRow& shown) {
  const CapacityProject& p = run.project;
  const int d = p.si ? 1 : 2;
  const struct {
    const char* name;
    float value;
    int w, d;
  } columns[] = {{"LENGTH", shown.Lr, 8, 1},
                 {"VOLUME", shown.V, 8, d},
                 {"QS", shown.QS, 9, d},
                 {p.uplift ? "WT" : "QB", shown.QB, 9, d},
                 {"QU", shown.QU, 9, d},
                 {p.lrfd ? "LRFD QS" : "QBD", p.lrfd ? shown.QSf : shown.QBD, 9, d},
                 {p.lrfd ? (p.uplift ? "WT" : "LRFD QB") : "QDN", p.lrfd ? shown.QBf : shown.QDN, 9, d},
                 {p.lrfd ? "LRFD QU" : "QU/VOLUME", p.lrfd ? shown.QSf + shown.QBf : shown.QUV, 9, 2}};
  for (const auto& c : columns) {
    if (fmt::fitsF(c.value, c.w, c.d)) continue;
    const float length = p.si ? kFeetPerMetre : 1.0f;
    const char* unit = p.si ? " M" : " FT";
    const std::string what = std::isfinite(c.value)
                                 ? " =" + fmt::E(c.value, 11, 3) + ", WHICH ITS COLUMN OF THE REPORT CANNOT SHOW."
                                 : " THAT IS NOT A FINITE NUMBER.";
    throw AnalysisStopped(std::string("THE") + fmt::F(shown.Lr, 8, 1) + unit + " SHAFT OF" +
                          fmt::F(run.geom.D / length, 8, 3) + unit + " DIAMETER HAS " + c.name + what + "\n" +
                          "CHECK THE SHAFT SIZES, THE FACTORS OF SAFETY FST AND FSB (LRFD: THE RESISTANCE FACTORS)\n" +
                          "AND THE VALUES OF LAYERS 1 TO " + std::to_string(shown.tipLayer) + ".");
  }
}

void setSummaryDepth(Analysis& run, const CapacityRow& r, float depth) {
  LayerSummary& s = run.summaries[static_cast<size_t>(r.tipLayer)];
  s.zBottom = depth;
  s.type = run.project.layers[static_cast<size_t>(r.tipLayer)].type;
  s.qsLast = r.QS;
}

}  // namespace

bool formRowsAndSearch(Analysis& run) {
  CapacityProject& p = run.project;
  const PassGeometry& g = run.geom;
  const StepArrays& st = run.steps;
  run.rows.clear();
  run.rowTable.clear();
  run.reportTable.clear();
  run.designReached = false;
  run.haveDesign = false;
  run.design = CapacityRow{};

  const float bsr = static_cast<float>(g.BSr);
  const int d8 = truncatedInt(g.Hbell + bsr, "THE BELL HEIGHT PLUS THE IGNORED BOTTOM PORTION");
  const int c8 = nearestInt(bsr + p.TOPLENG + g.Hbell, "THE LENGTH WITHOUT SIDE RESISTANCE (BS, TOPLENG AND THE BELL)");
  const int c4 = st.mlast - g.n2D - d8 - 1;
  // The note is written whenever the pass can form no row at all (not only
  // when c4 is negative), so a profile too short for the tip zone below the
  // exclusion zones never ends a pass silently.
  if (c4 < c8 + 1) record(run, passFinding(FindingKind::NoRoomForTipZone));

  std::string reportRows;
  std::vector<CapacityRow> printed;  // the rows in reportRows
  std::string line;
  float previousV = 0;
  for (int k = c8 + 1; k <= c4; ++k) {
    const auto K = static_cast<size_t>(k);
    CapacityRow r;
    r.k = k;
    r.Lr = st.Lr[K] > 0.0f ? st.Lr[K] : static_cast<float>(k);
    r.V = st.V[K] > 0.01f ? st.V[K] : previousV;
    previousV = r.V;
    r.QS = st.QS[K];
    r.QB = tipZoneResistance(run, k);
    r.QSf = st.QSf[K];
    r.tipLayer = tipLayerOf(p, r.Lr);
    if (p.uplift) {
      // Weight of the shaft less the buoyancy of its part below the water table.
      const float U = r.Lr > p.WTD ? (r.Lr - p.WTD) * kWaterUnitWeightTcf * g.D * g.D * kPiOver4 : 0.0f;
      const float W = r.V * kCubicFeetPerCubicYard * kConcreteUnitWeightPcf / soil::kPsfPerTsf - U;
      r.QB = W;
      r.QBf = W;
      p.FSB = 1;
    } else {
      r.QBf = p.layers[static_cast<size_t>(r.tipLayer)].rfb * r.QB;
    }
    r.QU = r.QB + r.QS;
    const float fsb = p.FSB > 0.0f ? p.FSB : 1.0f;  // LRFD runs may leave the factors of safety at 0
    const float fst = p.FST > 0.0f ? p.FST : 1.0f;
    r.QBD = r.QB / fsb + r.QS;
    r.QDN = r.QB / fsb + r.QS / fst;
    r.QUV = r.V > 0.0f ? r.QU / r.V : 0.0f;

    const CapacityRow shown = toReportUnits(r, p.si, p.lrfd);
    checkRowFits(run, shown);
    line.clear();
    appendRow(line, shown, p.si, p.lrfd);
    run.console << line;
    if (p.designLoadMode) {
      reportRows += line;
      printed.push_back(shown);
    }
    run.rows.push_back(r);
    run.rowTable.push_back(shown);

    if (p.designLoadMode) {
      const float capacity = p.lrfd ? r.QSf + r.QBf : r.QDN;
      if (capacity > p.P) {
        run.designReached = true;
        run.haveDesign = true;
        run.design = r;
        setSummaryDepth(run, r, r.Lr - bsr - g.Hbell);
        break;
      }
    } else if (r.Lr >= p.DGH) {
      run.haveDesign = true;
      run.design = r;
      setSummaryDepth(run, r, r.Lr);
      break;
    }
    setSummaryDepth(run, r, r.Lr - bsr - g.Hbell);
  }
  run.report << reportRows;
  run.reportTable = std::move(printed);

  const float length = p.si ? kFeetPerMetre : 1.0f;
  if (run.haveDesign) {
    // Design-load mode: the length of the shaft that carries the load;
    // shaft-length mode: the proposed length.
    run.designLength = p.designLoadMode ? run.design.Lr : p.DGH;
    if (!p.designLoadMode) writeRegularTable(run, p.si ? p.DGH / length : run.rowTable.back().Lr);
  } else {
    // The rows ran out: the table goes down to the last kept row, except in
    // a design-load run in SI, where it goes down to the proposed depth DGH in
    // metres; DGH is 0 there unless a decomposed- or weak-rock layer set it to
    // its design depth, so such a run normally prints no table.
    if (!run.rowTable.empty())
      writeRegularTable(run, p.designLoadMode && p.si ? p.DGH / length : run.rowTable.back().Lr);
    if (p.designLoadMode) {
      record(run, passFinding(FindingKind::NeedAnotherLayer));
      run.needAnotherLayer = true;
      run.status = kStatusNeedAnotherLayer;
      run.failure = "NEED ANOTHER SOIL LAYER: THE DESIGN LOAD IS NOT REACHED WITHIN THE PROFILE";
      return false;
    }
    // Shaft-length mode goes on with the last row's tip layer; the
    // settlement analysis still takes the proposed length DGH, as it does
    // when a row reaches it. A profile too short for that shaft then ends
    // the t-z analysis with its warning (the tip lies below the strength
    // profile) instead of giving the curves of a shorter shaft.
    if (!run.rows.empty()) {
      run.haveDesign = true;
      run.design = run.rows.back();
      run.designLength = p.DGH;
    }
  }
  if (run.haveDesign) {
    run.designTipLayer = run.design.tipLayer;
    run.rockLayersToTip = 0;
    for (int i = 1; i <= run.designTipLayer; ++i)
      if (p.layers[static_cast<size_t>(i)].type >= kStrongRock) ++run.rockLayersToTip;
  }

  if (p.si && !p.designLoadMode && (run.rows.empty() || run.rows.back().Lr < p.DGH)) {
    run.console << "\n\n NOTE: Please add at least 2-diameter depth to the \n"
                   "       soil profile for program to compute the tip\n"
                   "       resistance at the proposed shaft length.\n";
  }
  return true;
}

TzInput buildTzInput(const Analysis& run) {
  const CapacityProject& p = run.project;
  const PassGeometry& g = run.geom;
  TzInput in;
  for (int i = 1; i <= p.NL; ++i) {
    const ProfileLayer& layer = p.layers[static_cast<size_t>(i)];
    const LayerSummary& s = run.summaries[static_cast<size_t>(i)];
    TzLayer t;
    t.soil = layer.type;
    if (s.reached) {
      t.zoneTop = s.zTop;
      t.zoneBottom = s.zBottom;
      t.sideTop = s.fTop;
      t.sideBottom = s.fBottom;
      t.endBearingTop = s.qTop;
      t.endBearingBottom = s.qBottom;
    } else {
      t.zoneTop = layer.top;
      t.zoneBottom = layer.bottom;
    }
    in.layers.push_back(t);
  }
  in.steps.reserve(run.steps.z.size());
  for (size_t i = 0; i < run.steps.z.size(); ++i) in.steps.push_back(TzStep{run.steps.z[i], run.steps.fz[i]});
  in.M = static_cast<int>(run.rows.size());  // rows up to and including the design row
  in.L = run.designLength;
  in.D = g.D;
  in.Db = g.Bb;
  in.bottomLength = g.Hbell + static_cast<float>(g.BSr);
  in.TOPLENG = p.TOPLENG;
  in.QB = run.design.QB;
  in.Ec = p.EcEntered;
  in.IUNIT = p.si ? 2 : 1;
  in.profileBottom = p.NL >= 1 ? p.layers[static_cast<size_t>(p.NL)].bottom : 0.0f;
  return in;
}

SocketInput buildSocketInput(const Analysis& run, std::vector<SocketLayer>& layers) {
  const CapacityProject& p = run.project;
  const int N = run.designTipLayer;
  layers.clear();
  for (int k = 1; k <= N; ++k) {
    const ProfileLayer& layer = p.layers[static_cast<size_t>(k)];
    const LayerSummary& s = run.summaries[static_cast<size_t>(k)];
    SocketLayer l;
    l.type = layer.type;
    // Layers above the tip by their (rounded) bottom; the tip layer by the
    // side-contributing depth the design search recorded.
    l.d = k < N ? layer.bottom : s.zBottom;
    l.QS = s.qsLast;
    l.RQDtop = layer.atTop.rqd;
    l.RQDbottom = layer.atBottom.rqd;
    l.ELtop = layer.atTop.el;
    l.ELbottom = layer.atBottom.el;
    layers.push_back(l);
  }
  SocketInput in;
  in.layers = layers;
  in.QB = run.design.QB;  // in uplift the base column holds the shaft weight
  in.BDS = p.layers[static_cast<size_t>(N)].atTop.bds;
  in.socketScale = run.socketScale;
  in.D = run.geom.D;
  in.Ec = p.Ec;
  in.si = p.si;
  return in;
}

IgmCurveInput buildIgmCurveInput(const Analysis& run, const std::vector<IgmLayer>& profile) {
  const CapacityProject& p = run.project;
  IgmCurveInput in;
  in.layers = profile;
  in.tipLayer = run.designTipLayer;
  in.lastE = run.steps.lastE;
  in.lastZ = run.steps.lastZ;
  in.lastSv = run.steps.lastSv;
  in.DGH = p.DGH;
  in.QSult = run.design.QS;
  in.D = run.geom.D;
  in.socketScale = run.socketScale;
  in.DSTART = p.DSTART;
  in.WTD = p.WTD;
  in.Ec = p.Ec;
  in.si = p.si;
  return in;
}

bool settleDesignShaft(Analysis& run) {
  // The weak-rock modulus samples of the stepping are cleared here, whatever
  // the tip; a weak-rock curve then adds samples of its own that the next
  // diameter's stepping starts from.
  run.igm.resetModulusSamples();
  run.settlementCurve = false;
  if (!run.haveDesign) {
    // No shaft of this diameter fits the profile: no settlement curve.
    run.LSCURVE = SettlementCurves{};
    return true;
  }
  const int tipType = run.project.layers[static_cast<size_t>(run.designTipLayer)].type;
  switch (tipType) {
    case kSand:
    case kClay:
    case kClayShale:
    case kGravellySand:
    case kGravel: {
      // Soil at the tip: t-z analysis with the trend, upper-bound and
      // lower-bound curves.
      const TzPrepared shaft = prepareTz(buildTzInput(run));
      TzOutputs out{run.report, run.notes, {}, run.LSCURVE, {}, &run.tzListing};
      run.tzListingPending = true;
      for (int KCURVE = 1; KCURVE <= 3; ++KCURVE) {
        TZSETTLE(shaft, KCURVE, out, run.status);
        if (run.status > 0) {
          run.failure = out.failure;
          run.failureAdvice = out.advice;
          run.failureLayer = out.failureLayer;
          run.failureDepthFt = out.failureDepthFt;
          return false;
        }
      }
      run.NSET = 3;
      run.settlementCurve = true;
      return true;
    }
    case kStrongRock:
    case kStrongRockBoth: {
      // Strong rock at the tip: elastic settlement of the rock socket. The
      // curve count of the plot blocks is left as it is.
      std::vector<SocketLayer> layers;
      const SocketInput in = buildSocketInput(run, layers);
      const SocketResult r = rockSocketSettlement(in, run.report, run.notes, run.LSCURVE);
      // The socket is the base of the design shaft of this diameter.
      if (r.B >= 0.001f) run.geom.Bb = r.B;
      run.settlementCurve = r.curve;
      return true;
    }
    case kDecomposedRock:
    case kWeakRock: {
      const std::vector<IgmLayer> profile = igmProfile(run.project);
      const IgmCurveInput in = buildIgmCurveInput(run, profile);
      run.settlementCurve = tipType == kWeakRock ? weakRockCurve(in, run.igm, run.report, run.notes, run.LSCURVE)
                                                 : decomposedRockCurve(in, run.report, run.notes, run.LSCURVE);
      return true;
    }
    default:
      return true;
  }
}

void updateBestShaft(Analysis& run) {
  if (!run.haveDesign) return;
  const CapacityRow& d = run.design;
  const float score = run.project.lrfd ? d.QSf + d.QBf : d.QUV;
  if (score > run.best.score) {
    run.best.found = true;
    run.best.score = score;
    run.best.length = d.Lr;
    run.best.D = run.geom.D;
    run.best.Bb = run.geom.Bb;
    run.best.V = d.V;
    run.best.QU = d.QU;
    run.best.QUV = d.QUV;
  }
}

}  // namespace korven
