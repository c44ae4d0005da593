// What the runner does differently on Windows: the command line and the
// paths it names are UTF-8 there as they are on Linux (the console output is
// korven/console.h's).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korven::cli {

// The arguments after the program's name, in UTF-8. On Windows they are read
// from the wide command line (argv holds them in the ANSI code page, where a
// name outside it, "Übersicht ąę.kvd", has lost its letters to "?"), and
// wildcards are expanded there, as shells do elsewhere: "C:\Piles\*.kvd".
std::vector<std::string> commandLineArguments(int argc, char** argv);

// The path a command-line argument names (UTF-8 on Windows, the file
// system's own bytes on Linux).
std::filesystem::path pathOfArgument(const std::string& argument);

}  // namespace korven::cli
