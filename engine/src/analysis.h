// The run object: all working storage of one analysis.
//
// The exported entry point and the C++ API build a fresh Analysis for every
// run, so every run starts from the initial values and several runs can go on
// side by side in one process (the batch runner relies on that).
#pragma once

#include <filesystem>
#include <ostream>

#include "datafile.h"

namespace korven {

struct Analysis {
  Analysis(std::ostream& reportOut, std::ostream& plotOut, std::ostream& notesOut, std::ostream& consoleOut)
      : report(reportOut), plot(plotOut), notes(notesOut), console(consoleOut) {}

  // Input as read from the data file (units of the file).
  ProjectInput input;

  // Output files of the run and the console.
  std::ostream& report;
  std::ostream& plot;
  std::ostream& notes;
  std::ostream& console;

  // Folder that receives TZDATA.DAT (empty: the current folder).
  std::filesystem::path tzFolder;

  // Run status: 0, or positive when a settlement solver failed.
  int status = 0;
};

// Capacity analysis of the whole run: echo, unit conversion, diameter loop,
// depth stepping, capacity tables, design search, settlement and plot blocks.
// Returns when the last diameter is done or a solver failure ends the run;
// the result is left in `run.status`.
void runCapacityAnalysis(Analysis& run);

}  // namespace korven
