// C++ interface of the Korven drilled-shaft engine.
//
// Two ways to analyse. analyse(project) analyses a project (korven/project.h,
// read from a data file or built in code) in memory and returns the texts of
// the run files and the results as data; nothing is written unless
// writeRunFiles is asked to. analyse(files) and runAnalysis read a data file
// and replace the report, the plot data file and the run notes, as the
// runner and the exported entry point do. Every call works on its own run
// object, so several analyses may run at the same time in one process, on
// as many threads.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "korven/project.h"
#include "korven/results.h"

namespace korven {

// Run status values returned by runAnalysis and by the exported entry point.
enum RunStatus : int {
  kStatusOk = 0,
  kStatusBadRequest = 1,        // entry point called with a request code other than 17
  kStatusTzNoConvergence = 2,   // t-z solver: a side-curve depth below the strength profile
  kStatusCompletedWithErrors = 3,  // the run completed, but its input checks wrote an ERROR block
  kStatusTzBadCurve = 4,        // t-z solver: the tip below the strength profile (cohesive base)
  kStatusNamesFile = 10,        // names.dat missing or unreadable
  kStatusFileOpen = 11,         // an output file cannot be written, or its path names another file of the run
  kStatusDataFile = 12,         // the data file is missing, a folder, malformed or outside the format
  kStatusInputRejected = 13,    // well-formed input the analysis cannot handle
  kStatusNeedAnotherLayer = 14, // the design load is not reached within the profile
  kStatusSolverLimit = 15,      // an iteration cap of a settlement method was reached
  kStatusInternal = 20,         // unexpected failure inside the engine
};

// The files of one run.
struct RunFiles {
  std::filesystem::path input;   // data file (.kvd), read
  std::filesystem::path report;  // output report (.kvo), replaced
  std::filesystem::path plot;    // plot data file (.kvp), replaced
  std::filesystem::path notes;   // run notes (.kvr), replaced
  // Folder that receives TZDATA.DAT, the listing of the latest t-z run.
  // Empty: the current folder of the process.
  std::filesystem::path tzFolder;
};

struct RunOutcome;

struct RunOptions {
  // Version text of the calling application, shown in the report banner
  // (cut or padded to 12 characters).
  std::string version = "2012.7.17";
  // Where the console lines go; nullptr: nowhere.
  std::ostream* console = nullptr;
  // Date and time printed in the report header; empty: the local time now.
  std::optional<std::tm> when;
  // Files no output may replace (the run-request file names.dat).
  std::vector<std::filesystem::path> protectedFiles;
  // When set, receives the results of the run as data (korven/results.h).
  RunResults* results = nullptr;
  // Further files written with the run's own (the runner's JSON and CSV
  // files): checked with them for clashes before the analysis (none may be
  // the data file, a protected file or another output), judged replaceable
  // with them before any is put in place, and replaced together with them. `texts` gives their contents, in the order of
  // `paths`, once the analysis is done.
  struct MoreOutputs {
    std::vector<std::filesystem::path> paths;
    std::function<std::vector<std::string>(const RunOutcome&)> texts;
  } moreOutputs;
  // The keys of the run's paths as korven::files::fileKey gives them, when
  // the caller has looked them up already (the runner's batch planning
  // looks up every path of every job): the data file, the t-z listing, the
  // report, the plot data file, the run notes and the further outputs, in
  // that order. Empty, or of another length: the run looks them up itself.
  std::vector<std::string> pathKeys;
  // The same for the places of the outputs (korven::files::placeKey, links
  // followed): the t-z listing, the report, the plot data file, the run
  // notes and the further outputs. Outputs are compared with one another by
  // their places: no program replacing them meanwhile can make two of them
  // look like one file.
  std::vector<std::string> placeKeys;
};

// What became of a run.
struct RunOutcome {
  int status = kStatusOk;
  // Why the run failed: the first line of its error block, or, for a file
  // that cannot be read or written, its path and the system's message
  // ("site.kvo: permission denied"). Empty after a complete run.
  std::string reason;
  // The warnings and the errors of the run, counted as the messages of its
  // results (RunResults::messages, the JSON's "messages") by
  // countMessages: one for each warning or error of the input or of a
  // diameter, and one for a check made at every depth step over a run of
  // consecutive steps of one layer and diameter (which the run notes or the
  // report show as one block per step). The runner's status line, the
  // JSON's status and the calculation report count the same; for a run on
  // disk, recallRun gives them from its files. A run whose status is
  // otherwise ok but whose input checks wrote an ERROR block has an error
  // and the status kStatusCompletedWithErrors.
  int warnings = 0;
  int errors = 0;
  // Whether the outputs (report, plot data file, run notes, TZDATA.DAT when
  // the run made a t-z analysis, and the further outputs of RunOptions) were
  // replaced. They are not when the data file cannot be read (it is missing,
  // a folder, not a regular file or larger than any data file), when an
  // output path names the data file, a protected file or another output, or
  // when an output cannot be written: the previous files are left as they
  // were and nothing new is created.
  bool outputsWritten = false;
};

// Runs one analysis. Never throws. The outputs are written complete or not
// at all: the analysis writes into memory, and only a finished run replaces
// its files, all together (korven/platform/files.h). Problems of the
// analysis are written to the run notes and the report.
RunOutcome analyse(const RunFiles& files, const RunOptions& options = {});

// The same, returning only the status.
int runAnalysis(const RunFiles& files, const RunOptions& options = {});

// ---- Projects and their data files ------------------------------------

// Reads a data file as a project (korven/projectfile.h). A file that cannot
// be read (missing, a folder, not a regular file, larger than any data
// file) throws DataFileError with line 0 and the path and the reason in its
// message; a malformed one, DataFileError naming the line, the value and
// the field.
Project readProjectFile(const std::filesystem::path& path);

// Writes a project as its data file (writeProject), replacing the file as
// every output of Korven is replaced: in full beside it, forced to the disk,
// then put in its place; a read-only file or a folder of that name is
// refused. Returns an empty string, or why nothing was written. Throws
// std::invalid_argument for a value that is not a finite number.
std::string writeProjectFile(const Project& project, const std::filesystem::path& path);

// ---- Analyses in memory -------------------------------------------------

struct AnalysisOptions {
  // Version text shown in the report banner (cut or padded to 12 characters).
  std::string version = "2012.7.17";
  // Date and time printed in the report header; empty: the local time now.
  std::optional<std::tm> when;
  // Where the console lines go; nullptr: nowhere.
  std::ostream* console = nullptr;
  // The names the report's header gives the data file and the outputs
  // (nothing is read or written through them); empty: none.
  RunFiles names;
  // Fill AnalysisResult::results.
  bool results = true;
};

// An analysis held in memory: what the run files would hold, and the results.
struct AnalysisResult {
  // Status, reason, and the warning and error blocks of the notes, as a run
  // of the data file gives them (outputsWritten stays false).
  RunOutcome outcome;
  std::string report;  // the report (.kvo)
  std::string plot;    // the plot data file (.kvp)
  std::string notes;   // the run notes (.kvr)
  // TZDATA.DAT, the curves of the latest t-z analysis, when the run made one.
  std::string listing;
  bool listingMade = false;
  RunResults results;  // the results as data (korven/results.h, korven/schema.h)
};

// Analyses a project in memory. Never throws; writes nothing. The project's
// problems (korven/check.h) are those of its run: an error refuses it (status
// kStatusInputRejected, the reason in outcome.reason and the notes), each
// warning is a block of the notes and a message of the results, naming its
// field. The figures are those of a run of the data file that
// writeProject(project) gives, byte for byte.
AnalysisResult analyse(const Project& project, const AnalysisOptions& options = {});

// Writes the files of an analysis held in memory: the report, the plot data
// file, the run notes, and TZDATA.DAT in files.tzFolder when the run made a
// t-z analysis and completed. All are replaced together or none, as a run
// replaces them (korven/platform/files.h); files.input is not touched, but
// no output may be it or another output. Returns an empty string, or why
// nothing was written.
std::string writeRunFiles(const AnalysisResult& result, const RunFiles& files);

// The run whose files lie on disk, taken up again: its results as data and
// when it ran. The data file is analysed once more in memory (nothing is
// written, not even TZDATA.DAT), and the report, plot data file and run
// notes this gives must be those on disk, the report's head (file names,
// date and time) aside: only then are the results those of that run.
struct RecordedRun {
  // The run files exist and are what the analysis of the data file gives.
  bool current = false;
  // One of them is older than the data file (which was saved after the run,
  // if only unchanged): a runner analyses it again.
  bool older = false;
  // Why the files are not current, or which one is older, in words
  // ("site.kvp is missing", "site.kvo is older than site.kvd").
  std::string problem;
  RunOutcome outcome;  // status, reason, warnings and errors of the run
  RunResults results;  // what the run found, as data
  // Date and time of the run, from the head of its report; empty when the
  // report carries none that can be read.
  std::optional<std::tm> when;
};
RecordedRun recallRun(const RunFiles& files);

// The normalized load-transfer curves of the t-z analysis, read at a
// movement ratio: the side curves at movement / stem diameter, the base
// curves at movement / tip diameter. The result is the mobilized share of the
// ultimate side or base resistance; KCURVE 1 trend, 2 upper bound, 3 lower
// bound (0 for any other value).
enum class TransferCurve { CohesionlessSide, CohesiveSide, CohesionlessBase, CohesiveBase };
double normalizedTransfer(TransferCurve curve, int KCURVE, double ratio);

// Whether two paths name the same file: the same file on disk when both
// exist (hard links, symbolic links and different spellings included),
// otherwise the same absolute path once "." and ".." and the symbolic links
// of the existing folders are resolved.
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b);

// Runs the analysis named by a names.dat file (the run-request file of the
// desktop application), as the exported entry point does. `namesFile` is
// read; relative paths inside it are taken from the current folder.
// `consoleIn` answers the console prompts when lines 3 to 6 are missing.
int runFromNamesFile(const std::filesystem::path& namesFile, std::istream& consoleIn,
                     std::ostream* console);

}  // namespace korven
