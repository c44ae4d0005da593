// The pictures of an analysed project drawn without a window: every result
// graph and the elevation view, as files (`korven plot`, and any program
// that needs them on paper or in a document). Qt Gui only.
#pragma once

#include <QSize>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "korven/app/elevation.h"
#include "korven/app/resultgraphs.h"
#include "korven/plot/paint/plotexport.h"

namespace korven::paint {

// Where the pictures go and how they look: FOLDER/STEM-<graph>.<format>,
// each of Pixels at Dpi (text keeps its printed size).
struct TPictureSet {
  std::filesystem::path Folder;
  std::string Stem;
  plot::TPictureFormat Format = plot::TPictureFormat::Png;
  QSize Pixels;
  int Dpi = 150;
};

// What WriteProjectPictures did, in the order it did it.
struct TPicturesWritten {
  std::vector<std::filesystem::path> Written;
  std::vector<std::string> Errors;    // a picture that could not be written, and why
  std::vector<std::string> Unscaled;  // graphs (file names) whose values cannot be scaled
  // The three bound graphs were left out: the run has no upper and lower
  // bound curves (every shaft tip is in rock or an intermediate geomaterial).
  bool BoundsLeftOut = false;
};

// Writes every result graph of `graphs` (read from the run's plot data file
// for `data`) named after its row of kResultGraphs, then the elevation view
// of the project as STEM-elevation. Makes every result curve take part in
// its graph, as a new plot window does.
TPicturesWritten WriteProjectPictures(const app::TProgramData& data, const TGridTable& layers,
                                      app::TResultGraphs& graphs, const TPictureSet& set);

// The elevation view as the window draws it, in a picture file: labels in
// the application's font at the picture's resolution.
bool WriteElevationPicture(const QString& fileName, const app::TElevationGeometry& geometry,
                           const plot::TPictureRequest& request, QString* error);

}  // namespace korven::paint
