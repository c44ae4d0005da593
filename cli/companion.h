// Programs of the package that korven starts for the commands that need Qt
// (korven-plot, korven-report): korven itself never loads Qt. They are found
// in korven's own folder and get the command's arguments.
#pragma once

#include <string>
#include <vector>

namespace korven::cli {

// Starts `program` (a bare name such as "korven-plot") from the folder of the
// running korven with `args`, waits for it and returns its exit code, or 2
// with a message on standard error naming `command` when it cannot be
// started. `argv0` is korven's own name as started.
int RunCompanion(const char* argv0, const std::string& command, const std::string& program,
                 const std::vector<std::string>& args);

}  // namespace korven::cli
