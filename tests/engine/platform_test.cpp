// What differs between Linux and Windows, run on both (on Windows under
// Wine): which paths name one file, names and titles outside ASCII through
// the runner, and, on Windows, names spelled the Windows way and outputs that
// another program holds open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "korven/engine.h"
#include "korven/platform/files.h"
#include "korven/test/files.h"
#include "process_support.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

using korven::test::ExamplePath;
using korven::test::ReadFile;

// A path from UTF-8 text, on every system.
fs::path utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

class PlatformFolder : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "sub"); }
  korven::test::TempFolder folder_{"platform"};
  const fs::path& dir_ = folder_.path();
};

TEST_F(PlatformFolder, EverySpellingOfOneFileIsThatFile) {
  fs::copy_file(ExamplePath("sand-clay-english.kvd"), dir_ / "a.kvd");
  fs::copy_file(dir_ / "a.kvd", dir_ / "b.kvd");
  fs::create_hard_link(dir_ / "a.kvd", dir_ / "sub" / "linked.kvd");
  struct Case {
    fs::path a, b;
    bool same;
  };
  std::vector<Case> cases = {
      {dir_ / "a.kvd", dir_ / "sub" / ".." / "a.kvd", true},
      {dir_ / "a.kvd", dir_ / "sub" / "linked.kvd", true},  // a hard link
      {dir_ / "a.kvd", dir_ / "b.kvd", false},               // a copy
      {dir_ / "a.kvd", dir_ / "sub", false},
      // Names that differ in case only, the file existing or not.
      {dir_ / "a.kvd", dir_ / "A.KVD", kNamesIgnoreCase},
      {dir_ / "new.kvo", dir_ / "sub" / ".." / "NEW.kvo", kNamesIgnoreCase},
      {dir_ / "new.kvo", dir_ / "sub" / ".." / "new.kvo", true},
      {dir_ / "new.kvo", dir_ / "new.kvp", false},
      // A file in a folder that is not there either.
      {dir_ / "none" / "new.kvo", dir_ / "sub" / ".." / "none" / "new.kvo", true},
      {dir_ / "none" / "new.kvo", dir_ / "sub" / "none" / "new.kvo", false},
  };
#if defined(_WIN32)
  // Backslashes, and the absolute path with its drive letter.
  const std::wstring absolute = fs::absolute(dir_).wstring();
  ASSERT_EQ(absolute.substr(1, 2), L":\\");
  cases.push_back({dir_ / "a.kvd", fs::path(absolute + L"\\sub\\..\\a.kvd"), true});
  cases.push_back({dir_ / "a.kvd", fs::path(absolute.substr(0, 1) + L":/" + absolute.substr(3) + L"/A.kvd"), true});
#else
  fs::create_symlink(dir_ / "a.kvd", dir_ / "sub" / "symbolic.kvd");
  cases.push_back({dir_ / "a.kvd", dir_ / "sub" / "symbolic.kvd", true});
  // A new file in a folder reached through a symbolic link.
  fs::create_directory_symlink(dir_ / "sub", dir_ / "folder-link");
  cases.push_back({dir_ / "sub" / "new.kvo", dir_ / "folder-link" / "new.kvo", true});
  cases.push_back({dir_ / "sub" / "new.kvo", dir_ / "folder-link" / "new.kvp", false});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.string() + " | " + c.b.string());
    EXPECT_EQ(korven::samePath(c.a, c.b), c.same);
    EXPECT_EQ(korven::samePath(c.b, c.a), c.same);
  }
  // Existing files are known by their identity (device or volume, and file
  // number), shared by their links.
  EXPECT_EQ(korven::files::fileKey(dir_ / "a.kvd").rfind("#", 0), 0u);
  EXPECT_EQ(korven::files::fileKey(dir_ / "a.kvd"), korven::files::fileKey(dir_ / "sub" / "linked.kvd"));
  EXPECT_NE(korven::files::fileKey(dir_ / "a.kvd"), korven::files::fileKey(dir_ / "b.kvd"));
}

// A data file whose name and title are not ASCII runs like any other: the
// runner finds it under its name, writes the outputs under the same name,
// and says so in UTF-8; the report names the file and shows the title as
// written.
TEST_F(PlatformFolder, NamesAndTitlesOutsideAscii) {
  const std::string stem = "Br\xC3\xBC" "cke \xE2\x80\x93 \xC4\x85\xC4\x99";   // "Brücke – ąę"
  const std::string title = "Pfeiler S\xC3\xBC" "d \xE2\x80\x93 \xCE\xB1\xCE\xB2";  // "Pfeiler Süd – αβ"
  std::string project = ReadFile(ExamplePath("sand-clay-english.kvd"));
  project.replace(0, project.find('\r'), title);
  { std::ofstream(dir_ / utf8Path(stem + ".kvd"), std::ios::binary) << project; }

  const testing_support::ProgramRun r = testing_support::runProgram(KORVEN_CLI_PATH, "run \"" + stem + ".kvd\"", dir_);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "OK     " + stem + ".kvd: ok; report " + stem + ".kvo\n");
  for (const char* extension : {".kvo", ".kvp", ".kvr"})
    EXPECT_TRUE(fs::exists(dir_ / utf8Path(stem + extension))) << extension;
  const std::string report = ReadFile(dir_ / utf8Path(stem + ".kvo"));
  EXPECT_NE(report.find("     Name of input data file     : " + stem + ".kvd\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\n     " + title + " "), std::string::npos);
}

// Text written in pieces to a console is decoded up to the last complete
// character; the bytes of an unfinished one wait for the next piece.
TEST(ConsoleText, UnfinishedCharacterAtTheEnd) {
  const struct {
    const char* text;
    std::size_t unfinished;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"a\xC3", 1},
      {"a\xC3\xA9", 0},
      {"\xE2\x80", 2},
      {"x\xE2\x80\x94", 0},
      {"\xF0\x9F\x98", 3},
      {"\xF0\x9F\x98\x80", 0},
      {"\x80\x80\x80", 0},  // stray continuation bytes: nothing to wait for
      {"\xC3\xA9\xE2", 1},
      {"\xE9", 1},          // may begin a three-byte character: it waits
      {"\xFC", 0},          // begins none: an 8-bit code page's letter
  };
  for (const auto& c : cases)
    EXPECT_EQ(korven::unfinishedCharacterBytes(c.text), c.unfinished) << testing::PrintToString(std::string(c.text));
}

#if defined(_WIN32)

// Names spelled the Windows way: backslashes, another case, the drive
// letter. A batch runs a data file once however it is spelled, and two data
// files whose outputs differ in case only do not both run.
TEST_F(PlatformFolder, WindowsSpellingsOfOneDataFile) {
  fs::copy_file(ExamplePath("clay-sand-si-lrfd.kvd"), dir_ / "site.kvd");
  const std::string absolute = fs::absolute(dir_).string();
  const testing_support::ProgramRun r = testing_support::runProgram(
      KORVEN_CLI_PATH, "run -j 2 site.kvd .\\SITE.KVD sub\\..\\Site.kvd " + absolute + "\\site.kvd", dir_);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "OK     site.kvd: ok; report site.kvo\n");
  for (const std::string& spelling : std::vector<std::string>{".\\SITE.KVD", "sub\\..\\Site.kvd", absolute + "\\site.kvd"})
    EXPECT_NE(r.err.find("korven: " + spelling + " is the same data file as site.kvd; it is analysed once"),
              std::string::npos)
        << r.err;

  fs::copy_file(dir_ / "site.kvd", dir_ / "SITE.dat");
  fs::remove(dir_ / "site.kvo");
  const testing_support::ProgramRun clash = testing_support::runProgram(KORVEN_CLI_PATH, "run site.kvd SITE.dat", dir_);
  EXPECT_EQ(clash.exitCode, 1);
  EXPECT_NE(clash.err.find("FAILED SITE.dat: its output SITE.kvo would replace that of site.kvd"), std::string::npos)
      << clash.err;
}

// Windows' command shells leave wildcards to the program: the runner expands
// them to the files they match, in name order.
TEST_F(PlatformFolder, WildcardsStandForTheFilesTheyMatch) {
  for (const char* name : {"b.kvd", "a.kvd"})
    fs::copy_file(ExamplePath("clay-sand-si-lrfd.kvd"), dir_ / "sub" / name);
  fs::create_directory(dir_ / "sub" / "folder.kvd");  // folders are not data files
  const testing_support::ProgramRun r = testing_support::runProgram(KORVEN_CLI_PATH, "run sub\\*.kvd none*.kvd", dir_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "OK     sub\\a.kvd: ok; report sub\\a.kvo\nOK     sub\\b.kvd: ok; report sub\\b.kvo\n");
  EXPECT_NE(r.err.find("FAILED none*.kvd: "), std::string::npos) << r.err;  // matches nothing
}

// An output that another program holds open (a report open in a
// spreadsheet) cannot be replaced: the run says so and all three outputs stay
// as they were, also when the program lets others write the file but not
// delete it, which only the last step of a replacement would have found.
TEST_F(PlatformFolder, OutputHeldOpenByAnotherProgram) {
  fs::copy_file(ExamplePath("clay-sand-si-lrfd.kvd"), dir_ / "site.kvd");
  ASSERT_EQ(testing_support::runProgram(KORVEN_CLI_PATH, "run site.kvd", dir_).exitCode, 0);
  const struct {
    const char* file;
    DWORD sharing;
  } holds[] = {{"site.kvp", FILE_SHARE_READ}, {"site.kvr", FILE_SHARE_READ | FILE_SHARE_WRITE}};
  for (const auto& hold : holds) {
    SCOPED_TRACE(hold.file);
    const std::vector<std::string> before = {ReadFile(dir_ / "site.kvo"), ReadFile(dir_ / "site.kvp"), ReadFile(dir_ / "site.kvr")};
    const HANDLE held = CreateFileW((dir_ / hold.file).c_str(), GENERIC_READ, hold.sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // A changed project (its title), so that a replaced output would show.
    std::string project = ReadFile(dir_ / "site.kvd");
    project.replace(0, project.find('\r'), std::string("Held open: ") + hold.file);
    { std::ofstream(dir_ / "site.kvd", std::ios::binary) << project; }
    const testing_support::ProgramRun r = testing_support::runProgram(KORVEN_CLI_PATH, "run site.kvd", dir_);
    CloseHandle(held);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("FAILED site.kvd: " + std::string(hold.file) + ": "), std::string::npos) << r.err;
    int k = 0;
    for (const char* output : {"site.kvo", "site.kvp", "site.kvr"})
      EXPECT_TRUE(ReadFile(dir_ / output) == before[k++]) << output << " was replaced";
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_FALSE(korven::files::isTemporaryName(entry.path().filename().string())) << entry.path();
  }
  // Once it is closed, the next run replaces them.
  EXPECT_EQ(testing_support::runProgram(KORVEN_CLI_PATH, "run site.kvd", dir_).exitCode, 0);
}

#endif

}  // namespace
