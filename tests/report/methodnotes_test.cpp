// The method notes name, for each layer, the rule the analysis used for it:
// the one of its type, with the coefficients the data file gave or the
// program computed; and, for each load-settlement method, the diameters it
// served.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "korven/engine.h"
#include "korven/report/methodnotes.h"
#include "korven/test/files.h"

namespace fs = std::filesystem;

namespace {

std::string Joined(const korven::report::TMethodNote& note) {
  std::string text = note.Heading;
  for (const std::string& p : note.Paragraphs) text += "\n" + p;
  return text;
}

korven::RunResults Analysed(const fs::path& file) {
  // A folder of its own: the tests may run side by side.
  const korven::test::TempFolder folder("methodnotes-test");
  const fs::path& dir = folder.path();
  const fs::path input = dir / fs::path(file).filename();
  fs::copy_file(file, input, fs::copy_options::overwrite_existing);
  korven::RunResults results;
  korven::RunOptions options;
  options.results = &results;
  korven::analyse({input, dir / "n.kvo", dir / "n.kvp", dir / "n.kvr", dir}, options);
  return results;
}

// One layer of each of the nine types (tests/data/all-types.kvd).
TEST(MethodNotes, EachLayerNamesTheRuleOfItsType) {
  const korven::RunResults r = Analysed(korven::test::TestDataPath("all-types.kvd"));
  const auto notes = korven::report::LayerNotes(r);
  ASSERT_EQ(notes.size(), 9u);
  const struct {
    const char* heading;
    std::vector<const char*> says;
    std::vector<const char*> not_says;
  } expected[] = {
      {"Layer 1: sand, 0.00 to 10.00 ft",
       {"lateral earth-pressure method", "K was given, from 0.5 at the top to 0.4 at the bottom",
        "Tip resistance from the friction angle", "side resistance is held at the given limit: at the top none, at the bottom 2000 lb/ft\u00b2"},
       {"\u03b2 method", "reduced in the ratio 50"}},
      {"Layer 2: clay, 10.00 to 20.00 ft",
       {"\u03b1 method", "\u03b1 was given, from 0.55 at the top to 0.5", "at most 40 tsf", "Nc was given, from 9"},
       {"taken from the blow count"}},
      {"Layer 3: clay shale, 20.00 to 30.00 ft",
       {"\u03b1 was not given", "no upper limit", "at most 7."},
       {"at most 40 tsf"}},
      {"Layer 4: strong rock (side friction or end bearing)", {"either in side resistance or in end bearing"}, {}},
      {"Layer 5: decomposed rock", {"FHWA method for cohesionless"}, {}},
      {"Layer 6: weak rock", {"FHWA method for cohesive"}, {}},
      {"Layer 7: strong rock (side friction plus end bearing)", {"Side resistance and end bearing both count"}, {}},
      {"Layer 8: gravelly sand", {"\u03b2 was not given: the program takes 2.0 \u2212 0.15 z^0.75", "25 or less"}, {}},
      {"Layer 9: gravel", {"Rollins", "\u03b2 was given, from 1.2 at the top to 1.3", "no upper limit"}, {"25 or less"}},
  };
  for (size_t i = 0; i < notes.size(); ++i) {
    const std::string text = Joined(notes[i]);
    SCOPED_TRACE(text);
    EXPECT_EQ(notes[i].Heading.rfind(expected[i].heading, 0), 0u);
    for (const char* s : expected[i].says) EXPECT_NE(text.find(s), std::string::npos) << s;
    for (const char* s : expected[i].not_says) EXPECT_EQ(text.find(s), std::string::npos) << s;
  }
}

// With the large-base option the tip notes of sand, gravelly sand and
// gravel name both reductions, the one by depth not tied to the base width.
TEST(MethodNotes, LargeBaseOptionNamesBothTipReductions) {
  const korven::test::TempFolder folder("methodnotes-iebs");
  std::string text = korven::test::ReadFile(korven::test::TestDataPath("all-types.kvd"));
  const size_t line3 = text.find("\n2 1 1 1 0 1");
  ASSERT_NE(line3, std::string::npos);
  text.replace(line3, 12, "\n2 1 1 1 1 1");  // IEBS 1
  const fs::path file = folder.path() / "iebs.kvd";
  ASSERT_TRUE(korven::test::WriteFile(file, text));
  const auto notes = korven::report::LayerNotes(Analysed(file));
  ASSERT_EQ(notes.size(), 9u);
  for (size_t layer : {0u, 7u, 8u}) {
    const std::string note = Joined(notes[layer]);
    SCOPED_TRACE(note);
    EXPECT_NE(note.find("a base wider than 4.17 ft (1.27 m) is reduced in the ratio 50"), std::string::npos);
    EXPECT_NE(note.find("a tip less than ten base diameters deep in the ratio depth / ten base diameters"),
              std::string::npos);
  }
  // Clay keeps its own tip rule.
  EXPECT_EQ(Joined(notes[1]).find("ratio 50"), std::string::npos);
}

// Each method used gets one note listing its diameters; a method no
// diameter used gets none.
TEST(MethodNotes, SettlementNotesNameTheDiametersOfEachMethod) {
  const struct {
    const char* file;
    const char* heading;
    const char* used;
  } cases[] = {
      {"sand-clay-english.kvd", "Load-settlement by load-transfer (t-z) curves",
       "Used for the shafts of 3.00, 3.50 and 4.00 ft diameter."},
      {"rock-socket-under-soil-english.kvd", "Load-settlement of a rock socket", "Used for the shaft"},
      {"weak-rock-socket-si.kvd", "Load-settlement in weak rock", " m diameter."},
      {"decomposed-rock-tip-english.kvd", "Load-settlement in decomposed rock", " ft diameter."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const korven::RunResults r = Analysed(korven::test::ExamplePath(c.file));
    const auto notes = korven::report::SettlementNotes(r);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Heading, c.heading);
    EXPECT_NE(Joined(notes[0]).find(c.used), std::string::npos) << Joined(notes[0]);
  }
}

}  // namespace
