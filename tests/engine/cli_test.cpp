// The korven command-line runner.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
  int exitCode;
  std::string out;
};

Result run(const std::string& args) {
  std::string cmd = std::string(KORVEN_CLI_PATH) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CommandLine, RunsSeveralFilesAndReportsEachOne) {
  fs::path dir = fs::temp_directory_path() / ("korven-cli-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(KORVEN_EXAMPLES "/sand-clay-english.kvd", dir / "a.kvd");
  fs::copy_file(KORVEN_EXAMPLES "/clay-sand-si-lrfd.kvd", dir / "b.kvd");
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
  fs::remove_all(dir);
}

// korven verify reproduces the published figures of the bundled examples and
// fails as soon as one published figure is no longer met.
TEST(CommandLine, VerifyPassesOnTheBundledExamplesAndFailsOnAnEditedFigure) {
  Result bundled = run("verify");
  EXPECT_EQ(bundled.exitCode, 0) << bundled.out;
  EXPECT_NE(bundled.out.find("All 11 published figures are reproduced"), std::string::npos) << bundled.out;
  EXPECT_NE(bundled.out.find("rock-socket-das-12-8          QS (tons)"), std::string::npos) << bundled.out;

  fs::path dir = fs::temp_directory_path() / ("korven-verify-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(KORVEN_VERIFICATION))
    fs::copy_file(entry.path(), dir / entry.path().filename());
  EXPECT_EQ(run("verify " + dir.string()).exitCode, 0);

  // The belled clay's published QB edited from 169.6 to 180 tons: 5.7 % off, outside 1 %.
  std::string manifest;
  {
    std::ifstream in(dir / "published.csv");
    manifest.assign(std::istreambuf_iterator<char>(in), {});
  }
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
  { std::ofstream(dir / "published.csv") << "clay-belled-das-12-5.kvd, QB, lots, tons, 1, x\n"; }
  Result malformed = run("verify " + dir.string());
  EXPECT_EQ(malformed.exitCode, 1);
  EXPECT_NE(malformed.out.find("published.csv: line 1: the published figure must be a number"), std::string::npos)
      << malformed.out;
  EXPECT_EQ(run("verify --fast").exitCode, 2);
  fs::remove_all(dir);
}

}  // namespace
