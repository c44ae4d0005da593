// The project object: every scalar setting of a project (title, units,
// modes, shaft, water table, loads and factors). The soil profile lives in
// the grid tables of TSoilTables.
#pragma once

#include <string>

namespace korven::app {

inline constexpr const char* kUntitledFileName = "NewShaft.kvd";
inline constexpr const char* kDefaultTitle = "New Pile";
// The title dialog accepts at most this many characters.
inline constexpr int kMaxTitleLength = 80;

struct TProgramData {
  std::string FileName = kUntitledFileName;  // full path; the default marks an untitled project
  std::string TITLE = kDefaultTitle;
  int IUNIT = 1;           // 1 English, 2 SI
  int IDES = 2;            // 1 design load given, 2 shaft length given
  int IUPL = 1;            // 1 compression, 2 uplift
  long double RUPL = 1.0L; // reduction factor for uplift loading
  long double DZ = 1.0L;   // output depth increment (L2)
  int IEBS = 1;            // end bearing in sands: 1 linear to 10 diameters, 0 maximum at any depth
  int ILRFD = 2;           // 1 LRFD, 2 ASD

  // The drilled shaft; kept in this order as one group (see ShaftValue).
  long double DSTART = 0;   // minimum diameter (L2)
  long double DIALIM = 0;   // maximum diameter (L2)
  long double RATIO = 0;    // base diameter / shaft diameter
  long double BELANGL = 0;  // bell angle from the vertical, degrees
  long double TOPLENG = 0;  // upper zone without side friction (L2)
  long double BS = 0;       // bottom portion without side friction (L2)
  long double Ec = 0;       // modulus of elasticity of the shaft (F/L^2)

  long double WTD = 0;      // depth of the water table (L2)
  long double DGH = 0;      // proposed shaft length (L2), used when IDES = 2
  long double P = 0;        // design load (F2), used when IDES = 1
  long double FST = 2.5L;   // factor of safety on the ultimate side friction
  long double FSB = 3.0L;   // factor of safety on the ultimate base capacity

  // 0 when the upper- and lower-bound load-settlement graphs may not be
  // offered; otherwise the last settlement-curve code read from a plot data
  // file, or 1.
  int SettlementBounds = 1;
  // Opened in the current reading mode or saved since; tells the plot data
  // reader which row form to expect.
  bool CurrentFormat = true;

  static constexpr int kShaftValueCount = 7;
  // The shaft values by position: 0 DSTART, 1 DIALIM, 2 RATIO, 3 BELANGL,
  // 4 TOPLENG, 5 BS, 6 Ec.
  long double& ShaftValue(int index);
  long double ShaftValue(int index) const;
};

}  // namespace korven::app
