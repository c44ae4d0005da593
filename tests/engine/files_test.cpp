// The replacement of output files, the bounded reads and the terminal text
// of korven/platform, below the commands that use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <thread>
#endif

#include "korven/platform/files.h"
#include "korven/platform/terminal.h"
#include "korven/test/files.h"

namespace fs = std::filesystem;
using korven::files::Replacement;

namespace {

using korven::test::ReadFile;
using korven::test::WriteFile;

class Files : public ::testing::Test {
 protected:
  // The names in `dir` that are not `expected`.
  static std::vector<std::string> others(const fs::path& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (std::find(expected.begin(), expected.end(), e.path().filename().string()) == expected.end())
        names.push_back(e.path().filename().string());
    return names;
  }

  korven::test::TempFolder folder_{"files"};
  const fs::path& root_ = folder_.path();
};

// The two ways of keeping a file being written (unnamed where the file
// system allows it, named otherwise) replace a set alike: new files and old
// ones, permissions and symbolic links kept, nothing else left.
TEST_F(Files, ASetTakesItsPlacesTogether) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary files" : "unnamed temporary files");
    const fs::path dir = root_ / (named ? "named" : "unnamed");
    fs::create_directories(dir / "elsewhere");
    WriteFile(dir / "old.txt", "old");
    WriteFile(dir / "elsewhere" / "target.txt", "old target");
#if !defined(_WIN32)
    fs::permissions(dir / "old.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("elsewhere/target.txt", dir / "link.txt");
#else
    WriteFile(dir / "link.txt", "");  // no symbolic links here: a plain file
#endif
    Replacement set({.durable = named, .namedTemporaries = named});
    ASSERT_TRUE(set.write(dir / "old.txt", "new"));
    ASSERT_TRUE(set.write(dir / "fresh.txt", "fresh"));
    ASSERT_TRUE(set.begin(dir / "link.txt"));
    ASSERT_TRUE(set.append("new "));
    ASSERT_TRUE(set.append("target"));
    // Nothing has its place before the commit.
    EXPECT_EQ(ReadFile(dir / "old.txt"), "old");
    EXPECT_FALSE(fs::exists(dir / "fresh.txt"));
    ASSERT_TRUE(set.commit()) << set.error();
    EXPECT_EQ(ReadFile(dir / "old.txt"), "new");
    EXPECT_EQ(ReadFile(dir / "fresh.txt"), "fresh");
#if !defined(_WIN32)
    EXPECT_EQ(fs::status(dir / "old.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadFile(dir / "elsewhere" / "target.txt"), "new target");
#else
    EXPECT_EQ(ReadFile(dir / "link.txt"), "new target");
#endif
    EXPECT_EQ(others(dir, {"old.txt", "fresh.txt", "link.txt", "elsewhere"}), std::vector<std::string>{});
  }
}

// When one file of a set cannot take its place, the files already put in
// place get their old content back (where the system can swap two names:
// not on Windows, where the failure names them), and nothing of the set is
// left.
#if !defined(_WIN32)
TEST_F(Files, AFailureInTheMiddleOfACommitPutsTheOldFilesBack) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary files" : "unnamed temporary files");
    const fs::path dir = root_ / (named ? "named" : "unnamed");
    fs::create_directories(dir / "gone");
    WriteFile(dir / "a.txt", "old a");
    Replacement set({.namedTemporaries = named});
    ASSERT_TRUE(set.write(dir / "a.txt", "new a"));
    ASSERT_TRUE(set.write(dir / "new.txt", "new"));
    ASSERT_TRUE(set.write(dir / "gone" / "b.txt", "new b"));
    fs::remove_all(dir / "gone");  // its folder vanishes before the commit
    EXPECT_FALSE(set.commit());
    EXPECT_NE(set.error().find("gone/b.txt"), std::string::npos) << set.error();
    EXPECT_EQ(ReadFile(dir / "a.txt"), "old a");
    EXPECT_FALSE(fs::exists(dir / "new.txt"));
    EXPECT_EQ(others(dir, {"a.txt"}), std::vector<std::string>{});
  }
}
#endif

#if defined(_WIN32)
// A file open cannot be replaced on Windows, and every look at a file there
// (its identity, whether it may be written) opens it for a moment: another
// job of a batch looking at the TZDATA.DAT it shares with this one. The
// replacement waits for such a look to end instead of failing.
TEST_F(Files, AnOldFileLookedAtForAMomentIsReplacedOnceLetGo) {
  WriteFile(root_ / "TZDATA.DAT", "old");
  Replacement set;
  ASSERT_TRUE(set.write(root_ / "TZDATA.DAT", "new"));
  const HANDLE look = ::CreateFileW((root_ / "TZDATA.DAT").c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(look, INVALID_HANDLE_VALUE);
  std::thread letGo([look] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ::CloseHandle(look);
  });
  const bool committed = set.commit();
  letGo.join();
  ASSERT_TRUE(committed) << set.error();
  EXPECT_EQ(ReadFile(root_ / "TZDATA.DAT"), "new");
  EXPECT_EQ(others(root_, {"TZDATA.DAT"}), std::vector<std::string>{});
}
#endif

// The outputs of a set are told apart by the places they replace, not by
// the files there now: another program that replaces those files while the
// set is begun (freeing a file number that a new file then takes) cannot make
// two outputs look like one. Here the old report becomes the run notes
// between the two looks, as a reused file number would make it seem.
TEST_F(Files, OutputsMovedAboutMeanwhileAreNoSameFile) {
  fs::create_directories(root_ / "sub");
  WriteFile(root_ / "a.kvo", "old report\n");
  Replacement set;
  ASSERT_TRUE(set.write(root_ / "a.kvo", "new report\n")) << set.error();
  fs::rename(root_ / "a.kvo", root_ / "a.kvr");
  ASSERT_TRUE(set.write(root_ / "a.kvr", "new notes\n")) << set.error();
  ASSERT_TRUE(set.commit()) << set.error();
  EXPECT_EQ(ReadFile(root_ / "a.kvo"), "new report\n");
  EXPECT_EQ(ReadFile(root_ / "a.kvr"), "new notes\n");
  // One place under two spellings is one file still.
  Replacement twice;
  ASSERT_TRUE(twice.write(root_ / "a.kvo", "x"));
  EXPECT_FALSE(twice.write(root_ / "sub" / ".." / "a.kvo", "y"));
  EXPECT_NE(twice.error().find("it is the same file as"), std::string::npos) << twice.error();
}

// The place a path names, whatever its spelling, and what no output may
// replace whatever leads to it.
TEST_F(Files, PlacesAndKeptFiles) {
  using korven::files::Links;
  using korven::files::placeKey;
  fs::create_directories(root_ / "sub");
  WriteFile(root_ / "a.kvd", "data");
  WriteFile(root_ / "names.dat", "request");
  fs::create_hard_link(root_ / "a.kvd", root_ / "hard.kvd");
  EXPECT_EQ(placeKey(root_ / "a.kvo"), placeKey(root_ / "sub" / ".." / "a.kvo"));
  EXPECT_NE(placeKey(root_ / "a.kvd"), placeKey(root_ / "hard.kvd"));  // a hard link is another place
  EXPECT_NE(placeKey(root_ / "a.kvo"), placeKey(root_ / "a.kvr"));
  struct Case {
    fs::path path;
    const char* kept;     // keptFile
    const char* project;  // projectFile
  };
  std::vector<Case> cases = {
      {root_ / "b.kvd", "the data file b.kvd", "the data file b.kvd"},  // not there yet
      {root_ / "B.KVD", "the data file B.KVD", "the data file B.KVD"},
      {root_ / "names.dat", "the run-request file names.dat", "the run-request file names.dat"},
      {root_ / "Names.Dat", "the run-request file Names.Dat", "the run-request file Names.Dat"},
      {root_ / "a.kvo", "", "the report a.kvo"},
      {root_ / "a.json", "", "the JSON file a.json"},
      {root_ / "load-test.CSV", "", "the CSV file load-test.CSV"},
      {root_ / "TZDATA.DAT", "", "the t-z listing TZDATA.DAT"},
      {root_ / "a-skin.png", "", ""},
      {root_ / ".kvd", "", ""},
  };
#if !defined(_WIN32)
  fs::create_symlink("names.dat", root_ / "x.kvr");
  fs::create_symlink("a.kvo", root_ / "p.png");
  fs::create_symlink("../a.kvd", root_ / "sub" / "q.png");
  cases.push_back({root_ / "x.kvr", "the run-request file names.dat", "the run-request file names.dat"});
  cases.push_back({root_ / "p.png", "", "the report a.kvo"});
  cases.push_back({root_ / "sub" / "q.png", "the data file a.kvd", "the data file a.kvd"});
  // A link is followed to the place it leads to, unless the name is taken
  // as it stands.
  EXPECT_EQ(placeKey(root_ / "p.png"), placeKey(root_ / "a.kvo"));
  EXPECT_EQ(placeKey(root_ / "sub" / "q.png"), placeKey(root_ / "a.kvd"));
  EXPECT_NE(placeKey(root_ / "p.png", Links::AsNamed), placeKey(root_ / "a.kvo"));
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(korven::files::keptFile(c.path), c.kept) << c.path;
    EXPECT_EQ(korven::files::projectFile(c.path), c.project) << c.path;
  }
}

// Reads stop at their bound, also for a file that is exactly that large.
TEST_F(Files, ReadsAreBounded) {
  WriteFile(root_ / "f", std::string(100, 'x'));
  std::string text;
  EXPECT_EQ(korven::files::readFile(root_ / "f", text, 100), "");
  EXPECT_EQ(text.size(), 100u);
  EXPECT_EQ(korven::files::readFile(root_ / "f", text, 99), "is larger than 99 bytes; no file Korven reads is that large");
  EXPECT_EQ(text, "");
  EXPECT_EQ(korven::files::readFile(root_ / "none", text), "no such file or directory");
  EXPECT_EQ(korven::files::readFile(root_, text), "is a directory");
  EXPECT_EQ(korven::files::sentence("is a directory"), "It is a directory.");
  EXPECT_EQ(korven::files::sentence("no such file or directory"), "No such file or directory.");
}

TEST(TerminalText, ShowsControlsAsTextAndKeepsPrintableText) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text, 12.5 m\n", "plain text, 12.5 m\n"},
      {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
      {"over\rwrite\bX\x7f", "over\\x0Dwrite\\x08X\\x7F"},
      {"tab\there", "tab\there"},
      {"Pf\xc3\xa4hle \xe2\x80\x94 ok", "Pf\xc3\xa4hle \xe2\x80\x94 ok"},  // UTF-8 stays
      {"\xc2\x9b" "2J", "\\u009b2J"},                                      // a C1 control in UTF-8
      {"latin-1 \xe4 and \x9b", "latin-1 \\xE4 and \\x9B"},                // bytes that are not UTF-8
      {"cut \xe2\x80", "cut \\xE2\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(korven::files::terminalText(c.in), c.out) << c.in;
  // Within one line (a file name on a status line) line feeds and tabs are
  // escaped too: a name cannot begin a line of its own.
  EXPECT_EQ(korven::files::terminalLine("x\nFAILED y.kvd"), "x\\x0AFAILED y.kvd");
  EXPECT_EQ(korven::files::terminalLine("a\tb\r\n\x1b"), "a\\x09b\\x0D\\x0A\\x1B");
  EXPECT_EQ(korven::files::terminalLine("Pf\xc3\xa4hle.kvd"), "Pf\xc3\xa4hle.kvd");
}

}  // namespace
