// The project as the analysis computes with it: single precision, units of
// the data file.
#include "datafile.h"

#include <cmath>
#include <limits>

#include "text.h"

namespace korven {

namespace {

// A count or code of the project as an integer; beyond the integers (only
// a project built in code has such values, and check() refuses them), the
// nearest one, NaN 0.
int integerOf(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

float limitOrNone(float v) { return std::fabs(v) < 1e-10f ? kNoLimit : v; }

// The values of a row the layer's type has in its layout (a row built in
// code may hold others; the data file never does).
LayerRow rowOf(const Row& given, int type) {
  Row r;
  for (const FieldSpec& f : rowFields(type)) r[f.key] = given[f.key];
  if (!coefficientFields(type).empty()) r.COEF = given.COEF;
  LayerRow row;
  row.nc = r.NC.single();
  row.gamma = r.GAMMA.single();
  row.phi = r.PHI.single();
  row.cu = r.CU.single();
  row.blows = integerOf(r.BLOWS.value());
  row.tranlm = limitOrNone(r.TRANLM.single());
  row.qbmax = limitOrNone(r.QBMAX.single());
  row.qur = r.QUR.single();
  row.qucon = r.QUCON.single();
  row.cs = r.CS.single();
  row.disct = r.DISCT.single();
  row.bds = r.BDS.single();
  row.el = r.EL.single();
  row.rqd = r.RQD.single();
  row.iface = integerOf(r.IFACE.value());
  row.slump = r.SLUMP.single();
  row.delta = r.DELTA.single();
  row.nu = r.NU.single();
  row.coef = r.COEF.single();
  return row;
}

}  // namespace

ProjectInput engineInput(const Project& src) {
  ProjectInput p;
  p.title = std::string(firstCharacters(src.TITLE, kTitleCharacters));
  p.iunit = src.IUNIT;
  p.si = src.si();
  p.ides = src.IDES;
  p.iupl = src.IUPL;
  p.rupl = src.RUPL.single();
  p.dz = src.DZ.single();
  p.iebs = src.IEBS;
  p.ilrfd = src.ILRFD;
  p.dstart = src.DSTART.single();
  p.dialim = src.DIALIM.single();
  p.ratio = src.RATIO.single();
  p.belangl = src.BELANGL.single();
  p.topleng = src.TOPLENG.single();
  p.bs = src.BS.single();
  p.ec = src.Ec.single();
  p.nl = static_cast<int>(src.layers.size());
  p.wtd = src.WTD.single();
  // Line 5 holds the value of the computation mode; the other is 0.
  if (src.IDES == 2)
    p.dgh = src.DGH.single();
  else
    p.p = src.P.single();
  p.fst = src.FST.single();
  p.fsb = src.FSB.single();
  p.layers.reserve(src.layers.size());
  for (const Layer& l : src.layers) {
    LayerInput layer;
    layer.soil = static_cast<float>(l.SOIL);
    layer.type = l.SOIL >= 1 && l.SOIL <= kSoilTypeCount ? l.SOIL : 0;
    layer.depth = l.DEPTH.single();
    layer.top = rowOf(l.top, layer.type);
    layer.bottom = rowOf(l.bottom, layer.type);
    layer.rfs = l.bottom.RFS.single();
    layer.rfb = l.bottom.RFB.single();
    layer.sandopt = l.SANDOPT;
    p.layers.push_back(layer);
  }
  return p;
}

ProjectInput readDataFile(std::string_view text) { return engineInput(readProject(text)); }

}  // namespace korven
