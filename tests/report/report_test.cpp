// The calculation report as an engineer gets it: `korven report` writes a
// PDF, read back here with poppler's pdftotext, pdfinfo and pdffonts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPrinter>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "korven/report/report.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Shell {
  int code = -1;
  std::string out;  // standard output and error together
};

Shell Sh(const std::string& command) {
  Shell r;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  const int status = ::pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Korven(const std::string& args) { return std::string(KORVEN_CLI_PATH) + " " + args; }

// The text of one page (1-based), or of the whole document (page 0), laid
// out as on the page.
std::string PdfText(const fs::path& pdf, int page = 0) {
  const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  const Shell r = Sh("pdftotext -layout" + pages + " " + Quote(pdf) + " -");
  EXPECT_EQ(r.code, 0) << "pdftotext (poppler-utils) is needed: " << r.out;
  return r.out;
}

int PdfPages(const fs::path& pdf) {
  const Shell r = Sh("pdfinfo " + Quote(pdf));
  std::smatch m;
  if (r.code != 0 || !std::regex_search(r.out, m, std::regex(R"(Pages:\s+(\d+))"))) return -1;
  return std::stoi(m[1]);
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("korven-report-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Copy(const fs::path& from) {
    const fs::path to = dir / from.filename();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to;
  }

  fs::path dir;
};

// A figure printed on the summary page after `label`, with the number of
// its decimals.
struct Printed {
  bool found = false;
  double value = 0;
  int decimals = 0;
};

Printed Figure(const std::string& page, const std::string& label) {
  std::smatch m;
  Printed p;
  if (!std::regex_search(page, m, std::regex("\\n\\s*" + label + R"(\s+(-?\d+(\.(\d+))?))"))) return p;
  p.found = true;
  p.value = std::stod(m[1]);
  p.decimals = static_cast<int>(m[3].length());
  return p;
}

// The printed figure is the JSON figure rounded to the decimals shown.
void ExpectFigure(const std::string& page, const std::string& label, double expected) {
  const Printed p = Figure(page, label);
  ASSERT_TRUE(p.found) << label << " not on the summary page:\n" << page;
  EXPECT_NEAR(p.value, expected, 0.5 * std::pow(10.0, -p.decimals) + 1e-9) << label;
}

// The summary page of the report of a project against the JSON results of
// the same run (korven run --json), and the page numbers of every page.
TEST_F(Report, SummaryAgreesWithTheJsonResultsOfTheRun) {
  struct Case {
    const char* file;
    const char* units;     // "English" or "SI"
    const char* loading;   // "compression" or "uplift"
    const char* method;    // "ASD" or "LRFD"
    bool ok;
    const char* reason;    // on the first page of a failed run
  };
  const std::string examples = KORVEN_EXAMPLES, data = KORVEN_TEST_DATA;
  const Case cases[] = {
      {"sand-clay-english.kvd", "English", "compression", "ASD", true, ""},
      {"clay-sand-si-lrfd.kvd", "SI", "compression", "LRFD", true, ""},
      {"sand-uplift-si-asd.kvd", "SI", "uplift", "ASD", true, ""},
      {"belled-clay-shale-english-lrfd.kvd", "English", "compression", "LRFD", true, ""},
      {"rock-socket-under-soil-english.kvd", "English", "compression", "ASD", true, ""},
      {"weak-rock-socket-si.kvd", "SI", "compression", "ASD", true, ""},
      {"capacity-need-another-layer.kvd", "English", "compression", "ASD", false, "NEED ANOTHER SOIL LAYER"},
      {"garbage.kvd", nullptr, nullptr, nullptr, false, "IUNIT must be a whole number"},
  };
  { std::ofstream(dir / "garbage.kvd") << "a title\nnot a unit system\n"; }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::path kvd = dir / c.file;
    if (!fs::exists(kvd)) kvd = Copy(fs::exists(examples + "/" + c.file) ? examples + "/" + c.file : data + "/" + c.file);
    Sh(Korven("run --json " + Quote(kvd)));
    const json results = json::parse(Slurp(fs::path(kvd).replace_extension(".json")));
    const Shell made = Sh(Korven("report " + Quote(kvd)));
    ASSERT_EQ(made.code, 0) << made.out;
    // The run's files were up to date: the report is of that run.
    EXPECT_EQ(made.out.find("analysing"), std::string::npos) << made.out;
    const fs::path pdf = dir / (kvd.stem().string() + "-report.pdf");

    const std::string first = PdfText(pdf, 1);
    EXPECT_EQ(results["status"]["ok"].get<bool>(), c.ok);
    ExpectFigure(first, "Warnings", results["status"]["warnings"].get<int>());
    ExpectFigure(first, "Errors", results["status"]["errors"].get<int>());
    if (!c.ok) {
      EXPECT_NE(first.find("The analysis did not complete."), std::string::npos) << first;
      EXPECT_NE(first.find(c.reason), std::string::npos) << first;
      EXPECT_NE(first.find("failed:"), std::string::npos) << first;
    } else {
      EXPECT_NE(first.find("completed"), std::string::npos);
    }
    if (c.units) {
      const json& in = results["input"];
      EXPECT_NE(first.find(std::string(c.units) + " ("), std::string::npos);
      EXPECT_NE(first.find(std::string(c.method) + " ("), std::string::npos);
      EXPECT_NE(std::regex_search(first, std::regex(std::string("Loading\\s+") + c.loading)), false);
      if (in["mode"] == "design load given")
        ExpectFigure(first, "Design load P", in["values"]["P"]["value"].get<double>());
      else
        ExpectFigure(first, "Proposed shaft length", in["values"]["DGH"]["value"].get<double>());
    }
    const json& best = results["most_efficient_shaft"];
    if (best.is_null()) {
      EXPECT_EQ(first.find("Stem diameter"), std::string::npos);
    } else {
      ExpectFigure(first, "Stem diameter", best["stem_diameter"].get<double>());
      ExpectFigure(first, "Base diameter", best["base_diameter"].get<double>());
      ExpectFigure(first, "Shaft length", best["length"].get<double>());
      ExpectFigure(first, "Volume of concrete", best["volume"].get<double>());
      ExpectFigure(first, "Ultimate capacity QU", best["total"].get<double>());
      // The design row of the most efficient diameter gives the reduced
      // capacity the summary shows.
      const json* design = nullptr;
      for (const json& d : results["diameters"])
        if (!d["design"].is_null() && d["stem_diameter"] == best["stem_diameter"] &&
            d["design"]["length"] == best["length"])
          design = &d["design"];
      ASSERT_NE(design, nullptr);
      ExpectFigure(first,
                   results["input"]["design_method"] == "LRFD" ? "Factored capacity LRFD QU" : "Allowable capacity QDN",
                   (*design)["total_reduced"].get<double>());
      if (results["input"]["mode"] == "design load given")
        ExpectFigure(first, "Governing design load P", results["input"]["values"]["P"]["value"].get<double>());
    }

    // Every page: the project and the data file above, "page N of M" below,
    // and M is the number of pages of the document.
    const int pages = PdfPages(pdf);
    ASSERT_GT(pages, 0);
    for (int page = 1; page <= pages; ++page) {
      const std::string text = PdfText(pdf, page);
      EXPECT_NE(text.find("page " + std::to_string(page) + " of " + std::to_string(pages)), std::string::npos)
          << "page " << page;
      EXPECT_NE(text.find(kvd.filename().string()), std::string::npos) << "page " << page;
      EXPECT_NE(text.find("Korven " KORVEN_VERSION), std::string::npos) << "page " << page;
    }
  }
}

// A table longer than its page goes on under its caption with "(continued)"
// and its heading again, from the row after the last one shown.
TEST_F(Report, LongTableContinuesWithItsHeading) {
  const fs::path kvd = Copy(std::string(KORVEN_EXAMPLES) + "/sand-clay-english.kvd");
  ASSERT_EQ(Sh(Korven("report " + Quote(kvd) + " --out " + Quote(dir / "r.pdf"))).code, 0);
  const int pages = PdfPages(dir / "r.pdf");
  const std::regex row(R"(\n\s+(\d+\.\d\d)\s+\d+\.\d\d\s+\d+\.\d\d\s+\d+\.\d\d\s+\d+\.\d\d\s+\d+\.\d\d)");
  int continued = 0;
  std::string previous = PdfText(dir / "r.pdf", 1);
  for (int page = 2; page <= pages; ++page) {
    const std::string text = PdfText(dir / "r.pdf", page);
    const size_t at = text.find("(base 3.00 ft) (continued)");
    if (at != std::string::npos) {
      ++continued;
      EXPECT_TRUE(std::regex_search(text, std::regex(R"(LENGTH\s+VOLUME\s+QS\s+QB\s+QU\s+QBD\s+QDN\s+QU/VOLUME)")))
          << text;
      EXPECT_TRUE(std::regex_search(text, std::regex(R"(\(ft\)\s+\(cu yd\)\s+\(tons\))"))) << text;
      // The first row of this page follows the last row of the one before.
      double last = -1;
      for (auto it = std::sregex_iterator(previous.begin(), previous.end(), row); it != std::sregex_iterator(); ++it)
        last = std::stod((*it)[1]);
      std::smatch first;
      const std::string rest = text.substr(at);
      ASSERT_TRUE(std::regex_search(rest, first, row));
      EXPECT_DOUBLE_EQ(std::stod(first[1]), last + 1) << "page " << page;
    }
    previous = text;
  }
  EXPECT_GE(continued, 1);
}

// The fonts travel with the document: nothing depends on the machine that
// opens it. The text is the sans serif, the graphs the plot window's serif.
TEST_F(Report, FontsAreEmbedded) {
  const fs::path kvd = Copy(std::string(KORVEN_EXAMPLES) + "/rock-socket-under-soil-english.kvd");
  ASSERT_EQ(Sh(Korven("report " + Quote(kvd) + " --out " + Quote(dir / "r.pdf"))).code, 0);
  const Shell fonts = Sh("pdffonts " + Quote(dir / "r.pdf"));
  ASSERT_EQ(fonts.code, 0) << fonts.out;
  std::istringstream lines(fonts.out);
  std::string line;
  int listed = 0;
  bool sans = false, serif = false;
  std::getline(lines, line);
  std::getline(lines, line);  // the heading and its rule
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    ++listed;
    sans = sans || line.find("LiberationSans") != std::string::npos;
    serif = serif || line.find("LiberationSerif") != std::string::npos;
    // Columns: name, type (one or two words), encoding, emb, sub, uni, object.
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(\s+yes\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)"))) << line;
  }
  EXPECT_GT(listed, 0);
  EXPECT_TRUE(sans) << fonts.out;
  EXPECT_TRUE(serif) << fonts.out;
}

// Run files that are missing, older than the data file or not what its
// analysis gives are made again before the report; the report then agrees
// with them.
TEST_F(Report, RunsTheAnalysisFirstWhenItsFilesAreOutOfDate) {
  const fs::path kvd = Copy(std::string(KORVEN_EXAMPLES) + "/gravel-si-lrfd.kvd");
  const fs::path kvp = fs::path(kvd).replace_extension(".kvp");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* says;
  };
  const Case cases[] = {
      {"never analysed", [] {}, "gravel-si-lrfd.kvo is missing: analysing"},
      {"saved after the run",
       [&] { fs::last_write_time(kvp, fs::last_write_time(kvd) - std::chrono::seconds(5)); },
       "gravel-si-lrfd.kvp is older than gravel-si-lrfd.kvd: analysing"},
      {"plot data changed", [&] { std::ofstream(kvp, std::ios::app) << " 0.100E+01\n"; },
       "gravel-si-lrfd.kvp is not what the analysis of gravel-si-lrfd.kvd gives"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const Shell made = Sh(Korven("report " + Quote(kvd)));
    ASSERT_EQ(made.code, 0) << made.out;
    EXPECT_NE(made.out.find(c.says), std::string::npos) << made.out;
    EXPECT_TRUE(fs::exists(dir / "gravel-si-lrfd-report.pdf"));
    // Made again: a second report finds the files up to date.
    const Shell again = Sh(Korven("report " + Quote(kvd)));
    EXPECT_EQ(again.out.find("analysing"), std::string::npos) << again.out;
  }
}

TEST_F(Report, OptionsNameTheDocumentAndItsPaper) {
  const fs::path kvd = Copy(std::string(KORVEN_EXAMPLES) + "/sand-clay-english.kvd");
  Sh(Korven("run " + Quote(kvd)));
  const fs::path kvo = fs::path(kvd).replace_extension(".kvo");
  const std::string report = Slurp(kvo);

  // The document never takes the place of a file of the run.
  for (const char* ext : {".kvo", ".kvd", ".kvp"}) {
    const Shell refused = Sh(Korven("report " + Quote(kvd) + " --out " + Quote(fs::path(kvd).replace_extension(ext))));
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.out.find("would replace"), std::string::npos) << refused.out;
  }
  EXPECT_EQ(Slurp(kvo), report);

  // A name without a period is NAME.kvd, as with korven run.
  const Shell letter = Sh("cd " + Quote(dir) + " && " + Korven("report sand-clay-english --paper LETTER --out letter.pdf"));
  ASSERT_EQ(letter.code, 0) << letter.out;
  EXPECT_NE(Sh("pdfinfo " + Quote(dir / "letter.pdf")).out.find("612 x 792 pts (letter)"), std::string::npos);
  ASSERT_EQ(Sh(Korven("report " + Quote(kvd))).code, 0);
  EXPECT_NE(Sh("pdfinfo " + Quote(dir / "sand-clay-english-report.pdf")).out.find("(A4)"), std::string::npos);

  const Shell missing = Sh(Korven("report " + Quote(dir / "missing.kvd")));
  EXPECT_EQ(missing.code, 1) << missing.out;
  EXPECT_NE(missing.out.find("missing.kvd is not a data file that can be read"), std::string::npos) << missing.out;
  EXPECT_FALSE(fs::exists(dir / "missing.kvo"));

  for (const char* wrong : {"--paper a3", "--out", "--bogus"}) {
    const Shell bad = Sh(Korven("report " + Quote(kvd) + " " + wrong));
    EXPECT_EQ(bad.code, 2) << wrong << ": " << bad.out;
    EXPECT_NE(bad.out.find("Usage: korven report"), std::string::npos) << bad.out;
  }
}

// The figures keep the period of the run's report and JSON results in a
// locale with a decimal comma.
TEST_F(Report, FiguresKeepTheirPeriodInACommaLocale) {
  if (Sh("locale -a").out.find("de_DE.utf8") == std::string::npos) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const fs::path kvd = Copy(std::string(KORVEN_EXAMPLES) + "/sand-clay-english.kvd");
  const Shell made = Sh("LC_ALL=de_DE.UTF-8 " + Korven("report " + Quote(kvd) + " --out " + Quote(dir / "r.pdf")));
  ASSERT_EQ(made.code, 0) << made.out;
  const std::string first = PdfText(dir / "r.pdf", 1);
  EXPECT_TRUE(std::regex_search(first, std::regex(R"(Stem diameter\s+3\.00 ft)"))) << first;
  EXPECT_EQ(first.find("3,00"), std::string::npos) << first;
  const std::string table = PdfText(dir / "r.pdf", 3);
  EXPECT_TRUE(std::regex_search(table, std::regex(R"(\n\s+6\.00\s+1\.57\s+3\.11)"))) << table;
}

// A load test given with --measured is drawn on the load-settlement graphs,
// named after its file.
TEST_F(Report, MeasuredLoadTestIsDrawnOnTheSettlementGraphs) {
  const fs::path kvd = Copy(std::string(KORVEN_EXAMPLES) + "/sand-clay-english.kvd");
  { std::ofstream(dir / "pile-test-7.csv") << "load_tons,settlement_in\n0,0\n200,0.2\n400,0.6\n600,1.5\n"; }
  ASSERT_EQ(Sh(Korven("report " + Quote(kvd) + " --measured " + Quote(dir / "pile-test-7.csv") + " --out " +
                       Quote(dir / "r.pdf")))
                .code,
            0);
  const std::string text = PdfText(dir / "r.pdf");
  // In the legends of the trend, upper, lower and combined settlement graphs.
  size_t count = 0;
  for (size_t at = text.find("pile-test-7"); at != std::string::npos; at = text.find("pile-test-7", at + 1)) ++count;
  EXPECT_EQ(count, 4u) << text;
  const Shell bad = Sh(Korven("report " + Quote(kvd) + " --measured " + Quote(dir / "missing.csv")));
  EXPECT_EQ(bad.code, 1) << bad.out;
}

// The printout is the PDF's pages: the same code lays them out once for
// both.
TEST_F(Report, PrintedPagesAreThoseOfTheDocument) {
  const fs::path kvd = Copy(std::string(KORVEN_EXAMPLES) + "/clay-sand-si-lrfd.kvd");
  ASSERT_EQ(Sh(Korven("run " + Quote(kvd))).code, 0);
  std::string error;
  auto source = korven::report::LoadReportSource(kvd, "korven test", error);
  ASSERT_NE(source, nullptr) << error;
  const korven::report::TReport report(*source, korven::report::TPaper::Letter);
  QString problem;
  const QByteArray pdf = korven::report::ReportPdf(report, "test", &problem);
  ASSERT_FALSE(pdf.isEmpty()) << problem.toStdString();
  { std::ofstream(dir / "file.pdf", std::ios::binary) << pdf.toStdString(); }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "printed.pdf").string()));
  ASSERT_TRUE(korven::report::PrintReport(report, printer, "test", &problem)) << problem.toStdString();
  EXPECT_EQ(PdfPages(dir / "printed.pdf"), report.PageCount());
  EXPECT_EQ(PdfPages(dir / "file.pdf"), report.PageCount());
  EXPECT_EQ(PdfText(dir / "printed.pdf"), PdfText(dir / "file.pdf"));
}

// Run files that do not agree with the data file give no report: it would
// not be the report of that analysis.
TEST_F(Report, NoReportFromRunFilesOfAnotherAnalysis) {
  const fs::path kvd = Copy(std::string(KORVEN_EXAMPLES) + "/sand-clay-english.kvd");
  ASSERT_EQ(Sh(Korven("run " + Quote(kvd))).code, 0);
  std::ofstream(fs::path(kvd).replace_extension(".kvr"), std::ios::app) << "edited\n";
  std::string error;
  EXPECT_EQ(korven::report::LoadReportSource(kvd, "korven test", error), nullptr);
  EXPECT_NE(error.find("sand-clay-english.kvr is not what the analysis"), std::string::npos) << error;
  const Shell direct = Sh(std::string(KORVEN_REPORT_PATH) + " " + Quote(kvd));
  EXPECT_EQ(direct.code, 1) << direct.out;
  EXPECT_FALSE(fs::exists(dir / "sand-clay-english-report.pdf"));
}

}  // namespace
