/*
 * Reads a text as lines, each split into words at blanks and tabs, and hands the words out one at
 * a time for parsing numbers. Open reads a file and passes its content to Load, which drops a
 * leading UTF-8 byte-order mark, splits the text at CR, LF or CRLF and resets the cursor.
 * NextWord, ReadFloat, ReadInteger and ReadLine share one line/word cursor, and NextWord records
 * the 1-based position of each word it returns. ErrorAtLastWord uses that position, so a bad
 * number is reported at the word just read.
 */
#include "korven/input/wordreader.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "korven/platform/files.h"
#include "korven/units/numtext.h"

namespace korven {

namespace {

// Blanks and control characters, as trimmed from lines and words.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Removes every leading and trailing character whose code is at most a space; an all-blank text
// gives an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Words are separated only by spaces and tabs, but after a separator all blanks and control
// characters are skipped: "  a\t\r b " trims to "a\t\r b" and gives the words "a" and "b".
TWordContainer::TWordContainer(std::string line) : text_(std::move(line)) {
  std::string_view rest = Trim(text_);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(" \t");
    words_.emplace_back(rest.substr(0, end));
    // The last word has no separator after it, so the loop ends here.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end);
    while (!rest.empty() && IsBlankOrControl(rest.front())) rest.remove_prefix(1);
  }
}

void TWordReader::Open(const std::filesystem::path& fileName) {
  std::error_code ec;
  // With an error code the check never throws; a path whose status cannot be read is not taken for
  // a folder and goes on to readFile.
  if (std::filesystem::is_directory(fileName, ec))
    throw InOutError("Cannot open file \"" + fileName.string() + "\". It is a folder.");
  // Bounded, and never waiting on a FIFO or reading a device.
  std::string content;
  // An empty reason means the file was read into content.
  if (const std::string why = files::readFile(fileName, content); !why.empty())
    throw InOutError("Cannot open file \"" + fileName.string() + "\". " + files::sentence(why));
  Load(content);
}

void TWordReader::Load(std::string_view text) {
  // Some editors start a UTF-8 file with a byte-order mark; it is not part of
  // the title line (the engine passes over it the same way).
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Only one mark, and only at the very start, is removed.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  lines_.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    // Each CR or LF ends a line, and CRLF counts once: "a\r\n\nb" gives "a", "" and "b". A final
    // line break adds no empty line after it.
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines_.emplace_back(std::string(text.substr(start)));
      break;
    }
    lines_.emplace_back(std::string(text.substr(start, end - start)));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  if (lines_.empty()) lines_.emplace_back(std::string());  // an empty file has one line
  // lastLine_ and lastItem_ of 0 mean that no word has been read yet.
  line_ = 0;
  word_ = 0;
  lastLine_ = 0;
  lastItem_ = 0;
}

int TWordReader::WordCount() const {
  // Counts all words of the current line, including those already read.
  return AtEnd() ? 0 : static_cast<int>(lines_[line_].Words().size());
}

std::string TWordReader::NextWord() {
  // Lines without words (blank lines) are passed over.
  while (!AtEnd() && word_ >= lines_[line_].Words().size()) {
    ++line_;
    word_ = 0;
  }
  if (AtEnd()) throw InOutError(std::string(kFileIncomplete));
  // The positions are 1-based and are taken before word_ advances.
  lastLine_ = static_cast<int>(line_) + 1;
  lastItem_ = static_cast<int>(word_) + 1;
  return lines_[line_].Words()[word_++];
}

InOutError TWordReader::ErrorAtLastWord(std::string_view expectation) const {
  return InOutError("Error on Line " + std::to_string(lastLine_) + " Item " +
                    std::to_string(lastItem_) + "\r" + std::string(expectation));
}

long double TWordReader::ReadFloat() {
  const std::string word = NextWord();
  const auto value = ParseReal(word, '.');
  if (!value) throw ErrorAtLastWord(kFloatExpected);
  return *value;
}

int TWordReader::ReadInteger() {
  const std::string word = NextWord();
  const auto value = ParseReal(word, '.');
  // Fractions are refused ("2.5"), but "3.0" gives 3; the range check keeps the cast to int
  // defined.
  if (!value || *value != std::trunc(*value) || *value < -2147483648.0L ||
      *value > 2147483647.0L)
    throw ErrorAtLastWord(kIntegerExpected);
  return static_cast<int>(*value);
}

std::string TWordReader::ReadLine() {
  // Returns the whole text of the current line, even when some of its words were already read, and
  // moves on to the next line.
  if (AtEnd()) throw InOutError(std::string(kFileIncomplete));
  std::string text = lines_[line_].Text();
  ++line_;
  word_ = 0;
  return text;
}

}  // namespace korven
