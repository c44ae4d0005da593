// A run taken up again from its files (recallRun): its results are those of
// the run on disk only while the run files are there and are what the data
// file's analysis gives; files older than the data file are told apart;
// taking the run up writes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "korven/engine.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class RecallRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("korven-recall-test-" + std::to_string(testing_support::processId()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // An example project analysed in the test's folder, with the time of the
  // run fixed.
  korven::RunFiles Analysed(const std::string& example, korven::RunResults* results = nullptr) {
    const fs::path input = dir / example;
    fs::copy_file(fs::path(KORVEN_EXAMPLES) / example, input);
    korven::RunFiles files{input, fs::path(input).replace_extension(".kvo"), fs::path(input).replace_extension(".kvp"),
                           fs::path(input).replace_extension(".kvr"), dir};
    korven::RunOptions options;
    options.results = results;
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    options.when = when;
    EXPECT_TRUE(korven::analyse(files, options).outputsWritten);
    return files;
  }

  fs::path dir;
};

TEST_F(RecallRun, GivesTheResultsAndTheTimeOfTheRunOnDisk) {
  korven::RunResults ran;
  const korven::RunFiles files = Analysed("sand-clay-english.kvd", &ran);
  fs::remove(dir / "TZDATA.DAT");
  const korven::RecordedRun run = korven::recallRun(files);
  ASSERT_TRUE(run.current) << run.problem;
  EXPECT_EQ(run.outcome.status, korven::kStatusOk);
  ASSERT_TRUE(run.when.has_value());
  EXPECT_EQ(run.when->tm_year, 2024 - 1900);
  EXPECT_EQ(run.when->tm_mon, 2);
  EXPECT_EQ(run.when->tm_mday, 5);
  EXPECT_EQ(run.when->tm_hour, 14);
  EXPECT_EQ(run.when->tm_min, 7);
  EXPECT_EQ(run.when->tm_sec, 9);
  // The same results as the run itself gave.
  ASSERT_EQ(run.results.diameters.size(), ran.diameters.size());
  for (size_t i = 0; i < ran.diameters.size(); ++i) {
    EXPECT_EQ(run.results.diameters[i].designRow, ran.diameters[i].designRow);
    ASSERT_EQ(run.results.diameters[i].rows.size(), ran.diameters[i].rows.size());
    EXPECT_EQ(run.results.diameters[i].rows.back().total, ran.diameters[i].rows.back().total);
  }
  ASSERT_TRUE(run.results.mostEfficient.has_value());
  EXPECT_EQ(run.results.mostEfficient->length, ran.mostEfficient->length);
  // Taking the run up wrote nothing: not even the t-z listing.
  EXPECT_FALSE(fs::exists(dir / "TZDATA.DAT"));
}

TEST_F(RecallRun, AFailedRunIsTakenUpWithItsReason) {
  const fs::path input = dir / "short.kvd";
  fs::copy_file(fs::path(KORVEN_TEST_DATA) / "capacity-need-another-layer.kvd", input);
  korven::RunFiles files{input, dir / "short.kvo", dir / "short.kvp", dir / "short.kvr", dir};
  const korven::RunOutcome ran = korven::analyse(files);
  ASSERT_TRUE(ran.outputsWritten);
  ASSERT_EQ(ran.status, korven::kStatusNeedAnotherLayer);
  const korven::RecordedRun run = korven::recallRun(files);
  ASSERT_TRUE(run.current) << run.problem;
  EXPECT_EQ(run.outcome.status, korven::kStatusNeedAnotherLayer);
  EXPECT_EQ(run.outcome.reason, ran.reason);
}

// Each way the run files can fail to be those of the data file, and the file
// the problem names.
TEST_F(RecallRun, RefusesRunFilesThatAreNotThoseOfTheDataFile) {
  const korven::RunFiles files = Analysed("clay-sand-si-lrfd.kvd");
  const std::string report = slurp(files.report), plot = slurp(files.plot), notes = slurp(files.notes);
  const auto restore = [&] {
    write(files.report, report);
    write(files.plot, plot);
    write(files.notes, notes);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* named;
    bool current;  // the results are still those of the files
  };
  const auto later = fs::file_time_type::clock::now() + std::chrono::seconds(10);
  const Case cases[] = {
      {"plot data file missing", [&] { fs::remove(files.plot); }, "clay-sand-si-lrfd.kvp is missing", false},
      {"data file saved after the run", [&] { fs::last_write_time(files.input, later); },
       "clay-sand-si-lrfd.kvo is older than clay-sand-si-lrfd.kvd", true},
      {"a figure of the report changed",
       [&] {
         std::string r = report;
         r.replace(r.rfind("0"), 1, "1");
         write(files.report, r);
       },
       "clay-sand-si-lrfd.kvo is not what the analysis", false},
      {"report cut after its head",
       [&] { write(files.report, report.substr(0, report.find("Time and Date of Analysis"))); },
       "clay-sand-si-lrfd.kvo is not what the analysis", false},
      {"plot data of another run", [&] { write(files.plot, plot + " 0.100E+01\n"); },
       "clay-sand-si-lrfd.kvp is not what the analysis", false},
      {"run notes changed", [&] { write(files.notes, notes + "\n WARNING\n"); },
       "clay-sand-si-lrfd.kvr is not what the analysis", false},
      {"plot data file far longer than the run's", [&] { write(files.plot, plot + std::string(1 << 20, ' ')); },
       "clay-sand-si-lrfd.kvp is not what the analysis", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore();
    fs::last_write_time(files.input, fs::last_write_time(files.report) - std::chrono::seconds(10));
    const korven::RecordedRun before = korven::recallRun(files);
    ASSERT_TRUE(before.current && !before.older) << before.problem;
    c.change();
    const korven::RecordedRun run = korven::recallRun(files);
    EXPECT_EQ(run.current, c.current);
    EXPECT_EQ(run.older, c.current);  // the one case whose files still agree is the older one
    EXPECT_NE(run.problem.find(c.named), std::string::npos) << run.problem;
  }
}

// The report's head may name the files differently (the application writes
// absolute paths into names.dat) and carry another time: only what follows
// it is held against the analysis.
TEST_F(RecallRun, TheReportHeadMayNameTheFilesDifferently) {
  const korven::RunFiles files = Analysed("sand-uplift-si-asd.kvd");
  std::string report = slurp(files.report);
  const std::string from = "Name of input data file     : ";
  const size_t at = report.find(from);
  ASSERT_NE(at, std::string::npos);
  report.insert(at + from.size(), "renamed-");
  write(files.report, report);
  EXPECT_TRUE(korven::recallRun(files).current);

  // A date line that cannot be read leaves the time of the run unknown.
  const size_t date = report.find("Date:  ");
  ASSERT_NE(date, std::string::npos);
  report.replace(date, 7 + 5, "Date:  Smarch");
  write(files.report, report);
  const korven::RecordedRun run = korven::recallRun(files);
  EXPECT_TRUE(run.current);
  EXPECT_FALSE(run.when.has_value());
}

}  // namespace
