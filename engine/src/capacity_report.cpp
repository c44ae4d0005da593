// Report texts of the capacity analysis: the input echo, the shaft block,
// the legend and headings of the capacity table, the rows and the
// most-efficient-shaft block.
#include <cmath>
#include <string>

#include "capacity.h"
#include "format.h"
#include "text.h"

namespace korven {

using fmt::E;
using fmt::F;
using fmt::I;
using fmt::X;

namespace {

// Builds the dash underlines of the ASD and uplift headings. The counts match the heading text
// above them.
std::string hyphens(int n) { return std::string(static_cast<size_t>(n), '-'); }

// A line of the layer echo: 7X, the label (ending in "="), the value E10.3.
std::string valueLine(const char* label, float value) { return X(7) + label + E(value, 10, 3) + "\n"; }

// Sends the same text to the report and the console. Text meant for only one of them is streamed
// directly instead.
void writeBoth(Analysis& run, const std::string& text) {
  run.report << text;
  run.console << text;
}

// Soil lines (sand, clay, clay shale): cohesion, friction angle, blow count,
// unit weight, side-friction limit and depth.
std::string soilLines(const LayerEnd& end, float depth, bool si, bool withStrength) {
  // These factors divide the stored feet, psf and pcf values back to the entered SI units, so the
  // echo shows what was read. Each factor is 1 in US units.
  const float stress = si ? kPsfPerKilopascal : 1.0f;
  const float unitWeight = si ? kPcfPerKilonewtonPerCubicMetre : 1.0f;
  const float length = si ? kFeetPerMetre : 1.0f;
  std::string s;
  // Gravelly sand, gravel and decomposed rock pass false, which leaves out the cohesion and
  // friction-angle lines.
  if (withStrength) {
    s += valueLine(si ? "UNDRAINED SHEAR STRENGTH, KN/SQ M                 ="
                      : "UNDRAINED SHEAR STRENGTH, LB/SQ FT                =",
                   end.cu / stress);
    s += valueLine("INTERNAL FRICTION ANGLE, DEG.                     =", end.phi);
  }
  s += valueLine("BLOWS PER FOOT FROM STANDARD PENETRATION TEST     =", end.blows);
  s += valueLine(si ? "SOIL UNIT WEIGHT, KN/CU M                         =" : "SOIL UNIT WEIGHT, LB/CU FT                        =",
                 end.gamma / unitWeight);
  s += valueLine(si ? "MAXIMUM LOAD TRANSFER FOR SOIL, KN/SQ M           ="
                    : "MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT          =",
                 end.tranlm / stress);
  s += valueLine(si ? "DEPTH, M                                          =" : "DEPTH, FT                                         =",
                 depth / length);
  // Two blank lines close every end block. The rock blocks follow the same layout.
  s += "\n\n";
  return s;
}

// Rock strength, shared by strong and weak rock.
std::string rockStrengthLine(const LayerEnd& end, bool si) {
  // qur is printed as stored. writeInputEcho calls convertRockValues only after a layer's block,
  // so this is still the entered value.
  return valueLine(si ? "UNIAXIAL COMPRESSION STRENGTH OF ROCK,KN/SQ M      ="
                      : "UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT     =",
                   end.qur);
}

// Closing lines of a strong- or weak-rock end: modulus, RQD, depth.
std::string rockModulusLines(const LayerEnd& end, float depth, bool si) {
  std::string s;
  // el is echoed before convertModuli runs at the end of the echo, so the modulus appears in the
  // units it was entered in.
  s += valueLine(si ? "ELASTIC MODULUS FOR THE INTACT ROCK, KN/SQ M       ="
                    : "ELASTIC MODULUS FOR THE INTACT ROCK, LB/SQ IN.     =",
                 end.el);
  s += valueLine("ROCK QUALITY DESIGNATION (RQD) %                   =", end.rqd);
  // The depth is stored in feet and converted back for SI runs, unlike the rock values above it.
  s += valueLine(si ? "DEPTH, M                                           =" : "DEPTH, FT                                          =",
                 depth / (si ? kFeetPerMetre : 1.0f));
  s += "\n\n";
  return s;
}

// Strong-rock lines: values as entered (converted after the echo), depth.
std::string rockLines(const LayerEnd& end, float depth, bool si) {
  std::string s;
  // The socket diameter, spacing and thickness are also printed before convertRockValues scales
  // them.
  s += valueLine(si ? "DIAMETER OF SOCKET,M                               =" : "DIAMETER OF SOCKET, FT                             =",
                 end.bds);
  s += valueLine(si ? "SPACING OF DISCONTINUITIES,M                       =" : "SPACING OF DISCONTINUITIES,FT                      =",
                 end.cs);
  s += valueLine(si ? "THICKNESS OF INDIVIDUAL DISCONTINUITIES,M          ="
                    : "THICKNESS OF INDIVIDUAL DISCONTINUITIES,FT         =",
                 end.disct);
  s += rockStrengthLine(end, si);
  s += valueLine(si ? "UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,KN/SQ M  ="
                    : "UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,LB/SQ FT =",
                 end.qucon);
  s += rockModulusLines(end, depth, si);
  return s;
}

// Weak rock shows the socket diameter, concrete slump and interface friction angle, then shares
// the strength and modulus lines with strong rock.
std::string weakRockLines(const LayerEnd& end, float depth, bool si) {
  std::string s;
  s += valueLine(si ? "DIAMETER OF SOCKET, M                              =" : "DIAMETER OF SOCKET, FT                             =",
                 end.bds);
  s += valueLine(si ? "SLUMP OF CONCRETE, M                               =" : "SLUMP OF CONCRETE, IN                              =",
                 end.slump);
  s += valueLine("ANGLE OF INTERFACE FRICTION, DEG.                  =", end.delta);
  s += rockStrengthLine(end, si);
  s += rockModulusLines(end, depth, si);
  return s;
}

// Decomposed rock adds the gravel modulus and Poisson ratio to the soil lines, without cohesion or
// friction angle.
std::string decomposedRockLines(const LayerEnd& end, float depth, bool si) {
  std::string s;
  s += valueLine(si ? "ELASTIC MODULUS OF GRAVEL, KN/SQ M                ="
                    : "ELASTIC MODULUS OF GRAVEL, LB/SQ IN               =",
                 end.el);
  s += valueLine("POISSION RATIO OF GRAVEL                          =", end.nu);
  s += soilLines(end, depth, si, false);
  return s;
}

// Top or bottom part of a layer block.
std::string layerPart(const ProfileLayer& layer, const LayerEnd& end, float depth, bool si) {
  std::string s;
  // A type not listed yields an empty part, so its block holds only the heading and the end
  // labels.
  switch (layer.type) {
    case kSand:
      // For whole-number sandopt exactly one of these two lines applies: below 2 the value is K,
      // above 1 it is beta.
      if (layer.sandopt < 2) s += valueLine("LATERAL EARTH-PRESSURE COEFFICIENT-K              =", end.coef);
      if (layer.sandopt > 1) s += valueLine("SKIN FRICTION COEFFICIENT- BETA                   =", end.coef);
      s += soilLines(end, depth, si, true);
      break;
    case kClay:
    case kClayShale:
      s += valueLine("STRENGTH REDUCTION FACTOR-ALPHA                   =", end.coef);
      s += valueLine("END BEARING COEFFICIENT-Nc                        =", end.nc);
      s += soilLines(end, depth, si, true);
      break;
    case kStrongRock:
    case kStrongRockBoth:
      s += rockLines(end, depth, si);
      break;
    case kDecomposedRock:
      s += decomposedRockLines(end, depth, si);
      break;
    case kWeakRock:
      s += weakRockLines(end, depth, si);
      break;
    case kGravellySand:
    case kGravel:
      s += valueLine("SKIN FRICTION COEFFICIENT- BETA                   =", end.coef);
      s += soilLines(end, depth, si, false);
      break;
    default:
      break;
  }
  return s;
}

// Soil headings use 5 spaces and a 2-wide number, and the others 4 spaces and a 3-wide number.
// Both make 15 columns before the dashes.
std::string layerHeading(int n, int type) {
  switch (type) {
    case kSand: return X(5) + "LAYER NO" + I(n, 2) + "----SAND";
    case kClay: return X(5) + "LAYER NO" + I(n, 2) + "----CLAY";
    case kClayShale: return X(5) + "LAYER NO" + I(n, 2) + "----CLAY SHALE";
    case kStrongRock:
    case kStrongRockBoth: return X(4) + "LAYER NO" + I(n, 3) + "----STRONG ROCK";
    case kDecomposedRock: return X(4) + "LAYER NO" + I(n, 3) + "----DECOMPOSED ROCK";
    case kWeakRock: return X(4) + "LAYER NO" + I(n, 3) + "----WEAK ROCK";
    case kGravellySand: return X(4) + "LAYER NO" + I(n, 3) + "----GRAVELLEY SAND";
    case kGravel: return X(4) + "LAYER NO" + I(n, 3) + "----GRAVEL";
    // An unknown type gets only the number, with no name.
    default: return X(4) + "LAYER NO" + I(n, 3);
  }
}

}  // namespace

// Writes the echo and converts the stored values as it goes, rock values per layer right after
// that layer's block, then all moduli. Because of these in-place conversions, the echo should run
// once per project, before any analysis that uses the converted values.
void writeInputEcho(Analysis& run) {
  const ProjectInput& in = run.input;
  CapacityProject& p = run.project;
  const bool si = p.si;

  // The title as read (at most 72 characters), padded to its 72 columns.
  std::string head = X(5) + padToCharacters(in.title, kTitleCharacters) + "\n";
  // The load and depth are printed from the input as read (in.p, in.dgh), not from the converted
  // project.
  if (p.designLoadMode) {
    head += "\n\n" + X(5) + "TOTAL LOAD =" + F(in.p, 10, 1) + (si ? " KN" : " TONS") + "\n" + X(5) +
            "------------\n\n\n";
  } else {
    head += "\n\n" + X(5) + "PROPOSED DEPTH =" + F(in.dgh, 10, 1) + (si ? " M" : " FT") + "\n" + X(5) +
            "----------------\n\n\n";
  }
  writeBoth(run, head);
  // The uplift reduction factor goes to the report only, not to the console.
  if (p.uplift) {
    run.report << X(5) << "REDUCTION FACTOR APPLIED FOR UPLIFT FRICTION =" << F(in.rupl, 6, 3) << "\n"
               << X(5) << hyphens(46) << "\n\n\n";
  }
  writeBoth(run, X(5) + "NUMBER OF LAYERS =" + I(in.nl, 5) + "\n" + X(5) + "------------------\n\n\n");
  writeBoth(run, X(5) + "WATER TABLE DEPTH =" + F(in.wtd, 10, 1) + (si ? " M" : " FT.") + "\n" + X(5) +
                     "-------------------\n\n\n");

  // A proposed shaft deeper than the profile leaves no room for the tip zone.
  if (!in.layers.empty() && in.layers.back().depth < in.dgh) {
    // This warning goes to the notes and the report but not to the console.
    const std::string warning = "\n\n" + X(5) + "*********************WARNING**********************\n" + X(5) +
                                "PLEASE PROVIDE THE SOIL DEPTH THAT IS TWO-DIAMETER DEEPER\n" + X(5) +
                                "THAN THE TIP OF DRILLED SHAFTS\n\n\n";
    run.notes << warning;
    run.report << warning;
  }

  // Factors of safety are echoed only in ASD runs, because LRFD uses the per-layer resistance
  // factors instead.
  if (!p.lrfd) {
    writeBoth(run, "\n" + X(5) + "FACTOR OF SAFETY APPLIED TO THE ULTIMATE SIDE FRICTION CAPACITY =" +
                       F(p.FST, 5, 2) + "\n" + X(5) + hyphens(55) + "\n" + X(5) +
                       "FACTOR OF SAFETY APPLIED TO THE ULTIMATE BASE CAPACITY =" + F(p.FSB, 5, 2) + "\n" + X(5) +
                       hyphens(54) + "\n");
  }

  writeBoth(run, "\n\n" + X(5) + "SOIL INFORMATION\n" + X(5) + "---------------\n\n");
  for (int n = 1; n <= p.NL; ++n) {
    const ProfileLayer& layer = p.layers[static_cast<size_t>(n)];
    std::string block = layerHeading(n, layer.type) + "\n\n" + X(7) + "AT THE TOP\n\n";
    block += layerPart(layer, layer.atTop, layer.top, si);
    block += X(7) + "AT THE BOTTOM\n\n";
    // The bottom depth is the depth as read (bottomRead), matching the default coefficients that
    // used it.
    block += layerPart(layer, layer.atBottom, layer.bottomRead, si);
    if (p.lrfd) {
      block += valueLine("LRFD RESISTANCE FACTOR (SIDE FRICTION)            =", layer.rfs);
      block += valueLine("LRFD RESISTANCE FACTOR (TIP RESISTANCE)           =", layer.rfb);
      block += "\n\n";
    }
    writeBoth(run, block);
    // Converting right after the block keeps the echo in entered units. Converting before it would
    // print scaled values.
    convertRockValues(p, n);
  }
  // Runs once, after every layer, because it scales el in place.
  convertModuli(p);
}

// Prints the shaft block for the current pass's geometry, then the legend and the two heading
// lines that match appendRow's columns for the unit, LRFD and uplift choices.
void writePassHeading(Analysis& run) {
  const CapacityProject& p = run.project;
  const PassGeometry& g = run.geom;
  const bool si = p.si;
  const float length = si ? kFeetPerMetre : 1.0f;
  const std::string unitL = si ? "M" : "FT.";
  // A figure of the shaft block that its field cannot show stops the run
  // (a bell far larger than any built).
  auto line = [](const char* label, float value, const std::string& unit) {
    // A value that F(9,3) cannot show, including NaN or infinity, throws AnalysisStopped and ends
    // the run.
    if (!fmt::fitsF(value, 9, 3)) {
      std::string name(label);
      // Strips the trailing blanks and "=", so "DIAMETER OF BASE          =" becomes "DIAMETER OF
      // BASE" in the message.
      name = name.substr(0, name.find_last_not_of(" =") + 1);
      const std::string shown = std::isfinite(value) ? fmt::FE(value, 11, 4) + " " + unit : "NOT A FINITE NUMBER";
      throw AnalysisStopped("THE " + name + " OF THE SHAFT (" + shown +
                            ") IS TOO LARGE FOR THE REPORT.\nCHECK DSTART, DIALIM, RATIO, BELANGL AND BS.");
    }
    return X(6) + label + F(value, 9, 3) + X(2) + unit + "\n";
  };
  std::string s = "\n\n" + X(5) + "DRILLED SHAFT INFORMATION\n" + X(5) + "-------------------------\n\n";
  // Lengths are stored in feet and divided back to metres for SI runs.
  s += line("DIAMETER OF STEM          =", g.D / length, unitL);
  s += line("DIAMETER OF BASE          =", g.Bb / length, unitL);
  s += line("END OF STEM TO BASE       =", g.Hbell / length, unitL);
  s += line("ANGLE OF BELL             =", p.BELANGL, "DEG.");
  s += line("IGNORED TOP PORTION       =", p.TOPLENG / length, unitL);
  // The ignored bottom portion is shown as the whole foot BSr that the rows use, not the BS as
  // entered.
  s += line("IGNORED BOTTOM PORTION    =", static_cast<float>(g.BSr) / length, unitL);
  s += line("AREA OF ONE PERCENT STEEL =", si ? g.steelArea * kSquareMetresPerSquareInch : g.steelArea,
            si ? "SQ. M" : "SQ.IN.");
  // Ec is printed in E format, which fits any finite size, so it skips the width check.
  s += X(6) + "ELASTIC MODULUS, Ec       =" + E(p.EcEntered, 10, 3) + X(1) + (si ? "KN/SQ M" : "LB/SQ IN") + "\n";
  // Vbell is in cubic yards and is converted to cubic metres for SI runs.
  s += line("VOLUME OF UNDERREAM       =", si ? g.Vbell / kCubicYardsPerCubicMetre : g.Vbell,
            si ? "CU. M" : "CU.YDS.");
  s += "\n\n";

  s += "\n\n" + X(5) + "PREDICTED RESULTS\n" + X(5) + "-----------------\n\n";
  static const char* const kAsdLegend[] = {
      "QS     = ULTIMATE SIDE RESISTANCE;",
      "QB     = ULTIMATE BASE RESISTANCE;",
      "WT     = WEIGHT OF DRILLED SHAFT (FOR UPLIFT CAPACITY ONLY);",
      "QU     = TOTAL ULTIMATE RESISTANCE;",
      "QBD    = TOTAL ALLOWABLE LOAD USING A FACTOR OF SAFETY",
      "         APPLIED TO THE ULTIMATE BASE RESISTANCE;",
      "QDN    = TOTAL ALLOWABLE LOAD USING FACTORS OF SAFETY",
      "         APPLIED TO THE ULTIMATE SIDE RESISTANCE AND",
      "         THE ULTIMATE BASE RESISTANCE."};
  static const char* const kLrfdLegend[] = {
      "QS      = ULTIMATE SIDE RESISTANCE;",
      "QB      = ULTIMATE BASE RESISTANCE;",
      "WT      = WEIGHT OF DRILLED SHAFT (UPLIFT CAPACITY ONLY);",
      "QU      = TOTAL ULTIMATE RESISTANCE;",
      "LRFD QS = TOTAL SIDE FRICTION USING LRFD RESISTANCE FACTOR",
      "          TO THE ULTIMATE SIDE RESISTANCE;",
      "LRFD QB = TOTAL BASE BEARING USING LRFD RESISTANCE FACTOR",
      "          TO THE ULTIMATE BASE RESISTANCE",
      "LRFD QU = TOTAL CAPACITY WITH LRFD RESISTANCE FACTOR."};
  // The legend follows LRFD or ASD only. Uplift changes just the column heading, where WT replaces
  // QB.
  for (const char* text : p.lrfd ? kLrfdLegend : kAsdLegend) s += X(5) + text + "\n";

  const char* h1 = nullptr;
  const char* h2 = nullptr;
  if (!si) {
    if (!p.lrfd) {
      h1 = p.uplift ? "     LENGTH  VOLUME     QS      WT      QU       QBD      QDN      QU/VOLUME"
                    : "     LENGTH  VOLUME     QS      QB      QU       QBD      QDN      QU/VOLUME";
      h2 = "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)  (TONS/CU.YDS)";
    } else {
      // In US LRFD uplift the sixth column is headed WT, whereas the SI heading keeps LRFD QB.
      h1 = p.uplift ? "     LENGTH  VOLUME     QS      WT      QU     LRFD QS      WT   LRFD QU"
                    : "     LENGTH  VOLUME     QS      QB      QU     LRFD QS  LRFD QB   LRFD QU";
      h2 = "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)    (TONS)";
    }
  } else {
    if (!p.lrfd) {
      h1 = p.uplift ? "     LENGTH  VOLUME    QS     WT        QU       QBD     QDN     QU/VOLUME"
                    : "     LENGTH  VOLUME    QS     QB        QU       QBD     QDN     QU/VOLUME";
      h2 = "      ( M )  (CU.M )  ( KN )   ( KN )  ( KN )   ( KN )   ( KN )  ( KN /CU.M) ";
    } else {
      h1 = p.uplift ? "     LENGTH  VOLUME    QS     WT        QU      LRFD QS  LRFD QB   LRFD QU"
                    : "     LENGTH  VOLUME    QS     QB        QU      LRFD QS  LRFD QB   LRFD QU";
      h2 = "      ( M )  (CU.M )  ( KN )   ( KN )  ( KN )   ( KN )   ( KN )  ( KN ) ";
    }
  }
  s += "\n" + std::string(h1) + "\n" + h2 + "\n";
  writeBoth(run, s);
}

std::string formatRow(const CapacityRow& r, bool si, bool lrfd) {
  std::string line;
  appendRow(line, r, si, lrfd);
  return line;
}

// Each row is 73 characters plus the newline: a blank, LENGTH 8.1, a blank, VOLUME 8 wide, five
// 9-wide figures, a blank and the last column 9.2.
void appendRow(std::string& out, const CapacityRow& r, bool si, bool lrfd) {
  using fmt::appendF;
  // LRFD shows the factored side and tip, and their sum at the end. ASD shows QBD, QDN and QU per
  // volume.
  const float c5 = lrfd ? r.QSf : r.QBD;
  const float c6 = lrfd ? r.QBf : r.QDN;
  const float last = lrfd ? r.QSf + r.QBf : r.QUV;
  // SI rows carry one decimal, US rows two. The last column always carries two.
  const int d = si ? 1 : 2;
  out += ' ';
  appendF(out, r.Lr, 8, 1);
  out += ' ';
  appendF(out, r.V, 8, d);
  appendF(out, r.QS, 9, d);
  appendF(out, r.QB, 9, d);
  appendF(out, r.QU, 9, d);
  appendF(out, c5, 9, d);
  appendF(out, c6, 9, d);
  out += ' ';
  appendF(out, last, 9, 2);
  out += '\n';
}

// The figures of the most efficient shaft are shown whole: a field too
// narrow for one (a long shaft of large diameter has more than 9999.99 cubic
// yards) widens rather than print asterisks.
void writeBestShaft(Analysis& run) {
  using fmt::Fgrow;
  const BestShaft& b = run.best;
  // Nothing is written when no pass produced a design shaft.
  if (!b.found) return;
  std::string s = "\n\n\n THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE APPEARS TO BE THE FOLLOWING ONE:\n";
  if (!run.project.si) {
    s += X(1) + " DIAMETER OF STEM       =" + Fgrow(b.D, 5, 2) + X(1) + "FT.\n\n";
    s += X(1) + " DIAMETER OF BASE       =" + Fgrow(b.Bb, 5, 2) + X(1) + "FT.\n\n";
    s += X(1) + " ESTIMATED SHAFT LENGTH =" + Fgrow(b.length, 5, 0) + X(1) + "FT.\n\n";
    s += X(1) + " VOLUME OF CONCRETE     =" + Fgrow(b.V, 7, 2) + X(1) + "CU.YDS.\n\n";
    s += X(1) + " ULTIMATE LOAD CAPACITY =" + Fgrow(b.QU, 10, 2) + X(1) + "TONS\n\n";
    s += X(1) + " QU/VOLUME OF CONCRETE  =" + Fgrow(b.QUV, 7, 2) + X(1) + "TONS/CU.YD.\n\n";
  } else {
    // SI values are stored in feet and tons and converted back for display.
    s += " DIAMETER OF STEM       = " + Fgrow(b.D / kFeetPerMetre, 5, 1) + " M\n\n";
    s += " DIAMETER OF BASE       = " + Fgrow(b.Bb / kFeetPerMetre, 5, 1) + " M\n\n";
    s += " ESTIMATED SHAFT LENGTH = " + Fgrow(b.length / kFeetPerMetre, 5, 0) + " M\n\n";
    s += " VOLUME OF CONCRETE     = " + Fgrow(b.V / kCubicYardsPerCubicMetre, 7, 2) + " CU.M\n\n";
    s += " ULTIMATE LOAD CAPACITY = " + Fgrow(b.QU / kTonsPerKilonewton, 10, 2) + " KN  \n\n";
    s += " QU/VOLUME OF CONCRETE  = " + Fgrow(b.QUV / kTonsPerCubicYardPerKnPerCubicMetre, 7, 2) + " KN /CU.M\n\n";
  }
  writeBoth(run, s);
}

}  // namespace korven
