#include "korven/console.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "text.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace korven {

#if defined(_WIN32)

namespace {

void appendWide(std::wstring& out, UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return;
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) {
    out.append(bytes.size(), L'?');
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n));
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data() + at, n);
}

// Wide characters of UTF-8 text: each run of well-formed sequences as
// itself, any other byte as the ANSI code page reads it.
std::wstring wideText(std::string_view text) {
  std::wstring out;
  std::size_t run = 0;  // start of the current run of UTF-8
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = characterBytes(text, i);
    if (n == 1 && static_cast<unsigned char>(text[i]) >= 0x80) {
      appendWide(out, CP_UTF8, text.substr(run, i - run));
      appendWide(out, CP_ACP, text.substr(i, 1));
      run = i + 1;
    }
    i += n;
  }
  appendWide(out, CP_UTF8, text.substr(run));
  return out;
}

// Collects what the stream writes and hands it to the console as wide
// characters at every flush (and when its buffer is full), keeping back a
// character whose bytes have not all come yet.
class WideConsoleBuffer : public std::streambuf {
 public:
  explicit WideConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~WideConsoleBuffer() override { writeOut(true); }

 protected:
  int_type overflow(int_type c) override {
    if (!writeOut(false)) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return writeOut(false) ? 0 : -1; }

 private:
  bool writeOut(bool all) {
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    const std::size_t kept = all ? 0 : unfinishedCharacterBytes(pending);
    const std::wstring wide = wideText(pending.substr(0, pending.size() - kept));
    bool ok = true;
    for (std::size_t done = 0; done < wide.size();) {
      DWORD written = 0;
      const DWORD n = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
      if (!WriteConsoleW(console_, wide.data() + done, n, &written, nullptr) || written == 0) {
        ok = false;
        break;
      }
      done += written;
    }
    // The unfinished character moves to the front of the buffer.
    const std::string rest(pending.substr(pending.size() - kept));
    setp(buffer_, buffer_ + sizeof buffer_);
    rest.copy(buffer_, rest.size());
    pbump(static_cast<int>(rest.size()));
    return ok;
  }

  HANDLE console_;
  char buffer_[4096];
};

}  // namespace

ConsoleOutput::ConsoleOutput(std::ostream& stream, bool standardOutput) : stream_(stream) {
  const HANDLE handle = GetStdHandle(standardOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return;  // not a console
  stream_.flush();
  buffer_ = std::make_unique<WideConsoleBuffer>(handle);
  previous_ = stream_.rdbuf(buffer_.get());
}

ConsoleOutput::~ConsoleOutput() {
  if (!buffer_) return;
  stream_.flush();
  stream_.rdbuf(previous_);
}

#else

ConsoleOutput::ConsoleOutput(std::ostream& stream, bool) : stream_(stream) {}

ConsoleOutput::~ConsoleOutput() = default;

#endif

}  // namespace korven
