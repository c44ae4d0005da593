// Files on disk, the same way for every program of Korven: reading an input
// file with a bound on its size, telling whether two paths name one file, and
// replacing output files so that a failure, a full disk or a stopped program
// never leaves a file half written or a set of outputs from two runs.
//
// Every call of the operating system about files is made in files.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korven::files {

// Larger than any data file, plot data file or load-test table a project
// can have (the largest plot data file of a run is a few megabytes).
inline constexpr std::uintmax_t kLargestInputFile = 16u * 1024u * 1024u;

// The system's message for an error number, in lower case ("permission
// denied", "no space left on device").
std::string systemMessage(int error);

// Reads the whole of `path` into `text`. Refused at once, without reading
// from it or waiting on it: a folder, anything but a regular file (a FIFO, a
// device such as /dev/zero, a socket) and a file larger than `limit` bytes.
// Returns why the file cannot be read, in words that follow its name ("is a
// directory", "is a FIFO (named pipe), not a file", "is larger than 16 MB;
// no file Korven reads is that large", "no such file or directory"), or an
// empty string.
std::string readFile(const std::filesystem::path& path, std::string& text,
                     std::uintmax_t limit = kLargestInputFile);

// Why `path` is not a file that readFile can read, found without opening it
// (it does not exist, is a folder, a FIFO, a device); empty for a regular
// file.
std::string whyNotAFile(const std::filesystem::path& path);

// A reason of readFile as a sentence of its own: "It is a directory.",
// "No such file or directory."
std::string sentence(const std::string& reason);

// A key that is the same for every spelling of one path: for an existing
// file its device and file number (hard and symbolic links included); for
// a file not there yet, in a folder that is, the folder's device and file
// number and the file's name; otherwise the absolute path with "." and ".."
// and the symbolic links of its existing part resolved.
std::string fileKey(const std::filesystem::path& path);

// Whether two paths name the same file (fileKey of both agree).
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether the last part of a path is followed when it is a symbolic link.
enum class Links { Followed, AsNamed };

// A key that is the same for every spelling of the place a path names: the
// identity of its folder (device and file number; on Windows volume and file
// index) and its name there (on Windows in upper case). With Links::Followed
// the path's symbolic links are followed first, to the file that writing to
// it replaces; with Links::AsNamed the last part is taken as named. Two
// outputs with one place key replace one file. Unlike fileKey it does not
// depend on the file that is there now: another program that replaces that
// file meanwhile, freeing its file number for another file, changes
// nothing. Hard links of one file are different places.
std::string placeKey(const std::filesystem::path& path, Links links = Links::Followed);

// Files that no output of Korven may replace, whatever the spelling or the
// link that leads to them: a data file (a name ending in ".kvd") and the
// run-request file names.dat, in any case of letters. Returns, for a path
// that is or leads (by symbolic links) to one, what it is ("the data file
// b.kvd", "the run-request file names.dat"), to follow "would replace";
// otherwise an empty string.
std::string keptFile(const std::filesystem::path& path);

// The same for a document or a picture, which is never a file of a project:
// keptFile's, and the files of a project's runs by their kind, whosever
// they are — a report (*.kvo), plot data file (*.kvp), run notes (*.kvr),
// t-z listing (TZDATA.DAT), JSON or CSV file (*.json, *.csv: the results
// as data, a load test).
std::string projectFile(const std::filesystem::path& path);

// Why `path` cannot be replaced by an output, or an empty string when it can:
// it is a folder; it is a regular file marked read-only (kept whoever runs:
// it was marked so that it would not change) or one this process may not
// write; its folder does not exist or is not a folder; its name is longer
// than a file name may be. The message starts with `path` as given. A
// symbolic link is judged by the file it leads to. Nothing is opened,
// created or changed.
std::string cannotReplace(const std::filesystem::path& path);

// The pattern of the temporary files of a replacement: "~korven-", sixteen
// hexadecimal digits, ".tmp". Such a file that no running program holds is
// the leftover of a program that was killed, and the next replacement in its
// folder removes it.
bool isTemporaryName(std::string_view fileName);

// One output and its whole content.
struct OutputFile {
  std::filesystem::path path;
  std::string text;
};

// A set of files replaced together. Each file is first written beside its
// final place into a temporary file of its own (one without a name where
// the file system allows it, so that a killed program leaves nothing), every
// write and the close checked; commit() then puts all of them in place at
// once. When one cannot be written or put in place, none is: the files
// already put in place get their old content back where the system can swap
// two names in one step (Linux), and nothing of the new set is left. Windows
// cannot swap names: there each file takes its place in one step of the
// system (MoveFileEx), and a failure after the first names the files that
// were replaced all the same; what could fail there (a file held open by
// another program, read-only, a folder) is asked before anything is written.
//
// - A symbolic link is followed: the file it leads to is replaced, the link
//   kept. A new file replacing an old one keeps the old one's permissions.
// - A device or a FIFO (/dev/null, /dev/full) is written in place at commit,
//   before any regular file is replaced; a FIFO that no program reads fails
//   instead of blocking.
// - Messages name the files as the caller gave them, never a temporary name:
//   "cannot write site.kvo: no space left on device".
class Replacement {
 public:
  struct Options {
    // Force the data to the disk before it takes the place of the old file
    // (for a file the user typed, such as the data file; not needed for
    // outputs that a rerun writes again).
    bool durable = false;
    // Temporary files with a name from the start, also where the system
    // offers unnamed ones (for tests of that path).
    bool namedTemporaries = false;
  };

  Replacement();
  explicit Replacement(Options options);
  ~Replacement();  // removes whatever was not committed
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Writes `bytes` as the new content of `path`. False when it cannot be
  // written; error() says why, and the set cannot be committed.
  bool write(const std::filesystem::path& path, std::string_view bytes);
  // The same in parts, for content made piece by piece (a picture):
  // begin() starts the new content of `path`, append() adds to the file
  // begun last.
  bool begin(const std::filesystem::path& path);
  bool append(std::string_view bytes);
  // Puts every file written in place. False, with error(), when one cannot
  // be; then none is.
  bool commit();
  // Gives the set up: nothing of it will be written.
  void abandon(const std::string& why) { fail(why); }
  const std::string& error() const { return error_; }

  struct Entry;

 private:
  bool fail(std::string message);

  Options options_;
  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* current_ = nullptr;  // the file append() writes
  std::string error_;
  bool committed_ = false;
};

// Replaces every file of `files` together, as one Replacement. Returns the
// reason of the failure, or an empty string.
std::string replaceFiles(const std::vector<OutputFile>& files, Replacement::Options options = {});

// For a program that is being stopped: waits until every commit in progress
// is complete, keeps any other from starting, and removes the named
// temporary files of this process. Afterwards every output is either its
// old or its new set.
void stopReplacing();

// Makes an interrupt, a terminate or a hang-up signal (Ctrl+C, kill) stop
// the program only between commits: the signals are blocked in the calling
// thread, which must be the only one so far (the threads it starts inherit
// the block), and a thread of their own waits for them, calls
// stopReplacing() and then ends the program by the same signal. A pipe
// whose reader has gone no longer ends the program from under a commit: the
// write to it fails (EPIPE), and the program decides what to do. On Windows
// a console control handler (Ctrl+C, Ctrl+Break, the window closed) calls
// stopReplacing() before the system ends the program.
void stopOnlyBetweenCommits();

}  // namespace korven::files
