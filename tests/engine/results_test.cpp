// The results of a run as data: the JSON document and the CSV tables against
// the plot data file of the same run, and the warnings with their depths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "korven/engine.h"
#include "korven/test/files.h"
#include "results_output.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct ProjectRun {
  korven::RunResults results;
  int status = -1;
  std::string plot;  // the plot data file
  json doc;          // the JSON document, read back
};

using korven::test::ReadFile;

fs::path workFolder() {
  static const korven::test::TempFolder folder("results");
  return folder.path();
}

ProjectRun runProject(const std::string& name, const std::string& text) {
  const fs::path input = workFolder() / (name + ".kvd");
  korven::test::WriteFile(input, text);
  korven::RunFiles files{input, fs::path(input).replace_extension(".kvo"), fs::path(input).replace_extension(".kvp"),
                         fs::path(input).replace_extension(".kvr"), workFolder()};
  ProjectRun r;
  korven::RunOptions options;
  options.results = &r.results;
  r.status = korven::runAnalysis(files, options);
  r.plot = ReadFile(files.plot);
  r.doc = json::parse(korven::cli::resultsJson(r.results, {"korven test", input.string(), "ok"}));
  return r;
}

// A value of the plot data file (E10.3) and the largest difference its three
// digits leave: half a unit of the last digit.
struct PlotValue {
  double value = 0;
  double tolerance = 0;
};

PlotValue plotValue(const std::string& word) {
  PlotValue v;
  v.value = std::stod(word);
  const size_t e = word.find_first_of("Ee");
  const int exponent = e == std::string::npos ? 0 : std::stoi(word.substr(e + 1));
  v.tolerance = 0.5 * std::pow(10.0, exponent - 3) * 1.0001;
  return v;
}

// Checks every capacity row and settlement point of every block of the plot
// data file against the diameters of the JSON document.
void expectJsonMatchesPlot(const ProjectRun& r, const char* what) {
  std::istringstream in(r.plot);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  size_t at = 0;
  auto next = [&]() -> const std::string& { return words.at(at++); };
  const json& diameters = r.doc.at("diameters");
  size_t block = 0;
  int checked = 0;
  while (at < words.size()) {
    const int ndia = std::stoi(next());
    const int nrow = std::stoi(next());
    const int nset = std::stoi(next());
    ASSERT_LT(block, diameters.size()) << what;
    const json& d = diameters[block];
    EXPECT_EQ(static_cast<size_t>(ndia), diameters.size()) << what;
    const json& rows = d.at("rows");
    ASSERT_EQ(static_cast<size_t>(nrow - 2), rows.size()) << what << " block " << block;
    at += 14;  // the two lead rows
    for (const json& row : rows) {
      for (const char* key : {"length", "side", "tip", "total", "side_reduced", "tip_reduced", "total_reduced"}) {
        const PlotValue p = plotValue(next());
        EXPECT_NEAR(row.at(key).get<double>(), p.value, p.tolerance) << what << " block " << block << " " << key;
        ++checked;
      }
    }
    const int curves = nset > 1 ? 3 : 1;
    const json& settlement = d.at("settlement");
    for (int c = 0; c < curves; ++c) {
      for (int k = 0; k < 15; ++k) {
        const json& point = settlement.at("curves").at(static_cast<size_t>(c)).at("points").at(static_cast<size_t>(k));
        for (const char* key : {"top_load", "top_movement", "tip_load", "tip_movement"}) {
          const PlotValue p = plotValue(next());
          if (point.contains(key)) {
            EXPECT_NEAR(point.at(key).get<double>(), p.value, p.tolerance) << what << " curve " << c << " " << key;
          }
        }
      }
    }
    ++block;
  }
  EXPECT_EQ(block, diameters.size()) << what;
  EXPECT_GT(checked, 100) << what;
}

TEST(ResultsJson, EnglishAndSiExamplesAgreeWithThePlotDataFile) {
  // English, ASD, three diameters with t-z curves.
  const ProjectRun english = runProject("english", ReadFile(korven::test::ExamplePath("sand-clay-english.kvd")));
  ASSERT_EQ(english.status, 0);
  expectJsonMatchesPlot(english, "sand-clay-english");
  const json& e = english.doc;
  EXPECT_EQ(e.at("format"), 1);
  EXPECT_EQ(e.at("status").at("code"), 0);
  EXPECT_EQ(e.at("units").at("length"), "ft");
  EXPECT_EQ(e.at("units").at("load"), "tons");
  EXPECT_EQ(e.at("input").at("values").at("P").at("value"), 300);
  EXPECT_EQ(e.at("input").at("values").at("P").at("unit"), "tons");
  EXPECT_EQ(e.at("input").at("layers").size(), 3u);
  EXPECT_EQ(e.at("input").at("layers")[1].at("top_row").at("PHI").at("value"), 32);
  ASSERT_EQ(e.at("diameters").size(), 3u);
  for (const json& d : e.at("diameters")) {
    // Design-load mode: the design shaft is the first row whose QDN exceeds 300 tons.
    const json& design = d.at("design");
    EXPECT_GT(design.at("total_reduced").get<double>(), 300.0);
    const int row = design.at("row");
    ASSERT_GT(row, 0);
    EXPECT_LE(d.at("rows")[static_cast<size_t>(row - 1)].at("total_reduced").get<double>(), 300.0);
    EXPECT_EQ(d.at("settlement").at("method"), "t-z");
    EXPECT_EQ(d.at("settlement").at("curves").size(), 3u);
  }
  EXPECT_FALSE(e.at("most_efficient_shaft").is_null());

  // SI, LRFD, proposed length: reduced values are the factored resistances.
  const ProjectRun si = runProject("si", ReadFile(korven::test::ExamplePath("clay-sand-si-lrfd.kvd")));
  ASSERT_EQ(si.status, 0);
  expectJsonMatchesPlot(si, "clay-sand-si-lrfd");
  EXPECT_EQ(si.doc.at("units").at("length"), "m");
  EXPECT_EQ(si.doc.at("units").at("load"), "kN");
  EXPECT_EQ(si.doc.at("input").at("design_method"), "LRFD");
  const json& row = si.doc.at("diameters")[0].at("rows")[3];
  EXPECT_FALSE(row.contains("total_base_reduced"));
  EXPECT_NEAR(row.at("total_reduced").get<double>(),
              row.at("side_reduced").get<double>() + row.at("tip_reduced").get<double>(), 1e-3);
  // The design shaft of the proposed 15 m (49.2 ft): the first whole foot at or below it, 50 ft.
  const json& design = si.doc.at("diameters")[0].at("design");
  EXPECT_NEAR(design.at("length").get<double>(), 50.0 / 3.2808, 1e-4);
}

TEST(ResultsCsv, RowsAndPointsInTheirColumns) {
  const ProjectRun r = runProject("csv", ReadFile(korven::test::ExamplePath("sand-clay-english.kvd")));
  std::istringstream capacity(korven::cli::capacityCsv(r.results));
  std::string line;
  std::getline(capacity, line);
  EXPECT_EQ(line,
            "stem_diameter_ft,length_ft,volume_cu_yd,side_tons,tip_tons,total_tons,side_reduced_tons,"
            "tip_reduced_tons,total_reduced_tons,design");
  size_t rows = 0, designs = 0;
  const json& first = r.doc.at("diameters")[0].at("rows")[0];
  while (std::getline(capacity, line)) {
    std::vector<double> v;
    std::istringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) v.push_back(std::stod(f));
    ASSERT_EQ(v.size(), 10u) << line;
    if (rows == 0) {
      EXPECT_EQ(v[0], 3.0);
      EXPECT_FLOAT_EQ(v[1], first.at("length").get<float>());
      EXPECT_FLOAT_EQ(v[4], first.at("tip").get<float>());
      EXPECT_FLOAT_EQ(v[8], first.at("total_reduced").get<float>());
    }
    designs += v[9] == 1.0;
    ++rows;
  }
  size_t expectedRows = 0;
  for (const json& d : r.doc.at("diameters")) expectedRows += d.at("rows").size();
  EXPECT_EQ(rows, expectedRows);
  EXPECT_EQ(designs, 3u);

  const std::string settlement = korven::cli::settlementCsv(r.results);
  EXPECT_EQ(settlement.rfind("stem_diameter_ft,method,curve,point,top_load_tons,top_movement_in,tip_load_tons,"
                             "tip_movement_in\n3,t-z,trend,1,",
                             0),
            0u)
      << settlement.substr(0, 200);
  EXPECT_EQ(std::count(settlement.begin(), settlement.end(), '\n'), 1 + 3 * 3 * 15);
}

// Step warnings are gathered per layer and diameter with the depths they
// cover; the JSON lists them and counts them in the status. ERROR blocks of
// the input checks make the run one that completed with errors, not ok.
TEST(ResultsJson, StepWarningsWithTheirDepthRanges) {
  std::string text = ReadFile(korven::test::ExamplePath("sand-clay-english.kvd"));
  // The first clay layer (0 to 15 ft) with a unit weight of 40 pcf: every
  // step below the 5 ft top exclusion, 6 to 15 ft, is reported.
  for (int n = 0; n < 2; ++n) {
    const size_t at = text.find("0 120 0.0 1");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 5, "0 40 ");
  }
  const ProjectRun r = runProject("light", text);
  ASSERT_EQ(r.status, korven::kStatusCompletedWithErrors);
  EXPECT_EQ(r.doc.at("status").at("code"), korven::kStatusCompletedWithErrors);
  EXPECT_EQ(r.doc.at("status").at("ok"), false);
  const json& messages = r.doc.at("messages");
  ASSERT_EQ(messages.size(), 3u) << messages.dump(1);
  const double diameters[] = {3.0, 3.5, 4.0};
  for (size_t i = 0; i < 3; ++i) {
    const json& m = messages[i];
    EXPECT_EQ(m.at("severity"), "error");
    EXPECT_EQ(m.at("code"), "unit-weight");
    EXPECT_EQ(m.at("layer"), 1);
    EXPECT_EQ(m.at("stem_diameter"), diameters[i]);
    EXPECT_EQ(m.at("depth_from"), 6.0);
    EXPECT_EQ(m.at("depth_to"), 15.0);
    EXPECT_EQ(m.at("count"), 10);
  }
  EXPECT_EQ(r.doc.at("status").at("errors"), 3);
}

TEST(ResultsJson, ARunThatCannotReadItsDataFileStillGivesADocument) {
  const ProjectRun r = runProject("garbage", "title\n2,5\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(r.doc.at("input").is_null());
  EXPECT_TRUE(r.doc.at("diameters").empty());
  ASSERT_EQ(r.doc.at("messages").size(), 1u);
  EXPECT_EQ(r.doc.at("messages")[0].at("code"), "data-file");
  EXPECT_EQ(r.doc.at("status").at("errors"), 1);
}

}  // namespace
