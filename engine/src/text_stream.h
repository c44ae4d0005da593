// An output stream whose text is handed over at the end without a copy.
//
// The report, the plot data file and the run notes of a run are put together
// in memory and written at its end. std::ostringstream grows its buffer by
// copying and copies the text once more when it is read out; this stream
// appends to one string, which can be sized beforehand and is moved out.
// Numbers written to it never follow the user's locale.
#pragma once

#include <cstddef>
#include <locale>
#include <ostream>
#include <streambuf>
#include <string>

namespace korven {

class TextStream : public std::ostream {
 public:
  explicit TextStream(std::size_t expectedSize = 0) : std::ostream(nullptr) {
    buffer_.text.reserve(expectedSize);
    rdbuf(&buffer_);
    imbue(std::locale::classic());
  }
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;

  const std::string& text() const { return buffer_.text; }
  // The text written so far; the stream is empty afterwards.
  std::string take() { return std::move(buffer_.text); }

 private:
  struct Buffer : std::streambuf {
    std::string text;
    int_type overflow(int_type c) override {
      if (!traits_type::eq_int_type(c, traits_type::eof())) text.push_back(traits_type::to_char_type(c));
      return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      text.append(s, static_cast<std::size_t>(n));
      return n;
    }
  };
  Buffer buffer_;
};

}  // namespace korven
