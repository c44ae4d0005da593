// Names the main window derives from the data file's path: the window
// caption, the twin files of a run (.kvo report, .kvp plot data, .kvr run
// notes), the data file named on the command line, and the run-request file
// names.dat that tells the engine which files to use.
#pragma once

#include <string>

namespace korven::app {

// The version text shown in the caption and handed to the engine.
inline constexpr const char* kProgramVersion = "2012.7.17";
inline constexpr const char* kCaptionPrefix = "KORVEN 2012.7.17 - ";
inline constexpr const char* kDataFileExtension = ".kvd";
inline constexpr const char* kReportExtension = ".kvo";
inline constexpr const char* kPlotExtension = ".kvp";
inline constexpr const char* kNotesExtension = ".kvr";
inline constexpr const char* kRunRequestFileName = "names.dat";
// The engine reads at most this many characters of a path in names.dat.
inline constexpr std::size_t kRunRequestPathLimit = 255;

// The name shown for a data file: without its folder; when its extension is
// .kvd (in any case), everything from the first period of the name on is
// dropped; a remaining name of more than one character gets an upper-case
// first letter. "/work/site.a.kvd" gives "Site", "NewShaft.kvd" "NewShaft".
std::string DisplayName(const std::string& fileName);

// "KORVEN 2012.7.17 - " followed by the display name.
std::string MainCaption(const std::string& fileName);

// The file named by a command-line argument: ".kvd" is appended when the
// file's own name (not its folder) contains no period.
std::string CommandLineDataFile(const std::string& argument);

// The path with its extension replaced by `extension` (".kvo"), or with the
// extension added when the name has none.
std::string TwinFile(const std::string& fileName, const std::string& extension);

// The PDF proposed when a page is printed to a file: in the data file's
// folder, named after the data file and the part printed
// ("/work/site.kvd" and "total" give "/work/site-total.pdf"). A project
// without a file gives "untitled-total.pdf" with no folder.
std::string PrintFileName(const std::string& dataFile, const std::string& part);

// The six lines of names.dat for a run on `dataFile` (an absolute path in
// the folder that is current during the run): the version text, the
// reserved 0, the data file and its .kvo, .kvp and .kvr twins. A path longer
// than the engine reads is written by its bare file name, which names the
// same file because the data folder is current during the run. Lines end
// with a line feed.
std::string RunRequestText(const std::string& dataFile);

}  // namespace korven::app
