// The plain rules of the main window and the elevation view: captions,
// command-line names, the run request, recent files, elevation geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "korven/app/elevation.h"
#include "korven/app/filenames.h"
#include "korven/app/project.h"
#include "korven/app/recentfiles.h"
#include "korven/app/soiltables.h"

namespace korven::app {
namespace {

TEST(MainCaption, ShowsTheDataFileNameWithoutFolderAndExtension) {
  const struct {
    const char* file;
    const char* caption;
  } cases[] = {
      {"NewShaft.kvd", "KORVEN 2012.7.17 - NewShaft"},
      {"/work/site.a.kvd", "KORVEN 2012.7.17 - Site"},   // from the first period on
      {"/work/SITE.KVD", "KORVEN 2012.7.17 - SITE"},     // the data extension in any case
      {"/work/pile.txt", "KORVEN 2012.7.17 - Pile.txt"}, // other extensions stay
      {"/my.projects/x.kvd", "KORVEN 2012.7.17 - x"},    // one character: no capital
      {"/work/2nd pier.kvd", "KORVEN 2012.7.17 - 2nd pier"},
  };
  for (const auto& c : cases) EXPECT_EQ(MainCaption(c.file), c.caption) << c.file;
}

TEST(CommandLine, AppendsTheDataExtensionToANameWithoutPeriod) {
  EXPECT_EQ(CommandLineDataFile("site"), "site.kvd");
  EXPECT_EQ(CommandLineDataFile("site.kvd"), "site.kvd");
  EXPECT_EQ(CommandLineDataFile("old.dat"), "old.dat");
  // A period in a folder name does not count.
  EXPECT_EQ(CommandLineDataFile("/home/u/my.projects/site"), "/home/u/my.projects/site.kvd");
}

TEST(RunRequest, NamesTheDataFileAndItsThreeTwins) {
  EXPECT_EQ(RunRequestText("/work/jobs/pier 4.kvd"),
            "2012.7.17\n0\n/work/jobs/pier 4.kvd\n/work/jobs/pier 4.kvo\n"
            "/work/jobs/pier 4.kvp\n/work/jobs/pier 4.kvr\n");
  EXPECT_EQ(TwinFile("/a/site.a.kvd", ".kvo"), "/a/site.a.kvo");
  EXPECT_EQ(TwinFile("/a/site", ".kvp"), "/a/site.kvp");
}

TEST(PrintFile, ProposedInTheProjectsFolderAfterProjectAndPart) {
  EXPECT_EQ(PrintFileName("/work/jobs/pier 4.kvd", "total"), "/work/jobs/pier 4-total.pdf");
  EXPECT_EQ(PrintFileName("/a/site.a.kvd", "elevation"), "/a/site.a-elevation.pdf");
  EXPECT_EQ(PrintFileName("", "skin"), "untitled-skin.pdf");
}

TEST(RunRequest, APathTheEngineWouldCutIsWrittenByItsName) {
  // The engine reads 255 characters of a path; a longer one would send the
  // report to a cut-off name. The data folder is current during a run.
  const std::string folder = "/" + std::string(250, 'f');
  const std::string text = RunRequestText(folder + "/pier.kvd");
  EXPECT_EQ(text, "2012.7.17\n0\npier.kvd\npier.kvo\npier.kvp\npier.kvr\n");
}

// ------------------------------------------------------------ recent files

TRecentFiles Filled(int count) {
  TRecentFiles files;
  TRecentFiles::Entries slots{};
  for (int i = 0; i < count; ++i) slots[static_cast<std::size_t>(i)] = "/p/f" + std::to_string(i + 1) + ".kvd";
  files.Assign(slots);
  return files;
}

TEST(RecentFiles, MoveToTopAndEviction) {
  TRecentFiles files = Filled(10);
  ASSERT_EQ(files.Count(), 10);

  EXPECT_FALSE(files.Add("/p/f1.kvd"));  // already first: nothing changes
  EXPECT_EQ(files.At(0), "/p/f1.kvd");

  // The tenth-newest moves to the top, the ones above it move down one.
  EXPECT_TRUE(files.Add("/p/f10.kvd"));
  EXPECT_EQ(files.At(0), "/p/f10.kvd");
  EXPECT_EQ(files.At(1), "/p/f1.kvd");
  EXPECT_EQ(files.At(9), "/p/f9.kvd");
  EXPECT_EQ(files.Count(), 10);

  // A new eleventh file drops the oldest.
  EXPECT_TRUE(files.Add("/p/new.kvd"));
  EXPECT_EQ(files.At(0), "/p/new.kvd");
  EXPECT_EQ(files.At(9), "/p/f8.kvd");
  EXPECT_EQ(files.Count(), 10);

  // Names compare exactly, case included.
  EXPECT_TRUE(files.Add("/p/NEW.kvd"));
  EXPECT_EQ(files.At(1), "/p/new.kvd");

  // A name from the middle: the entries above it move down, those below stay.
  TRecentFiles some = Filled(4);
  EXPECT_TRUE(some.Add("/p/f3.kvd"));
  EXPECT_EQ(some.At(0), "/p/f3.kvd");
  EXPECT_EQ(some.At(1), "/p/f1.kvd");
  EXPECT_EQ(some.At(2), "/p/f2.kvd");
  EXPECT_EQ(some.At(3), "/p/f4.kvd");
  EXPECT_EQ(some.Count(), 4);
}

TEST(RecentFiles, EmptyStoredSlotsLeaveNoGap) {
  TRecentFiles files;
  TRecentFiles::Entries slots{};
  slots[1] = "/p/b.kvd";
  slots[4] = "/p/e.kvd";
  files.Assign(slots);
  EXPECT_EQ(files.Count(), 2);
  EXPECT_EQ(files.At(0), "/p/b.kvd");
  EXPECT_EQ(files.At(1), "/p/e.kvd");
}

TEST(RecentFiles, MenuTextShortensPathsInTheCurrentFolder) {
  TRecentFiles files;
  files.Add("/other/x.kvd");
  files.Add("/work/sub/deep.kvd");
  files.Add("/work/pile.kvd");
  EXPECT_EQ(files.MenuText(0, "/work", '/'), "1 pile.kvd");
  EXPECT_EQ(files.MenuText(1, "/work", '/'), "2 sub/deep.kvd");
  EXPECT_EQ(files.MenuText(2, "/work", '/'), "3 /other/x.kvd");
  EXPECT_EQ(files.MenuText(0, "/work/", '/'), "1 pile.kvd");
  // Only a path that starts with the folder is shortened.
  EXPECT_EQ(files.MenuText(2, "/x", '/'), "3 /other/x.kvd");
  EXPECT_EQ(files.MenuText(0, "/wo", '/'), "1 /work/pile.kvd");
  TRecentFiles windows;
  windows.Add("D:\\other\\x.kvd");
  windows.Add("C:\\work\\pile.kvd");
  EXPECT_EQ(windows.MenuText(0, "C:\\work", '\\'), "1 pile.kvd");
  EXPECT_EQ(windows.MenuText(1, "C:\\work", '\\'), "2 D:\\other\\x.kvd");
}

// --------------------------------------------------------------- elevation

std::vector<TElevationLayer> OneLayer(long double bottom, int type = kSand) { return {{type, 0, bottom}}; }

TEST(Elevation, StraightShaftInOneLayer) {
  TElevationGeometry g;
  g.Build(3, 40, 0, 0, OneLayer(50));
  ASSERT_EQ(g.Shapes().size(), 1u);
  const TElevationShape& shaft = g.Shapes()[0];
  EXPECT_EQ(shaft.TopLeft.X, -1.5L);
  EXPECT_EQ(shaft.TopRight.X, 1.5L);
  EXPECT_EQ(shaft.TopLeft.Y, 0);
  EXPECT_EQ(shaft.BottomLeft.Y, 46);  // 40 + 2·3
  EXPECT_EQ(shaft.BottomRight.X, 1.5L);
  EXPECT_EQ(g.GroundY(), 6);
  EXPECT_EQ(g.WorldY(50), 56);  // the layer line
  EXPECT_EQ(g.BaseBox().YMin, 0);
  EXPECT_EQ(g.BaseBox().YMax, 56);
  EXPECT_EQ(g.BaseBox().XMin, -1.5L);
  EXPECT_EQ(g.BaseBox().XMax, 1.5L);

  // The cursor on the ground line reads 6.0.
  const TWorldBox box = g.DrawnBox(640, 480);
  ASSERT_TRUE(box.IsScalable());
  const TPixelPoint ground = TElevationGeometry::ToPixel({0, g.GroundY()}, box, 640, 480);
  EXPECT_EQ(ground.y, static_cast<int>(std::lround(480.0 * 6 / 56)));
  const TWorldPoint back = TElevationGeometry::ToWorld(ground.x, ground.y, box, 640, 480);
  EXPECT_EQ(TElevationGeometry::DepthCaption(back.Y), "  Depth: 6.0");
}

TEST(Elevation, BellBelowTheStem) {
  TElevationGeometry g;
  g.Build(3, 40, 3, 45, OneLayer(50));
  ASSERT_EQ(g.Shapes().size(), 2u);
  const TElevationShape& bell = g.Shapes()[1];
  // Overhang 3; pi taken as 3.1416 makes the angle a hair above 45 degrees
  // and the height a little less than 3.
  EXPECT_GT(bell.TopLeft.Y, 43);
  EXPECT_LT(bell.TopLeft.Y, 43.0001L);
  EXPECT_EQ(bell.TopLeft.X, -1.5L);
  EXPECT_EQ(bell.TopRight.X, 1.5L);
  EXPECT_EQ(bell.BottomLeft.X, -4.5L);
  EXPECT_EQ(bell.BottomRight.X, 4.5L);
  EXPECT_EQ(bell.BottomLeft.Y, 46);
  EXPECT_EQ(g.BaseBox().XMin, -4.5L);
  EXPECT_EQ(g.BaseBox().XMax, 4.5L);
  // Drawn outline: top-left, top-right, bottom-right, bottom-left.
  const auto outline = bell.Outline();
  EXPECT_EQ(outline[2].X, 4.5L);
  EXPECT_EQ(outline[3].X, -4.5L);
}

TEST(Elevation, WithoutProposedLengthTheShaftReachesTheLastLayer) {
  TProjectModel project;
  project.Data().DSTART = 3;
  project.Data().DGH = 0;
  TGridTable& grid = project.LayerGrid();
  grid.SetRowCount(2);
  grid.Column(kColSoilType).SetInteger(0, kClay);
  grid.Column(kColDepth).SetFloat(0, 12);
  grid.Column(kColSoilType).SetInteger(1, kWeakRock);
  grid.Column(kColDepth).SetFloat(1, 30);
  TElevationGeometry g;
  g.Build(project.Data(), grid);
  EXPECT_EQ(g.ShaftLength(), 30);
  EXPECT_EQ(g.Shapes()[0].BottomLeft.Y, 36);
  EXPECT_EQ(project.Data().DGH, 0);
  ASSERT_EQ(g.Layers().size(), 2u);
  EXPECT_EQ(g.Layers()[1].Top, 12);
  EXPECT_EQ(TElevationGeometry::ViewLabel(g.Layers()[0]), "depth= 0 - 12; Clay");
  EXPECT_TRUE(TElevationGeometry::ViewLabelBelowTop(kClay));
  EXPECT_EQ(TElevationGeometry::ViewLabel(g.Layers()[1]), "Weak Rock");
  EXPECT_FALSE(TElevationGeometry::ViewLabelBelowTop(kWeakRock));
  EXPECT_EQ(TElevationGeometry::PrintLabel(g.Layers()[1]), "depth= 12 - 30; Soft Rock");
}

TEST(Elevation, Labels) {
  EXPECT_EQ(TElevationGeometry::ViewLabel({kSand, 0, 20}), "depth= 0 - 20; Sand");
  EXPECT_EQ(TElevationGeometry::ViewLabel({kGravellySand, 2.5L, 7.125L}), "depth= 2.5 - 7.125; Gravelly Sand");
  // A depth converted between unit systems reads to 10 digits.
  EXPECT_EQ(TElevationGeometry::ViewLabel({kSand, 0, 3.6576000000001463L}), "depth= 0 - 3.6576; Sand");
  EXPECT_EQ(TElevationGeometry::ViewLabel({kStrongRockBoth, 0, 1}), "Strong Rock");
  EXPECT_EQ(TElevationGeometry::ViewLabel({kClayShale, 0, 1}), "Shale");
  EXPECT_EQ(TElevationGeometry::PrintLabel({kGravel, 1, 2}), "depth= 1 - 2; Gravel");
  EXPECT_EQ(TElevationGeometry::DepthCaption(12.34L), "  Depth: 12.3");
  EXPECT_EQ(TElevationGeometry::DepthCaption(-0.04L), "  Depth: 0.0");
  EXPECT_EQ(TElevationGeometry::DepthCaption(12345.67L), "  Depth: 12345.7");
}

TEST(Elevation, DrawnBoxKeepsProportions) {
  TElevationGeometry g;
  g.Build(3, 40, 0, 0, OneLayer(50));
  // Tall and narrow: still wider than the 3 by 56 box, so X widens.
  TWorldBox tall = g.DrawnBox(100, 1000);
  EXPECT_EQ(tall.YMin, 0);
  EXPECT_EQ(tall.YMax, 56);
  EXPECT_NEAR(static_cast<double>((tall.XMax - tall.XMin) / (tall.YMax - tall.YMin)), 0.1, 1e-12);
  EXPECT_NEAR(static_cast<double>(tall.XMin), -2.8, 1e-12);
  // Narrower than the box itself: Y grows instead.
  TWorldBox needle = g.DrawnBox(10, 1000);
  EXPECT_EQ(needle.XMin, -1.5L);
  EXPECT_NEAR(static_cast<double>(needle.YMax), 56 * (3.0 / 56) / 0.01, 1e-9);
  // No area: the base box unchanged.
  EXPECT_EQ(g.DrawnBox(0, 100).XMin, -1.5L);
}

TEST(Elevation, NewProjectCannotBeScaled) {
  TProjectModel project;  // zero diameter, one layer with its bottom at 0
  TElevationGeometry g;
  EXPECT_TRUE(g.BaseBox().IsScalable());  // -10..10, 0..10 before the first build
  g.Build(project.Data(), project.LayerGrid());
  EXPECT_FALSE(g.BaseBox().IsScalable());
  EXPECT_FALSE(g.DrawnBox(400, 300).IsScalable());

  // No layers: shapes cleared, box kept.
  TElevationGeometry empty;
  empty.Build(3, 40, 0, 0, {});
  EXPECT_TRUE(empty.Shapes().empty());
  EXPECT_EQ(empty.BaseBox().XMin, -10);
}

}  // namespace
}  // namespace korven::app
