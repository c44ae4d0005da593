// Text on a terminal: what a program prints from a file is shown, never
// obeyed, and a standard output that cannot be written fails the command.
#pragma once

#include <string>
#include <string_view>

namespace korven::files {

// `text` as it may be printed on a terminal: control characters (escape
// sequences, carriage returns, backspaces), the C1 controls and bytes that
// are not UTF-8 are written as \xNN (\u0080 to \u009f for C1 controls written
// in UTF-8); line feeds and tabs stay, and so does every printable
// character.
std::string terminalText(std::string_view text);

// `text` as part of one line of a terminal (a file name, an argument, the
// reason on a status line): as terminalText, and line feeds and tabs
// written as \x0A and \x09 too, so that a name cannot begin a line of its
// own that reads like another status line.
std::string terminalLine(std::string_view text);

// Flushes standard output (the C and the C++ streams) and tells whether all
// that was written to it arrived; `reason` says why not ("no space left on
// device").
bool standardOutputWritten(std::string& reason);

}  // namespace korven::files
