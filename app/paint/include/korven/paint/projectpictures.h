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
  // Every picture written, or none: the pictures replace the old ones
  // together, once all are drawn and written in full.
  std::vector<std::filesystem::path> Written;
  // Why no picture was written (a picture that could not be made or
  // written, and the reason); empty when they were.
  std::string Error;
  std::vector<std::string> Unscaled;  // graphs (file names) whose values cannot be scaled
  // The three bound graphs were left out: the run has no upper and lower
  // bound curves (every shaft tip is in rock or an intermediate geomaterial).
  bool BoundsLeftOut = false;
};

// The files WriteProjectPictures may write for `data`, in its order: a
// picture for every result graph the run has, then the elevation view. A
// caller checks them against the files it reads before anything is written.
std::vector<std::filesystem::path> ProjectPictureFiles(const app::TProgramData& data, const TPictureSet& set);

// Writes every result graph of `graphs` (read from the run's plot data file
// for `data`) named after its row of kResultGraphs, then the elevation view
// of the project as STEM-elevation, all of them through one replacement:
// when one picture cannot be made or written, none is. Makes every result
// curve take part in its graph, as a new plot window does.
TPicturesWritten WriteProjectPictures(const app::TProgramData& data, const TGridTable& layers,
                                      app::TResultGraphs& graphs, const TPictureSet& set);

// The elevation view as the window draws it, in a picture file: labels in
// the application's font at the picture's resolution. With `set`, the
// picture takes its place when the set is committed (plot::WriteDrawing).
bool WriteElevationPicture(const QString& fileName, const app::TElevationGeometry& geometry,
                           const plot::TPictureRequest& request, QString* error,
                           files::Replacement* set = nullptr);

}  // namespace korven::paint
