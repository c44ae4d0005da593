// What the analysis computes with: a project (korven/project.h) in single
// precision, in the units of its data file.
//
// The project is read by korven::readProject (korven/projectfile.h), which
// keeps each real's single-precision value as a parse of its text gives it;
// engineInput takes those values, so an analysis of a project read from a
// file computes with exactly the figures of the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "korven/codes.h"
#include "korven/project.h"
#include "korven/projectfile.h"

namespace korven {

// TRANLM or QBMAX entered as (nearly) zero means "no limit".
inline constexpr float kNoLimit = 1e10f;

// Values of one property row (top or bottom of a layer). Which fields a row
// carries depends on the layer type; the others stay 0.
struct LayerRow {
  float nc = 0;      // bearing capacity coefficient Nc (clay, shale)
  float gamma = 0;   // total unit weight
  float phi = 0;     // friction angle, degrees (sand)
  float cu = 0;      // cohesion (clay, shale)
  int blows = 0;     // SPT blow count
  float tranlm = 0;  // maximum side friction (kNoLimit when entered as 0)
  float qbmax = 0;   // maximum end bearing (kNoLimit when entered as 0)
  float qur = 0;     // rock compressive strength
  float qucon = 0;   // concrete compressive strength (strong rock)
  float cs = 0;      // discontinuity spacing
  float disct = 0;   // discontinuity thickness
  float bds = 0;     // socket diameter
  float el = 0;      // elastic modulus of the rock / geomaterial
  float rqd = 0;     // rock quality designation, percent
  int iface = 0;     // weak rock interface condition 1..4
  float slump = 0;   // concrete slump (weak rock)
  float delta = 0;   // interface friction angle, degrees (weak rock)
  float nu = 0;      // Poisson's ratio (decomposed rock)
  float coef = 0;    // K or beta (sand), alpha (clay, shale), beta (gravels)
};

struct LayerInput {
  float soil = 0;   // type code as read (a real)
  int type = 0;     // type code as an integer 1..9
  float depth = 0;  // depth of the bottom of the layer
  LayerRow top, bottom;
  float rfs = 1;    // LRFD resistance factor, side (bottom row's value)
  float rfb = 1;    // LRFD resistance factor, tip (bottom row's value)
  int sandopt = 0;  // sand: 1 = Ko given, 2 = beta given
};

// Everything the data file holds, in the units of the file.
struct ProjectInput {
  std::string title;   // first 72 characters of line 1
  int iunit = 1;       // as read
  bool si = false;     // IUNIT == 2
  int ides = 1;        // 1 design load given, 2 shaft length given
  int iupl = 1;        // 1 compression, 2 uplift
  float rupl = 1;      // uplift reduction factor
  float dz = 1;        // output depth increment
  int iebs = 1;        // end bearing in sand: 1 ramp to 10 diameters, 0 full
  int ilrfd = 2;       // 1 LRFD, else ASD
  float dstart = 0, dialim = 0, ratio = 0, belangl = 0, topleng = 0, bs = 0, ec = 0;
  int nl = 0;
  float wtd = 0;
  float p = 0;         // design load (IDES = 1)
  float dgh = 0;       // proposed shaft length (IDES = 2)
  float fst = 0, fsb = 0;
  std::vector<LayerInput> layers;
};

// The single-precision view of a project: the title cut to the 72
// characters the report prints, the value of line 5 the computation mode
// reads (the other 0), TRANLM and QBMAX of (nearly) 0 as kNoLimit, RFS and
// RFB from the bottom row. Defined for any values: codes and counts beyond
// the integers are clamped (check() refuses them before the analysis).
ProjectInput engineInput(const Project& project);

// A data file held in memory, read (readProject) and seen as the analysis
// sees it. Throws DataFileError.
ProjectInput readDataFile(std::string_view text);

}  // namespace korven
