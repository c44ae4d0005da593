// Taking up the run of a data file for its report.
#include <algorithm>
#include <cctype>

#include "korven/app/filenames.h"
#include "korven/report/report.h"

namespace korven::report {

namespace fs = std::filesystem;

bool PaperOf(const std::string& name, TPaper& paper) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "a4") {
    paper = TPaper::A4;
    return true;
  }
  if (lower == "letter") {
    paper = TPaper::Letter;
    return true;
  }
  return false;
}

std::unique_ptr<TReportSource> LoadReportSource(const fs::path& dataFile, const std::string& program,
                                                std::string& error) {
  auto source = std::make_unique<TReportSource>();
  std::error_code ec;
  const fs::path absolute = fs::absolute(dataFile, ec);
  source->DataFile = ec ? dataFile : absolute.lexically_normal();
  source->Program = program;
  RunFiles files;
  files.input = dataFile;
  files.report = fs::path(dataFile).replace_extension(app::kReportExtension);
  files.plot = fs::path(dataFile).replace_extension(app::kPlotExtension);
  files.notes = fs::path(dataFile).replace_extension(app::kNotesExtension);
  files.tzFolder = dataFile.parent_path();
  source->Run = recallRun(files);
  if (!source->Run.current) {
    error = source->Run.problem;
    return nullptr;
  }
  // The project as the application reads it: the layer grid for the
  // elevation and the soil strip, the settings the plot reader needs. A data
  // file the application cannot read whole still has a report (the run
  // says what is wrong with it); only the pictures are left out.
  const std::string readError = source->Project.OpenProject(dataFile);
  source->ProjectRead = readError.empty();
  if (source->ProjectRead) {
    std::string plotError;
    source->GraphsRead = source->Run.results.inputRead && !source->Run.results.diameters.empty() &&
                         source->Graphs.ReadPlotFile(files.plot, source->Project.Data(),
                                                     source->Project.LayerGrid(), &plotError);
  }
  return source;
}

}  // namespace korven::report
