/*
 * Hands `korven plot` to korven-plot through RunCompanion, with the arguments after "plot".
 */
#include "plot_command.h"

#include "companion.h"

namespace korven::cli {

int RunPlotCommand(const char* argv0, const std::vector<std::string>& args) {
  return RunCompanion(argv0, "plot", "korven-plot", args);
}

}  // namespace korven::cli
