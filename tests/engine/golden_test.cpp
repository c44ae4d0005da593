// Whole outputs of every bundled project, kept beside the tests.
//
// Each example and each verification project is analysed by the runner in a
// folder of its own (`korven run --json --csv`), and every file the run
// writes — report, plot data file, run notes, TZDATA.DAT, JSON and the two
// CSV files — is compared with the copy kept in tests/golden/<project>/. The
// only line that may differ is the report's date and time line. Any change of
// any figure, blank or line of any output shows here, with the first line that
// differs.
//
// After an intended change of the outputs, rewrite the kept copies with
//   KORVEN_UPDATE_GOLDEN=1 build/tests/engine_tests --gtest_filter='Golden*'
// and read the difference (git diff tests/golden) before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "korven/test/files.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using korven::test::ReadFile;
using korven::test::WriteFile;

const fs::path kGoldenFolder = korven::test::GoldenFolder();

// The report's "Date: … Time: …" line is the only one that changes between
// runs of the same project.
std::string maskDate(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Date:") != std::string::npos && line.find("Time:") != std::string::npos)
      line = "<date and time>";
    out += line;
    out += '\n';
  }
  return out;
}

// The first line where two texts part, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool moreA = static_cast<bool>(std::getline(a, la));
    bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) return "same lines, different line ends";
    if (!moreA || !moreB || la != lb)
      return "line " + std::to_string(line) + "\n  kept:     " + (moreA ? la : "<end>") +
             "\n  computed: " + (moreB ? lb : "<end>");
  }
}

struct Project {
  fs::path dataFile;
};

std::vector<Project> bundledProjects() {
  std::vector<Project> projects;
  for (const fs::path& file : korven::test::BundledProjects()) projects.push_back({file});
  return projects;
}

class Golden : public ::testing::TestWithParam<Project> {};

TEST_P(Golden, EveryOutputEqualsTheKeptCopy) {
  const fs::path& source = GetParam().dataFile;
  const std::string stem = source.stem().string();
  const korven::test::TempFolder folder("golden-" + stem);
  const fs::path& dir = folder.path();
  fs::copy_file(source, dir / source.filename());

  const testing_support::ProgramRun run =
      testing_support::runProgram(KORVEN_CLI_PATH, "run -j 1 --json --csv " + source.filename().string(), dir);
  ASSERT_GE(run.exitCode, 0) << run.out << run.err;

  const std::vector<std::string> outputs = {stem + ".kvo",          stem + ".kvp",
                                            stem + ".kvr",          "TZDATA.DAT",
                                            stem + ".json",         stem + "-capacity.csv",
                                            stem + "-settlement.csv"};
  const fs::path kept = kGoldenFolder / stem;
  const bool update = std::getenv("KORVEN_UPDATE_GOLDEN") != nullptr;
  if (update) {
    fs::remove_all(kept);
    fs::create_directories(kept);
  }
  for (const std::string& name : outputs) {
    const fs::path computedPath = dir / name;
    const bool written = fs::exists(computedPath);
    const std::string computed = written ? maskDate(ReadFile(computedPath)) : std::string();
    if (update) {
      if (written) WriteFile(kept / name, computed);
      continue;
    }
    ASSERT_EQ(written, fs::exists(kept / name)) << stem << ": " << name << (written ? " written, none kept" : " not written");
    if (!written) continue;
    const std::string expected = ReadFile(kept / name);
    EXPECT_TRUE(computed == expected) << stem << ": " << name << " differs from the kept copy at "
                                      << firstDifference(expected, computed);
  }
}

INSTANTIATE_TEST_SUITE_P(BundledProjects, Golden, ::testing::ValuesIn(bundledProjects()),
                         [](const ::testing::TestParamInfo<Project>& info) {
                           std::string name = info.param.dataFile.stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Every kept folder belongs to a bundled project: a renamed or removed
// example must take its outputs with it.
TEST(GoldenFolder, HoldsOnlyBundledProjects) {
  std::vector<std::string> stems;
  for (const Project& p : bundledProjects()) stems.push_back(p.dataFile.stem().string());
  for (const auto& entry : fs::directory_iterator(kGoldenFolder))
    EXPECT_NE(std::find(stems.begin(), stems.end(), entry.path().filename().string()), stems.end())
        << entry.path() << " has no bundled project";
}

}  // namespace
