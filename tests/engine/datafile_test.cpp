/*
 * Tests the data-file reader. `readDataFile` takes the whole file text and either returns a
 * project or throws `DataFileError`, which carries a line number and a message. A fixture that
 * holds all nine layer types is read, and its fields are checked one by one. Short texts built in
 * the tests cover reading on past a line end, rejected input, cutting the title, numbers below the
 * float range, every possible truncation and the process locale. Every bundled project's title is
 * also checked against the 72 characters the report prints.
 */
#include "datafile.h"
#include "korven/test/files.h"
#include "text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <vector>

namespace {

using korven::DataFileError;
using korven::readDataFile;

using korven::test::ReadFile;

// The fixture is read whole by three tests below: the field check, the truncation sweep and the
// locale test.
const std::filesystem::path kAllTypes = korven::test::TestDataPath("all-types.kvd");

TEST(DataFileReader, ReadsEveryLayerTypeWithItsRowLength) {
  auto p = readDataFile(ReadFile(kAllTypes));
  // The fixture's first line is longer than 72 characters. The expected title stops mid-word
  // because the reader keeps only the first 72 characters.
  EXPECT_EQ(p.title.size(), 72u);
  EXPECT_EQ(p.title, std::string("Nine layer types - reader fixture, title longer than seventy-two charact"));
  EXPECT_FALSE(p.si);
  EXPECT_EQ(p.ides, 2);
  EXPECT_EQ(p.iebs, 0);
  EXPECT_FLOAT_EQ(p.dgh, 60);
  EXPECT_FLOAT_EQ(p.p, 0);
  EXPECT_FLOAT_EQ(p.ec, 4000000);
  ASSERT_EQ(p.layers.size(), 9u);
  // The fixture lists the types in order, so `layers[i]` holds type i + 1. The fixed indices below
  // depend on this: index 3 is type 4, index 8 is type 9.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(p.layers[i].type, i + 1);

  const auto& sand = p.layers[0];
  EXPECT_FLOAT_EQ(sand.top.phi, 30);
  EXPECT_EQ(sand.bottom.blows, 20);
  EXPECT_FLOAT_EQ(sand.top.tranlm, korven::kNoLimit);   // 0 means no limit
  EXPECT_FLOAT_EQ(sand.bottom.tranlm, 2000);            // kept per row
  EXPECT_FLOAT_EQ(sand.top.qbmax, korven::kNoLimit);    // 1e-11 is below 1e-10: no limit
  EXPECT_FLOAT_EQ(sand.rfs, 0.55f);                     // bottom row's factors
  EXPECT_FLOAT_EQ(sand.rfb, 0.45f);
  EXPECT_EQ(sand.sandopt, 1);
  EXPECT_FLOAT_EQ(sand.top.coef, 0.5f);
  EXPECT_FLOAT_EQ(sand.bottom.coef, 0.4f);

  const auto& clay = p.layers[1];
  EXPECT_FLOAT_EQ(clay.top.nc, 9);
  EXPECT_FLOAT_EQ(clay.bottom.cu, 1500);
  EXPECT_FLOAT_EQ(clay.bottom.qbmax, 4000);
  EXPECT_FLOAT_EQ(clay.top.coef, 0.55f);
  EXPECT_FLOAT_EQ(clay.bottom.coef, 0.5f);

  // Index 3 holds type 4. Both rows keep their own values, and the test reads some from the top
  // row and some from the bottom.
  const auto& rock = p.layers[3];
  EXPECT_FLOAT_EQ(rock.top.qur, 200000);
  EXPECT_FLOAT_EQ(rock.top.qucon, 576000);
  EXPECT_FLOAT_EQ(rock.bottom.cs, 2.5f);
  EXPECT_FLOAT_EQ(rock.bottom.disct, 0.02f);
  EXPECT_FLOAT_EQ(rock.top.bds, 3);
  EXPECT_FLOAT_EQ(rock.bottom.el, 2100000);
  EXPECT_FLOAT_EQ(rock.bottom.rqd, 85);

  const auto& decomposed = p.layers[4];
  EXPECT_FLOAT_EQ(decomposed.top.gamma, 125);
  EXPECT_EQ(decomposed.bottom.blows, 70);
  EXPECT_FLOAT_EQ(decomposed.top.nu, 0.3f);
  EXPECT_FLOAT_EQ(decomposed.bottom.el, 12000);
  EXPECT_FLOAT_EQ(decomposed.rfb, 0.55f);

  const auto& weak = p.layers[5];
  EXPECT_EQ(weak.top.iface, 1);
  EXPECT_EQ(weak.bottom.iface, 3);
  EXPECT_FLOAT_EQ(weak.top.slump, 7);
  EXPECT_FLOAT_EQ(weak.bottom.delta, 32);
  EXPECT_FLOAT_EQ(weak.bottom.rqd, 70);

  const auto& gravel = p.layers[8];
  EXPECT_FLOAT_EQ(gravel.top.coef, 1.2f);
  EXPECT_FLOAT_EQ(gravel.bottom.coef, 1.3f);
  EXPECT_EQ(gravel.bottom.blows, 60);
  EXPECT_FLOAT_EQ(gravel.rfs, 0.65f);
  // The last layer's depth is 90.
  EXPECT_FLOAT_EQ(gravel.depth, 90);
}

TEST(DataFileReader, ReadsContinueOnNextLineAndSkipTheRestOfTheirLastLine) {
  // Line 3 is split over two lines; line 4 carries extra words that are skipped.
  std::string text =
      "T\n2\n1 1\n1 1 1 1\n3 3.5 0 0 0 0 3600000 extra words\n1 0 100 2 3\n2 10 junk\n"
      "0 120 0 1000 0 0 0 1 1\n0 120 0 1000 0 0 0 1 1\n0 0\n";
  auto p = readDataFile(text);
  EXPECT_TRUE(p.si);
  EXPECT_EQ(p.ilrfd, 1);
  EXPECT_FLOAT_EQ(p.dialim, 3.5f);
  EXPECT_FLOAT_EQ(p.p, 100);
  EXPECT_FLOAT_EQ(p.layers[0].depth, 10);
  EXPECT_EQ(p.layers[0].type, 2);
}

TEST(DataFileReader, RejectsMalformedFilesWithLineAndValue) {
  struct Case {
    std::string text;
    int line;
    const char* words;  // expected in the message
  } cases[] = {
      {"", 1, "empty"},
      {std::string("T\n1\n\0\0\x01", 7), 1, "not a text file"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1\n1 0 100 2 3\n1 10\n0.0 11O 30 0.0 10 0 0 1 1\n", 7, "GAMMA"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1\n1 0 100 2 3\n12 10\n", 6, "1 to 9"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1\n1 0 100 2 3\n1.5 10\n", 6, "1 to 9"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1\n25 0 100 2 3\n", 5, "1 to 20"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1\n1 0 100 2 3\n1 10\n0.0 110 30 0.0 1.5 0 0 1 1\n", 7, "whole number"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1e99\n", 4, "too large"},
      // Beyond the double range too, however written: never read as 0.
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1e400\n", 4, "Ec is too large"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 -0.5E401\n", 4, "Ec is too large"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1e99999999999999999999999\n", 4, "Ec is too large"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 " + std::string(400, '9') + "\n", 4, "Ec is too large"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 0." + std::string(400, '0') + "1e440\n", 4, "Ec is too large"},
      {"T\n1\r1 1 1 1 1 2\r3 4 0 0 0 0 1\r", 1, "carriage return alone"},
      {"T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 nan\n", 4, "number"},
      {"T\n1,5\n", 2, "whole number; use \".\" as the decimal point, not \",\"."},
      {"T\n1\n1 1 1 2,5 1 2\n", 3, "DZ must be a number; use \".\" as the decimal point"},
  };
  // A text that is accepted counts as a failure. Otherwise both the line number and the message
  // fragment must match.
  for (const auto& c : cases) {
    try {
      readDataFile(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
  }
}

// The title is the first 72 characters of line 1, cut between characters:
// a UTF-8 character counts as one and is never split; a byte that is not
// UTF-8 (an 8-bit code page) counts as one. A byte-order mark is skipped.
TEST(DataFileReader, TitleCutBetweenCharactersAndByteOrderMarkSkipped) {
  const std::string rest = "\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 1\n1 0 100 2 3\n2 10\n0 120 0 1000 0 0 0 1 1\n"
                           "0 120 0 1000 0 0 0 1 1\n0 0\n";
  // 71 single-byte characters put the next character at column 72.
  const std::string a71(71, 'a');
  struct Case {
    std::string line;
    std::string title;
  } cases[] = {
      {a71 + "\xC3\xA9" + "xyz", a71 + "\xC3\xA9"},            // 2-byte character at column 72 kept whole
      {a71 + "b\xC3\xA9", a71 + "b"},                          // cut before it at 72
      {std::string(70, 'a') + "\xE2\x82\xAC\xE2\x82\xAC!", std::string(70, 'a') + "\xE2\x82\xAC\xE2\x82\xAC"},
      {"B\xF6schung " + std::string(70, 'x'), "B\xF6schung " + std::string(63, 'x')},  // Latin-1 byte: one character
      {"\xC3(" + std::string(80, 'x'), "\xC3(" + std::string(70, 'x')},               // broken UTF-8: bytes
  };
  // Whatever the bytes, each title must come out as exactly 72 characters as `characterCount`
  // counts them.
  for (const Case& c : cases) {
    const auto p = readDataFile(c.line + rest);
    EXPECT_EQ(p.title, c.title) << c.line;
    EXPECT_EQ(korven::characterCount(p.title), 72u);
  }
  // The same project with and without the mark must give the same title and the same layers.
  const auto plain = readDataFile("Clay" + rest);
  const auto marked = readDataFile("\xEF\xBB\xBF" "Clay" + rest);
  EXPECT_EQ(marked.title, "Clay");
  EXPECT_EQ(marked.layers.size(), plain.layers.size());
  // With the mark skipped, nothing is left, so the input is rejected as empty.
  EXPECT_THROW(readDataFile("\xEF\xBB\xBF"), DataFileError);  // nothing but the mark: empty
}

// Numbers too small for single precision are 0, whatever their form.
TEST(DataFileReader, NumbersBelowTheFloatRangeReadAsZero) {
  // Four spellings of a value below the float range: a large negative exponent, an exponent beyond
  // any integer type, a 300-zero fraction, and 1e-46. The last is below the smallest float
  // subnormal, about 1.4e-45.
  for (const std::string& tiny : std::vector<std::string>{"1e-400", "-1e-99999999999999999999", "0." + std::string(300, '0') + "1", "1e-46"}) {
    auto p = readDataFile("T\n1\n1 1 1 1 1 2\n3 4 0 0 0 0 " + tiny +
                          "\n1 0 100 2 3\n2 10\n0 120 0 1000 0 0 0 1 1\n0 120 0 1000 0 0 0 1 1\n0 0\n");
    // `ec` is single precision, and each spelling must give exactly zero.
    EXPECT_EQ(p.ec, 0.0f) << tiny;
  }
}

// Every prefix of the fixture must either be rejected with a located message or stop inside the
// last number.
TEST(DataFileReader, EveryTruncationGivesAMessageNeverACrash) {
  const std::string good = ReadFile(kAllTypes);
  ASSERT_NO_THROW(readDataFile(good));
  // Every cut before the last value must be reported; a cut inside the last
  // number still reads a (shorter) number.
  size_t lastValueEnd = good.find_last_not_of(" \r\n") + 1;
  // Cut lengths run from 0 up to, but not including, the end of the last value.
  for (size_t n = 0; n < lastValueEnd; ++n) {
    std::string cut = good.substr(0, n);
    try {
      readDataFile(cut);
      // A prefix may only be accepted if the cut falls at or after the last space before the final
      // value. Such a prefix still ends in a shorter number.
      EXPECT_GE(n, good.rfind(' ', lastValueEnd - 1)) << "cut at " << n << " was accepted";
    } catch (const DataFileError& e) {
      std::string what = e.what();
      // Messages name a line. The one exception is the empty prefix at n == 0, which is reported
      // as empty.
      EXPECT_TRUE(what.find("Line ") != std::string::npos || (n == 0 && what.find("empty") != std::string::npos))
          << what;
    }
  }
}

TEST(DataFileReader, NumbersUseADotWhateverTheLocale) {
  // A facet that makes the C++ global locale use a comma as the decimal point.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The global C++ locale is replaced, and the old one is kept so it can be put back.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // The C library's numeric locale is switched as well, if the system has a German locale under
  // either name. If not, `c` stays null and only the C++ locale is changed.
  const char* c = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!c) c = std::setlocale(LC_NUMERIC, "German_Germany.1252");  // Windows' name of it
  auto p = readDataFile(ReadFile(kAllTypes));
  // Both locales are restored before the checks, so other tests are not affected by this one.
  std::locale::global(previous);
  if (c) std::setlocale(LC_NUMERIC, "C");
  // Both values have a fraction. A reader that followed the comma locale would misread them.
  EXPECT_FLOAT_EQ(p.layers[0].top.coef, 0.5f);
  EXPECT_FLOAT_EQ(p.layers[3].bottom.disct, 0.02f);
}

}  // namespace

// The report prints 72 characters of the title: every bundled project's
// title fits, so none is cut.
TEST(ExampleProjects, TitlesFitTheReport) {
  // `seen` guards against an empty or shrunken list, which would make the loop check nothing.
  int seen = 0;
  for (const auto& file : korven::test::BundledProjects()) {
    ++seen;
    // Reading in binary keeps line ends as written, so a CRLF file leaves a trailing CR on the
    // title, removed below.
    std::ifstream in(file, std::ios::binary);
    std::string title;
    std::getline(in, title);
    if (!title.empty() && title.back() == '\r') title.pop_back();
    EXPECT_LE(title.size(), 72u) << file;
    // The reader's title must equal the raw first line: nothing cut, nothing trimmed.
    EXPECT_EQ(readDataFile(ReadFile(file)).title, title) << file;
  }
  EXPECT_GE(seen, 13);
}
