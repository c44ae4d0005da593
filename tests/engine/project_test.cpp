// The project core: a project read from a data file and written back, a
// project built in code, its checks, its analysis in memory against the
// run of its data file, and the results as tables.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "korven/check.h"
#include "korven/engine.h"
#include "korven/projectfile.h"
#include "korven/schema.h"
#include "korven/test/files.h"
#include "results_output.h"
#include "runner_support.h"

namespace fs = std::filesystem;

namespace korven {
namespace {

using test::ExamplePath;
using test::ReadFile;

// The files written by Korven: the examples and the fixture with a layer of
// every type that the application's tests share.
std::vector<fs::path> writtenByKorven() {
  std::vector<fs::path> files = test::DataFilesIn(test::ExamplesFolder());
  files.push_back(fs::path(KORVEN_APP_TEST_DATA) / "all-layer-types.kvd");
  return files;
}

TEST(ProjectFile, EveryFileWrittenByKorvenReadsAndWritesBackByteIdentical) {
  for (const fs::path& file : writtenByKorven()) {
    SCOPED_TRACE(file.string());
    const std::string text = ReadFile(file);
    const Project p = readProject(text);
    EXPECT_TRUE(p.fileNotes.empty());
    EXPECT_EQ(writeProject(p), text);
    EXPECT_EQ(readProject(writeProject(p)), p);
  }
}

// examples/sand-clay-english.kvd, value by value.
Project sandClayInCode() {
  Project p;
  p.TITLE = "Bridge bent 4 - clay over dense sand over stiff clay, load 300 tons";
  p.IUNIT = 1;
  p.IDES = 1;
  p.P = 300;
  p.DSTART = 3;
  p.DIALIM = 4;
  p.TOPLENG = 5;
  p.Ec = 4000000;
  p.WTD = 10;
  p.FST = 2;
  p.FSB = 3;
  Layer& clay = p.layers.emplace_back(kClay, 15);
  clay.top.GAMMA = clay.bottom.GAMMA = 120;
  clay.top.CU = 1000;
  clay.bottom.CU = 1500;
  Layer& sand = p.layers.emplace_back(kSand, 40);
  sand.top.GAMMA = 115;
  sand.bottom.GAMMA = 120;
  sand.top.PHI = 32;
  sand.bottom.PHI = 34;
  sand.top.BLOWS = 15;
  sand.bottom.BLOWS = 25;
  Layer& hard = p.layers.emplace_back(kClay, 100);
  hard.top.GAMMA = hard.bottom.GAMMA = 125;
  hard.top.CU = 2500;
  hard.bottom.CU = 4000;
  return p;
}

TEST(ProjectFile, ProjectBuiltInCodeEqualsTheSameProjectReadFromItsFile) {
  const std::string text = ReadFile(ExamplePath("sand-clay-english.kvd"));
  const Project built = sandClayInCode();
  EXPECT_EQ(built, readProject(text));
  EXPECT_EQ(writeProject(built), text);
  // Field by field through the identities the checks and messages use.
  const Project read = readProject(text);
  EXPECT_EQ(read.number({Place::Layer, 2, Key::SOIL}), kSand);
  EXPECT_EQ(read.number({Place::Bottom, 2, Key::PHI}), 34);
  EXPECT_EQ(read.number({Place::Project, 0, Key::NL}), 3);
  EXPECT_TRUE(std::isnan(read.number({Place::Top, 4, Key::GAMMA})));  // no fourth layer
}

// A real keeps the number of its text and the single-precision value a parse
// of the text gives: 0.1000000000000000055511151231257827 lies so close to
// the midpoint between two floats that the double rounds to the other one.
TEST(ProjectFile, RealsKeepTheSinglePrecisionValueOfTheirText) {
  std::string text = ReadFile(ExamplePath("sand-clay-english.kvd"));
  const std::string tricky = "1.00000005960464477539062500001";  // just above a float midpoint
  text.replace(text.find("3 4 0 0 5 0"), 1, tricky);
  const Project p = readProject(text);
  EXPECT_EQ(p.DSTART.single(), std::stof(tricky));
  EXPECT_EQ(p.DSTART.value(), std::stod(tricky));
  EXPECT_NE(static_cast<float>(p.DSTART.value()), p.DSTART.single());  // the double rounded would differ
}

TEST(ProjectFile, ReadFromAndWrittenToItsFile) {
  const test::TempFolder folder("project-file");
  const Project p = sandClayInCode();
  EXPECT_EQ(writeProjectFile(p, folder / "site.kvd"), "");
  EXPECT_EQ(ReadFile(folder / "site.kvd"), ReadFile(ExamplePath("sand-clay-english.kvd")));
  EXPECT_EQ(readProjectFile(folder / "site.kvd"), p);
  try {
    readProjectFile(folder / "missing.kvd");
    ADD_FAILURE() << "read";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.line(), 0);
    EXPECT_NE(std::string(e.what()).find("missing.kvd: "), std::string::npos) << e.what();
  }
  EXPECT_NE(writeProjectFile(p, folder.path()), "");  // a folder of that name
}

TEST(ProjectFile, AValueThatIsNotAFiniteNumberIsNotWritten) {
  Project p = sandClayInCode();
  p.layers[1].bottom.PHI = std::numeric_limits<double>::quiet_NaN();
  try {
    writeProject(p);
    ADD_FAILURE() << "written";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("layer 2 bottom PHI"), std::string::npos) << e.what();
  }
}

// The checks name the field, its layer, the severity and the limit broken.
TEST(Check, ProblemsNameTheirFieldAndLimit) {
  struct Case {
    const char* what;
    void (*change)(Project&);
    FieldId field;
    Severity severity;
    const char* message;
    double low, high;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"diameter beyond 30 ft", [](Project& p) { p.DIALIM = 31; }, {Place::Project, 0, Key::DIALIM}, Severity::Error,
       "THE MAXIMUM SHAFT DIAMETER DIALIM (31) MUST BE AT MOST 30 FT.", -inf, 30},
      {"the same in an SI project", [](Project& p) { p.IUNIT = 2; p.DIALIM = 31; }, {Place::Project, 0, Key::DIALIM},
       Severity::Error, "THE MAXIMUM SHAFT DIAMETER DIALIM (31) MUST BE AT MOST 30 M.", -inf, 30},
      {"a blow count with a fraction", [](Project& p) { p.layers[1].top.BLOWS = 10.5; }, {Place::Top, 2, Key::BLOWS},
       Severity::Error, "THE BLOW COUNT BLOWS OF THE TOP ROW OF LAYER 2 (10.5) MUST BE A WHOLE NUMBER.", -inf, inf},
      {"a unit weight that is no number", [](Project& p) { p.layers[0].bottom.GAMMA = std::numeric_limits<double>::quiet_NaN(); },
       {Place::Bottom, 1, Key::GAMMA}, Severity::Error,
       "THE TOTAL UNIT WEIGHT GAMMA OF THE BOTTOM ROW OF LAYER 1 IS NOT A FINITE NUMBER.", -inf, inf},
      {"a type code outside 1 to 9", [](Project& p) { p.layers[2].SOIL = 12; }, {Place::Layer, 3, Key::SOIL},
       Severity::Error, "THE LAYER TYPE SOIL OF LAYER 3 (12) MUST BE 1 TO 9.", 1, 9},
      {"no layer", [](Project& p) { p.layers.clear(); }, {Place::Project, 0, Key::NL}, Severity::Error,
       "THE PROFILE MUST HAVE 1 TO 20 LAYERS.", 1, 20},
      {"layer bottoms that do not go down", [](Project& p) { p.layers[1].DEPTH = 12; }, {Place::Layer, 2, Key::DEPTH},
       Severity::Error, "THE BOTTOM OF LAYER 2 (12.000) LIES ABOVE ITS TOP (15.000).", 15, inf},
      {"a resistance factor above 1 in LRFD", [](Project& p) { p.ILRFD = 1; p.layers[0].bottom.RFS = 5.5; },
       {Place::Bottom, 1, Key::RFS}, Severity::Warning,
       "THE LRFD RESISTANCE FACTOR RFS OF LAYER 1 (5.5) IS ABOVE 1;\nTHE FACTORED RESISTANCE OF THE LAYER EXCEEDS "
       "ITS ULTIMATE RESISTANCE. IT IS ANALYSED AS GIVEN.",
       -inf, 1},
      {"a sand option outside its choices", [](Project& p) { p.layers[1].SANDOPT = -1; }, {Place::Layer, 2, Key::SANDOPT},
       Severity::Warning,
       "THE SAND OPTION SANDOPT OF LAYER 2 (-1) IS NONE OF ITS CHOICES;\nIT IS READ AS 1: THE COEFFICIENTS OF THE "
       "LAYER ARE K.",
       1, 2},
      {"a number beyond 1e9 as written", [](Project& p) { p.layers[2].top.TRANLM = 1000000001; },
       {Place::Top, 3, Key::TRANLM}, Severity::Error,
       "THE MAXIMUM SIDE FRICTION TRANLM OF THE TOP ROW OF LAYER 3 (1000000001) IS TOO LARGE: ITS MAGNITUDE MAY BE AT "
       "MOST 1E+09.",
       -1e9, 1e9},
  };
  EXPECT_TRUE(check(sandClayInCode()).empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = sandClayInCode();
    c.change(p);
    const std::vector<Problem> problems = check(p);
    ASSERT_EQ(problems.size(), 1u) << problems.front().message;
    const Problem& problem = problems.front();
    EXPECT_EQ(problem.field, c.field) << fieldText(problem.field);
    EXPECT_EQ(problem.severity, c.severity);
    EXPECT_EQ(problem.message, c.message);
    EXPECT_EQ(problem.low, c.low);
    EXPECT_EQ(problem.high, c.high);
    EXPECT_EQ(firstError(problems) != nullptr, c.severity == Severity::Error);
  }
}

// What a project's analysis in memory gives is what the run of its data file
// writes, for every bundled project: report, plot data, notes, t-z listing,
// and the results (as the runner's JSON and CSV show them).
TEST(Analyse, InMemoryEqualsTheRunOfTheDataFile) {
  std::tm when{};
  when.tm_year = 112;
  when.tm_mon = 6;
  when.tm_mday = 17;
  for (const fs::path& file : test::BundledProjects()) {
    SCOPED_TRACE(file.string());
    const test::TempFolder folder("in-memory");
    const fs::path data = folder / file.filename();
    fs::copy_file(file, data);
    RunFiles files{data, folder / "site.kvo", folder / "site.kvp", folder / "site.kvr", folder.path()};
    RunResults fromFile;
    RunOptions runOptions;
    runOptions.when = when;
    runOptions.results = &fromFile;
    const RunOutcome outcome = korven::analyse(files, runOptions);
    ASSERT_TRUE(outcome.outputsWritten) << outcome.reason;

    AnalysisOptions options;
    options.when = when;
    options.names = files;
    const AnalysisResult inMemory = korven::analyse(readProject(ReadFile(file)), options);
    EXPECT_EQ(inMemory.outcome.status, outcome.status);
    EXPECT_EQ(inMemory.outcome.warnings, outcome.warnings);
    EXPECT_EQ(inMemory.report, ReadFile(files.report));
    EXPECT_EQ(inMemory.plot, ReadFile(files.plot));
    EXPECT_EQ(inMemory.notes, ReadFile(files.notes));
    EXPECT_EQ(inMemory.listingMade, fs::exists(folder / "TZDATA.DAT"));
    if (inMemory.listingMade) {
      EXPECT_EQ(inMemory.listing, ReadFile(folder / "TZDATA.DAT"));
    }
    const cli::RunHeading heading{"korven", data.string(), "ok"};
    EXPECT_EQ(cli::resultsJson(inMemory.results, heading), cli::resultsJson(fromFile, heading));
    EXPECT_EQ(cli::capacityCsv(inMemory.results), cli::capacityCsv(fromFile));
    EXPECT_EQ(cli::settlementCsv(inMemory.results), cli::settlementCsv(fromFile));

    // Nothing was written by it; asked, it writes the same files.
    const test::TempFolder other("in-memory-written");
    const RunFiles copies{{}, other / "a.kvo", other / "a.kvp", other / "a.kvr", other.path()};
    EXPECT_EQ(writeRunFiles(inMemory, copies), "");
    EXPECT_EQ(ReadFile(copies.report), inMemory.report);
    EXPECT_EQ(ReadFile(copies.notes), inMemory.notes);
    EXPECT_EQ(fs::exists(other / "TZDATA.DAT"), inMemory.listingMade);
  }
}

// Several analyses at once in one process give what each gives alone.
TEST(Analyse, AnalysesOnSeveralThreadsAtOnce) {
  std::vector<Project> projects;
  std::vector<AnalysisResult> alone;
  for (const fs::path& file : test::BundledProjects()) {
    projects.push_back(readProject(ReadFile(file)));
    AnalysisOptions options;
    options.when = std::tm{};
    alone.push_back(korven::analyse(projects.back(), options));
  }
  constexpr int kThreads = 4, kRounds = 3;
  std::vector<std::vector<AnalysisResult>> together(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round)
        for (size_t i = 0; i < projects.size(); ++i) {
          AnalysisOptions options;
          options.when = std::tm{};
          together[static_cast<size_t>(t)].push_back(korven::analyse(projects[(i + static_cast<size_t>(t)) % projects.size()], options));
        }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t)
    for (size_t k = 0; k < together[static_cast<size_t>(t)].size(); ++k) {
      const AnalysisResult& a = together[static_cast<size_t>(t)][k];
      const AnalysisResult& b = alone[(k % projects.size() + static_cast<size_t>(t)) % projects.size()];
      EXPECT_EQ(a.report, b.report) << "thread " << t << ", analysis " << k;
      EXPECT_EQ(a.plot, b.plot);
      EXPECT_EQ(a.notes, b.notes);
    }
}

// Any number in any field of a project built in code (NaN, infinities,
// beyond single precision or the integers) is checked, not computed with:
// the analysis refuses it or runs it, and no output holds a number that is
// not one.
TEST(Analyse, AnyValueOfAProjectBuiltInCodeIsCheckedFirst) {
  const double hostile[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e300, -1e39, 3e38, 2147483648.0, -1, 0.5, 1e9};
  const Project base = sandClayInCode();
  std::vector<FieldId> fields;
  for (const FieldSpec& f : projectFields())
    if (f.kind != ValueKind::Text && f.key != Key::NL) fields.push_back({Place::Project, 0, f.key});
  for (int n = 1; n <= static_cast<int>(base.layers.size()); ++n) {
    for (const FieldSpec& f : layerFields()) fields.push_back({Place::Layer, n, f.key});
    for (Place place : {Place::Top, Place::Bottom})
      for (const FieldSpec& f : rowFields(base.layers[static_cast<size_t>(n - 1)].SOIL)) fields.push_back({place, n, f.key});
  }
  int refused = 0;
  for (const FieldId& field : fields) {
    for (double v : hostile) {
      Project p = base;
      ASSERT_TRUE(p.setNumber(field, v)) << fieldText(field);
      const AnalysisResult a = korven::analyse(p);
      SCOPED_TRACE(fieldText(field) + " = " + std::to_string(v));
      EXPECT_NE(a.outcome.status, kStatusInternal) << a.outcome.reason;
      if (a.outcome.status == kStatusInputRejected) ++refused;
      for (const std::string* text : {&a.report, &a.plot, &a.notes}) EXPECT_EQ(runner_test::badFigure(*text), "");
    }
  }
  EXPECT_GT(refused, static_cast<int>(fields.size()));  // every field refuses NaN at least
}

// A project the checks refuse is refused in memory too, naming its field in
// the results; a warning names its field as well, and counts once.
TEST(Analyse, ProblemsOfTheProjectAreTheMessagesOfItsRun) {
  Project p = readProject(ReadFile(ExamplePath("clay-sand-si-lrfd.kvd")));
  p.layers[0].bottom.RFS = 5.5;  // a typo for 0.55
  const AnalysisResult warned = korven::analyse(p);
  EXPECT_EQ(warned.outcome.status, kStatusOk);
  EXPECT_EQ(warned.outcome.warnings, 1);
  ASSERT_EQ(countMessages(warned.results, RunMessage::Severity::Warning), 1);
  const RunMessage& m = warned.results.messages.front();
  ASSERT_TRUE(m.field.has_value());
  EXPECT_EQ(*m.field, (FieldId{Place::Bottom, 1, Key::RFS}));
  EXPECT_EQ(m.layer, 1);
  const nlohmann::json doc = nlohmann::json::parse(cli::resultsJson(warned.results, {"korven", "site.kvd", "ok"}));
  EXPECT_EQ(doc["status"]["warnings"], 1);
  EXPECT_EQ(doc["messages"][0]["field"], (nlohmann::json{{"name", "RFS"}, {"place", "bottom row"}}));

  p.DSTART = -3;
  const AnalysisResult refused = korven::analyse(p);
  EXPECT_EQ(refused.outcome.status, kStatusInputRejected);
  EXPECT_EQ(refused.outcome.reason, "THE SHAFT DIAMETER (DSTART) MUST BE GREATER THAN ZERO.");
  ASSERT_FALSE(refused.results.messages.empty());
  EXPECT_EQ(refused.results.messages.back().field, (FieldId{Place::Project, 0, Key::DSTART}));
  EXPECT_TRUE(refused.plot.empty());
}

// The tables of the schema: one cell per column in every row, the units of
// the run, a figure that does not apply left empty.
TEST(Schema, TablesHaveTheirColumnsAndTheUnitsOfTheRun) {
  struct Case {
    const char* example;
    const char* loadUnit;
    bool lrfd;
  };
  for (const Case& c : {Case{"sand-clay-english.kvd", "tons", false}, Case{"weak-rock-socket-si.kvd", "kN", false},
                        Case{"clay-sand-si-lrfd.kvd", "kN", true}}) {
    SCOPED_TRACE(c.example);
    const AnalysisResult a = korven::analyse(readProject(ReadFile(ExamplePath(c.example))));
    const RunResults& r = a.results;
    EXPECT_EQ(r.input.lrfd, c.lrfd);
    EXPECT_EQ(r.input.value(Key::ILRFD), c.lrfd ? 1 : 2);
    EXPECT_TRUE(std::isnan(r.input.value(r.input.shaftLengthGiven ? Key::P : Key::DGH)));
    for (ResultTable table :
         {ResultTable::Capacity, ResultTable::Design, ResultTable::Settlement, ResultTable::Messages})
      for (const ResultRow& row : resultRows(table, r)) ASSERT_EQ(row.size(), resultColumns(table).size());
    EXPECT_EQ(unitName(resultColumns(ResultTable::Capacity)[columnIndex(ResultTable::Capacity, "side")].quantity,
                       r.units),
              c.loadUnit);

    const std::vector<ResultRow> capacity = resultRows(ResultTable::Capacity, r);
    size_t rows = 0;
    for (const DiameterResult& d : r.diameters) rows += d.rows.size();
    ASSERT_EQ(capacity.size(), rows);
    const int qbd = columnIndex(ResultTable::Capacity, "total_base_reduced");
    EXPECT_EQ(capacity.front()[static_cast<size_t>(qbd)].kind == ResultCell::Kind::Null, c.lrfd);
    const int side = columnIndex(ResultTable::Capacity, "side");
    EXPECT_EQ(capacity.back()[static_cast<size_t>(side)].number, r.diameters.back().rows.back().side);

    // The design table: one row per diameter with a design shaft, its
    // figures those of its capacity row.
    const std::vector<ResultRow> design = resultRows(ResultTable::Design, r);
    ASSERT_EQ(design.size(), r.diameters.size());
    const DiameterResult& first = r.diameters.front();
    EXPECT_EQ(design.front()[static_cast<size_t>(columnIndex(ResultTable::Design, "total"))].number,
              first.rows[static_cast<size_t>(first.designRow)].total);
    EXPECT_EQ(design.front()[static_cast<size_t>(columnIndex(ResultTable::Design, "settlement_method"))].text,
              first.settlementMethod);

    // Weak rock gives the top of the shaft only.
    const bool weakRock = first.settlementMethod == "weak rock";
    const int tipLoad = columnIndex(ResultTable::Settlement, "tip_load");
    const std::vector<ResultRow> points = resultRows(ResultTable::Settlement, r);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front()[static_cast<size_t>(tipLoad)].kind == ResultCell::Kind::Null, weakRock);
  }
}

}  // namespace
}  // namespace korven
