// What a finished run's files say: the most efficient shaft of the report,
// the warning and error blocks of the report and of the run notes, and the
// headline made of them.
#include <gtest/gtest.h>

#include <string>

#include "korven/app/runresult.h"
#include "korven/test/files.h"

namespace korven::app {
namespace {

// Builds the golden file path as folder, example name, then example name plus extension, e.g.
// "sand-clay-english" with ".kvo" gives sand-clay-english/sand-clay-english.kvo.
std::string Golden(const std::string& example, const char* extension) {
  return (test::GoldenFolder() / example / (example + extension)).string();
}

// The engine's reports in both unit systems, and reports that name no shaft
// or a damaged one.
TEST(RunResult, ReadsTheMostEfficientShaftOfTheReport) {
  // Empty expected figures mean the report should yield no shaft at all.
  struct Case {
    const char* name;
    std::string report;
    std::string stem, base, length, capacity;
  };
  // The banner with stem and base only, CRLF-ended, so cases that append to it decide whether
  // length and capacity can be read.
  const std::string block =
      " THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE APPEARS TO BE THE FOLLOWING ONE:\r\n"
      "  DIAMETER OF STEM       = 2.00 FT.\r\n\r\n"
      "  DIAMETER OF BASE       = 5.00 FT.\r\n\r\n";
  // "crlf" shows "7." read as "7 ft"; "asterisks" and "cut short" find stem and base yet expect
  // all four figures empty, so a shaft counts only when every figure is read; the length given to
  // "binary" keeps its leading NUL byte.
  const Case cases[] = {
      {"english", test::ReadFile(Golden("sand-clay-english", ".kvo")), "3.00 ft", "3.00 ft", "79 ft", "642.55 tons"},
      {"si", test::ReadFile(Golden("gravel-si-lrfd", ".kvo")), "1.2 m", "1.2 m", "12 m", "8657.34 kN"},
      {"crlf", block + "  ESTIMATED SHAFT LENGTH =   7. FT.\r\n\r\n  ULTIMATE LOAD CAPACITY =     11.15 TONS\r\n",
       "2.00 ft", "5.00 ft", "7 ft", "11.15 tons"},
      {"no block", "   *********** NEED ANOTHER SOIL LAYER ************\n", "", "", "", ""},
      {"asterisks", block + "  ESTIMATED SHAFT LENGTH =***** FT.\n\n  ULTIMATE LOAD CAPACITY = 11.15 TONS\n", "", "", "",
       ""},
      {"cut short", block, "", "", "", ""},
      {"binary", std::string("\0\xff THE MOST EFFICIENT SHAFT\n = \x80\n", 31), "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No notes are passed, so only the report is summarised.
    const TRunSummary s = SummariseRun(c.report, std::nullopt);
    // ShaftFound is expected exactly when the figures are.
    EXPECT_EQ(s.ShaftFound, !c.stem.empty());
    EXPECT_EQ(s.Stem, c.stem);
    EXPECT_EQ(s.Base, c.base);
    EXPECT_EQ(s.Length, c.length);
    EXPECT_EQ(s.Capacity, c.capacity);
  }
}

// Blocks start at their banner and end before the next empty line or
// banner; the t-z counter lines of the notes are no warnings.
TEST(RunResult, FindsWarningAndErrorBlocks) {
  const std::string report =
      "     PROPOSED DEPTH =      38.0 FT\n"                          // 0
      "\n"                                                          // 1
      "*********************WARNING**********************\n"        // 2
      "PLEASE PROVIDE THE SOIL DEPTH\r\n"                           // 3
      "THAN THE TIP OF DRILLED SHAFTS\n"                            // 4
      "                 WARNING MESSAGE                \n"          // 5
      "  UNIT TIP RESISTANCE IS LIMITED TO 30 TSF\n"                // 6
      "\n"                                                          // 7
      "   *********** NEED ANOTHER SOIL LAYER ************\n"       // 8
      "\n"                                                          // 9
      " *********************ERROR**********************";         // 10, no line end
  // Each mark is start line, end line and a flag that is set only for the soil-layer and ERROR
  // banners; the last line counts though it has no line end.
  EXPECT_EQ(FindReportMarks(report),
            (std::vector<TReportMark>{{2, 4, false}, {5, 6, false}, {8, 8, true}, {10, 10, true}}));
  // An empty report has no marks.
  EXPECT_TRUE(FindReportMarks("").empty());

  EXPECT_EQ(CountNoteBlocks(test::ReadFile(Golden("sand-clay-english", ".kvr"))), 0);
  // The counter line " 15 74 0 74" is no block; the WARNING block and the "INCREASE THE SOIL DEPTH
  // TO" block make two.
  EXPECT_EQ(CountNoteBlocks(" 15 74 0 74\n\n**** WARNING ****\nTHE VALUE OF X\n\n       INCREASE THE SOIL DEPTH TO\n"
                            "       COMPUTING THE BASE RESISTANCE\n"),
            2);
}

TEST(RunResult, HeadlineNamesTheShaftAndTheWarnings) {
  // Neither p.kvo nor p.kvr exists yet.
  test::TempFolder folder("runresult");
  const std::string report = (folder.path() / "p.kvo").string();
  const std::string notes = (folder.path() / "p.kvr").string();

  // Nothing to read.
  TRunSummary s = ReadRunSummary(report, notes);
  EXPECT_FALSE(s.ReportRead);
  // One sentence for each file that could not be read.
  EXPECT_EQ(RunHeadline(s), "The output file could not be read.\nThe run notes could not be read.");

  test::WriteFile(report, test::ReadFile(Golden("gravel-si-lrfd", ".kvo")));
  // A notes file holding only a counter line adds no count, so the headline names the report's 30
  // alone.
  test::WriteFile(notes, " 15 76 0 76\n");
  s = ReadRunSummary(report, notes);
  // RunMessage puts the completion text, an empty line, then the headline.
  EXPECT_EQ(RunMessage("Computations are completed.", s),
            "Computations are completed.\n\n"
            "Most efficient shaft: stem 1.2 m, base 1.2 m, length 12 m; ultimate capacity 8657.34 kN.\n"
            "Warnings and errors: 30 in the report. Read them before using the figures.");
  // The one-line form joins the same figures with commas and semicolons.
  EXPECT_EQ(RunResultLine(s),
            "stem 1.2 m, base 1.2 m, length 12 m, ultimate capacity 8657.34 kN; warnings: 30 in the report");

  // The notes from the step before are kept; this report and those notes have no blocks.
  test::WriteFile(report, test::ReadFile(Golden("sand-clay-english", ".kvo")));
  s = ReadRunSummary(report, notes);
  EXPECT_EQ(RunHeadline(s),
            "Most efficient shaft: stem 3.00 ft, base 3.00 ft, length 79 ft; ultimate capacity 642.55 tons.\n"
            "No warnings or errors in the report or the run notes.");

  test::WriteFile(report, "   *********** NEED ANOTHER SOIL LAYER ************\n");
  // The notes hold a soil-layer banner and a WARNING block, so two; the report holds one banner
  // and no shaft.
  test::WriteFile(notes, "\n   *********** NEED ANOTHER SOIL LAYER ************\n\n*** WARNING ***\nX\n");
  s = ReadRunSummary(report, notes);
  EXPECT_EQ(RunHeadline(s),
            "The output file names no design shaft: read its warnings and errors.\n"
            "Warnings and errors: 1 in the report, 2 in the run notes. Read them before using the figures.");
  EXPECT_EQ(RunResultLine(s), "no design shaft; warnings: 1 in the report, 2 in the run notes");
}

}  // namespace
}  // namespace korven::app
