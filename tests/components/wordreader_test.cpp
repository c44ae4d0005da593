/*
 * Checks TWordReader, which holds a text split into lines and hands out words separated by blanks
 * or tabs, integers, floats and whole lines in order. When a word is not the expected number it
 * throws InOutError naming the line and item, and when the text runs out it throws with a fixed
 * message. ErrorOf turns one failed read into its message so the texts can be compared. The last
 * two tests change the global C++ and C locales to show that a point stays the only decimal
 * separator.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <string>

#include "korven/input/wordreader.h"
#include "korven/test/files.h"

namespace korven {
namespace {

// Returns the message of the InOutError thrown by the read, or "(no error)" when the read
// succeeds; other exception types pass through.
std::string ErrorOf(TWordReader& reader, bool integer) {
  try {
    if (integer)
      reader.ReadInteger();
    else
      reader.ReadFloat();
  } catch (const InOutError& e) {
    return e.what();
  }
  return "(no error)";
}

// The two CRLF endings make two lines, and the trailing blanks after 5 add no word. WordCount
// counts the words of the current line, so it stays 3 after the first line is used up and drops to
// 2 only once a read moves onto the second line.
TEST(WordReader, SplitsLinesIntoWordsAtBlanksAndTabs) {
  TWordReader reader;
  reader.Load("1.5 \t2  3\r\n\t\t4 5   \r\n");
  EXPECT_EQ(reader.LineCount(), 2u);
  EXPECT_EQ(reader.WordCount(), 3);
  EXPECT_EQ(reader.NextWord(), "1.5");
  EXPECT_EQ(reader.NextWord(), "2");
  EXPECT_EQ(reader.NextWord(), "3");
  EXPECT_EQ(reader.WordCount(), 3);  // still on the first line
  EXPECT_EQ(reader.ReadInteger(), 4);
  EXPECT_EQ(reader.WordCount(), 2);
  EXPECT_EQ(reader.ReadInteger(), 5);
  // AtEnd is still false after the last word, and a further NextWord throws rather than returning
  // an empty word.
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_THROW(reader.NextWord(), InOutError);
}

TEST(WordReader, ReadLineReturnsTheLineUnchanged) {
  TWordReader reader;
  // The text mixes CRLF, LF and a lone CR, and each of them ends a line.
  reader.Load("\t\t My title  \r\n10 20\n30\r40");
  EXPECT_EQ(reader.ReadLine(), "\t\t My title  ");
  EXPECT_EQ(reader.ReadInteger(), 10);
  EXPECT_EQ(reader.ReadInteger(), 20);
  EXPECT_EQ(reader.ReadInteger(), 30);  // continues on the next line
  // After a word read, ReadLine returns the line that word came from, here "30", and the call
  // after it moves on to the next line.
  EXPECT_EQ(reader.ReadLine(), "30");   // the current line, then the next one
  EXPECT_EQ(reader.ReadLine(), "40");
  EXPECT_TRUE(reader.AtEnd());
  try {
    reader.ReadLine();
    FAIL() << "ReadLine past the end";
  } catch (const InOutError& e) {
    EXPECT_STREQ(e.what(), "This file either invalid or incomplete.");
  }
}

// An empty text still counts as one empty line, so AtEnd stays false. Word reads skip blank lines
// and lines of blanks, and LastWordLine gives the 1-based line of the last word read, 4 here.
TEST(WordReader, EmptyFileHasOneLineAndBlankLinesArePassedOver) {
  TWordReader reader;
  reader.Load("");
  EXPECT_EQ(reader.LineCount(), 1u);
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.WordCount(), 0);
  try {
    reader.NextWord();
    FAIL() << "NextWord in an empty file";
  } catch (const InOutError& e) {
    EXPECT_STREQ(e.what(), "This file either invalid or incomplete.");
  }

  reader.Load("1\r\n\r\n   \r\n2\r\n");
  EXPECT_EQ(reader.LineCount(), 4u);
  EXPECT_EQ(reader.ReadInteger(), 1);
  EXPECT_EQ(reader.ReadInteger(), 2);
  EXPECT_EQ(reader.LastWordLine(), 4);
}

TEST(WordReader, NumbersAndTheirMessages) {
  TWordReader reader;
  reader.Load("2.5\r\n3.0 1e2 -2147483648 2147483648\r\n7 abc 1,5\r\n");
  EXPECT_EQ(ErrorOf(reader, true), "Error on Line 1 Item 1\rAn integer was expected but not found.");
  EXPECT_EQ(reader.ReadInteger(), 3);
  EXPECT_EQ(reader.ReadInteger(), 100);
  EXPECT_EQ(reader.ReadInteger(), -2147483647 - 1);
  EXPECT_EQ(ErrorOf(reader, true), "Error on Line 2 Item 4\rAn integer was expected but not found.");
  EXPECT_EQ(reader.ReadFloat(), 7.0L);
  EXPECT_EQ(ErrorOf(reader, false),
            "Error on Line 3 Item 2\rA floating point number was expected but not found.");
  EXPECT_EQ(ErrorOf(reader, false),
            "Error on Line 3 Item 3\rA floating point number was expected but not found.");
  // With every word used up, the message carries no line or item number.
  EXPECT_EQ(ErrorOf(reader, false), "This file either invalid or incomplete.");
}

TEST(WordReader, OpenReportsAMissingFile) {
  TWordReader reader;
  // Both a missing path and a path to a folder are refused.
  EXPECT_THROW(reader.Open("/nonexistent/folder/file.kvd"), InOutError);
  const korven::test::TempFolder folder("wordreader");
  EXPECT_THROW(reader.Open(folder.path()), InOutError);

  const auto path = folder / "words.txt";
  ASSERT_TRUE(korven::test::WriteFile(path, "Title\r\n1.25 "));
  reader.Open(path);
  EXPECT_EQ(reader.ReadLine(), "Title");
  EXPECT_EQ(reader.ReadFloat(), 1.25L);
}

// A C++ locale whose decimal separator is a comma.
struct CommaNumpunct : std::numpunct<char> {
  // Overriding only the decimal point keeps the rest of the classic numeric punctuation.
  char do_decimal_point() const override { return ','; }
};

TEST(WordReader, ReadsAPointWhateverTheCppLocale) {
  // The global C++ locale is swapped for one with a comma and restored at the end; the later check
  // confirms the reader left it in place.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
  TWordReader reader;
  reader.Load("1.5 x 2.25");
  EXPECT_EQ(reader.ReadFloat(), 1.5L);
  EXPECT_THROW(reader.ReadFloat(), InOutError);
  EXPECT_EQ(reader.ReadFloat(), 2.25L);
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  std::locale::global(previous);
}

TEST(WordReader, ReadsAPointWhateverTheCLocale) {
  // The current locale name is copied into a string because the text setlocale returns can be
  // overwritten by the next call.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  // Any one of these names that the system accepts is enough; without one the test is skipped
  // instead of failing.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"})
    if (std::setlocale(LC_ALL, name)) {
      comma = name;
      break;
    }
  if (!comma) GTEST_SKIP() << "no locale with a comma decimal separator is installed";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  TWordReader reader;
  reader.Load("1.5 1,5 3.0");
  EXPECT_EQ(reader.ReadFloat(), 1.5L);
  EXPECT_THROW(reader.ReadFloat(), InOutError);  // a comma is no separator in these files
  EXPECT_EQ(reader.ReadInteger(), 3);
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");  // also after the failure
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace korven
