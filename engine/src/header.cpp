/*
 * Writes the head of the output report: a banner with the version text, the names of the run files
 * and the date and time of the run. splitPath breaks a path into drive, directory, name and
 * extension; writeReportHeader shows the input path's drive and directory, and only the name and
 * extension of each other file. Blanks come from fmt::X and the year from fmt::I.
 */
#include "header.h"

#include "format.h"

namespace korven {

namespace {

// Only trailing blanks and tabs are removed; leading ones stay.
std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  // Pads one digit with a zero, so 7 becomes "07".
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

PathParts splitPath(const std::string& path) {
  PathParts parts;
  std::string rest = path;
  // A drive is taken only when a letter is followed by ':'. For example, "C:\runs\a.dat" gives the
  // drive "C:" and leaves "\runs\a.dat".
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    parts.drive = rest.substr(0, 2);
    rest.erase(0, 2);
  }
  // The last separator of either kind ends the directory, which keeps it: "\runs\" and the file
  // "a.dat".
  size_t slash = rest.find_last_of("/\\");
  std::string file = rest;
  if (slash != std::string::npos) {
    parts.directory = rest.substr(0, slash + 1);
    file = rest.substr(slash + 1);
  }
  size_t dot = file.find_last_of('.');
  if (dot != std::string::npos) {
    parts.name = file.substr(0, dot);
    // The extension keeps its dot and is cut to 5 characters, so "x.input" gives ".inpu". A file
    // with no dot is all name.
    parts.extension = file.substr(dot, 5);
  } else {
    parts.name = file;
  }
  parts.drive = trimRight(parts.drive);
  parts.directory = trimRight(parts.directory);
  parts.name = trimRight(parts.name);
  parts.extension = trimRight(parts.extension);
  return parts;
}

std::string versionText(const std::string& version) {
  std::string v = version.substr(0, 12);
  // A longer version is cut and a shorter one is padded with blanks: "2.1" is followed by 9
  // blanks.
  v.resize(12, ' ');
  return v;
}

void writeReportHeader(std::ostream& out, const std::string& version, const std::string& inputPath,
                       const std::string& reportPath, const std::string& plotPath, const std::string& notesPath,
                       const std::tm& when) {
  using fmt::X;
  const std::string equals(73, '=');
  const std::string hyphens(73, '-');
  out << X(5) << equals << "\n\n";
  out << X(20) << "  KORVEN for Windows, Version " << versionText(version) << "\n\n";
  out << X(20) << "VERTICALLY LOADED DRILLED SHAFT ANALYSIS" << "\n\n";
  out << X(5) << equals << "\n\n\n";

  auto nameOf = [](const std::string& p) {
    PathParts parts = splitPath(p);
    return parts.name + parts.extension;
  };
  PathParts input = splitPath(inputPath);
  out << X(5) << "Path to file locations      : " << input.drive << input.directory << "\n";
  out << X(5) << "Name of input data file     : " << input.name << input.extension << "\n";
  out << X(5) << "Name of output file         : " << nameOf(reportPath) << "\n";
  out << X(5) << "Name of plot output file    : " << nameOf(plotPath) << "\n";
  out << X(5) << "Name of runtime file        : " << nameOf(notesPath) << "\n\n\n";

  out << X(5) << hyphens << "\n";
  out << X(26) << "Time and Date of Analysis" << "\n";
  out << X(5) << hyphens << "\n\n";
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  // tm_mon counts from 0. A month outside 1 to 12 leaves out the date line, but the blank line
  // below is still written.
  int month = when.tm_mon + 1;
  if (month >= 1 && month <= 12) {
    // A year over four digits comes out as asterisks and counts as a field fault.
    out << X(15) << "Date:  " << kMonths[month - 1] << " " << twoDigits(when.tm_mday) << ", "
        << fmt::I(when.tm_year + 1900, 4) << X(5) << "Time:  " << twoDigits(when.tm_hour) << ":"
        << twoDigits(when.tm_min) << ":" << twoDigits(when.tm_sec) << "\n";
  }
  out << "\n";
}

void writeConsoleBanner(std::ostream& console) {
  console << " VERTICALLY LOADED DRILLED SHAFT ANALYSIS PROGRAM KORVEN" << "\n\n\n";
}

}  // namespace korven
