// Reader of free-format text files: the whole file is read into memory, every
// line is split into words at runs of blanks, and the words are handed out one
// at a time as numbers, or whole lines as text, with a cursor that moves
// through the file. Errors name the line and the item so that a damaged file
// is reported precisely.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korven {

// An input error while reading a file: a missing or malformed word, or a file
// that cannot be opened. The message is meant for the user.
class InOutError : public std::runtime_error {
 public:
  explicit InOutError(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr std::string_view kFileIncomplete = "This file either invalid or incomplete.";
inline constexpr std::string_view kFloatExpected =
    "A floating point number was expected but not found.";
inline constexpr std::string_view kIntegerExpected = "An integer was expected but not found.";

// One line of the file: its words and its text as read.
class TWordContainer {
 public:
  explicit TWordContainer(std::string line);
  const std::string& Text() const { return text_; }
  const std::vector<std::string>& Words() const { return words_; }

 private:
  std::string text_;
  std::vector<std::string> words_;
};

class TWordReader {
 public:
  TWordReader() { Load({}); }

  // Reads the file to its end; throws InOutError when it cannot be read.
  void Open(const std::filesystem::path& fileName);
  // Takes the text of a whole file (lines end with CR LF, LF or CR); a UTF-8
  // byte-order mark at its start is passed over.
  void Load(std::string_view text);

  // Number of words on the current line.
  int WordCount() const;
  // The next word; moves to the next line that holds words when the current
  // line is used up. Throws InOutError(kFileIncomplete) past the last line.
  std::string NextWord();
  // The next word as a real number, always read with "." as the decimal
  // separator whatever the locale.
  long double ReadFloat();
  // The next word as a 32-bit integer; a whole number written with a decimal
  // point (3.0) is accepted, a fraction is not.
  int ReadInteger();
  // The text of the current line as read; the cursor moves to the start of
  // the next line.
  std::string ReadLine();
  // True when the cursor has passed the last line.
  bool AtEnd() const { return line_ == lines_.size(); }

  // The error "Error on Line n Item m" for the word read last, followed by a
  // carriage return and `expectation`. Lets the caller reject a word that is
  // a number but not an acceptable one.
  InOutError ErrorAtLastWord(std::string_view expectation) const;

  std::size_t LineCount() const { return lines_.size(); }
  // 1-based line number of the word read last (0 before any word).
  int LastWordLine() const { return lastLine_; }

 private:
  std::vector<TWordContainer> lines_;
  std::size_t line_ = 0;
  std::size_t word_ = 0;
  int lastLine_ = 0;
  int lastItem_ = 0;
};

}  // namespace korven
