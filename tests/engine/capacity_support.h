// Helpers of the capacity tests: running an analysis in-process on a data
// file, and reading the capacity rows of a report and the blocks of a plot
// data file back as numbers.
#pragma once

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis.h"
#include "capacity.h"
#include "datafile.h"
#include "korven/test/files.h"

namespace capacity_test {

inline korven::Project readProject(const std::filesystem::path& path) {
  return korven::readProject(korven::test::ReadFile(path));
}

// One analysis run in-process, output to memory; the run object stays
// available with the state of the last diameter pass.
struct InProcessRun {
  std::ostringstream report, plot, notes, console;
  korven::Analysis run{report, plot, notes, console};
  korven::RunResults results;

  explicit InProcessRun(const korven::Project& project) {
    run.source = project;
    run.results = &results;
    korven::runCapacityAnalysis(run);
  }
};

inline bool parseNumber(std::string_view text, double& value) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  text.remove_prefix(i);
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Rows of the capacity tables of a report: lines of the fixed row layout
// (1X, F8, 1X, F8, five F9, 1X, F9) whose eight fields are numbers.
inline std::vector<std::array<double, 8>> reportRows(const std::string& report) {
  static const int kStart[8] = {1, 10, 18, 27, 36, 45, 54, 64};
  static const int kWidth[8] = {8, 8, 9, 9, 9, 9, 9, 9};
  std::vector<std::array<double, 8>> rows;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() != 73) continue;
    std::array<double, 8> row{};
    bool ok = true;
    for (int i = 0; i < 8 && ok; ++i) ok = parseNumber(std::string_view(line).substr(kStart[i], kWidth[i]), row[i]);
    if (ok) rows.push_back(row);
  }
  return rows;
}

struct PlotBlock {
  int ndia = 0, nrow = 0, nset = 0;
  std::vector<std::array<double, 7>> rows;  // NROW rows, the two lead rows included
  std::vector<std::array<double, 4>> curves;
};

// Reads a plot data file as a stream of words. `complete` is false when the
// file ends inside a block or holds words after the last block.
inline std::vector<PlotBlock> plotBlocks(const std::string& text, bool& complete) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<PlotBlock> blocks;
  size_t i = 0;
  complete = true;
  auto next = [&](double& v) {
    if (i >= words.size()) return false;
    return parseNumber(words[i++], v);
  };
  while (i < words.size()) {
    PlotBlock b;
    double h[3];
    for (double& v : h)
      if (!next(v)) return complete = false, blocks;
    b.ndia = static_cast<int>(h[0]);
    b.nrow = static_cast<int>(h[1]);
    b.nset = static_cast<int>(h[2]);
    for (int r = 0; r < b.nrow; ++r) {
      std::array<double, 7> row{};
      for (double& v : row)
        if (!next(v)) return complete = false, blocks;
      b.rows.push_back(row);
    }
    const int curves = b.nset > 1 ? 3 : 1;
    for (int r = 0; r < curves * 15; ++r) {
      std::array<double, 4> pt{};
      for (double& v : pt)
        if (!next(v)) return complete = false, blocks;
      b.curves.push_back(pt);
    }
    blocks.push_back(b);
  }
  return blocks;
}

inline int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

}  // namespace capacity_test
