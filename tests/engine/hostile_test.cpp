// Hostile data files and run-file situations, through `korven run` as a user
// meets them: each case is one edit of an example project, run after a good
// run of the unedited project. Checked: the exit code, the line on the
// terminal, the three outputs of the good run (left as they were when the
// run could not write its own, replaced otherwise), and that no output ever
// holds NaN, Inf or a field of asterisks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runner_support.h"

namespace fs = std::filesystem;

namespace {

using runner_test::badFigure;
using runner_test::korven;
using runner_test::slurp;
using runner_test::spit;
using runner_test::Terminal;
using runner_test::withValue;

class HostileRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("korven-hostile-" + std::to_string(testing_support::processId()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  // A folder holding `stem`.kvd (a copy of the example) and the outputs of
  // its good run.
  fs::path preparedFolder(const std::string& name, const char* example, const std::string& stem = "site") {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    fs::copy_file(fs::path(KORVEN_EXAMPLES) / example, dir / (stem + ".kvd"));
    const Terminal good = korven(dir, "run " + stem + ".kvd");
    EXPECT_EQ(good.exitCode, 0) << example << good.err;
    return dir;
  }

  static std::vector<std::string> outputs(const fs::path& dir, const std::string& stem = "site") {
    return {slurp(dir / (stem + ".kvo")), slurp(dir / (stem + ".kvp")), slurp(dir / (stem + ".kvr"))};
  }

  fs::path root_;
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
    spit(dir / "site.kvd", c.edit(slurp(dir / "site.kvd")));
    const Terminal t = korven(dir, "run site.kvd");
    EXPECT_EQ(t.exitCode, c.exitCode) << t.out << t.err;
    const std::string& terminal = c.exitCode == 0 ? t.out : t.err;
    EXPECT_NE(terminal.find(c.message), std::string::npos) << terminal;
    if (c.exitCode != 0) {
      EXPECT_NE(t.err.find("FAILED site.kvd: "), std::string::npos) << t.err;
    }
    // These runs analysed (or tried to): their outputs replace the good ones.
    const auto after = outputs(dir);
    EXPECT_NE(after[0], before[0]);
    if (c.note) {
      EXPECT_NE(after[0].find(c.note), std::string::npos) << "report";
      EXPECT_NE(after[2].find(c.note), std::string::npos) << "run notes";
    }
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(badFigure(after[k]), "") << "output " << k;
    EXPECT_EQ(badFigure(slurp(dir / "TZDATA.DAT")), "");
  }
}

// The t-z case of shaft-length mode and its sand twin, end to end.
TEST_F(HostileRuns, ProposedLengthBelowTheProfile) {
  const fs::path dir = root_ / "tz";
  fs::create_directories(dir);
  fs::copy_file(fs::path(KORVEN_TEST_DATA) / "tz-short-profile-clay.kvd", dir / "clay.kvd");
  fs::copy_file(fs::path(KORVEN_TEST_DATA) / "tz-short-profile-sand.kvd", dir / "sand.kvd");
  const Terminal clay = korven(dir, "run clay.kvd");
  EXPECT_EQ(clay.exitCode, 1);
  EXPECT_NE(clay.err.find("IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE (status 4)"), std::string::npos) << clay.err;
  EXPECT_EQ(slurp(dir / "clay.kvp"), "");  // no plot block
  const Terminal sand = korven(dir, "run sand.kvd");
  EXPECT_EQ(sand.exitCode, 0) << sand.err;
  EXPECT_NE(slurp(dir / "sand.kvo").find("RESULT FROM LOWER-BOUND LINE"), std::string::npos);
}

// Runs that cannot write their own outputs leave those of the good run as
// they were, and create nothing.
TEST_F(HostileRuns, OutputsThatCannotBeWrittenLeaveThePreviousOnes) {
  struct Setup {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* message;
  };
  const std::vector<Setup> setups = {
      {"a folder named like the run notes",
       [](const fs::path& d) {
         fs::remove(d / "site.kvr");
         fs::create_directory(d / "site.kvr");
       },
       "site.kvr: is a directory"},
      {"a read-only report", [](const fs::path& d) { fs::permissions(d / "site.kvo", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
       "site.kvo: the file is read-only"},
#if !defined(_WIN32)
      {"a full disk under the report",
       [](const fs::path& d) {
         fs::remove(d / "site.kvo");
         fs::create_symlink("/dev/full", d / "site.kvo");
       },
       "cannot write site.kvo: no space left on device"},
#endif
  };
  int n = 0;
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.what);
    const fs::path dir = preparedFolder("setup" + std::to_string(++n), "sand-clay-english.kvd");
    s.make(dir);
    std::vector<std::string> before;
    for (const char* ext : {".kvo", ".kvp", ".kvr"})
      before.push_back(fs::is_regular_file(dir / (std::string("site") + ext)) ? slurp(dir / (std::string("site") + ext)) : "");
    spit(dir / "site.kvd", withValue(slurp(dir / "site.kvd"), 5, 3, "350"));  // a changed project
    const Terminal t = korven(dir, "run site.kvd");
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_NE(t.err.find("FAILED site.kvd: "), std::string::npos) << t.err;
    EXPECT_NE(t.err.find(s.message), std::string::npos) << t.err;
    EXPECT_EQ(t.out, "");
    int k = 0;
    for (const char* ext : {".kvo", ".kvp", ".kvr"}) {
      const fs::path p = dir / (std::string("site") + ext);
      if (fs::is_regular_file(p)) {
        EXPECT_EQ(slurp(p), before[static_cast<size_t>(k)]) << ext;
      }
      ++k;
    }
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
  }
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
  const std::string project = slurp(fs::path(KORVEN_EXAMPLES) / "sand-clay-english.kvd");
  for (const char* name : {"p.kvo", "p.kvp", "p.kvr"}) {
    spit(dir / name, project);
    const Terminal t = korven(dir, std::string("run ") + name);
    EXPECT_EQ(t.exitCode, 1) << name;
    EXPECT_NE(t.err.find(std::string(name) + " is the data file itself"), std::string::npos) << t.err;
    EXPECT_EQ(slurp(dir / name), project) << name;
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
  fs::copy_file(fs::path(KORVEN_EXAMPLES) / "five-layers-english-asd.kvd", dir / "a.kvd");
  for (int attempt = 0; attempt < 5; ++attempt) {
    const Terminal t = korven(dir / "sub", "run -j 2 ../a.kvd .././a.kvd ../../x/a.kvd ../a");
    EXPECT_EQ(t.exitCode, 0) << t.err;
    EXPECT_EQ(std::count(t.out.begin(), t.out.end(), '\n'), 1) << t.out;
    EXPECT_NE(t.err.find("is the same data file as ../a.kvd; it is analysed once"), std::string::npos) << t.err;
    const std::string report = slurp(dir / "a.kvo");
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
}

}  // namespace
