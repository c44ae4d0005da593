// The limits of the data file, as docs/data-file.md states them in its
// "allowed" column, through `korven run`: for every limit a value just inside
// is analysed, and a value just outside is refused with the field and the
// limit (or, where the method gives it a meaning, analysed as well). And the
// bell ratio below 1: a straight shaft, with the outputs of a ratio of 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "korven/test/files.h"
#include "runner_support.h"

namespace fs = std::filesystem;

namespace {

using korven::test::ExamplePath;
using korven::test::ReadFile;
using korven::test::TestDataPath;
using korven::test::WriteFile;
using runner_test::badFigure;
using runner_test::korven;
using runner_test::Terminal;
using runner_test::withValue;

// Fixture for both tests: each test gets its own temporary "limits" folder, and every run writes
// its data file into a named subfolder of it, so the outputs of separate runs never mix.
class Limits : public ::testing::Test {
 protected:
  // `text` analysed as site.kvd in a folder of its own.
  Terminal run(const std::string& folder, const std::string& text) {
    const fs::path dir = root_ / folder;
    // create_directories does not fail on a folder that already exists, which matters for the
    // ratio test: it reuses the names "below" and "zero" for each of its fixtures.
    fs::create_directories(dir);
    WriteFile(dir / "site.kvd", text);
    // The runner is given the folder and a command naming only the file, so the outputs checked
    // later (site.kvo, site.kvp, site.kvr, TZDATA.DAT) are looked for in that same folder.
    return korven(dir, "run site.kvd");
  }

  // folder_ must stay declared before root_: members are built in declaration order, so root_
  // binds to the path of a folder that already exists.
  korven::test::TempFolder folder_{"limits"};
  const fs::path& root_ = folder_.path();
};

struct Edit {
  int line, item;
  const char* value;
};

std::string example(const char* name) { return ReadFile(ExamplePath(name)); }

// Edits are applied one after another, each to the text the previous one produced, so a later edit
// of the same place wins.
std::string edited(std::string text, const std::vector<Edit>& edits) {
  for (const Edit& e : edits) text = withValue(text, e.line, e.item, e.value);
  return text;
}

// A project of `layers` clay layers of 5 ft each under a 3 ft shaft.
std::string clayLayers(int layers) {
  std::string text = "Clay in thin layers\r\n1 \r\n1 1 1 1 1 2\r\n3 3 0 0 0 0 4000000\r\n" + std::to_string(layers) +
                     " 10 100 2 3";
  // Each layer adds four lines: its type and bottom depth, two property rows and a closing "0 0".
  // For example, clayLayers(2) has bottoms at 5 and 10 ft and 5 + 2*4 = 13 lines. clayLayers(20)
  // reaches 100 ft.
  for (int n = 1; n <= layers; ++n) {
    text += "\r\n2 " + std::to_string(5 * n) + " ";
    for (int row = 0; row < 2; ++row) text += "\r\n0 120 0.0 3000 0 0 0 1 1 ";
    text += "\r\n0 0";
  }
  return text;
}

// The line and item where a limit's inside or outside value is written, counted like Edit.
struct Place {
  int line, item;
};

// One row of the limits table. The inside value must always be analysed. The outside value is
// refused with `refusal`, or analysed when `refusal` is nullptr.
struct Limit {
  const char* field;
  std::string project;       // the data file the values go into
  std::vector<Edit> base;    // what makes it a fit place for the value
  Place at;                  // where the value goes
  const char* inside;        // analysed
  const char* outside;
  const char* refusal;       // the message of the outside value; nullptr: analysed too
};

// Whether the run analysed the project: the report holds the shaft of the
// first diameter and the notes no refusal.
bool analysed(const fs::path& dir) {
  // Both outputs are needed: the report must show a shaft, and the notes must not carry the
  // refusal banner.
  return ReadFile(dir / "site.kvo").find("DRILLED SHAFT INFORMATION") != std::string::npos &&
         ReadFile(dir / "site.kvr").find("THE ANALYSIS WAS NOT RUN") == std::string::npos;
}

// Each table row is run twice from the same prepared text, once with its inside value and once
// with its outside value, and each run gets a fresh folder.
TEST_F(Limits, EveryLimitJustInsideRunsAndJustOutsideIsRefused) {
  const std::string clayOverSand = example("sand-clay-english.kvd");         // English, design load, ASD
  const std::string belledLength = example("belled-clay-shale-english-lrfd.kvd");  // English, length, LRFD
  const std::string clayLrfdSi = example("clay-sand-si-lrfd.kvd");           // SI, length, LRFD
  const std::string upliftSi = example("sand-uplift-si-asd.kvd");            // SI, length, uplift
  const std::string strongRock = example("rock-socket-under-soil-english.kvd");
  const std::string weakRock = example("weak-rock-socket-si.kvd");
  const std::string decomposed = example("decomposed-rock-tip-english.kvd");
  const std::string gravel = example("gravel-si-lrfd.kvd");
  // Refusal texts are matched as substrings, so a row may give only part of a message, as the
  // "MUST NOT" rows do, when the rest of it does not matter.
  const std::vector<Limit> limits = {
      // Line 3.
      {"RUPL, lower", upliftSi, {}, {3, 3}, "0", "-0.01", "RUPL (-0.01) MUST BE FROM 0 TO 1."},
      {"RUPL, upper", upliftSi, {}, {3, 3}, "1", "1.01", "RUPL (1.01) MUST BE FROM 0 TO 1."},
      {"DZ, length given", belledLength, {}, {3, 4}, "0.01", "0.0099", "(DZ) MUST BE AT LEAST 0.01"},
      {"DZ, load given: only its table is left out", clayOverSand, {}, {3, 4}, "0.01", "0", nullptr},
      // Line 4, in the units of the file.
      {"DSTART, zero", clayOverSand, {{4, 2, "0"}}, {4, 1}, "3", "0", "(DSTART) MUST BE GREATER THAN ZERO."},
      {"DSTART, smallest (ft)", clayOverSand, {{4, 2, "0"}, {5, 3, "1"}}, {4, 1}, "0.1", "0.099",
       "DSTART (0.099) MUST BE AT LEAST 0.1 FT."},
      {"DSTART, smallest (m)", clayLrfdSi, {{4, 2, "0"}}, {4, 1}, "0.03", "0.029", "DSTART (0.029) MUST BE AT LEAST 0.03 M."},
      {"DSTART, largest (ft)", clayOverSand, {{4, 2, "0"}}, {4, 1}, "30", "30.01", "DSTART (30.01) MUST BE AT MOST 30 FT."},
      {"DSTART, largest (m)", clayLrfdSi, {{4, 2, "0"}}, {4, 1}, "30", "30.01", "DSTART (30.01) MUST BE AT MOST 30 M."},
      {"DIALIM, largest (ft)", clayOverSand, {}, {4, 2}, "30", "30.01", "DIALIM (30.01) MUST BE AT MOST 30 FT."},
      {"DIALIM, largest (m): 197 diameters", clayLrfdSi, {{4, 1, "0.03"}}, {4, 2}, "30", "30.01",
       "DIALIM (30.01) MUST BE AT MOST 30 M."},
      {"DIALIM below DSTART: one diameter", clayOverSand, {}, {4, 2}, "0", "-1", nullptr},
      {"RATIO, lower", clayOverSand, {}, {4, 3}, "0", "-0.01", "RATIO (-0.01) MUST BE FROM 0 TO 10."},
      {"RATIO, upper", upliftSi, {{4, 4, "45"}}, {4, 3}, "10", "10.01", "RATIO (10.01) MUST BE FROM 0 TO 10."},
      {"BELANGL, lower", clayOverSand, {}, {4, 4}, "0", "-0.01", "BELANGL (-0.01) MUST BE FROM 0 TO 90 DEGREES."},
      {"BELANGL, upper, with a bell", clayOverSand, {{4, 3, "3"}}, {4, 4}, "90", "90.01",
       "BELANGL (90.01) MUST BE FROM 0 TO 90 DEGREES."},
      {"BELANGL of a bell, lower", clayOverSand, {{4, 3, "3"}}, {4, 4}, "10", "0",
       "NEEDS A BELL ANGLE (BELANGL) ABOVE 0 DEGREES."},
      {"TOPLENG, lower", clayOverSand, {}, {4, 5}, "0", "-0.01", "(TOPLENG) MUST NOT BE NEGATIVE."},
      {"TOPLENG, upper", belledLength, {}, {4, 5}, "99999", "100000", "TOPLENG (1E+05) MUST BE LESS THAN 100000 FT."},
      {"BS, lower", clayOverSand, {}, {4, 6}, "0", "-0.01", "(BS) MUST NOT BE NEGATIVE."},
      {"BS, upper (ft)", clayOverSand, {}, {4, 6}, "100", "100.01", "BS (100.01) MUST BE AT MOST 100 FT."},
      {"BS, upper (m)", upliftSi, {}, {4, 6}, "100", "100.01", "BS (100.01) MUST BE AT MOST 100 M."},
      {"Ec, lower", strongRock, {}, {4, 7}, "0", "-1", "Ec (-1) MUST BE FROM 0 TO 300000000."},
      {"Ec, upper", clayOverSand, {}, {4, 7}, "3e8", "3.0001e8", "MUST BE FROM 0 TO 300000000."},
      // Line 5.
      {"NL, lower", clayLayers(1), {}, {5, 1}, "1", "0", "NL (number of layers) must be 1 to 20."},
      {"NL, upper", clayLayers(20), {}, {5, 1}, "20", "21", "NL (number of layers) must be 1 to 20."},
      {"WTD, lower", clayOverSand, {}, {5, 2}, "-9999999", "-10000000", "WTD (-1E+07) MUST BE FROM -9999999 TO 9999999."},
      {"WTD, upper", upliftSi, {}, {5, 2}, "9999999", "10000000", "WTD (1E+07) MUST BE FROM -9999999 TO 9999999."},
      {"P, lower", clayOverSand, {}, {5, 3}, "0.01", "0", "P (0) MUST BE GREATER THAN 0"},
      {"P, upper", clayOverSand, {}, {5, 3}, "1e7", "1.0001e7", "P (10001000) MUST BE AT MOST 10000000."},
      {"DGH, lower", upliftSi, {}, {5, 3}, "0.01", "0", "DGH (0) MUST BE GREATER THAN 0 AND AT MOST 10000000"},
      {"DGH, upper: below the profile", upliftSi, {}, {5, 3}, "1e7", "1.0001e7",
       "DGH (10001000) MUST BE GREATER THAN 0 AND AT MOST 10000000"},
      {"FST, lower", clayOverSand, {}, {5, 4}, "0.01", "0", "(FST, FSB) MUST BE GREATER THAN ZERO."},
      {"FST, upper", clayOverSand, {}, {5, 4}, "99.99", "100", "FST (100) MUST BE GREATER THAN 0 AND AT MOST 99.99."},
      {"FSB, lower", clayOverSand, {}, {5, 5}, "0.01", "0", "(FST, FSB) MUST BE GREATER THAN ZERO."},
      {"FSB, upper", clayOverSand, {}, {5, 5}, "99.99", "100", "FSB (100) MUST BE GREATER THAN 0 AND AT MOST 99.99."},
      // Layer lines.
      {"SOIL, lower", decomposed, {}, {6, 1}, "1", "0", "SOIL of layer 1 must be a layer type code 1 to 9."},
      {"SOIL, upper", gravel, {}, {9, 1}, "9", "10", "SOIL of layer 2 must be a layer type code 1 to 9."},
      {"DEPTH, not above the layer above", clayOverSand, {}, {10, 2}, "15", "14.99", "BOTTOM OF LAYER 2 (14.990) LIES ABOVE"},
      {"DEPTH, deepest profile", clayOverSand, {}, {15, 2}, "498.4", "498.5", "THE PROFILE IS TOO DEEP"},
      // Property rows.
      {"BLOWS of sand, upper", clayOverSand, {}, {11, 5}, "100", "101", "BLOWS OF THE TOP ROW OF LAYER 2 (101) MUST BE 0 TO 100."},
      {"BLOWS of sand, lower", clayOverSand, {}, {11, 5}, "0", "-1", "BLOWS OF THE TOP ROW OF LAYER 2 (-1) MUST BE 0 TO 100."},
      {"BLOWS of clay", clayOverSand, {}, {7, 5}, "100", "101", "BLOWS OF THE TOP ROW OF LAYER 1 (101) MUST BE 0 TO 100."},
      {"BLOWS of decomposed rock", decomposed, {}, {12, 2}, "100", "101", "LAYER 2 (101) MUST BE 0 TO 100."},
      {"BLOWS of gravelly sand", gravel, {}, {7, 2}, "0", "-1", "LAYER 1 (-1) MUST NOT BE NEGATIVE."},
      {"PHI of sand, lower", clayOverSand, {}, {11, 3}, "0", "-0.01", "PHI OF THE TOP ROW OF LAYER 2 (-0.01) MUST BE AT LEAST 0"},
      {"PHI of sand, upper", clayOverSand, {}, {11, 3}, "89.99", "90", "PHI OF THE TOP ROW OF LAYER 2 (90) MUST BE AT LEAST 0 AND BELOW 90"},
      {"CU", clayOverSand, {}, {7, 4}, "0", "-0.01", "CU OF THE TOP ROW OF LAYER 1 (-0.01) MUST NOT BE NEGATIVE."},
      {"QUR of strong rock", strongRock, {}, {16, 1}, "0", "-0.01", "QUR OF THE TOP ROW OF LAYER 3 (-0.01) MUST NOT"},
      {"QUCON", strongRock, {}, {16, 2}, "0", "-0.01", "QUCON OF THE TOP ROW OF LAYER 3 (-0.01) MUST NOT"},
      {"CS", strongRock, {}, {16, 3}, "0", "-0.01", "CS OF THE TOP ROW OF LAYER 3 (-0.01) MUST NOT"},
      {"DISCT", strongRock, {}, {16, 4}, "0", "-0.01", "DISCT OF THE TOP ROW OF LAYER 3 (-0.01) MUST NOT"},
      {"BDS of strong rock", strongRock, {}, {16, 5}, "0", "-0.01", "BDS OF THE TOP ROW OF LAYER 3 (-0.01) MUST NOT"},
      {"EL of strong rock", strongRock, {}, {16, 7}, "0", "-0.01", "EL OF THE TOP ROW OF LAYER 3 (-0.01) MUST NOT"},
      {"QUR of weak rock", weakRock, {}, {11, 1}, "0", "-0.01", "QUR OF THE TOP ROW OF LAYER 2 (-0.01) MUST NOT"},
      {"IFACE, lower", weakRock, {}, {11, 2}, "1", "0", "IFACE OF THE TOP ROW OF LAYER 2 (0) MUST BE 1, 2, 3 OR 4."},
      {"IFACE, upper", weakRock, {}, {11, 2}, "4", "5", "IFACE OF THE TOP ROW OF LAYER 2 (5) MUST BE 1, 2, 3 OR 4."},
      {"SLUMP", weakRock, {}, {11, 3}, "0", "-0.01", "SLUMP OF THE TOP ROW OF LAYER 2 (-0.01) MUST NOT"},
      {"DELTA, lower", weakRock, {}, {11, 4}, "0", "-0.01", "DELTA OF THE TOP ROW OF LAYER 2 (-0.01) MUST BE AT LEAST 0"},
      {"DELTA, upper", weakRock, {}, {11, 4}, "89.99", "90", "DELTA OF THE TOP ROW OF LAYER 2 (90) MUST BE AT LEAST 0 AND BELOW 90"},
      {"BDS of weak rock", weakRock, {}, {11, 5}, "0", "-0.01", "BDS OF THE TOP ROW OF LAYER 2 (-0.01) MUST NOT"},
      {"EL of weak rock", weakRock, {}, {11, 7}, "0", "-0.01", "EL OF THE TOP ROW OF LAYER 2 (-0.01) MUST NOT"},
      {"EL of decomposed rock", decomposed, {}, {12, 4}, "0", "-0.01", "EL OF THE TOP ROW OF LAYER 2 (-0.01) MUST NOT"},
      {"BDS of decomposed rock", decomposed, {}, {12, 5}, "0", "-0.01", "BDS OF THE TOP ROW OF LAYER 2 (-0.01) MUST NOT"},
      {"RFS in LRFD", clayLrfdSi, {}, {8, 8}, "0", "-0.01", "RFS OF LAYER 1 (-0.01) MUST NOT BE NEGATIVE."},
      {"RFB in LRFD", clayLrfdSi, {}, {8, 9}, "0", "-0.01", "RFB OF LAYER 1 (-0.01) MUST NOT BE NEGATIVE."},
      // The general bound, on the value as written: 1000000001 would round
      // to 1E+09 in single precision.
      {"any number", clayOverSand, {}, {7, 6}, "1e9", "1000000001", "TRANLM OF THE TOP ROW OF LAYER 1 (1000000001) IS TOO LARGE"},
      {"a factor of the top row", clayLrfdSi, {}, {7, 8}, "1e9", "1000000001",
       "RFS OF THE TOP ROW OF LAYER 1 (1000000001) IS TOO LARGE"},
      {"a code", clayOverSand, {}, {2, 1}, "1", "1000000001", "THE UNIT SYSTEM IUNIT (1000000001) IS TOO LARGE"},
      {"a count", gravel, {}, {7, 2}, "100", "1000000001", "BLOWS OF THE TOP ROW OF LAYER 1 (1000000001) IS TOO LARGE"},
  };
  // The running case number keeps folder names unique. This test never removes its folders, so a
  // reused name could leave an earlier case's outputs to be read.
  int n = 0;
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.field);
    const std::string base = edited(limit.project, limit.base);
    // The declarators are evaluated in order, so `in` performs the increment and `out` reuses the
    // same number: case 1 gives "case1-inside" and "case1-outside".
    const std::string in = "case" + std::to_string(++n) + "-inside", out = "case" + std::to_string(n) + "-outside";
    // The base edits are already in `base`, so the value under test is written last and overrides
    // any base edit at the same place.
    const Terminal inside = run(in, withValue(base, limit.at.line, limit.at.item, limit.inside));
    EXPECT_TRUE(analysed(root_ / in)) << limit.inside << "\n" << inside.out << inside.err;
    const Terminal outside = run(out, withValue(base, limit.at.line, limit.at.item, limit.outside));
    // A refused run must exit with 1, name the file on stderr with the refusal, write the same
    // refusal into the notes, and produce no analysed report.
    if (limit.refusal) {
      EXPECT_EQ(outside.exitCode, 1);
      EXPECT_NE(outside.err.find(std::string("FAILED site.kvd: ")), std::string::npos) << outside.err;
      EXPECT_NE(outside.err.find(limit.refusal), std::string::npos) << outside.err;
      EXPECT_NE(ReadFile(root_ / out / "site.kvr").find(limit.refusal), std::string::npos);
      EXPECT_FALSE(analysed(root_ / out)) << limit.outside;
    } else {
      // Rows with no refusal are values outside the documented range that the method still
      // accepts, such as DZ of 0 with a design load, or DIALIM below DSTART.
      EXPECT_TRUE(analysed(root_ / out)) << limit.outside << "\n" << outside.out << outside.err;
    }
    // Whatever the verdict, none of the three outputs of either run may contain a figure that
    // badFigure reports; an empty string from it means none was found.
    for (const std::string& folder : {in, out})
      for (const char* file : {"site.kvo", "site.kvp", "site.kvr"})
        EXPECT_EQ(badFigure(ReadFile(root_ / folder / file)), "") << folder << "/" << file;
  }
}

// Lines of a text, the report's date line masked.
std::vector<std::string> linesOf(const std::string& text) {
  // Splits on '\n' only, so a '\r' stays at the end of its line and a trailing '\n' yields a final
  // empty entry. For example, "a\nb\n" gives {"a", "b", ""}.
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A line with both "Date:" and "Time:" differs between two runs made at different moments, so
    // it is replaced. Otherwise two identical reports would compare unequal.
    if (line.find("Date:") != std::string::npos && line.find("Time:") != std::string::npos) line = "<date>";
    lines.push_back(line);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// The warning count of the runner's line of a completed run.
int warnings(const Terminal& t) {
  // Runs whose output has no ": ok, " count as 0 warnings.
  const auto ok = t.out.find(": ok, ");
  // std::stoi skips leading spaces and stops at the first non-digit, so ": ok, 3 warnings" gives
  // 3. It throws if no digit follows.
  return ok == std::string::npos ? 0 : std::stoi(t.out.substr(ok + 6));
}

// A ratio above 0 and below 1 has integer part 0: the shaft is straight, and
// every output is that of a ratio of 0 (in uplift too, where a bell ratio
// would scale the side resistance), but for one line of the run notes.
TEST_F(Limits, RatioBelowOneIsAStraightShaft) {
  // The fixtures cover English ASD, English LRFD, SI with weak rock and SI uplift, each with a
  // ratio between 0 and 1.
  for (const char* fixture : {"straight-ratio-0.5-english.kvd", "straight-ratio-0.99-english-lrfd.kvd",
                              "straight-ratio-0.5-si-weak-rock.kvd", "straight-ratio-0.99-si-uplift.kvd"}) {
    SCOPED_TRACE(fixture);
    const std::string text = ReadFile(TestDataPath(fixture));
    const Terminal below = run("below", text);
    const Terminal zero = run("zero", withValue(text, 4, 3, "0"));
    // ASSERT stops this test here, because a failed run would leave nothing to compare below.
    ASSERT_EQ(below.exitCode, 0) << below.err;
    ASSERT_EQ(zero.exitCode, 0) << zero.err;

    const fs::path a = root_ / "below", b = root_ / "zero";
    // Without this check, two empty files would compare equal and the next line would pass.
    EXPECT_FALSE(ReadFile(a / "site.kvp").empty());
    EXPECT_EQ(ReadFile(a / "site.kvp"), ReadFile(b / "site.kvp"));
    EXPECT_EQ(linesOf(ReadFile(a / "site.kvo")), linesOf(ReadFile(b / "site.kvo")));  // settlement tables included
    // TZDATA.DAT is written into the run folder beside the site outputs and must match byte for
    // byte.
    EXPECT_EQ(ReadFile(a / "TZDATA.DAT"), ReadFile(b / "TZDATA.DAT"));

    // The notes: those of the straight shaft after one warning line.
    const std::string notes = ReadFile(a / "site.kvr");
    // The first line is kept with its '\n'. If the notes hold no '\n' at all, npos + 1 wraps to 0,
    // `first` is empty, and the checks below fail.
    const std::string first = notes.substr(0, notes.find('\n') + 1);
    // rfind with position 0 only matches at the start, so this is a starts-with test on the
    // warning text.
    EXPECT_EQ(first.rfind("WARNING: THE RATIO OF BASE TO SHAFT DIAMETER RATIO (0.", 0), 0u) << first;
    EXPECT_NE(first.find(") IS BELOW 1: THE SHAFT IS ANALYSED AS A STRAIGHT SHAFT.\n"), std::string::npos) << first;
    // Everything after the warning line must equal the notes of the ratio-0 run, so the warning is
    // the only difference.
    EXPECT_EQ(notes.substr(first.size()), ReadFile(b / "site.kvr"));
    // The extra notes line must also be counted once in the runner's own summary line.
    EXPECT_EQ(warnings(below), warnings(zero) + 1) << below.out << zero.out;
    // The next fixture reuses the folder names "below" and "zero", so the previous fixture's
    // outputs are removed to keep them from being compared as if the new run had written them.
    fs::remove_all(a);
    fs::remove_all(b);
  }
}

}  // namespace
