/*
 * Tests for TProjectModel: the defaults of a new project, the material table each soil type puts
 * on a layer row, unit-system conversion, modified-state tracking, opening damaged or cut data
 * text, and saving to disk. Each test builds its own model. Example data comes through ExamplePath
 * and ReadFile, and the save tests work inside a TempFolder, where the entry count shows whether a
 * file was left behind. A failed open returns its message as a string. A failed save throws
 * SaveError, which SaveMessage or a try block turns into text to compare.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "korven/app/project.h"
#include "korven/test/files.h"
#include "korven/units/numtext.h"
#include "korven/units/units.h"

namespace korven::app {
namespace {

namespace fs = std::filesystem;

using test::ExamplePath;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The function-local static reads the example file once, and every later call returns the same
// text; tests that damage it edit their own copy.
const std::string& Example() {
  static const std::string text = ReadFile(ExamplePath("sand-clay-english.kvd"));
  return text;
}

// A new project starts with ILRFD 2, the side-resistance column hidden and the non-LRFD layer
// comments, which together match what SetDesignMethod(2) sets later in this file.
TEST(Project, NewProjectHasTheDefaults) {
  TProjectModel model;
  const TProgramData& d = model.Data();
  EXPECT_EQ(d.FileName, "NewShaft.kvd");
  EXPECT_EQ(d.TITLE, "New Pile");
  EXPECT_EQ(d.IUNIT, 1);
  EXPECT_EQ(d.IDES, 2);
  EXPECT_EQ(d.ILRFD, 2);
  EXPECT_EQ(d.FST, 2.5L);
  EXPECT_EQ(d.FSB, 3.0L);
  EXPECT_EQ(d.SettlementBounds, 1);
  EXPECT_TRUE(d.CurrentFormat);
  TGridTable& layers = model.LayerGrid();
  EXPECT_EQ(layers.Caption(), "Soil Layer Data");
  EXPECT_EQ(layers.Identifier(), 10);
  EXPECT_EQ(layers.MaxRows(), 20);
  EXPECT_EQ(layers.TopLeft(), "Layer");
  EXPECT_FALSE(layers.Column(kColSideResistanceFactor).Visible());
  EXPECT_EQ(layers.Comments(), LayerComments(false));
  EXPECT_EQ(layers.Column(kColMaxSideFriction).CaptionLine(1), "Friction (lbs/ft^2)  ");
  EXPECT_EQ(layers.Column(kColEndResistanceFactor).CaptionLine(1), "(End Bearing)");
  EXPECT_EQ(model.Tables().tblDataSand.RowCount(), 2);
}

TEST(Project, EachSoilTypeGetsItsMaterialTable) {
  const struct {
    int type;
    const char* caption;
    int columns;
    const char* topLeft;
  } cases[] = {
      {1, "Sand Layer Data", 5, "Location, 1=Top, 2=Bottom"},
      {2, "Clay Layer Data", 5, "Location, 1=Top, 2=Bottom"},
      {3, "Shale Layer Data", 5, "Location, 1=Top, 2=Bottom"},
      {4, "Strong Rock Layer Data", 7, "Location, 1=Top, 2=Bottom"},
      {5, "Decomposed Geo. Layer Data", 5, "Location, 1=Top, 2=Bottom"},
      {6, "Weak Rock Layer Data", 7, "Location, 1=Top, 2=Bottom"},
      {7, "Strong Rock Layer Data", 7, "Location, 1=Top, 2=Bottom"},
      {8, "Gravelly Sand Layer Data", 3, ""},
      {9, "Gravel Layer Data", 3, ""},
  };
  TProjectModel model;
  TGridTable& layers = model.LayerGrid();
  // Two rows, so that row index 1 exists for the soil-type edits below.
  layers.SetRowCount(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // The same row's type is changed on each pass, so each case checks the table that the new type
    // puts in that row's layer-data cell.
    layers.Cell(kColSoilType, 1).SetInteger(c.type);
    const TGridTable* t = layers.Cell(kColLayerData, 1).AsTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Caption(), c.caption);
    EXPECT_EQ(t->ColumnCount(), c.columns);
    EXPECT_EQ(t->RowCount(), 2);
    EXPECT_EQ(t->TopLeft(), c.topLeft);
    // The window caption adds " 2" to the table caption for the layer at row index 1.
    EXPECT_EQ(t->WindowCaption(), std::string(c.caption) + " 2");
  }
  const TGridTable& weak = *model.Tables().Template(kWeakRock);
  EXPECT_EQ(weak.Column(2).CaptionLine(0), "Concrete Slump (in)  ");
  // The static_cast relies on column 1 of the weak-rock template being a TEnumColumn; item 3 is
  // its fourth entry.
  EXPECT_EQ(static_cast<const TEnumColumn&>(weak.Column(1)).Items().at(3),
            "Smooth Surface w/open joints");
  EXPECT_EQ(model.Tables().Template(kStrongRock)->Column(3).CaptionLine(0),
            "Dicontinuity Thickness (ft)  ");
  EXPECT_EQ(model.Tables().Template(kStrongRockBoth)->Column(6).CaptionLine(0), "RQD,%");
  const auto& sandBlows = static_cast<const TIntColumn&>(model.Tables().tblDataSand.Column(2));
  EXPECT_EQ(sandBlows.Maximum(), 100);
  const auto& gravelBlows = static_cast<const TIntColumn&>(model.Tables().tblDataGravel.Column(1));
  // Unlike the sand blow count, capped at 100, the gravel column's maximum is the largest 32-bit
  // int.
  EXPECT_EQ(gravelBlows.Maximum(), 2147483647);
}

TEST(Project, UnitSystemChangeConvertsValuesAndTables) {
  TProjectModel model;
  int notified = 0;
  model.OnUnitSystemChanged = [&] { ++notified; };
  TProgramData& d = model.Data();
  d.DSTART = 3;
  d.DZ = 1;
  d.Ec = 4000000;
  d.P = 100;
  d.FST = 2.5L;
  // One depth cell and one material-table cell are set, so the conversion can be checked on both
  // the grid and the tables it holds.
  model.LayerGrid().Cell(kColDepth, 0).SetFloat(10);
  model.LayerGrid().Cell(kColLayerData, 0).AsTable()->Cell(0, 0).SetFloat(120);

  // Switching to system 2 converts the values in place and calls OnUnitSystemChanged once; for
  // example DSTART 3 × 0.3048 = 0.9144, Ec 4,000,000 × 6.894758 ≈ 27,579,032, and depth 10 becomes
  // 3.048.
  model.SetUnitSystem(2);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(d.IUNIT, 2);
  EXPECT_NEAR(static_cast<double>(d.DSTART), 0.9144, 1e-9);
  EXPECT_EQ(d.DZ, 1.0L);  // the output increment keeps its number
  EXPECT_EQ(d.FST, 2.5L);
  EXPECT_NEAR(static_cast<double>(d.Ec), 27579032, 1);
  EXPECT_NEAR(static_cast<double>(d.P), 100 / 0.1124044745, 1e-9);
  EXPECT_NEAR(static_cast<double>(model.LayerGrid().Cell(kColDepth, 0).AsFloat()), 3.048, 1e-9);
  EXPECT_EQ(model.LayerGrid().Cell(kColLayerData, 0).AsTable()->Units(), 2);
  EXPECT_EQ(model.Tables().tblDataClay.Units(), 2);
  EXPECT_EQ(model.LayerGrid().Column(kColDepth).CaptionLine(1), "of each Layer (m)  ");

  const long double si = d.DSTART;
  // Setting the current system, or a number clamped to it (7 → 2), converts nothing, so DSTART
  // stays bit-for-bit the same.
  model.SetUnitSystem(2);  // already current: nothing changes
  EXPECT_EQ(d.DSTART, si);
  model.SetUnitSystem(7);  // clamped to 2
  EXPECT_EQ(d.DSTART, si);

  // Clamping 0 to 1 converts back to English; the tight tolerances show that the round trip
  // returns 3, 4,000,000 and 120 almost exactly.
  model.SetUnitSystem(0);  // clamped to 1
  EXPECT_EQ(d.IUNIT, 1);
  EXPECT_NEAR(static_cast<double>(d.DSTART), 3.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(d.Ec), 4000000.0, 1e-8);
  EXPECT_NEAR(static_cast<double>(model.LayerGrid().Cell(kColLayerData, 0).AsTable()->Cell(0, 0).AsFloat()),
              120.0, 1e-13);
}

TEST(Project, OpeningAnSIFileKeepsItsNumbersInSI) {
  TProjectModel model;
  // An empty string from OpenProject means the file was read without error.
  ASSERT_EQ(model.OpenProject(ExamplePath("clay-sand-si-lrfd.kvd")), "");
  EXPECT_EQ(model.Data().IUNIT, 2);
  EXPECT_EQ(model.Data().DSTART, 1.0L);
  EXPECT_EQ(model.Data().DGH, 15.0L);
  EXPECT_EQ(model.LayerGrid().Units(), 2);
  EXPECT_EQ(model.LayerGrid().Cell(kColDepth, 0).AsFloat(), 8.0L);
  EXPECT_EQ(model.LayerGrid().Cell(kColLayerData, 1).AsTable()->Units(), 2);
  EXPECT_EQ(model.LayerGrid().Column(kColDepth).CaptionLine(1), "of each Layer (m)  ");
  EXPECT_TRUE(model.LayerGrid().Column(kColSideResistanceFactor).Visible());
  // Opening a file leaves the project unmodified even though it changes units and column
  // visibility.
  EXPECT_FALSE(model.IsModified());

  // NewProject resets the unit system to 1 and leaves a single layer with depth 0.
  model.NewProject();  // back to English, one default layer
  EXPECT_EQ(model.LayerGrid().Units(), 1);
  EXPECT_EQ(model.LayerGrid().RowCount(), 1);
  EXPECT_EQ(model.LayerGrid().Cell(kColDepth, 0).AsFloat(), 0.0L);
}

TEST(Project, ModifiedStateCombinesTheFlagAndTheTables) {
  TProjectModel model;
  EXPECT_FALSE(model.IsModified());
  model.SetModified(true);
  EXPECT_TRUE(model.IsModified());
  model.SetModified(false);
  EXPECT_FALSE(model.IsModified());
  // IsModified also reports true when any layer material table has its changed flag set.
  model.LayerGrid().Cell(kColLayerData, 0).AsTable()->SetChanged(true);
  EXPECT_TRUE(model.IsModified());
  // SetModified(false) clears the tables' changed flags as well, or IsModified would still report
  // true here.
  model.SetModified(false);
  EXPECT_FALSE(model.IsModified());
  // The material template tables held in Tables() count too, not only the tables attached to layer
  // rows.
  model.Tables().tblDataGravel.SetChanged(true);
  EXPECT_TRUE(model.IsModified());
  model.NewProject();
  EXPECT_FALSE(model.IsModified());
}

// Every value a dialog stores marks the project modified when it changes,
// the output increment, end-bearing choice, loading and uplift reduction
// factor included: closing the program then asks to save them.
TEST(Project, StoredValuesMarkOnlyRealChanges) {
  TProjectModel model;
  TProgramData& d = model.Data();
  // These three stores repeat the default values (DZ 1, IEBS 1, the default title), so StoreValue
  // finds no difference and marks nothing.
  model.StoreValue(d.DZ, 1.0L);
  model.StoreValue(d.IEBS, 1);
  model.StoreValue(d.TITLE, std::string("New Pile"));
  EXPECT_FALSE(model.IsModified());
  model.StoreValue(d.DZ, 0.5L);
  EXPECT_TRUE(model.IsModified());
  EXPECT_EQ(d.DZ, 0.5L);
  // The flag is cleared before each store, so each field shows on its own that a changed value
  // marks the project.
  for (auto store : std::initializer_list<std::function<void()>>{
           [&] { model.StoreValue(d.IEBS, 0); },
           [&] { model.StoreValue(d.IUPL, 2); },
           [&] { model.StoreValue(d.RUPL, 0.75L); },
           [&] { model.StoreValue(d.TITLE, std::string("Pier 4")); }}) {
    model.SetModified(false);
    store();
    EXPECT_TRUE(model.IsModified());
  }

  // A converted value comes back from an edit as its 18-digit text: it
  // stays as it was, with all its digits, and marks nothing.
  d.DSTART = 3;
  model.SetUnitSystem(2);
  model.SetModified(false);
  const long double converted = d.DSTART;
  // Written with 18 significant digits and parsed back by stold, the converted DSTART gives the
  // same long double here, so StoreValue sees no change.
  model.StoreValue(d.DSTART, std::stold(FormatGeneral(converted, 18)));
  EXPECT_EQ(d.DSTART, converted);
  EXPECT_FALSE(model.IsModified());
}

TEST(Project, DesignMethodShowsTheResistanceFactors) {
  TProjectModel model;
  model.SetDesignMethod(1);
  EXPECT_EQ(model.Data().ILRFD, 1);
  EXPECT_TRUE(model.LayerGrid().Column(kColSideResistanceFactor).Visible());
  EXPECT_TRUE(model.LayerGrid().Column(kColEndResistanceFactor).Visible());
  EXPECT_EQ(model.LayerGrid().Comments(), LayerComments(true));
  // The LRFD comment text contains the paragraph on options for entering LRFD factors.
  EXPECT_NE(LayerComments(true).find("\r\xC2\xB7 Options for entering LRFD"), std::string::npos);
  model.SetDesignMethod(2);
  EXPECT_FALSE(model.LayerGrid().Column(kColSideResistanceFactor).Visible());
  EXPECT_EQ(model.LayerGrid().Comments(), LayerComments(false));

  // Opening sets the columns, not the comment.
  ASSERT_EQ(model.OpenProject(ExamplePath("clay-sand-si-lrfd.kvd")), "");
  EXPECT_TRUE(model.LayerGrid().Column(kColSideResistanceFactor).Visible());
  EXPECT_EQ(model.LayerGrid().Comments(), LayerComments(false));
}

TEST(Project, NewAndOpenCloseTheChildWindows) {
  TProjectModel model;
  int closed = 0;
  model.OnCloseChildWindows = [&] { ++closed; };
  model.NewProject();
  // NewProject calls OnCloseChildWindows once, and OpenProjectText calls it once more.
  EXPECT_EQ(closed, 1);
  model.OpenProjectText(Example(), "x.kvd");
  EXPECT_EQ(closed, 2);
}

// Damaged files: the reader's message, what was read before stays, and the
// tables get their minimum rows.
TEST(Project, DamagedFilesReportWhereReadingStopped) {
  const std::string incomplete = "This file either invalid or incomplete.";
  struct Case {
    std::string name;
    std::string text;
    std::string message;
  };
  static const char kBinaryBytes[] = "\x7f" "ELF\x02\x01\x01\0\r\n\x03\0>\0 \xff\xfe\r\n";
  // The explicit length keeps the embedded zero bytes, which a constructor from a bare char
  // pointer would stop at; minus 1 drops the terminator.
  const std::string kBinary(kBinaryBytes, sizeof kBinaryBytes - 1);
  std::string letter = Example();
  letter.replace(letter.find("3 4 0 0 5 0"), 3, "3 x");
  std::string badType = Example();
  // Soil type 1 becomes 12, outside the accepted 1 to 9.
  badType.replace(badType.find("\r\n1 40 \r\n"), 9, "\r\n12 40 \r\n");
  std::string tooMany = Example();
  // The leading "3" becomes "25", which exceeds the limit of 20 layers given in the message.
  tooMany.replace(tooMany.find("3 10 300"), 1, "25");
  std::string fraction = Example();
  // "2" becomes "2.5", so an integer field holds a fraction.
  fraction.replace(fraction.find("\r\n2 15 \r\n"), 9, "\r\n2.5 15 \r\n");
  const Case cases[] = {
      {"empty", "", incomplete},
      {"binary", kBinary, "Error on Line 2 Item 1\rAn integer was expected but not found."},
      {"letter", letter, "Error on Line 4 Item 2\rA floating point number was expected but not found."},
      {"type 12", badType, "Error on Line 10 Item 1\rA soil type from 1 to 9 was expected but not found."},
      {"25 layers", tooMany, "Error on Line 5 Item 1\rA number of layers from 1 to 20 was expected but not found."},
      {"fraction", fraction, "Error on Line 6 Item 1\rAn integer was expected but not found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectModel model;
    // Set before the open, to show that even a failed open leaves the project unmodified and takes
    // the given file name.
    model.SetModified(true);
    EXPECT_EQ(model.OpenProjectText(c.text, "damaged.kvd"), c.message);
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(model.Data().FileName, "damaged.kvd");
    EXPECT_GE(model.LayerGrid().RowCount(), 1);
    EXPECT_LE(model.LayerGrid().RowCount(), 20);
  }

  // What was read before the error stays.
  TProjectModel model;
  model.OpenProjectText(badType, "x.kvd");
  EXPECT_EQ(model.Data().Ec, 4000000.0L);
  EXPECT_EQ(model.LayerGrid().RowCount(), 3);
  EXPECT_EQ(model.LayerGrid().Cell(kColLayerData, 0).AsTable()->Cell(1, 1).AsFloat(), 1500.0L);
  EXPECT_EQ(model.LayerGrid().Cell(kColSoilType, 1).AsInteger(), kSand);  // a default layer
}

TEST(Project, FileEndingAfterLineThreeKeepsItsValues) {
  TProjectModel model;
  const std::string text = "Short\r\n2 \r\n1 2 0.5 3 0 1\r\n";
  EXPECT_EQ(model.OpenProjectText(text, "short.kvd"), "This file either invalid or incomplete.");
  const TProgramData& d = model.Data();
  EXPECT_EQ(d.TITLE, "Short");
  EXPECT_EQ(d.IUNIT, 2);
  EXPECT_EQ(d.IUPL, 2);
  EXPECT_EQ(d.RUPL, 0.5L);
  EXPECT_EQ(d.DZ, 3.0L);
  EXPECT_EQ(d.IEBS, 0);
  EXPECT_EQ(d.ILRFD, 1);
  // With no layers read, the grid holds one default sand layer whose material table has two rows.
  ASSERT_EQ(model.LayerGrid().RowCount(), 1);
  EXPECT_EQ(model.LayerGrid().Cell(kColSoilType, 0).AsInteger(), kSand);
  ASSERT_NE(model.LayerGrid().Cell(kColLayerData, 0).AsTable(), nullptr);
  EXPECT_EQ(model.LayerGrid().Cell(kColLayerData, 0).AsTable()->RowCount(), 2);
  EXPECT_EQ(model.Tables().tblDataSand.RowCount(), 2);
}

TEST(Project, AFileCutAfterAnyLineOpensWithAMessage) {
  const fs::path files[] = {ExamplePath("sand-clay-english.kvd"),
                            ExamplePath("clay-sand-si-lrfd.kvd"),
                            fs::path(KORVEN_APP_TEST_DATA) / "all-layer-types.kvd"};
  for (const auto& file : files) {
    const std::string full = ReadFile(file);
    // One model serves every cut, so each open must replace what the previous cut left.
    TProjectModel model;
    // Each cut ends just after a CRLF; the search resumes at end + 2 so the same pair is not found
    // again.
    for (std::size_t end = full.find("\r\n"); end != std::string::npos; end = full.find("\r\n", end + 2)) {
      const std::string cut = full.substr(0, end + 2);
      SCOPED_TRACE(file.filename().string() + " cut after " + std::to_string(cut.size()) + " bytes");
      const std::string message = model.OpenProjectText(cut, "cut.kvd");
      // Only the complete file reads without a message.
      if (cut.size() == full.size()) {
        EXPECT_EQ(message, "");
      } else {
        EXPECT_EQ(message, "This file either invalid or incomplete.");
      }
      // Every cut includes the first line, so the title is always read.
      EXPECT_EQ(model.Data().TITLE, full.substr(0, full.find("\r\n")));
      EXPECT_GE(model.LayerGrid().RowCount(), 1);
      // Whatever was read, the project can be written again.
      EXPECT_FALSE(model.ProjectText().empty());
    }
  }
}

TEST(Project, SaveWritesTheFileAndClearsTheModifiedState) {
  TempFolder folder("project");
  TProjectModel model;
  const fs::path path = folder.path() / "new.kvd";
  model.Data().FileName = path.string();
  // Cleared here to show that saving marks the project as being in the current format.
  model.Data().CurrentFormat = false;
  model.SetModified(true);
  model.SaveProject();
  EXPECT_FALSE(model.IsModified());
  EXPECT_TRUE(model.Data().CurrentFormat);
  EXPECT_EQ(ReadFile(path), model.ProjectText());
  EXPECT_EQ(folder.EntryCount(), 1);  // no temporary file left behind

  model.Data().TITLE = "Second";
  model.SaveProject();  // replaces the file
  // The title is the file's first line, so "Second\r\n" fills exactly its first 8 bytes.
  EXPECT_EQ(ReadFile(path).substr(0, 8), "Second\r\n");
  EXPECT_EQ(folder.EntryCount(), 1);
}

// The message of a failed save, or "" when it succeeded.
std::string SaveMessage(TProjectModel& model) {
  // Only SaveError is caught; its what() text is the message the tests compare.
  try {
    model.SaveProject();
  } catch (const SaveError& e) {
    return e.what();
  }
  return {};
}

// A failed save names the data file the user chose (never the temporary file
// it writes first) and the reason.
TEST(Project, FailedSaveKeepsTheOldFileAndTheModifiedState) {
  TempFolder folder("project");
  TProjectModel model;
  model.SetModified(true);

  // The parent folder "missing" does not exist, and the message names it.
  const fs::path missing = folder.path() / "missing" / "x.kvd";
  model.Data().FileName = missing.string();
  EXPECT_EQ(SaveMessage(model), "Cannot create file \"" + missing.string() + "\". The folder " +
                                    missing.parent_path().string() + " does not exist.");
  EXPECT_TRUE(model.IsModified());

  // A folder where the file should be: refused before anything is written,
  // the folder stays.
  const fs::path occupied = folder.path() / "occupied.kvd";
  // The directory has a child so that it is not empty; the check that it survives shows nothing
  // was removed.
  fs::create_directories(occupied / "inside");
  model.Data().FileName = occupied.string();
  EXPECT_EQ(SaveMessage(model), "Cannot create file \"" + occupied.string() + "\". It is a directory.");
  EXPECT_TRUE(fs::is_directory(occupied / "inside"));
  // One entry, the occupied directory itself: no temporary file was written.
  EXPECT_EQ(folder.EntryCount(), 1);
  EXPECT_TRUE(model.IsModified());
}

#ifndef _WIN32
// The data file is replaced as every output is: a symbolic link is followed
// (the file it leads to is saved, the link kept), a file marked read-only is
// kept and the save fails with the reason.
TEST(Project, SaveFollowsALinkAndKeepsAReadOnlyFile) {
  TempFolder folder;
  fs::create_directories(folder.path() / "projects");
  WriteFile(folder.path() / "projects" / "site.kvd", Example());
  // The relative target resolves against the link's folder, so the link leads to
  // projects/site.kvd.
  fs::create_symlink("projects/site.kvd", folder.path() / "link.kvd");
  TProjectModel model;
  // Opened through the link, so FileName is the link path, and the read-only message below names
  // the link, not the target.
  ASSERT_EQ(model.OpenProject(folder.path() / "link.kvd"), "");
  model.Data().TITLE = "Saved through the link";
  model.SaveProject();
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.kvd"));
  EXPECT_EQ(ReadFile(folder.path() / "projects" / "site.kvd").rfind("Saved through the link", 0), 0u);

  // Only read permission is left on the target, so replacing it must fail.
  fs::permissions(folder.path() / "projects" / "site.kvd", fs::perms::owner_read | fs::perms::group_read);
  const std::string before = ReadFile(folder.path() / "projects" / "site.kvd");
  model.Data().TITLE = "Not saved";
  model.SetModified(true);
  try {
    model.SaveProject();
    // Reached only when SaveProject returns without throwing.
    ADD_FAILURE() << "a read-only data file was replaced";
  } catch (const SaveError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + (folder.path() / "link.kvd").string() +
                                         "\". The file is read-only.");
  }
  EXPECT_EQ(ReadFile(folder.path() / "projects" / "site.kvd"), before);
  EXPECT_TRUE(model.IsModified());
}

TEST(Project, FullDiskDuringSaveKeepsTheOldFile) {
  TempFolder folder("project");
  const fs::path path = folder.path() / "good.kvd";
  WriteFile(path, Example());
  TProjectModel model;
  ASSERT_EQ(model.OpenProject(path), "");
  // The 80-character title changes the text to be written and keeps the project marked modified.
  model.Data().TITLE = std::string(80, 'N');
  model.SetModified(true);

  // A file size limit makes the write fail part way, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Files this process writes are capped at 64 bytes from here on.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  std::string message;
  try {
    model.SaveProject();
  } catch (const SaveError& e) {
    failed = true;
    message = e.what();
  }
  // The old limit is restored before the checks, so later file reads and writes in this process
  // are not capped.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_TRUE(failed);
  // rfind with position 0 checks that the message starts with this text and names the data file,
  // not a temporary one.
  EXPECT_EQ(message.rfind("Error writing file \"" + path.string() + "\". ", 0), 0u) << message;
  EXPECT_EQ(ReadFile(path), Example());
  EXPECT_EQ(folder.EntryCount(), 1);
  EXPECT_TRUE(model.IsModified());
}
#endif

// A data file saved by an editor that starts UTF-8 files with a byte-order
// mark reads as the same project: the mark is not part of the title, and the
// file written back has none.
TEST(Project, ByteOrderMarkIsNotPartOfTheTitle) {
  TProjectModel plain;
  ASSERT_EQ(plain.OpenProjectText(Example(), "x.kvd"), "");
  TProjectModel marked;
  // The three bytes are the byte-order mark placed before the same text.
  ASSERT_EQ(marked.OpenProjectText("\xEF\xBB\xBF" + Example(), "x.kvd"), "");
  EXPECT_EQ(marked.Data().TITLE, plain.Data().TITLE);
  // The written text matches the unmarked open, so no mark is written back.
  EXPECT_EQ(marked.ProjectText(), plain.ProjectText());
}

}  // namespace
}  // namespace korven::app
