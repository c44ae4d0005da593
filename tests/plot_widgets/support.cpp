/*
 * Runs an example through the engine in a temporary folder and counts pixels close to a colour.
 */
#include "support.h"

#include <filesystem>

#include "korven/engine.h"
#include "korven/test/files.h"

namespace korven::plot::test {

// Each failed step returns early with its message in problem, so later fields stay empty.
AnalysedExample::AnalysedExample(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = folder.path().toStdString();
  const fs::path input = dir / name;
  std::error_code ec;
  fs::copy_file(korven::test::ExamplePath(name), input, ec);
  if (ec) {
    problem = "cannot copy " + name + ": " + ec.message();
    return;
  }
  dataFile = input.string();
  // The outputs share the input's stem: pile.kvd gives pile.kvo, pile.kvp and pile.kvr.
  RunFiles files{input, fs::path(input).replace_extension(".kvo"), fs::path(input).replace_extension(".kvp"),
                 fs::path(input).replace_extension(".kvr"), dir};
  if (const int status = runAnalysis(files); status != 0) {
    problem = "the analysis of " + name + " failed with status " + std::to_string(status);
    return;
  }
  if (const std::string error = project.OpenProject(input); !error.empty()) {
    problem = error;
    return;
  }
  std::string error;
  if (!graphs.ReadPlotFile(files.plot, project.Data(), project.LayerGrid(), &error)) problem = error;
}

int CountNear(const QImage& image, const TIntRect& area, QColor colour, int tolerance) {
  int count = 0;
  // Clamps the inclusive area to the image: Left −5 and Right 1000 on an 800-wide image scan x
  // from 0 to 799.
  for (int y = std::max(0, area.Top); y <= std::min(image.height() - 1, area.Bottom); ++y)
    for (int x = std::max(0, area.Left); x <= std::min(image.width() - 1, area.Right); ++x)
      if (Near(image.pixelColor(x, y), colour, tolerance)) ++count;
  return count;
}

}  // namespace korven::plot::test
