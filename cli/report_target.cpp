/*
 * Decides where a project's report may go. reportTargetProblem first refuses an output that
 * files::projectFile names, then any file the report reads, compared both by samePath and by
 * placeKey. An empty string means the output may be written.
 */
#include "report_target.h"

#include <vector>

#include "korven/platform/files.h"

namespace fs = std::filesystem;

namespace korven::cli {

fs::path defaultReportFile(const fs::path& input) {
  // For example, data/pile.kvd gives data/pile-report.pdf.
  return input.parent_path() / (input.stem().string() + "-report.pdf");
}

std::string reportTargetProblem(const fs::path& out, const fs::path& input, const fs::path& measured) {
  const std::string what = "the report " + out.string() + " would replace ";
  if (const std::string file = files::projectFile(out); !file.empty()) return what + file;
  // The files the report reads, whatever their names and however they are
  // spelled.
  std::vector<fs::path> read = {input};
  for (const char* extension : {".kvo", ".kvp", ".kvr"}) read.push_back(fs::path(input).replace_extension(extension));
  read.push_back(input.parent_path() / "TZDATA.DAT");
  if (!measured.empty()) read.push_back(measured);
  // The output's key is computed once, and each read file's key is compared against it.
  const std::string place = files::placeKey(out);
  for (const fs::path& file : read)
    if (files::samePath(out, file) || files::placeKey(file) == place) return what + file.string() + ", which the report reads";
  return {};
}

}  // namespace korven::cli
