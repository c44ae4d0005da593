// Text of the data file counted in characters: the title is cut and padded
// by characters, never through the middle of one. A character is a
// well-formed UTF-8 sequence; any other byte (a title written in an 8-bit
// code page) counts as a character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korven {

// Characters of the title that the report prints.
inline constexpr std::size_t kTitleCharacters = 72;

// Bytes of the character that starts at text[i] (i < text.size()).
std::size_t characterBytes(std::string_view text, std::size_t i);

std::size_t characterCount(std::string_view text);

// The first `count` characters of `text`.
std::string_view firstCharacters(std::string_view text, std::size_t count);

// `text` with blanks added up to `count` characters.
std::string padToCharacters(std::string_view text, std::size_t count);

// `text` without the UTF-8 byte-order mark that some editors put at its start.
std::string_view withoutByteOrderMark(std::string_view text);

// Bytes at the end of `text` that begin a UTF-8 sequence whose remaining
// bytes have not come yet (0 to 3): text written in pieces is decoded up to
// there, and the rest waits for the next piece.
std::size_t unfinishedCharacterBytes(std::string_view text);

}  // namespace korven
