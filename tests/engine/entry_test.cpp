// The run files: names.dat, the exported entry point, the report header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "header.h"
#include "korven/engine.h"
#include "korven/test/files.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using korven::test::ReadFile;
using korven::test::WriteFile;

// A fresh folder per test, made the current folder for the test's duration.
class RunFolder : public ::testing::Test {
 protected:
  // Each test starts with a copy of an example project named job.kvd in its own folder.
  void SetUp() override { fs::copy_file(korven::test::ExamplePath("sand-clay-english.kvd"), dir_ / "job.kvd"); }
  // Members are initialised in declaration order, so the temporary folder exists before `current_`
  // moves into it. They are destroyed in reverse order, so `current_` goes before `folder_`.
  korven::test::TempFolder folder_{"entry"};
  korven::test::CurrentFolder current_{folder_.path()};
  // A reference into `folder_`, valid for as long as the fixture lives.
  const fs::path& dir_ = folder_.path();
};

using IshaftFn = int (*)(int);

// Filled by `loadFunction` when a lookup fails, and printed by the failing assertion.
std::string loadError;

// The entry point is called as a function taking and returning an int.
IshaftFn loadEntry(const char* name) {
  return reinterpret_cast<IshaftFn>(testing_support::loadFunction(KORVEN_CALC_PATH, name, loadError));
}

const char* kNames = "2012.7.17\n0\njob.kvd\njob.kvo\njob.kvp\njob.kvr\n";

// Any request code other than 17 returns 1 and neither runs nor touches the outputs.
TEST_F(RunFolder, EntryPointRunsOnlyForRequestCode17) {
  IshaftFn ishaft = loadEntry("_ISHAFT");
  ASSERT_NE(ishaft, nullptr) << loadError;
  // The entry point must be exported both with and without the leading underscore.
  ASSERT_NE(loadEntry("ISHAFT"), nullptr);
  WriteFile("names.dat", kNames);
  WriteFile("job.kvo", "previous report");
  // Codes next to 17, and its negative, are all turned away.
  for (int code : {0, 16, 18, -17}) {
    EXPECT_EQ(ishaft(code), 1) << code;
    EXPECT_EQ(ReadFile("job.kvo"), "previous report");
    EXPECT_FALSE(fs::exists("job.kvp"));
  }
  // Code 17 runs the analysis, and its status must differ from the refusal value 1.
  int status = ishaft(17);
  EXPECT_NE(status, 1);
  std::string report = ReadFile("job.kvo");
  EXPECT_EQ(report.find("previous report"), std::string::npos);
  EXPECT_NE(report.find("  KORVEN for Windows, Version 2012.7.17   \n"), std::string::npos);
  EXPECT_NE(report.find("Name of input data file     : job.kvd\n"), std::string::npos);

  // A second run replaces the outputs instead of appending to them.
  ishaft(17);
  std::string again = ReadFile("job.kvo");
  // The same size as after the first run shows the report was replaced, not appended to. `find`
  // equal to `rfind` shows the heading appears once.
  EXPECT_EQ(again.size(), report.size());
  EXPECT_EQ(again.find("VERTICALLY LOADED DRILLED SHAFT ANALYSIS"),
            again.rfind("VERTICALLY LOADED DRILLED SHAFT ANALYSIS"));
  // The replaced files are gone: no temporary name keeps an old output.
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

TEST_F(RunFolder, BrokenRunRequestFilesFailWithoutHanging) {
  // Empty input makes any prompt reach end of input at once, so the call returns instead of
  // waiting.
  std::istringstream noInput("");
  std::ostringstream console;
  EXPECT_EQ(korven::runFromNamesFile("names.dat", noInput, &console), korven::kStatusNamesFile);  // missing
  WriteFile("names.dat", "2012.7.17\nnot a number\njob.kvd\njob.kvo\njob.kvp\njob.kvr\n");
  EXPECT_EQ(korven::runFromNamesFile("names.dat", noInput, &console), korven::kStatusNamesFile);
  // Only the first line is present.
  WriteFile("names.dat", "2012.7.17\n");
  EXPECT_EQ(korven::runFromNamesFile("names.dat", noInput, &console), korven::kStatusNamesFile);

  // Lines 3 to 6 cut short: the console prompts, and end of input fails the run.
  WriteFile("names.dat", "2012.7.17\n0\njob.kvd\n");
  std::ostringstream prompts;
  EXPECT_EQ(korven::runFromNamesFile("names.dat", noInput, &prompts), korven::kStatusNamesFile);
  EXPECT_NE(prompts.str().find("ENTER THE NAME FOR THE INPUT FILE\n ENTER >\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("job.kvo"));

  // Answered prompts name the input, report and plot files.
  WriteFile("names.dat", "2012.7.17\n0\nignored.kvd\nignored.kvo\n");
  std::istringstream answers("job.kvd\nout.kvo   \nout.kvp\n");
  std::ostringstream console2;
  korven::runFromNamesFile("names.dat", answers, &console2);
  EXPECT_NE(console2.str().find("ENTER A FILE NAME FOR YOUR GRAPHIC DATA FILE.\n ENTER >\n"), std::string::npos);
  EXPECT_TRUE(fs::exists("out.kvo"));
  EXPECT_TRUE(fs::exists("out.kvp"));
  // Input ended before a runtime-file name, so that file is placed next to the data file.
  EXPECT_TRUE(fs::exists("job.kvr"));  // no notes name was read: next to the data file
  EXPECT_FALSE(fs::exists("ignored.kvo"));
}

// A data file that is missing or a folder: the run fails with the system's
// reason, creates nothing and leaves the outputs of a previous run alone.
TEST_F(RunFolder, MissingDataFileLeavesEveryFileAsItWas) {
  WriteFile("job.kvo", "previous report");
  fs::create_directory("folder.kvd");
  // One name that does not exist and one that names a folder.
  for (const char* input : {"nowhere.kvd", "folder.kvd"}) {
    WriteFile("names.dat", std::string("2012.7.17\n0\n") + input + "\njob.kvo\njob.kvp\njob.kvr\n");
    std::istringstream noInput("");
    std::ostringstream console;
    EXPECT_EQ(korven::runFromNamesFile("names.dat", noInput, &console), korven::kStatusDataFile) << input;
    // The reason depends on the case: the folder exists and is reported as a directory, while the
    // missing name is reported as not found.
    EXPECT_NE(console.str().find(std::string(input) + ": " +
                                 (fs::exists(input) ? "is a directory" : "no such file or directory")),
              std::string::npos)
        << console.str();
    EXPECT_EQ(ReadFile("job.kvo"), "previous report");
    EXPECT_FALSE(fs::exists("job.kvp"));
    EXPECT_FALSE(fs::exists("job.kvr"));
  }
  EXPECT_FALSE(fs::exists("nowhere.kvd"));  // a missing input is not created
}

// names.dat itself: an output named like it (or like the data file, or two
// outputs alike) is refused before anything is written; an empty path line
// and CR-only line ends are named.
TEST_F(RunFolder, RunRequestFileIsNeverReplacedAndItsFaultsAreNamed) {
  // Each case must be refused before any file is written. Either refusal status is accepted.
  std::istringstream noInput("");
  struct Case {
    const char* names;
    const char* console;
  } cases[] = {
      {"2012.7.17\n0\njob.kvd\njob.kvo\nnames.dat\njob.kvr\n",
       "the plot data file names.dat would replace the run-request file names.dat"},
      {"2012.7.17\n0\njob.kvd\njob.kvo\njob.kvp\n./names.dat\n", "would replace the run-request file"},
      {"2012.7.17\n0\njob.kvd\njob.kvd\njob.kvp\njob.kvr\n", "the output report job.kvd is the data file itself"},
      {"2012.7.17\n0\njob.kvd\njob.kvo\njob.kvo\njob.kvr\n",
       "the plot data file and the output report are the same file job.kvo"},
      {"2012.7.17\n0\njob.kvd\n\njob.kvp\njob.kvr\n", "LINE 4 OF THE RUN-REQUEST FILE names.dat (THE OUTPUT REPORT) IS EMPTY"},
      {"2012.7.17\r0\rjob.kvd\rjob.kvo\rjob.kvp\rjob.kvr\r", "CARRIAGE RETURN ALONE (CR LINE ENDS)"},
  };
  const std::string project = ReadFile("job.kvd");
  for (const Case& c : cases) {
    WriteFile("names.dat", c.names);
    std::ostringstream console;
    const int status = korven::runFromNamesFile("names.dat", noInput, &console);
    EXPECT_TRUE(status == korven::kStatusFileOpen || status == korven::kStatusNamesFile) << c.names << status;
    EXPECT_NE(console.str().find(c.console), std::string::npos) << console.str();
    // names.dat and the data file must be unchanged, and none of the three outputs may exist.
    EXPECT_EQ(ReadFile("names.dat"), c.names);
    EXPECT_EQ(ReadFile("job.kvd"), project);
    EXPECT_FALSE(fs::exists("job.kvo") || fs::exists("job.kvp") || fs::exists("job.kvr")) << c.names;
  }
}

TEST_F(RunFolder, MalformedDataFileIsReportedWithLineAndValue) {
  WriteFile("job.kvd", "T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1\n1 0 100 2 3\n1 10\n0.0 11O 30 0.0 10 0 0 1 1\n");
  korven::RunFiles files{"job.kvd", "job.kvo", "job.kvp", "job.kvr", {}};
  EXPECT_EQ(korven::runAnalysis(files), korven::kStatusDataFile);
  // The reader's message goes into the runtime file, naming the line, the position of the value
  // and its text.
  std::string notes = ReadFile("job.kvr");
  EXPECT_NE(notes.find("Line 7, value 2 (\"11O\"): GAMMA of top row of layer 1 must be a number."),
            std::string::npos)
      << notes;
}

TEST_F(RunFolder, OutputFolderThatDoesNotExistFailsCleanly) {
  // The report's folder does not exist, so opening it fails and the run ends with the file-open
  // status.
  korven::RunFiles files{"job.kvd", "no/such/dir/job.kvo", "job.kvp", "job.kvr", {}};
  EXPECT_EQ(korven::runAnalysis(files), korven::kStatusFileOpen);
}

TEST(ReportHeader, BannerFileLinesAndDateBlock) {
  // A fixed time makes the date block exact. `tm_mon` counts from 0, so 2 prints as the third
  // month's name.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 7;
  when.tm_min = 8;
  when.tm_sec = 9;
  std::ostringstream out;
  // The version text is cut to 12 characters. The directory of the data file is printed once on
  // the path line, and each file line shows only a name and extension, whatever folder the file
  // was given in.
  korven::writeReportHeader(out, "2012.7.17-extra-long", "C:\\Projects\\Bent 4\\job.kvd", "D:\\out\\job.kvo",
                            "job.kvp", "notes/job.kvr", when);
  // Both rules are 73 characters wide, indented by five spaces.
  const std::string eq(73, '='), hy(73, '-');
  std::string expected = "     " + eq + "\n\n" +
                         "                      KORVEN for Windows, Version 2012.7.17-ex\n\n"
                         "                    VERTICALLY LOADED DRILLED SHAFT ANALYSIS\n\n"
                         "     " + eq + "\n\n\n" +
                         "     Path to file locations      : C:\\Projects\\Bent 4\\\n"
                         "     Name of input data file     : job.kvd\n"
                         "     Name of output file         : job.kvo\n"
                         "     Name of plot output file    : job.kvp\n"
                         "     Name of runtime file        : job.kvr\n\n\n"
                         "     " + hy + "\n" +
                         "                          Time and Date of Analysis\n"
                         "     " + hy + "\n\n" +
                         "               Date:  March 05, 2026     Time:  07:08:09\n\n";
  EXPECT_EQ(out.str(), expected);

  // `tm_mon` 12 is outside 0 to 11, so the date line is left out and the header ends after the
  // lower rule.
  when.tm_mon = 12;  // outside January to December: no date line
  std::ostringstream odd;
  korven::writeReportHeader(odd, "v", "a.kvd", "a.kvo", "a.kvp", "a.kvr", when);
  const std::string tail = std::string("\n     ") + hy + "\n\n\n";
  EXPECT_EQ(odd.str().substr(odd.str().size() - tail.size()), tail);
}

TEST(ReportHeader, PathPartsAndVersionText) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\work\\pile.kvd", "C:", "\\work\\", "pile", ".kvd"},
      {"work/pile.kvd", "", "work/", "pile", ".kvd"},
      {"pile.kvd", "", "", "pile", ".kvd"},
      {"pile.report", "", "", "pile", ".repo"},   // extension cut to 5 characters, dot included
      {"/home/eng/pile", "", "/home/eng/", "pile", ""},
      {"my pile .kvd  ", "", "", "my pile", ".kvd"},
  };
  for (const auto& c : cases) {
    // Surrounding spaces are trimmed from the name and the extension, and an extension keeps at
    // most 5 characters, its dot included.
    auto parts = korven::splitPath(c.path);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.directory, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.ext) << c.path;
  }
  // `versionText` pads a shorter text with spaces or cuts a longer one, so the result is 12
  // characters either way: here 9 characters plus 3 spaces.
  EXPECT_EQ(korven::versionText("2012.7.17"), "2012.7.17   ");
  EXPECT_EQ(korven::versionText("1234567890123456"), "123456789012");
}

}  // namespace

namespace {

// A locale with a decimal comma and thousands grouping, as a desktop
// application may install for the whole process.
struct CommaDecimal : std::numpunct<char> {
  // With this facet, 1234.5 would print as "1.234,5" on a stream that takes the global locale.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(RunFolder, RunFilesAreTheSameWhateverTheProcessLocale) {
  std::tm when{};
  // `tm_year` counts years from 1900. The time is fixed so that both runs print the same date
  // block.
  when.tm_year = 126;
  when.tm_mon = 0;
  when.tm_mday = 1;
  korven::RunOptions options;
  options.when = when;
  // Runs the project into outputs named after `stem`, then returns the report, the plot data and
  // the runtime file joined in that order.
  auto runInto = [&](const std::string& stem) {
    korven::RunFiles files{"job.kvd", stem + ".kvo", stem + ".kvp", stem + ".kvr", dir_};
    korven::runAnalysis(files, options);
    return ReadFile(stem + ".kvo") + ReadFile(stem + ".kvp") + ReadFile(stem + ".kvr");
  };
  const std::string plain = runInto("classic");
  // The comma locale is made global only for the second run. Streams created during that run take
  // it unless the code sets the locale itself.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string comma = runInto("comma");
  std::locale::global(previous);
  // Guards against both runs producing almost nothing, which would make the comparison
  // meaningless.
  ASSERT_GT(plain.size(), 1000u);
  // The report names its own files; compare everything after the file lines.
  auto body = [](const std::string& s) { return s.substr(s.find("Time and Date of Analysis")); };
  EXPECT_EQ(body(plain), body(comma));
}

}  // namespace
