// korven report: the calculation report of a project as one PDF document.
// The analysis runs here, in korven, when the project's run files are
// missing, older than the data file or not what its analysis gives; the
// document is drawn by korven-report (it needs Qt, which korven never
// loads), started from korven's own folder with the same arguments.
#pragma once

#include <string>
#include <vector>

namespace korven::cli {

// Runs `korven report` with the arguments after "report". Returns the exit
// code.
int RunReportCommand(const char* argv0, const std::vector<std::string>& args);

}  // namespace korven::cli
