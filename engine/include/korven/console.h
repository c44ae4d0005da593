// Console output of UTF-8 text (titles of data files, file names).
//
// The engine and the runner write UTF-8. A Windows console shows bytes in
// its own code page (850, 1252, ...), where UTF-8 comes out garbled; while a
// ConsoleOutput lives, what is written to its stream is handed to the
// console as wide characters instead, so that it shows as written whatever
// the code page. A byte that does not belong to a well-formed UTF-8 sequence
// (a title written in an 8-bit code page) shows as the character of the
// system's ANSI code page. Output redirected to a file or a pipe, and every
// stream on other systems, are left as they are: bytes.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>

namespace korven {

class ConsoleOutput {
 public:
  // `stream` writes to the process's standard output (`standardOutput`
  // true) or to its standard error.
  ConsoleOutput(std::ostream& stream, bool standardOutput);
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // Whether the stream goes to a console through wide characters.
  bool active() const { return buffer_ != nullptr; }

 private:
  std::ostream& stream_;
  std::streambuf* previous_ = nullptr;
  std::unique_ptr<std::streambuf> buffer_;
};

}  // namespace korven
