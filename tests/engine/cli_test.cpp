// The korven command-line runner.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

}  // namespace
