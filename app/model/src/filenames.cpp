/*
 * Derives the names the application shows and writes from a data file's path: a caption name
 * without the data extension and with a raised first letter, a default extension for a
 * command-line argument, sibling files with another extension, PDF names for printing, and the
 * text of a run request. The functions keep no state; RunRequestText builds on TwinFile and
 * RequestPath.
 */
#include "korven/app/filenames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace korven::app {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The path of a file name in a run-request line: the full path when the
// engine reads it whole, else the name alone (the data folder is current).
std::string RequestPath(const std::string& path) {
  // A path longer than kRunRequestPathLimit is cut down to its bare name.
  if (path.size() <= kRunRequestPathLimit) return path;
  return fs::path(path).filename().string();
}

}  // namespace

std::string DisplayName(const std::string& fileName) {
  std::string name = fs::path(fileName).filename().string();
  // The extension is lowered before the comparison; the erase then cuts at the first period, so
  // "site.v2" plus the data extension becomes "site".
  if (Lower(fs::path(name).extension().string()) == kDataFileExtension) {
    const auto period = name.find('.');
    name.erase(period);
  }
  // A one-letter name keeps its case; "pile" becomes "Pile".
  if (name.size() > 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string MainCaption(const std::string& fileName) { return kCaptionPrefix + DisplayName(fileName); }

std::string CommandLineDataFile(const std::string& argument) {
  if (argument.empty()) return argument;
  const std::string name = fs::path(argument).filename().string();
  // Only the last component is searched for a period, so "runs.old/site" still gets the data
  // extension appended.
  if (name.find('.') == std::string::npos) return argument + kDataFileExtension;
  return argument;
}

std::string TwinFile(const std::string& fileName, const std::string& extension) {
  return fs::path(fileName).replace_extension(extension).string();
}

std::string PrintFileName(const std::string& dataFile, const std::string& part) {
  // Example: "jobs/site.dat" with part "plot" gives "jobs/site-plot.pdf"; an empty part gives
  // "jobs/site.pdf".
  const std::string suffix = (part.empty() ? std::string() : "-" + part) + ".pdf";
  if (dataFile.empty()) return "untitled" + suffix;
  const fs::path path(dataFile);
  return (path.parent_path() / (path.stem().string() + suffix)).string();
}

std::string RunRequestText(const std::string& dataFile) {
  // The lines are the version, "0", the data file, then its report, plot and notes twins in that
  // order, each ending in "\n".
  std::string text = std::string(kProgramVersion) + "\n0\n";
  text += RequestPath(dataFile) + "\n";
  for (const char* extension : {kReportExtension, kPlotExtension, kNotesExtension})
    text += RequestPath(TwinFile(dataFile, extension)) + "\n";
  return text;
}

}  // namespace korven::app
