/*
 * Walks UTF-8 text one character at a time through characterBytes, which the counting, cutting and
 * padding functions share. A byte that starts no well-formed sequence advances by one and counts
 * as one character.
 */
#include "text.h"

namespace korven {

namespace {

bool continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

}  // namespace

std::size_t characterBytes(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = 1;
  // Bytes 0xC0, 0xC1 and those above 0xF4 announce no sequence and stay single bytes.
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  // A sequence that runs past the end or meets a non-continuation byte counts as one byte.
  if (n == 1 || i + n > text.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if (!continuation(static_cast<unsigned char>(text[i + k]))) return 1;
  return n;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += characterBytes(text, i)) ++count;
  return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  // A count larger than the text returns all of it, and the cut never splits a sequence.
  for (std::size_t n = 0; n < count && i < text.size(); ++n) i += characterBytes(text, i);
  return text.substr(0, i);
}

std::string padToCharacters(std::string_view text, std::size_t count) {
  std::string s(text);
  const std::size_t have = characterCount(text);
  // Text already at count characters or more comes back unchanged, not cut.
  if (have < count) s.append(count - have, ' ');
  return s;
}

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

std::size_t unfinishedCharacterBytes(std::string_view text) {
  // A lead byte among the last three bytes, followed only by continuation
  // bytes, and fewer of them than it announces.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto c = static_cast<unsigned char>(text[text.size() - back]);
    if (continuation(c)) continue;
    std::size_t needed = 0;
    if (c >= 0xC2 && c <= 0xDF) needed = 2;
    else if (c >= 0xE0 && c <= 0xEF) needed = 3;
    else if (c >= 0xF0 && c <= 0xF4) needed = 4;
    // back includes the lead byte: a three-byte lead followed by one continuation byte gives 2; a
    // complete sequence gives 0.
    return needed > back ? back : 0;
  }
  return 0;
}

}  // namespace korven
