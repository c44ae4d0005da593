// korven plot: writes the result graphs of an analysed project as pictures.
// The drawing needs Qt, which korven itself never loads: the command starts
// the program korven-plot from korven's own folder and passes its
// arguments on.
#pragma once

#include <string>
#include <vector>

namespace korven::cli {

// Runs `korven plot` with the arguments after "plot"; `argv0` is korven's
// own name as started. Returns the exit code.
int RunPlotCommand(const char* argv0, const std::vector<std::string>& args);

}  // namespace korven::cli
