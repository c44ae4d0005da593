/*
 * Escapes text before it is shown on a terminal. Printable ASCII is copied as is, while C0
 * controls, DEL, bytes that start no well-formed UTF-8 sequence and the C1 controls become visible
 * hex escapes; whole multibyte sequences are copied unchanged. terminalText keeps newlines and
 * tabs, and terminalLine escapes them too so the result stays on one line. standardOutputWritten
 * flushes both the C++ stream and C stdout and reports any failure, with a system message when
 * errno gives one.
 */
#include "korven/platform/terminal.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "korven/platform/files.h"

namespace korven::files {

namespace {

void hex(std::string& out, const char* format, unsigned value) {
  char buf[12];
  std::snprintf(buf, sizeof buf, format, value);
  out += buf;
}

// Bytes of the well-formed UTF-8 sequence at text[i], or 0.
size_t sequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  size_t n = 0;
  unsigned lowest = 0;
  if (c >= 0xC2 && c <= 0xDF) n = 2, lowest = 0x80;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, lowest = 0x800;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, lowest = 0x10000;
  else return 0;
  if (i + n > text.size()) return 0;
  // Mask 0x7F >> n keeps the lead byte's payload bits: 5, 4 or 3 for n = 2, 3, 4. For example,
  // 0xE2 & 0x0F gives 0x02.
  unsigned code = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), code points past U+10FFFF and
  // UTF-16 surrogates.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

namespace {

std::string printable(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((keepLineBreaks && (c == '\n' || c == '\t')) || (c >= 0x20 && c < 0x7F)) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {  // C0 controls and DEL
      hex(out, "\\x%02X", c);
      ++i;
      continue;
    }
    const size_t n = sequenceLength(text, i);
    if (n == 0) {
      hex(out, "\\x%02X", c);
      ++i;
      continue;
    }
    // C1 controls (U+0080 to U+009F) act on many terminals too.
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      hex(out, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace

std::string terminalText(std::string_view text) { return printable(text, true); }

std::string terminalLine(std::string_view text) { return printable(text, false); }

bool standardOutputWritten(std::string& reason) {
  // errno is cleared before each flush so only errors raised by that flush count, and an error
  // number from fflush replaces the stream's.
  errno = 0;
  std::cout.flush();
  const bool streamFailed = !std::cout;
  int error = errno;
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  if (errno != 0) error = errno;
  if (!streamFailed && !flushFailed && !std::ferror(stdout)) return true;
  // A failure of an earlier flush leaves no error number behind.
  reason = error ? systemMessage(error) : "some of it was lost";
  return false;
}

}  // namespace korven::files
