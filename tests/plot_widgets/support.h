// Helpers of the plot window tests: graphs with known curves, a runner for
// the modal dialogs, temporary folders and pixel checks.
#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "korven/app/project.h"
#include "korven/app/resultgraphs.h"
#include "korven/plot/graphplot.h"
#include "korven/plot/plotgeometry.h"
#include "korven/ui/modal.h"

namespace korven::plot::test {

// Curve i runs straight from (0, 0) to (xMax * (1 - i / 10), yMax) in
// `points` points.
inline void FillLines(TGraphPlot& plot, int curves, int points, double xMax, double yMax) {
  plot.SetCurveCount(curves);
  plot.SetPointCount(points);
  for (int i = 0; i < curves; ++i)
    for (int j = 0; j < points; ++j) {
      const double f = static_cast<double>(j) / (points - 1);
      plot.Point(i, j) = {xMax * f * (1 - i / 10.0), yMax * f};
    }
}

// Works modal dialogs instead of showing them; the runner is removed when
// it goes.
class ScopedRunner {
 public:
  explicit ScopedRunner(ui::TModalRunner runner) { ui::SetModalRunner(std::move(runner)); }
  ~ScopedRunner() { ui::SetModalRunner(nullptr); }
  ScopedRunner(const ScopedRunner&) = delete;
  ScopedRunner& operator=(const ScopedRunner&) = delete;
};

// An analysed example: the project, its graphs read from the plot data
// file the engine wrote, in a temporary folder.
struct AnalysedExample {
  QTemporaryDir folder;
  app::TProjectModel project;
  app::TResultGraphs graphs;
  std::string dataFile;
  // Empty when everything went well; otherwise what failed.
  std::string problem;
  explicit AnalysedExample(const std::string& name);
};

inline bool Near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

inline QColor ColourOf(TRgb rgb) { return QColor(rgb.R, rgb.G, rgb.B); }

// Pixels of `image` inside `area` (inclusive) within `tolerance` of `colour`.
int CountNear(const QImage& image, const TIntRect& area, QColor colour, int tolerance);

}  // namespace korven::plot::test
