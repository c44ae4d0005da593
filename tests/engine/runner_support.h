// Helpers of the tests that run `korven` as a user does: data files edited
// value by value, the runner started in a folder, and the check that no
// output holds a figure it must never hold.
#pragma once

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "korven/test/files.h"
#include "process_support.h"

namespace runner_test {

namespace fs = std::filesystem;

struct Terminal {
  int exitCode = -1;
  std::string out, err;
};

// `korven ARGS` run in `dir`, standard output and standard error apart; a
// command that waits (on a FIFO, say) is stopped after a minute and fails.
inline Terminal korven(const fs::path& dir, const std::string& args) {
  const testing_support::ProgramRun r = testing_support::runProgram(KORVEN_CLI_PATH, args, dir, false, 60);
  return {r.exitCode, r.out, r.err};
}

// Replaces value `item` (1-based) of line `line` (1-based) of a data file
// with CR LF line ends.
inline std::string withValue(const std::string& text, int line, int item, const std::string& value) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  std::string& l = lines.at(static_cast<size_t>(line - 1));
  size_t pos = 0;
  for (int k = 1; k < item; ++k) pos = l.find(' ', l.find_first_not_of(' ', pos)) + 1;
  pos = l.find_first_not_of(' ', pos);
  const size_t end = l.find(' ', pos);
  l.replace(pos, end == std::string::npos ? std::string::npos : end - pos, value);
  std::string out;
  for (size_t k = 0; k < lines.size(); ++k) out += (k ? "\r\n" : "") + lines[k];
  return out;
}

// A figure no run file may hold: a NaN or Inf token, or a run of asterisks
// outside the banner lines of warning and error blocks.
inline std::string badFigure(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string words = line;
    for (char& c : words)
      if (c == '=' || c == '(' || c == ')' || c == ',' || c == ':') c = ' ';
    std::istringstream w(words);
    for (std::string word; w >> word;) {
      std::string lower;
      for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.find("nan") == 0 || lower.find("-nan") == 0 || lower == "inf" || lower == "-inf" ||
          lower == "+inf" || lower == "infinity")
        return line;
    }
    const bool banner = line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos ||
                        line.find("NEED ANOTHER SOIL LAYER") != std::string::npos;
    if (!banner && line.find('*') != std::string::npos) return line;
  }
  return {};
}

}  // namespace runner_test
