// The korven command-line runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include <string>

#include "korven/test/files.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using korven::test::ExamplePath;
using korven::test::ReadFile;

struct Result {
  int exitCode;
  std::string out;
};

// korven ARGS, both streams in one, in the order written.
Result run(const std::string& args) {
  const testing_support::ProgramRun r = testing_support::runProgram(KORVEN_CLI_PATH, args, {}, true);
  return {r.exitCode, r.out};
}

// Standard output and standard error apart.
struct SplitResult {
  int exitCode = -1;
  std::string out, err;
};

SplitResult runSplit(const std::string& args) {
  const testing_support::ProgramRun r = testing_support::runProgram(KORVEN_CLI_PATH, args);
  return {r.exitCode, r.out, r.err};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CommandLine, RunsSeveralFilesAndReportsEachOne) {
  const korven::test::TempFolder folder("cli");
  const fs::path& dir = folder.path();
  fs::copy_file(ExamplePath("sand-clay-english.kvd"), dir / "a.kvd");
  fs::copy_file(ExamplePath("clay-sand-si-lrfd.kvd"), dir / "b.kvd");
  { std::ofstream(dir / "bad.kvd") << "title only\n"; }

  Result r = run("run -j 2 " + (dir / "a.kvd").string() + " " + (dir / "bad.kvd").string() + " " +
                 (dir / "b.kvd").string());
  EXPECT_EQ(r.exitCode, 1) << r.out;  // one run failed
  for (const char* stem : {"a", "b", "bad"}) {
    EXPECT_TRUE(fs::exists(dir / (std::string(stem) + ".kvo"))) << stem;
    EXPECT_TRUE(fs::exists(dir / (std::string(stem) + ".kvp"))) << stem;
    EXPECT_TRUE(fs::exists(dir / (std::string(stem) + ".kvr"))) << stem;
  }
  EXPECT_NE(r.out.find("FAILED " + (dir / "bad.kvd").string() +
                       ": Line 2: the file ends where IUNIT (line 2) was expected (0 of 1 values found). (status 12); see " +
                       (dir / "bad.kvr").string()),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("report " + (dir / "a.kvo").string()), std::string::npos) << r.out;

  EXPECT_EQ(run("--help").exitCode, 0);
  EXPECT_NE(run("--help").out.find("korven run"), std::string::npos);
  EXPECT_EQ(run("run").exitCode, 2);
  EXPECT_EQ(run("run -j 0 x.kvd").exitCode, 2);
  EXPECT_EQ(run("frobnicate").exitCode, 2);
}

// korven verify reproduces the published figures of the bundled examples and
// fails as soon as one published figure is no longer met.
TEST(CommandLine, VerifyPassesOnTheBundledExamplesAndFailsOnAnEditedFigure) {
  Result bundled = run("verify");
  EXPECT_EQ(bundled.exitCode, 0) << bundled.out;
  EXPECT_NE(bundled.out.find("All 11 published figures are reproduced"), std::string::npos) << bundled.out;
  EXPECT_NE(bundled.out.find("rock-socket-das-12-8          QS (tons)"), std::string::npos) << bundled.out;

  const korven::test::TempFolder folder("verify-test");
  const fs::path& dir = folder.path();
  for (const auto& entry : fs::directory_iterator(korven::test::VerificationFolder()))
    fs::copy_file(entry.path(), dir / entry.path().filename());
  EXPECT_EQ(run("verify " + dir.string()).exitCode, 0);

  // The belled clay's published QB edited from 169.6 to 180 tons: 5.7 % off, outside 1 %.
  std::string manifest = ReadFile(dir / "published.csv");
  const std::string published = "clay-belled-das-12-5.kvd, QB, 169.6,";
  ASSERT_NE(manifest.find(published), std::string::npos);
  manifest.replace(manifest.find(published), published.size(), "clay-belled-das-12-5.kvd, QB, 180,");
  { std::ofstream(dir / "published.csv") << manifest; }
  Result edited = run("verify " + dir.string());
  EXPECT_EQ(edited.exitCode, 1) << edited.out;
  EXPECT_NE(edited.out.find("QB (tons)                      180.00     169.67     -5.74 %      1.0 %  FAIL"),
            std::string::npos)
      << edited.out;
  EXPECT_NE(edited.out.find("1 of 11 published figures are NOT reproduced"), std::string::npos) << edited.out;

  // An example that cannot be run fails too, as does a list that cannot be read.
  fs::remove(dir / "rock-socket-das-12-8.kvd");
  Result missing = run("verify " + dir.string());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("FAIL (cannot read rock-socket-das-12-8.kvd"), std::string::npos) << missing.out;
  const struct {
    const char* line;
    const char* message;
  } malformed[] = {
      {"clay-belled-das-12-5.kvd, QB, lots, tons, 1, x\n", "published.csv: line 1: the published figure must be a number"},
      // An example is a file of the folder: a path would be read from, and
      // its outputs written to, somewhere else.
      {"../x.kvd, QB, 1, tons, 1, x\n", "line 1: the example must be the name of a file in the folder, not a path"},
      {"/tmp/x.kvd, QB, 1, tons, 1, x\n", "line 1: the example must be the name of a file in the folder, not a path"},
      {".., QB, 1, tons, 1, x\n", "line 1: the example must be the name of a file in the folder, not a path"},
  };
  for (const auto& m : malformed) {
    { std::ofstream(dir / "published.csv") << m.line; }
    Result r = run("verify " + dir.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find(m.message), std::string::npos) << r.out;
  }
  EXPECT_EQ(run("verify --fast").exitCode, 2);
}

// The conventions of the command line: --version, a --help that names every
// command, option, file and exit code, results on standard output and
// errors on standard error, and the status lines in the order of the
// arguments also when the files run side by side.
TEST(CommandLine, VersionHelpStreamsAndArgumentOrder) {
  const SplitResult version = runSplit("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "korven 2012.7.17\n");
  EXPECT_EQ(version.err, "");

  const SplitResult help = runSplit("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  for (const char* item : {"korven run", "korven verify", "--version", "-j N", "--summary", "--json", "--csv",
                           "NAME.kvo", "NAME.kvp", "NAME.kvr", "TZDATA.DAT", "NAME.json", "NAME-capacity.csv",
                           "NAME-settlement.csv", "Exit codes", "  0  ", "  1  ", "  2  ", "  3  ", "ERROR block",
                           "no data file given", "~korven-*.tmp"})
    EXPECT_NE(help.out.find(item), std::string::npos) << item;

  for (const char* usage : {"", "frobnicate", "run", "run --fast a.kvd", "run -j x a.kvd", "verify a b"}) {
    const SplitResult r = runSplit(usage);
    EXPECT_EQ(r.exitCode, 2) << usage;
    EXPECT_EQ(r.out, "") << usage;
    EXPECT_NE(r.err, "") << usage;
  }

  // A slow project first (15 trial diameters), then quick ones, some failing:
  // with two at a time the quick ones finish first, yet the lines come in the
  // order of the arguments, completed runs on standard output, failures on
  // standard error.
  const korven::test::TempFolder folder("cli-order");
  const fs::path& dir = folder.path();
  {
    std::string text = ReadFile(ExamplePath("five-layers-english-asd.kvd"));
    const std::string shaft = "3 4 0 0 5 0 4000000";
    ASSERT_NE(text.find(shaft), std::string::npos);
    text.replace(text.find(shaft), shaft.size(), "3 10 0 0 5 0 4000000");
    std::ofstream(dir / "slow.kvd", std::ios::binary) << text;
  }
  std::string args = "run -j 2 " + (dir / "slow.kvd").string();
  std::vector<std::string> expected = {"slow"};
  for (int i = 0; i < 6; ++i) {
    const std::string name = "q" + std::to_string(i);
    if (i % 2)
      std::ofstream(dir / (name + ".kvd")) << "title only\n";
    else
      fs::copy_file(ExamplePath("clay-sand-si-lrfd.kvd"), dir / (name + ".kvd"));
    args += " " + (dir / (name + ".kvd")).string();
    expected.push_back(name);
  }
  const Result all = run(args);  // both streams in one, in the order written
  EXPECT_EQ(all.exitCode, 1);
  std::vector<std::string> order;
  for (const std::string& line : linesOf(all.out)) {
    const bool status = line.rfind("OK     ", 0) == 0 || line.rfind("FAILED ", 0) == 0;
    if (!status) continue;
    const size_t colon = line.find(".kvd:");
    order.push_back(fs::path(line.substr(7, colon + 4 - 7)).stem().string());
  }
  EXPECT_EQ(order, expected) << all.out;

  const SplitResult split = runSplit(args);
  for (const std::string& line : linesOf(split.out)) EXPECT_EQ(line.rfind("FAILED", 0), std::string::npos) << line;
  EXPECT_EQ(linesOf(split.err).size(), 3u) << split.err;
  for (const std::string& line : linesOf(split.err)) EXPECT_EQ(line.rfind("FAILED ", 0), 0u) << line;
}

// A completed run with step warnings says, under its status line, what they
// are, in which layer, at which depths and for which diameters.
TEST(CommandLine, StatusLineSummarisesTheWarningsWithTheirDepths) {
  const korven::test::TempFolder folder("cli-warn");
  const fs::path& dir = folder.path();
  {
    std::string text = ReadFile(ExamplePath("weak-rock-socket-si.kvd"));
    // A 0.45 m socket: below the 0.5 m of the weak-rock method.
    for (int n = 0; n < 2; ++n) text.replace(text.find("30 0.9 0"), 8, "30 0.45 0");
    std::ofstream(dir / "wr.kvd", std::ios::binary) << text;
  }
  const SplitResult r = runSplit("run --json " + (dir / "wr.kvd").string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("         warning: weak rock: socket diameter outside 1.64 to 5 ft (0.5 to 1.53 m); "
                       "layer 2, 4.88 to 14.94 m; diameter 0.9 m; 34 steps\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::exists(dir / "wr.json"));

  // A data file that does not exist creates no file, not even the JSON.
  const SplitResult missing = runSplit("run --json --csv " + (dir / "none.kvd").string());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_FALSE(fs::exists(dir / "none.json"));
  EXPECT_FALSE(fs::exists(dir / "none-capacity.csv"));
}

}  // namespace
