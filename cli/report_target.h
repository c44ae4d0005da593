// Where the calculation report of a project may be written: the document
// korven report makes, checked by korven before it analyses anything and by
// korven-report before it writes.
#pragma once

#include <filesystem>
#include <string>

namespace korven::cli {

// The document of `input` when no --out is given: NAME-report.pdf beside it.
std::filesystem::path defaultReportFile(const std::filesystem::path& input);

// Why the report of the data file `input` may not be written at `out`: it
// is, or leads to, a file of a project or of its runs (a data file,
// names.dat, a report, plot data file, run notes, t-z listing, JSON or CSV
// file), or a file the report reads (the data file, its run files, the load
// test `measured`) under any spelling. Empty when it may.
std::string reportTargetProblem(const std::filesystem::path& out, const std::filesystem::path& input,
                                const std::filesystem::path& measured);

}  // namespace korven::cli
