// Hostile data files and run-file situations, through `korven run` and
// `korven plot` as a user meets them: each case is one edit of an example
// project or of the files around it, run after a good run of the unedited
// project. Checked: the exit code, the line on the terminal, the outputs of
// the good run (left as they were when the run could not write its own,
// replaced otherwise, never a mix of the two), that no temporary file is
// left, and that no output ever holds NaN, Inf or a field of asterisks.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "korven/platform/files.h"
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

class HostileRuns : public ::testing::Test {
 protected:
  // A folder holding `stem`.kvd (a copy of the example) and the outputs of
  // its good run.
  fs::path preparedFolder(const std::string& name, const char* example, const std::string& stem = "site") {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    fs::copy_file(ExamplePath(example), dir / (stem + ".kvd"));
    const Terminal good = korven(dir, "run " + stem + ".kvd");
    EXPECT_EQ(good.exitCode, 0) << example << good.err;
    return dir;
  }

  static std::vector<std::string> outputs(const fs::path& dir, const std::string& stem = "site") {
    return {ReadFile(dir / (stem + ".kvo")), ReadFile(dir / (stem + ".kvp")), ReadFile(dir / (stem + ".kvr"))};
  }

  korven::test::TempFolder folder_{"hostile"};
  const fs::path& root_ = folder_.path();
};

enum class After { Untouched, Replaced };

struct Case {
  const char* what;
  const char* example;
  std::function<std::string(const std::string&)> edit;
  int exitCode;
  const char* message;  // on standard error for a failed run, standard output for a completed one
  const char* note;     // in the run notes and the report (nullptr: not checked)
};

// The number of warnings or errors the first status line of `terminal`
// gives ("ok, 2 warnings", "completed with errors: 3 errors, 1 warning");
// 0 when it gives none.
int countOnStatusLine(const std::string& terminal, const std::string& what) {
  const std::string line = terminal.substr(0, terminal.find('\n'));
  std::smatch match;
  if (!std::regex_search(line, match, std::regex("([0-9]+) " + what + "s?( |,|$)"))) return 0;
  return std::stoi(match[1]);
}

std::function<std::string(const std::string&)> value(int line, int item, std::string v) {
  return [=](const std::string& text) { return withValue(text, line, item, v); };
}

TEST_F(HostileRuns, EditedDataFiles) {
  const char* clayOverSand = "sand-clay-english.kvd";        // design load, ASD, soil tip
  const char* strongRock = "rock-socket-under-soil-english.kvd";
  const char* weakRock = "weak-rock-socket-si.kvd";         // SI, proposed length 12 m
  const char* lrfd = "clay-sand-si-lrfd.kvd";
  const char* uplift = "sand-uplift-si-asd.kvd";
  const std::vector<Case> cases = {
      // Numbers the reader cannot hold.
      {"P beyond the double range", clayOverSand, value(5, 3, "1e400"), 1, "(\"1e400\"): P is too large.", "P is too large"},
      {"P of a million digits", clayOverSand, value(5, 3, std::string(1000000, '7')), 1, "P is too large.", nullptr},
      {"CR-only line ends", clayOverSand,
       [](const std::string& t) {
         std::string s;
         for (size_t i = 0; i < t.size(); ++i)
           if (!(t[i] == '\n' && i > 0 && t[i - 1] == '\r')) s += t[i];
         return s;
       },
       1, "carriage return alone (CR line ends)", "CR line ends"},
      // Values that read but would overflow single precision later.
      {"cohesion 3e38", clayOverSand, value(7, 4, "3e38"), 1, "CU OF THE TOP ROW OF LAYER 1 (3E+38) IS TOO LARGE", "CU OF"},
      {"unit weight 3e38", clayOverSand, value(8, 2, "3e38"), 1, "GAMMA OF THE BOTTOM ROW OF LAYER 1 (3E+38)", nullptr},
      {"rock strength 3e38", strongRock, value(16, 1, "3e38"), 1, "QUR OF THE TOP ROW OF LAYER 3 (3E+38)", nullptr},
      {"water table 3e38", clayOverSand, value(5, 2, "3e38"), 1, "WATER TABLE DEPTH WTD (3E+38)", nullptr},
      {"design load 3e38", clayOverSand, value(5, 3, "3e38"), 1, "DESIGN LOAD P (3E+38) MUST BE AT MOST", nullptr},
      // Whole numbers of computed reals.
      {"IFACE huge", weakRock, value(11, 2, "2000000000"), 1, "IFACE OF THE TOP ROW OF LAYER 2 (2000000000)", nullptr},
      {"DGH huge, weak rock", weakRock, value(5, 3, "1e30"), 1, "PROPOSED SHAFT LENGTH DGH (1E+30)", nullptr},
      {"DSTART 1e-45", clayOverSand, value(4, 1, "1e-45"), 1, "DSTART (1E-45) MUST BE AT LEAST 0.1 FT", nullptr},
      // Sizes the data-entry dialogs refuse.
      {"DSTART 1e6", clayOverSand, value(4, 1, "1e6"), 1, "DSTART (1E+06) MUST BE AT MOST 30 FT", nullptr},
      {"DIALIM 31 m", weakRock, value(4, 2, "31"), 1, "DIALIM (31) MUST BE AT MOST 30 M", nullptr},
      {"RATIO -0.5", clayOverSand, value(4, 3, "-0.5"), 1, "RATIO (-0.5) MUST BE FROM 0 TO 10", nullptr},
      {"RATIO 11", clayOverSand, value(4, 3, "11"), 1, "RATIO (11) MUST BE", nullptr},
      {"BELANGL 95", clayOverSand, value(4, 4, "95"), 1, "BELANGL (95) MUST BE FROM 0 TO 90", nullptr},
      {"BS 101 ft", clayOverSand, value(4, 6, "101"), 1, "BS (101) MUST BE AT MOST 100 FT", nullptr},
      {"Ec 4e8", clayOverSand, value(4, 7, "4e8"), 1, "Ec (4E+08) MUST BE FROM 0 TO 300000000", nullptr},
      // Physically meaningless values.
      {"design load 0", clayOverSand, value(5, 3, "0"), 1, "DESIGN LOAD P (0) MUST BE GREATER THAN 0", "DESIGN LOAD P"},
      {"design load -5", clayOverSand, value(5, 3, "-5"), 1, "DESIGN LOAD P (-5)", nullptr},
      {"negative cohesion", clayOverSand, value(7, 4, "-100"), 1, "COHESION CU OF THE TOP ROW OF LAYER 1 (-100) MUST NOT BE NEGATIVE", nullptr},
      {"friction angle 90", clayOverSand, value(11, 3, "90"), 1, "PHI OF THE TOP ROW OF LAYER 2 (90)", nullptr},
      {"negative resistance factor", lrfd, value(8, 8, "-0.45"), 1, "RFS OF LAYER 1 (-0.45) MUST NOT BE NEGATIVE", nullptr},
      {"negative uplift factor", uplift, value(3, 3, "-0.75"), 1, "RUPL (-0.75) MUST BE FROM 0 TO 1", nullptr},
      {"IFACE 5", weakRock, value(12, 2, "5"), 1, "IFACE OF THE BOTTOM ROW OF LAYER 2 (5) MUST BE 1, 2, 3 OR 4", nullptr},
      {"DGH -15", weakRock, value(5, 3, "-15"), 1, "DGH (-15) MUST BE GREATER THAN 0", "DGH (-15)"},
      // Warnings: the run completes and says how many its notes hold.
      {"DIALIM between 0 and DSTART", clayOverSand, value(4, 2, "2"), 0, "ok, 1 warning \u2014 see site.kvr",
       "ONE DIAMETER IS ANALYSED"},
      {"a layer block after the declared count", "five-layers-english-asd.kvd", value(5, 1, "4"), 0,
       "ok, 1 warning \u2014 see site.kvr", "1 MORE LAYER BLOCK AFTER THE 4 LAYERS"},
      {"text after the last layer", clayOverSand, [](const std::string& t) { return t + "\r\nleft over\r\n"; }, 0,
       "ok, 1 warning", "THE TEXT AFTER THE LAST LAYER (FROM LINE 20 ON)"},
      // Values the reader skips or replaces are named: a duplicated line after
      // IUNIT shifts the reading so that ASD would silently become LRFD.
      {"a line repeated after IUNIT", clayOverSand,
       [](const std::string& t) {
         const size_t second = t.find("\r\n") + 2;
         return t.substr(0, t.find("\r\n", second) + 2) + t.substr(second);
       },
       0, "ok, 1 warning", "LINE 4, VALUE 6 (\"2\") IS SKIPPED: IT FOLLOWS THE LAST VALUE OF IDES IUPL RUPL DZ IEBS ILRFD"},
      {"two values too many on a row", clayOverSand, value(7, 9, "1 7 8"), 0, "ok, 1 warning",
       "LINE 7, VALUES 10 TO 11 (\"7\" \"8\") ARE SKIPPED: THEY FOLLOW THE LAST VALUE OF THE TOP ROW OF LAYER 1."},
      {"negative alpha", clayOverSand, value(9, 1, "-0.5"), 0, "ok, 1 warning",
       "THE ALPHA OF LAYER 1 IS NEGATIVE (-0.5 AT THE TOP, 0 AT THE BOTTOM);\nTHE COMPUTED ALPHA IS USED INSTEAD."},
      {"negative Nc at one end", clayOverSand, value(7, 1, "-3"), 0, "ok, 1 warning",
       "THE NC OF LAYER 1 IS NEGATIVE (-3 AT THE TOP, 0 AT THE BOTTOM);\nTHE COMPUTED NC IS USED INSTEAD."},
      {"IUNIT 0", clayOverSand, value(2, 1, "0"), 0, "ok, 1 warning", "THE UNIT SYSTEM IUNIT (0) IS NONE OF ITS CHOICES"},
      // A skipped value is quoted in the run notes; whatever it reads, it is
      // one warning and makes no error.
      {"a skipped value that reads *ERROR*", clayOverSand, value(7, 9, "1 *ERROR*"), 0,
       "ok, 1 warning \u2014 see site.kvr", "(\"*ERROR*\") IS SKIPPED"},
      // Every code outside its choices is named, with what it is read as.
      // SANDOPT 0 reads as K (0.25 when none is given): the shaft no longer
      // reaches the load, and the notes say why.
      {"SANDOPT 0", clayOverSand, value(13, 1, "0"), 1, "NEED ANOTHER SOIL LAYER",
       "THE SAND OPTION SANDOPT OF LAYER 2 (0) IS NONE OF ITS CHOICES;\nIT IS READ AS 1: THE COEFFICIENTS OF THE LAYER ARE K."},
      {"SANDOPT 1e9", clayOverSand, value(13, 1, "1000000000"), 0, "ok, 1 warning",
       "SANDOPT OF LAYER 2 (1000000000) IS NONE OF ITS CHOICES;\nIT IS READ AS 2: THE COEFFICIENTS OF THE LAYER ARE BETA."},
      {"IEBS 2", clayOverSand, value(3, 5, "2"), 0, "ok, 1 warning",
       "THE END BEARING IN SAND IEBS (2) IS NONE OF ITS CHOICES;\nIT IS READ AS 0"},
      // An LRFD resistance factor above 1 (5.5, a typo for 0.55) is analysed
      // and named.
      {"RFS 5.5 in LRFD", lrfd, value(8, 8, "5.5"), 0, "ok, 1 warning",
       "THE LRFD RESISTANCE FACTOR RFS OF LAYER 1 (5.5) IS ABOVE 1;"},
      {"RFB 1.2 in LRFD", lrfd, value(8, 9, "1.2"), 0, "ok, 1 warning",
       "THE LRFD RESISTANCE FACTOR RFB OF LAYER 1 (1.2) IS ABOVE 1;"},
      {"mixed line ends", clayOverSand,
       [](const std::string& t) {
         std::string s = t;
         s.erase(s.find("\r\n", s.find("\r\n") + 2) + 1, 1);  // line 2 ends with CR alone
         return s;
       },
       1, "Line 2 of the data file ends with a carriage return alone while other lines end with a line feed",
       "(mixed line ends)"},
      // Fields the run does not use keep the general bound of the file.
      {"FST 3e38 in LRFD", lrfd, value(5, 4, "3e38"), 1, "THE FACTOR OF SAFETY FST (3E+38) IS TOO LARGE", nullptr},
      {"RUPL 3e38 in compression", clayOverSand, value(3, 3, "3e38"), 1,
       "THE REDUCTION FACTOR FOR UPLIFT RUPL (3E+38) IS TOO LARGE", nullptr},
      // The top row's factors, which the analysis does not use, too.
      {"top-row RFS 1e38", lrfd, value(7, 8, "1e38"), 1, "RFS OF THE TOP ROW OF LAYER 1 (1E+38) IS TOO LARGE", nullptr},
      {"top-row RFB -2^31", lrfd, value(7, 9, "-2147483648"), 1, "RFB OF THE TOP ROW OF LAYER 1 (-2147483648) IS TOO LARGE",
       nullptr},
      // Input checks that write an ERROR block: the run completes with its
      // figures, but it is not ok.
      {"sand of 40 pcf below the water table", clayOverSand, value(11, 2, "40"), 3,
       "ERRORS site.kvd: completed with errors: 3 errors \u2014 see site.kvr; report site.kvo\n"
       "         error: total unit weight below 50 lb/ft^3 (7.85 kN/m^3); layer 2, 16 to 18 ft",
       nullptr},
      {"an SI file read as English (IUNIT 0)", lrfd, value(2, 1, "0"), 3, "ERRORS site.kvd: completed with errors",
       "THE UNIT SYSTEM IUNIT (0) IS NONE OF ITS CHOICES"},
      {"sand without friction angle or blow count", clayOverSand,
       [](const std::string& t) {
         std::string s = t;
         for (int line : {11, 12}) s = withValue(withValue(s, line, 3, "0"), line, 5, "0");
         return s;
       },
       3, "error: sand without a blow count or a friction angle; layer 2", nullptr},
      // Rejections found during the analysis: the reason is in the report too.
      {"Ec 0 with a soil tip", clayOverSand, value(4, 7, "0"), 1, "Ec, IS NOT POSITIVE", "Ec, IS NOT POSITIVE"},
      {"Ec 0 with a strong-rock tip", strongRock, value(4, 7, "0"), 0, "warnings", "THE ELASTIC MODULUS OF THE SHAFT IS ZERO"},
      {"socket of 1e9 ft", strongRock, value(16, 5, "1e9"), 1, "IN LAYER 3 (STRONG ROCK) THE SIDE RESISTANCE QS IS",
       "MORE THAN THE REPORT CAN SHOW"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = preparedFolder("case" + std::to_string(++n), c.example);
    const auto before = outputs(dir);
    WriteFile(dir / "site.kvd", c.edit(ReadFile(dir / "site.kvd")));
    const Terminal t = korven(dir, "run --json site.kvd");
    EXPECT_EQ(t.exitCode, c.exitCode) << t.out << t.err;
    const std::string& terminal = c.exitCode == 0 ? t.out : t.err;
    EXPECT_NE(terminal.find(c.message), std::string::npos) << terminal;
    if (c.exitCode == 1) {
      EXPECT_NE(t.err.find("FAILED site.kvd: "), std::string::npos) << t.err;
    }
    // The results as data say the same as the exit code, and count the
    // warnings and errors the status line counts.
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir / "site.json"));
    EXPECT_EQ(doc.at("status").at("ok"), c.exitCode == 0);
    if (c.exitCode != 1) {
      EXPECT_EQ(doc.at("status").at("warnings"), countOnStatusLine(terminal, "warning")) << terminal;
      EXPECT_EQ(doc.at("status").at("errors"), countOnStatusLine(terminal, "error")) << terminal;
    }
    if (c.exitCode == 3) {
      EXPECT_EQ(doc.at("status").at("code"), 3);
      EXPECT_EQ(doc.at("status").at("text"), "completed with errors");
    }
    // These runs analysed (or tried to): their outputs replace the good ones.
    const auto after = outputs(dir);
    EXPECT_NE(after[0], before[0]);
    if (c.note) {
      EXPECT_NE(after[0].find(c.note), std::string::npos) << "report";
      EXPECT_NE(after[2].find(c.note), std::string::npos) << "run notes";
    }
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(badFigure(after[k]), "") << "output " << k;
    EXPECT_EQ(badFigure(ReadFile(dir / "TZDATA.DAT")), "");
  }
}

// The t-z case of shaft-length mode and its sand twin, and a deepest layer
// too thin for a step of its own, end to end: the bare message of the method
// is followed, on the status line, in the JSON and in the run notes, by what
// it means for the project and what to change.
TEST_F(HostileRuns, ProposedLengthBelowTheProfile) {
  const fs::path dir = root_ / "tz";
  fs::create_directories(dir);
  fs::copy_file(TestDataPath("tz-short-profile-clay.kvd"), dir / "clay.kvd");
  fs::copy_file(TestDataPath("tz-short-profile-sand.kvd"), dir / "sand.kvd");
  fs::copy_file(TestDataPath("tz-thin-deepest-layer.kvd"), dir / "thin.kvd");
  const std::string bare = "THE VALUE OF X = 0.30E+03 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE";
  const std::string advice =
      "The side of the shaft reaches 25 ft, but the soil profile, which ends at 20 ft, gives side resistance only "
      "down to 13 ft, in layer 1 (clay): extend the profile to at least two shaft diameters below the tip, or "
      "shorten the shaft.";
  const Terminal clay = korven(dir, "run --json clay.kvd");
  EXPECT_EQ(clay.exitCode, 1);
  EXPECT_NE(clay.err.find("FAILED clay.kvd: " + bare + ". " + advice + " (status 4); see clay.kvr"), std::string::npos)
      << clay.err;
  EXPECT_NE(ReadFile(dir / "clay.kvr").find(bare + "\n" + advice + "\n"), std::string::npos);
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir / "clay.json"));
  EXPECT_EQ(doc.at("status").at("text"), bare + ". " + advice);
  const nlohmann::json& failed = doc.at("messages").back();
  EXPECT_EQ(failed.at("code"), "settlement-failed");
  EXPECT_EQ(failed.at("layer"), 1);
  EXPECT_EQ(failed.at("depth_from"), 25.0);
  EXPECT_EQ(ReadFile(dir / "clay.kvp"), "");  // no plot block
  for (const char* ok : {"sand", "thin"}) {
    SCOPED_TRACE(ok);
    const Terminal t = korven(dir, std::string("run ") + ok + ".kvd");
    EXPECT_EQ(t.exitCode, 0) << t.err;
    EXPECT_NE(ReadFile(dir / (std::string(ok) + ".kvo")).find("RESULT FROM LOWER-BOUND LINE"), std::string::npos);
  }
  EXPECT_NE(ReadFile(dir / "TZDATA.DAT").find("           15         10      0.4801E+03\n"), std::string::npos);
}

// Every file a run writes, by the stem of its data file.
struct OutputKind {
  const char* what;
  std::string (*file)(const std::string& stem);
};

const std::vector<OutputKind>& outputKinds() {
  static const std::vector<OutputKind> kinds = {
      {"report", [](const std::string& s) { return s + ".kvo"; }},
      {"plot data file", [](const std::string& s) { return s + ".kvp"; }},
      {"run notes", [](const std::string& s) { return s + ".kvr"; }},
      {"JSON", [](const std::string& s) { return s + ".json"; }},
      {"capacity CSV", [](const std::string& s) { return s + "-capacity.csv"; }},
      {"settlement CSV", [](const std::string& s) { return s + "-settlement.csv"; }},
      {"t-z listing", [](const std::string&) { return std::string("TZDATA.DAT"); }},
  };
  return kinds;
}

// The names of the temporary files in `dir` (there must be none).
std::vector<std::string> temporaries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (korven::files::isTemporaryName(entry.path().filename().string()) ||
        entry.path().filename().string().find(".~") != std::string::npos)
      names.push_back(entry.path().filename().string());
  return names;
}

// Every output of the run of `stem` in `dir` (a missing one as "<none>"),
// the report without its date and time line.
std::vector<std::string> outputSet(const fs::path& dir, const std::string& stem) {
  std::vector<std::string> set;
  for (const OutputKind& kind : outputKinds()) {
    const fs::path p = dir / kind.file(stem);
    std::string text = fs::is_regular_file(p) ? ReadFile(p) : "<none>";
    if (kind.file(stem) == stem + ".kvo")
      for (const char* line : {"Date:  ", "Path to file locations"}) {
        const size_t at = text.find(line);
        if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
      }
    set.push_back(text);
  }
  return set;
}

// Runs that cannot write one of their outputs, whichever it is, leave all of
// those of the good run as they were and create nothing; a symbolic link is
// followed (the file it leads to is replaced, the link kept), for every
// output alike.
TEST_F(HostileRuns, OutputsThatCannotBeWrittenLeaveThePreviousOnes) {
  struct Situation {
    const char* what;
    void (*make)(const fs::path& file);
    const char* message;  // after the file's name; nullptr: the run completes
  };
  const std::vector<Situation> situations = {
      {"a read-only file",
       [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
       ": the file is read-only"},
      {"a folder",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       ": is a directory"},
#if !defined(_WIN32)
      {"a full disk",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_symlink("/dev/full", f);
       },
       ": no space left on device"},
      {"a symbolic link to a file elsewhere",
       [](const fs::path& f) {
         fs::create_directories(f.parent_path() / "elsewhere");
         fs::rename(f, f.parent_path() / "elsewhere" / f.filename());
         fs::create_symlink(fs::path("elsewhere") / f.filename(), f);
       },
       nullptr},
#endif
  };
  int n = 0;
  for (const Situation& situation : situations) {
    for (const OutputKind& kind : outputKinds()) {
      SCOPED_TRACE(std::string(situation.what) + " as the " + kind.what);
      const fs::path dir = root_ / ("setup" + std::to_string(++n));
      fs::create_directories(dir);
      fs::copy_file(ExamplePath("sand-clay-english.kvd"), dir / "site.kvd");
      ASSERT_EQ(korven(dir, "run --json --csv site.kvd").exitCode, 0);
      const std::string name = kind.file("site");
      const auto before = outputSet(dir, "site");
      situation.make(dir / name);
      WriteFile(dir / "site.kvd", withValue(ReadFile(dir / "site.kvd"), 5, 3, "350"));  // a changed project
      const Terminal t = korven(dir, "run --json --csv site.kvd");
      const auto after = outputSet(dir, "site");
      if (situation.message) {
        EXPECT_EQ(t.exitCode, 1);
        EXPECT_NE(t.err.find("FAILED site.kvd: "), std::string::npos) << t.err;
        EXPECT_NE(t.err.find(name + situation.message), std::string::npos) << t.err;
        EXPECT_EQ(t.out, "");
        for (size_t k = 0; k < after.size(); ++k)
          if (outputKinds()[k].file("site") != name) {
            EXPECT_EQ(after[k], before[k]) << outputKinds()[k].what;
          }
      } else {
        EXPECT_EQ(t.exitCode, 0) << t.err;
        EXPECT_TRUE(fs::is_symlink(dir / name));
        for (size_t k = 0; k < after.size(); ++k) EXPECT_NE(after[k], before[k]) << outputKinds()[k].what;
      }
      EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
    }
  }
}

// No output of any job replaces a data file of the same command, or an
// output of another job, whatever the kind of output; all is checked before
// anything is written.
TEST_F(HostileRuns, NoOutputReplacesADataFileOfTheCommand) {
  const std::string project = ReadFile(ExamplePath("sand-clay-english.kvd"));
  int n = 0;
  for (const OutputKind& kind : outputKinds()) {
    SCOPED_TRACE(kind.what);
    // The data file of another job: a.kvd would write it.
    {
      const fs::path dir = root_ / ("other-data" + std::to_string(++n));
      fs::create_directories(dir);
      const std::string clash = kind.file("a");
      WriteFile(dir / "a.kvd", project);
      WriteFile(dir / clash, project);
      const Terminal t = korven(dir, "run --json --csv a.kvd " + clash);
      EXPECT_EQ(t.exitCode, 1);
      EXPECT_NE(t.err.find("FAILED a.kvd: its output " + clash + " would replace the data file " + clash),
                std::string::npos)
          << t.err;
      EXPECT_EQ(ReadFile(dir / "a.kvd"), project);
      EXPECT_EQ(ReadFile(dir / clash), project);
      for (const OutputKind& other : outputKinds())  // a.kvd wrote nothing
        if (other.file("a") != clash && other.file("a") != "TZDATA.DAT") {
          EXPECT_FALSE(fs::exists(dir / other.file("a"))) << other.what;
        }
    }
    // Its own data file: a data file named like one of its outputs.
    const std::string own = kind.file("p");
    if (own != "p-capacity.csv" && own != "p-settlement.csv") {
      const fs::path dir = root_ / ("own-data" + std::to_string(n));
      fs::create_directories(dir);
      WriteFile(dir / own, project);
      const Terminal t = korven(dir, "run --json --csv " + own);
      EXPECT_EQ(t.exitCode, 1);
      const std::string message = own == "TZDATA.DAT"
                                      ? "FAILED TZDATA.DAT: the data file TZDATA.DAT would be replaced by the t-z listing"
                                      : own + " is the data file itself";
      EXPECT_NE(t.err.find(message), std::string::npos) << t.err;
      EXPECT_EQ(ReadFile(dir / own), project);
      EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
    // The output of another job, reached through a symbolic link (the t-z
    // listing is shared by the jobs of a folder and is no clash). A hard
    // link is no clash: each name is replaced on its own (Windows has no
    // symbolic links to make here).
#if !defined(_WIN32)
    if (kind.file("a") != "TZDATA.DAT") {
      const fs::path dir = root_ / ("other-output" + std::to_string(n));
      fs::create_directories(dir / "b");
      WriteFile(dir / "a.kvd", project);
      WriteFile(dir / "b" / "b.kvd", project);
      ASSERT_EQ(korven(dir, "run --json --csv a.kvd b/b.kvd").exitCode, 0);
      fs::remove(dir / "b" / kind.file("b"));
      fs::create_symlink(fs::absolute(dir / kind.file("a")), dir / "b" / kind.file("b"));
      const auto before = outputSet(dir / "b", "b");
      WriteFile(dir / "a.kvd", withValue(project, 5, 3, "350"));
      WriteFile(dir / "b" / "b.kvd", withValue(project, 5, 3, "350"));
      const Terminal t = korven(dir, "run --json --csv a.kvd b/b.kvd");
      EXPECT_EQ(t.exitCode, 1);
      EXPECT_NE(t.err.find("FAILED b/b.kvd: its output b/" + kind.file("b") + " would replace that of a.kvd"),
                std::string::npos)
          << t.err;
      EXPECT_NE(t.out.find("OK     a.kvd: ok"), std::string::npos) << t.out;
      // b's files are as they were, but the one it shares with a.
      const auto after = outputSet(dir / "b", "b");
      for (size_t k = 0; k < after.size(); ++k)
        if (outputKinds()[k].file("b") != kind.file("b")) {
          EXPECT_EQ(after[k], before[k]) << outputKinds()[k].what;
        }
    }
#endif
  }
  // Two outputs of one job that are one file, in a batch: the run checks
  // them with the keys the batch planning looked up.
#if !defined(_WIN32)
  {
    const fs::path dir = root_ / "own-outputs";
    fs::create_directories(dir);
    WriteFile(dir / "a.kvd", project);
    WriteFile(dir / "b.kvd", project);
    WriteFile(dir / "a.kvo", "old report\n");
    fs::create_symlink("a.kvo", dir / "a.kvp");
    const Terminal t = korven(dir, "run -j 2 a.kvd b.kvd");
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_NE(t.err.find("FAILED a.kvd: the plot data file and the output report are the same file"), std::string::npos)
        << t.err;
    EXPECT_NE(t.out.find("OK     b.kvd: ok"), std::string::npos) << t.out;
    EXPECT_EQ(ReadFile(dir / "a.kvo"), "old report\n");
  }
#endif
  // Two outputs of one job that are hard links of one file are two names:
  // each takes its own new content, and the file they shared stays as it was
  // under any other name.
  {
    const fs::path dir = root_ / "hard-outputs";
    fs::create_directories(dir);
    WriteFile(dir / "a.kvd", project);
    WriteFile(dir / "old.kvo", "old report\n");
    fs::create_hard_link(dir / "old.kvo", dir / "a.kvo");
    fs::create_hard_link(dir / "old.kvo", dir / "a.kvp");
    const Terminal t = korven(dir, "run a.kvd");
    EXPECT_EQ(t.exitCode, 0) << t.err;
    EXPECT_NE(ReadFile(dir / "a.kvo").find("VERTICALLY LOADED DRILLED SHAFT ANALYSIS"), std::string::npos);
    EXPECT_NE(ReadFile(dir / "a.kvp"), ReadFile(dir / "a.kvo"));
    EXPECT_EQ(ReadFile(dir / "old.kvo"), "old report\n");
  }
}

// The system's limits and ways of stopping a program: long names, signals,
// locks, devices, FIFOs and escape sequences in names are those of Linux.
#if !defined(_WIN32)

// A file name the system can read may still be too long for an output
// derived from it: the run says so before it writes anything.
TEST_F(HostileRuns, NamesTooLongForTheirOutputsAreRefusedUpFront) {
  const fs::path dir = root_ / "long";
  fs::create_directories(dir);
  const std::string stem(246, 'n');  // stem.kvd has 250 characters
  fs::copy_file(ExamplePath("sand-clay-english.kvd"), dir / (stem + ".kvd"));
  const Terminal csv = korven(dir, "run --csv " + stem + ".kvd");
  EXPECT_EQ(csv.exitCode, 1);
  EXPECT_NE(csv.err.find(stem + "-capacity.csv: the name is longer than the 255 characters a file name may have"),
            std::string::npos)
      << csv.err;
  EXPECT_FALSE(fs::exists(dir / (stem + ".kvo")));
  // The run files themselves have names as long as the data file's.
  const Terminal plain = korven(dir, "run " + stem + ".kvd");
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_TRUE(fs::exists(dir / (stem + ".kvo")));
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
}

// A batch stopped in its middle leaves each project's outputs all old or all
// new and no temporary file: Ctrl+C and kill wait for the files being put
// in place; after kill -9 the next run removes what was left.
TEST_F(HostileRuns, AStoppedBatchLeavesEachSetOldOrNewAndNoTemporaryFile) {
  constexpr int kProjects = 80;
  const std::string oldProject = ReadFile(ExamplePath("five-layers-english-asd.kvd"));
  const std::string newProject = withValue(oldProject, 5, 3, "320");
  // The two sets of one project, and the same set of project i: the names
  // in the report and the JSON are the only difference. The t-z listing is
  // shared by the projects of the folder.
  const auto own = [](std::vector<std::string> set) {
    set.pop_back();
    return set;
  };
  const auto reference = [&](const std::string& name, const std::string& text) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    WriteFile(dir / "p.kvd", text);
    EXPECT_EQ(korven(dir, "run --json --csv p.kvd").exitCode, 0);
    return own(outputSet(dir, "p"));
  };
  const auto oldSet = reference("old", oldProject), newSet = reference("new", newProject);
  ASSERT_NE(oldSet, newSet);
  const auto setOf = [&](const fs::path& dir, int i) {
    auto set = own(outputSet(dir, "p" + std::to_string(i)));
    const std::string stem = "p" + std::to_string(i) + ".";
    for (std::string& text : set)
      for (size_t at = text.find(stem); at != std::string::npos; at = text.find(stem, at))
        text.replace(at, stem.size(), "p.");
    return set;
  };
  std::string args = "run -j 2 --json --csv";
  for (int i = 0; i < kProjects; ++i) args += " p" + std::to_string(i) + ".kvd";

  // The ways a batch is stopped: a signal, or a standard output whose reader
  // goes away (korven run ... | head), which fails the command (exit code
  // 1) and starts no further run.
  struct Way {
    const char* what;
    int signal;  // 0: the pipe
  };
  for (const Way& way : {Way{"SIGTERM", SIGTERM}, Way{"SIGINT", SIGINT}, Way{"SIGKILL", SIGKILL},
                         Way{"a closed pipe", 0}}) {
    SCOPED_TRACE(way.what);
    const fs::path dir = root_ / ("batch" + std::to_string(way.signal));
    fs::create_directories(dir);
    for (int i = 0; i < kProjects; ++i) WriteFile(dir / ("p" + std::to_string(i) + ".kvd"), oldProject);
    ASSERT_EQ(korven(dir, args).exitCode, 0);
    for (int i = 0; i < kProjects; ++i) WriteFile(dir / ("p" + std::to_string(i) + ".kvd"), newProject);

    int pipeEnds[2] = {-1, -1};
    if (way.signal == 0) ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      const int null = open("/dev/null", O_WRONLY);
      dup2(way.signal == 0 ? pipeEnds[1] : null, 1);
      dup2(null, 2);
      if (way.signal == 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
      }
      std::vector<std::string> words;
      std::istringstream in(args);
      for (std::string w; in >> w;) words.push_back(w);
      std::vector<char*> argv{const_cast<char*>(KORVEN_CLI_PATH)};
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(KORVEN_CLI_PATH, argv.data());
      _exit(127);
    }
    if (way.signal == 0) close(pipeEnds[1]);
    // Stopped once the first projects have their new outputs.
    const std::string firstOld = ReadFile(dir / "p0.kvp");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(dir / "p0.kvp") == firstOld && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (way.signal == 0)
      close(pipeEnds[0]);  // the reader goes, with the status lines unread
    else
      kill(pid, way.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (way.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    } else {
      // The program ends by the signal itself.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.signal) << status;
    }

    if (way.signal == SIGKILL) {
      // The next run in the folder removes whatever a killed one left.
      EXPECT_EQ(korven(dir, args).exitCode, 0);
    }
    EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
    int newSets = 0;
    for (int i = 0; i < kProjects; ++i) {
      const auto set = setOf(dir, i);
      if (set != oldSet && set != newSet) {
        std::string kinds;
        for (size_t k = 0; k < set.size(); ++k)
          kinds += std::string(" ") + outputKinds()[k].what + (set[k] == oldSet[k] ? " old" : set[k] == newSet[k] ? " new" : " neither");
        ADD_FAILURE() << "p" << i << " holds files of two runs:" << kinds;
      }
      newSets += set == newSet;
    }
    if (way.signal != SIGKILL) {
      EXPECT_GT(newSets, 0);  // stopped in the middle of the batch
      EXPECT_LT(newSets, kProjects) << "the batch ended before it was stopped; make it longer";
    }
  }
}

// Temporary files that no running program holds are the leftovers of a
// killed one: the next replacement in their folder removes them, and only
// them.
TEST_F(HostileRuns, LeftoversOfAKilledRunAreRemovedByTheNextOne) {
  const fs::path dir = preparedFolder("leftovers", "sand-clay-english.kvd");
  const fs::path stale = dir / "~korven-0123456789abcdef.tmp";
  const fs::path held = dir / "~korven-fedcba9876543210.tmp";
  const fs::path other = dir / "~korven-notours.tmp";
  for (const fs::path& p : {stale, held, other}) WriteFile(p, "half a report");
  const int fd = open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // a run that is still writing it
  EXPECT_EQ(korven(dir, "run site.kvd").exitCode, 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(other));  // not of the pattern
  close(fd);
}

// Reads are bounded: a data file, a plot data file or a load-test file that
// is a device, a FIFO or larger than any real one is refused at once, and
// nothing waits or is written.
TEST_F(HostileRuns, InputsThatAreNoFilesOrTooLargeAreRefusedAtOnce) {
  const bool plotAvailable = fs::exists(fs::path(KORVEN_CLI_PATH).parent_path() / "korven-plot");
  struct Source {
    const char* what;
    void (*make)(const fs::path& file);
    const char* reason;
  };
  const std::vector<Source> sources = {
      {"/dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is a device, not a file"},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "is a FIFO (named pipe), not a file"},
      {"a 20 MB file",
       [](const fs::path& f) {
         std::ofstream out(f, std::ios::binary);
         const std::string block(1 << 20, ' ');
         for (int i = 0; i < 20; ++i) out << block;
       },
       "is larger than 16 MB; no file Korven reads is that large"},
  };
  struct Reader {
    const char* what;
    const char* file;      // the file made into the source
    const char* args;      // the command
    bool needsPlot;        // korven plot: only where korven-plot is built
    const char* template_;  // the message with %F for the file and %R for the reason
  };
  const std::vector<Reader> readers = {
      {"the data file of a run", "x.kvd", "run x.kvd", false, "FAILED x.kvd: x.kvd: %R (status 12)"},
      {"the data file of a plot", "site.kvd", "plot site.kvd --out pictures", true,
       "site.kvd cannot be read: it %R"},
      {"the plot data file", "site.kvp", "plot site.kvd --out pictures", true,
       "site.kvp cannot be read: Cannot open file \"site.kvp\". It %R."},
      {"a load test", "test.csv", "plot site.kvd --out pictures --measured test.csv", true,
       "Cannot open file \"test.csv\". It %R."},
  };
  int n = 0;
  for (const Reader& reader : readers) {
    if (reader.needsPlot && !plotAvailable) continue;
    for (const Source& source : sources) {
      SCOPED_TRACE(std::string(reader.what) + " as " + source.what);
      const fs::path dir = preparedFolder("bounded" + std::to_string(++n), "sand-clay-english.kvd");
      fs::remove(dir / reader.file);
      source.make(dir / reader.file);
      // The run files of the good run, but the one made into the source
      // (never read here: it may be /dev/zero or a FIFO).
      const auto runFiles = [&] {
        std::vector<std::string> texts;
        for (const char* ext : {".kvo", ".kvp", ".kvr"})
          if ("site" + std::string(ext) != reader.file) texts.push_back(ReadFile(dir / ("site" + std::string(ext))));
        return texts;
      };
      const auto before = runFiles();
      const auto start = std::chrono::steady_clock::now();
      const Terminal t = korven(dir, reader.args);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
      EXPECT_EQ(t.exitCode, 1);
      std::string message = reader.template_;
      message.replace(message.find("%R"), 2, source.reason);
      EXPECT_NE(t.err.find(message), std::string::npos) << t.err;
      EXPECT_EQ(runFiles(), before);
      EXPECT_FALSE(fs::exists(dir / "pictures"));
      EXPECT_FALSE(fs::exists(dir / "x.kvo"));
    }
  }
}

// Whatever a command prints must arrive: a full disk under its standard
// output fails it.
TEST_F(HostileRuns, AStandardOutputThatCannotBeWrittenFailsTheCommand) {
  const fs::path dir = preparedFolder("full", "sand-clay-english.kvd");
  const std::string korvenProgram = KORVEN_CLI_PATH;
  const fs::path plot = fs::path(KORVEN_CLI_PATH).parent_path() / "korven-plot";
  const fs::path desktop = fs::path(KORVEN_CALC_PATH).parent_path() / "korvenw";
  struct Command {
    std::string program, args, prefix;
  };
  std::vector<Command> commands = {{korvenProgram, "run site.kvd", "korven: "},
                                   {korvenProgram, "run --summary site.kvd", "korven: "},
                                   {korvenProgram, "verify", "korven: "},
                                   {korvenProgram, "--help", "korven: "},
                                   {korvenProgram, "--version", "korven: "},
                                   {korvenProgram, "run --help", "korven: "}};
  if (fs::exists(plot)) {
    commands.push_back({korvenProgram, "plot site.kvd --out pictures", "korven plot: "});
    commands.push_back({korvenProgram, "plot --help", "korven plot: "});
  }
  if (fs::exists(fs::path(KORVEN_CLI_PATH).parent_path() / "korven-report")) {
    commands.push_back({korvenProgram, "report site.kvd --out site.pdf", "korven report: "});
    commands.push_back({korvenProgram, "report --help", "korven report: "});
  }
  if (fs::exists(desktop)) {
    commands.push_back({desktop.string(), "--help", "korvenw: "});
    commands.push_back({desktop.string(), "--version", "korvenw: "});
  }
  for (const Command& c : commands) {
    SCOPED_TRACE(c.program + " " + c.args);
    const std::string cmd = "cd '" + dir.string() + "' && timeout 60 '" + c.program + "' " + c.args +
                            " >/dev/full 2>'" + (root_ / "full.err").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(ReadFile(root_ / "full.err").find(c.prefix + "cannot write to standard output: "), std::string::npos)
        << ReadFile(root_ / "full.err");
  }
}

// Text from a file or an argument reaches the terminal as text, never as
// control sequences.
TEST_F(HostileRuns, TerminalOutputEscapesControlCharacters) {
  const fs::path dir = preparedFolder("escapes", "sand-clay-english.kvd");
  const std::string red = "\x1b[31m";
  WriteFile(dir / (red + ".kvd"), "title only\n");
  Terminal t = korven(dir, "run '" + red + ".kvd'");
  EXPECT_EQ(t.exitCode, 1);
  EXPECT_EQ(t.err.find('\x1b'), std::string::npos) << t.err;
  EXPECT_NE(t.err.find("FAILED \\x1B[31m.kvd: "), std::string::npos) << t.err;
  // A line break in a name cannot begin a status line of its own, nor can
  // one in an argument.
  const std::string forged = "x\nFAILED y.kvd";
  WriteFile(dir / forged, "title only\n");
  t = korven(dir, "run '" + forged + "' 'ok\nOK     site.kvd'");
  EXPECT_EQ(t.exitCode, 1);
  EXPECT_EQ(std::count(t.err.begin(), t.err.end(), '\n'), 2) << t.err;
  EXPECT_NE(t.err.find("FAILED x\\x0AFAILED y.kvd: "), std::string::npos) << t.err;
  EXPECT_NE(t.err.find("FAILED ok\\x0AOK     site.kvd: "), std::string::npos) << t.err;
  t = korven(dir, "run '-x\nFAILED y.kvd'");
  EXPECT_EQ(t.exitCode, 2);
  EXPECT_EQ(std::count(t.err.begin(), t.err.end(), '\n'), 1) << t.err;
  if (fs::exists(fs::path(KORVEN_CLI_PATH).parent_path() / "korven-plot")) {
    WriteFile(dir / "test.csv", "load_tons,settlement_in\n0,0\n100,1\x1b[31m0\n");
    t = korven(dir, "plot site.kvd --out pictures --measured test.csv");
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_EQ(t.err.find('\x1b'), std::string::npos) << t.err;
    EXPECT_NE(t.err.find("\"1\\x1B[31m0\" is not a number"), std::string::npos) << t.err;
  }
}

// Ten runs of one project at once, over and over: each writes its whole
// set; none takes the files the others are replacing meanwhile for one file.
TEST_F(HostileRuns, RunsOfOneProjectAtOnceAllComplete) {
  const fs::path dir = preparedFolder("together", "sand-clay-english.kvd");
  constexpr int kRuns = 10, kRounds = 6;
  std::string script = "cd '" + dir.string() + "' && for r in $(seq " + std::to_string(kRounds) + "); do ";
  for (int i = 0; i < kRuns; ++i)
    script += "('" + std::string(KORVEN_CLI_PATH) + "' run --json --csv site.kvd >/dev/null 2>>errors.txt || echo $? >>failed.txt) & ";
  script += "wait; done";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_FALSE(fs::exists(dir / "failed.txt")) << ReadFile(dir / "errors.txt");
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
  EXPECT_NO_THROW(nlohmann::json::parse(ReadFile(dir / "site.json")));
}

// A symbolic link `link` to `target`, in the place of whatever was there.
void relink(const fs::path& target, const fs::path& link) {
  fs::remove(link);
  fs::create_symlink(target, link);
}

// What no output of any command replaces, whatever the spelling or the link
// that leads to it: a data file, names.dat, and for a document or a picture
// the files of a project's runs. Each is refused before anything is analysed
// or written.
TEST_F(HostileRuns, NoOutputReplacesAProjectFileWhateverLeadsToIt) {
  const bool plotAvailable = fs::exists(fs::path(KORVEN_CLI_PATH).parent_path() / "korven-plot");
  const bool reportAvailable = fs::exists(fs::path(KORVEN_CLI_PATH).parent_path() / "korven-report");
  struct Case {
    const char* what;
    void (*make)(const fs::path& dir);  // run in the folder of a.kvd, analysed, b.kvd, names.dat and a.json
    const char* args;
    const char* message;
    bool plot, report;  // needs korven-plot, korven-report
  };
  const std::vector<Case> cases = {
      {"a run's notes leading to names.dat", [](const fs::path& d) { relink("names.dat", d / "a.kvr"); },
       "run a.kvd", "FAILED a.kvd: the run-notes file a.kvr would replace the run-request file names.dat", false, false},
      {"a run's report leading to a data file outside the batch",
       [](const fs::path& d) { relink("b.kvd", d / "a.kvo"); }, "run a.kvd",
       "FAILED a.kvd: the output report a.kvo would replace the data file b.kvd", false, false},
      {"a run's JSON leading to a data file in another folder",
       [](const fs::path& d) {
         fs::create_directories(d / "sub");
         relink("../b.kvd", d / "sub" / "c.json");
         fs::copy_file(d / "a.kvd", d / "sub" / "c.kvd");
       },
       "run --json sub/c.kvd", "FAILED sub/c.kvd: the output sub/c.json would replace the data file b.kvd", false,
       false},
      {"a report over another project's data file", [](const fs::path&) {}, "report a.kvd --out b.kvd",
       "korven report: the report b.kvd would replace the data file b.kvd; nothing was written", false, true},
      {"a report over the JSON results", [](const fs::path&) {}, "report a.kvd --out a.json",
       "korven report: the report a.json would replace the JSON file a.json; nothing was written", false, true},
      {"a report over names.dat", [](const fs::path&) {}, "report a.kvd --out ./NAMES.DAT",
       "korven report: the report ./NAMES.DAT would replace the run-request file NAMES.DAT", false, true},
      {"a report through a link to the run's report",
       [](const fs::path& d) { relink("a.kvo", d / "report.pdf"); }, "report a.kvd --out report.pdf",
       "korven report: the report report.pdf would replace the report a.kvo; nothing was written", false, true},
      {"a picture through a link to the run's report",
       [](const fs::path& d) { relink("a.kvo", d / "a-skin.png"); }, "plot a.kvd",
       "korven plot: the picture a-skin.png would replace the report a.kvo; nothing was written", true, false},
      {"a picture through a link to names.dat",
       [](const fs::path& d) {
         fs::create_directories(d / "pictures");
         relink("../names.dat", d / "pictures" / "a-elevation.svg");
       },
       "plot a.kvd --out pictures --format svg",
       "the picture pictures/a-elevation.svg would replace the run-request file names.dat", true, false},
  };
  const std::string project = ReadFile(ExamplePath("sand-clay-english.kvd"));
  int n = 0;
  for (const Case& c : cases) {
    if ((c.plot && !plotAvailable) || (c.report && !reportAvailable)) continue;
    SCOPED_TRACE(c.what);
    const fs::path dir = preparedFolder("kept" + std::to_string(++n), "sand-clay-english.kvd", "a");
    WriteFile(dir / "b.kvd", project);
    WriteFile(dir / "names.dat", "2012.7.17\n0\nb.kvd\nb.kvo\nb.kvp\nb.kvr\n");
    WriteFile(dir / "a.json", "{}\n");
    c.make(dir);
    // The data file changed since its run: a report would analyse it first
    // (korven plot draws only the graphs of a current run).
    if (!c.plot) WriteFile(dir / "a.kvd", withValue(project, 5, 3, "320"));
    std::vector<std::string> before;
    for (const char* name : {"a.kvo", "a.kvp", "b.kvd", "names.dat", "a.json"}) before.push_back(ReadFile(dir / name));
    const Terminal t = korven(dir, c.args);
    EXPECT_EQ(t.exitCode, 1) << t.out << t.err;
    EXPECT_NE(t.err.find(c.message), std::string::npos) << t.err;
    std::vector<std::string> after;
    for (const char* name : {"a.kvo", "a.kvp", "b.kvd", "names.dat", "a.json"}) after.push_back(ReadFile(dir / name));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(dir / "a-report.pdf"));
    EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
  }
}

#endif

// "--" ends the options of every command: a data file whose name starts
// with a dash is a data file after it.
TEST_F(HostileRuns, DoubleDashEndsTheOptions) {
  const fs::path dir = preparedFolder("dashes", "sand-clay-english.kvd");
  fs::copy_file(dir / "site.kvd", dir / "-x.kvd");
  const Terminal option = korven(dir, "run -x.kvd");
  EXPECT_EQ(option.exitCode, 2);
  EXPECT_NE(option.err.find("unknown option '-x.kvd'"), std::string::npos) << option.err;
  const Terminal run = korven(dir, "run --json -- -x.kvd");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("OK     -x.kvd: ok"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(dir / "-x.json"));
  const Terminal twice = korven(dir, "run -- site.kvd --");  // a second "--" is a name (--.kvd)
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_NE(twice.err.find("FAILED --.kvd: "), std::string::npos) << twice.err;
  if (fs::exists(fs::path(KORVEN_CLI_PATH).parent_path() / "korven-plot")) {
    const Terminal plot = korven(dir, "plot --out pictures -- -x.kvd");
    EXPECT_EQ(plot.exitCode, 0) << plot.err;
    EXPECT_TRUE(fs::exists(dir / "pictures" / "-x-skin.png"));
  }
  if (fs::exists(fs::path(KORVEN_CLI_PATH).parent_path() / "korven-report")) {
    const Terminal report = korven(dir, "report --out x.pdf -- -x");
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_TRUE(fs::exists(dir / "x.pdf"));
  }
  const Terminal verify = korven(dir, "verify -- -missing");
  EXPECT_EQ(verify.exitCode, 1);
  EXPECT_NE(verify.err.find("cannot read published.csv from -missing"), std::string::npos) << verify.err;
}

TEST_F(HostileRuns, DataFileThatIsMissingOrAFolderTouchesNothing) {
  const fs::path dir = preparedFolder("missing", "sand-clay-english.kvd");
  const auto before = outputs(dir);
  fs::rename(dir / "site.kvd", dir / "kept.kvd");
  const Terminal missing = korven(dir, "run site.kvd");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("FAILED site.kvd: site.kvd: no such file or directory"), std::string::npos) << missing.err;
  EXPECT_EQ(outputs(dir), before);
  fs::create_directory(dir / "site.kvd");
  const Terminal folder = korven(dir, "run site.kvd");
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_NE(folder.err.find("site.kvd: is a directory"), std::string::npos) << folder.err;
  EXPECT_EQ(outputs(dir), before);
  const Terminal elsewhere = korven(dir, "run other.kvd");
  EXPECT_EQ(elsewhere.exitCode, 1);
  EXPECT_FALSE(fs::exists(dir / "other.kvo") || fs::exists(dir / "other.kvp") || fs::exists(dir / "other.kvr"));
}

TEST_F(HostileRuns, NoRunReplacesItsOwnDataFile) {
  const fs::path dir = root_ / "overwrite";
  fs::create_directories(dir);
  const std::string project = ReadFile(ExamplePath("sand-clay-english.kvd"));
  for (const char* name : {"p.kvo", "p.kvp", "p.kvr"}) {
    WriteFile(dir / name, project);
    const Terminal t = korven(dir, std::string("run ") + name);
    EXPECT_EQ(t.exitCode, 1) << name;
    EXPECT_NE(t.err.find(std::string(name) + " is the data file itself"), std::string::npos) << t.err;
    EXPECT_EQ(ReadFile(dir / name), project) << name;
    fs::remove(dir / name);
    EXPECT_TRUE(fs::is_empty(dir)) << name;  // nothing else was created
  }
}

TEST_F(HostileRuns, NameWithoutAPeriodIsTheDataFile) {
  const fs::path dir = preparedFolder("noperiod", "sand-clay-english.kvd");
  fs::remove(dir / "site.kvo");
  const Terminal t = korven(dir, "run site");
  EXPECT_EQ(t.exitCode, 0) << t.err;
  EXPECT_NE(t.out.find("OK     site.kvd: ok"), std::string::npos) << t.out;
  EXPECT_TRUE(fs::exists(dir / "site.kvo"));
}

// One data file under several spellings in a parallel batch runs once, so its
// report is never the splice of two runs; two data files whose outputs would
// coincide do not both run.
TEST_F(HostileRuns, OneDataFileUnderTwoSpellingsRunsOnce) {
  const fs::path dir = root_ / "x";
  fs::create_directories(dir / "sub");
  fs::copy_file(ExamplePath("five-layers-english-asd.kvd"), dir / "a.kvd");
  for (int attempt = 0; attempt < 5; ++attempt) {
    const Terminal t = korven(dir / "sub", "run -j 2 ../a.kvd .././a.kvd ../../x/a.kvd ../a");
    EXPECT_EQ(t.exitCode, 0) << t.err;
    EXPECT_EQ(std::count(t.out.begin(), t.out.end(), '\n'), 1) << t.out;
    EXPECT_NE(t.err.find("is the same data file as ../a.kvd; it is analysed once"), std::string::npos) << t.err;
    const std::string report = ReadFile(dir / "a.kvo");
    size_t banners = 0;
    for (size_t p = report.find("VERTICALLY LOADED DRILLED SHAFT ANALYSIS"); p != std::string::npos;
         p = report.find("VERTICALLY LOADED DRILLED SHAFT ANALYSIS", p + 1))
      ++banners;
    EXPECT_EQ(banners, 1u);
  }
  fs::copy_file(dir / "a.kvd", dir / "a.dat");
  const Terminal clash = korven(dir, "run a.kvd a.dat");
  EXPECT_EQ(clash.exitCode, 1);
  EXPECT_NE(clash.err.find("FAILED a.dat: its output a.kvo would replace that of a.kvd"), std::string::npos) << clash.err;
  fs::remove(dir / "a.dat");

  // Another name of the data file (a hard link; a symbolic link where the
  // system has them) has outputs of its own: each name is analysed, and
  // none keeps the outputs of an older version of the data.
  std::vector<std::string> others = {"hard"};
  fs::create_hard_link(dir / "a.kvd", dir / "hard.kvd");
#if !defined(_WIN32)
  fs::create_symlink("a.kvd", dir / "soft.kvd");
  others.push_back("soft");
#endif
  std::string args = "run a.kvd";
  for (const std::string& other : others) args += " " + other + ".kvd";
  ASSERT_EQ(korven(dir, args).exitCode, 0);
  WriteFile(dir / "a.kvd", withValue(ReadFile(dir / "a.kvd"), 5, 3, "320"));  // every name sees the change
  const Terminal t = korven(dir, args);
  EXPECT_EQ(t.exitCode, 0) << t.err;
  EXPECT_EQ(t.err, "");
  EXPECT_EQ(std::count(t.out.begin(), t.out.end(), '\n'), static_cast<long>(others.size()) + 1) << t.out;
  const auto body = [&](const std::string& stem) {
    std::string plot = ReadFile(dir / (stem + ".kvp"));
    return plot + ReadFile(dir / (stem + ".kvr"));
  };
  for (const std::string& other : others) EXPECT_EQ(body(other), body("a")) << other;
}

}  // namespace
