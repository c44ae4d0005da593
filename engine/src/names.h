// The run-request file names.dat: the application's version text, a reserved
// integer and the paths of the four run files, one item per line.
#pragma once

#include <istream>
#include <string>

namespace korven {

struct RunRequest {
  bool headerRead = false;  // lines 1 and 2 were read
  std::string version;      // line 1 as written (cut to 12 characters only in the banner)
  std::string paths[4];     // data file, report, plot data file, run notes
  int pathsRead = 0;        // how many of lines 3 to 6 could be read
};

RunRequest readRunRequest(std::istream& in);

// A path line: the first 255 characters, trailing blanks ignored.
std::string pathLine(std::string line);

// Reads one line without its line end; false at end of input.
bool getLine(std::istream& in, std::string& line);

}  // namespace korven
