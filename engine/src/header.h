// Head of the output report: banner, names of the run files, date and time.
#pragma once

#include <ctime>
#include <ostream>
#include <string>

namespace korven {

struct PathParts {
  std::string drive;      // "C:" or empty
  std::string directory;  // with its trailing separator
  std::string name;       // base name
  std::string extension;  // with its leading dot, at most 5 characters
};

// Splits a path as the report shows it; accepts "/" and "\" as separators
// and a drive letter ("C:") at the start on every platform.
PathParts splitPath(const std::string& path);

// Version text as shown in the banner: cut or padded to 12 characters.
std::string versionText(const std::string& version);

void writeReportHeader(std::ostream& out, const std::string& version, const std::string& inputPath,
                       const std::string& reportPath, const std::string& plotPath, const std::string& notesPath,
                       const std::tm& when);

// The line written to the console when a run starts, with its two empty lines.
void writeConsoleBanner(std::ostream& console);

}  // namespace korven
