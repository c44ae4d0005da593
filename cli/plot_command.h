// korven plot: writes the result graphs of an analysed project as pictures.
// The drawing needs Qt, which korven itself never loads: the command starts
// the program korven-plot from korven's own folder and passes its
// arguments on.
#pragma once

namespace korven::cli {

// Runs `korven plot` with the arguments after "plot"; returns the exit code.
int RunPlotCommand(int argc, char** argv);

}  // namespace korven::cli
