// A stand-in for korvencalc in the run tests: records what the main window
// hands the engine (request code, current folder, names.dat, numeric locale
// during the call) into fake-engine.log in the current folder, writes the
// report, plot data file and run notes named in names.dat from
// KORVEN_FAKE_REPORT, KORVEN_FAKE_PLOT and KORVEN_FAKE_NOTES (files to copy)
// and returns KORVEN_FAKE_STATUS (default 0).
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Built a second time with KORVEN_FAKE_NO_ENTRY: a library without the
// entry point.
#ifdef KORVEN_FAKE_NO_ENTRY
#define KORVEN_FAKE_ENTRY NotTheEntryPoint
#else
#define KORVEN_FAKE_ENTRY _ISHAFT
#endif

extern "C" __attribute__((visibility("default"))) std::int32_t KORVEN_FAKE_ENTRY(std::int32_t request) {
  std::ifstream names("names.dat");
  std::stringstream content;
  content << names.rdbuf();
  std::vector<std::string> lines;
  for (std::string line; std::getline(content, line);) lines.push_back(line);
  content.clear();

  char folder[4096] = {};
  if (!getcwd(folder, sizeof folder)) folder[0] = 0;
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  std::ofstream log("fake-engine.log");
  log << "request=" << request << "\n";
  log << "folder=" << folder << "\n";
  log << "numeric=" << (numeric ? numeric : "") << "\n";
  for (const std::string& line : lines) log << "names=" << line << "\n";

  // The run files named in names.dat, copied from the files the test names.
  const struct {
    const char* variable;
    std::size_t line;
  } outputs[] = {{"KORVEN_FAKE_REPORT", 3}, {"KORVEN_FAKE_PLOT", 4}, {"KORVEN_FAKE_NOTES", 5}};
  for (const auto& output : outputs) {
    const char* source = std::getenv(output.variable);
    if (!source || !*source || lines.size() <= output.line) continue;
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(lines[output.line], std::ios::binary);
    out << in.rdbuf();
  }
  const char* status = std::getenv("KORVEN_FAKE_STATUS");
  return status ? std::atoi(status) : 0;
}
