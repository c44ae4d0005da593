// The files of a run on disk: which paths name the same file, and replacing
// the output files so that a failed run leaves the previous ones as they were.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "korven/engine.h"

namespace korven {

// samePath (which two paths name the same file), fileIdentity and
// comparablePath are declared in korven/engine.h.

// A path as samePath compares it, found once: its fileIdentity when it
// exists, otherwise (when first needed) its comparablePath. Comparing
// several paths with each other costs one look-up per path.
class PathIdentity {
 public:
  explicit PathIdentity(std::filesystem::path path);
  // Whether the two paths name the same file, as samePath says.
  bool same(const PathIdentity& other) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  const std::filesystem::path& canonical() const;
  const std::filesystem::path& normal() const;
  std::filesystem::path path_;
  bool exists_ = false;
  unsigned long long device_ = 0, file_ = 0;
  mutable bool resolved_ = false;
  mutable bool canonicalFailed_ = false;
  mutable std::filesystem::path canonical_, normal_;
};

// The whole content of a file; the error number when it cannot be read (a
// folder gives EISDIR), or 0.
int readWholeFile(const std::filesystem::path& path, std::string& text);

// The system's message for an error number, starting in lower case
// ("permission denied", "is a directory").
std::string systemMessage(int error);

// Why `path` cannot be replaced by a run, or empty when it can: it is a
// folder, it is marked read-only, it exists and may not be written, or its
// folder does not exist.
// Nothing is created or changed.
std::string cannotReplace(const std::filesystem::path& path);

// std::fopen for a path of any characters (wide on Windows).
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

struct OutputText {
  std::filesystem::path path;
  std::string_view text;  // held by the caller until replaceOutputs returns
};

// Writes every text to a temporary file in the folder of its output,
// checking every write, the flush and the close; only when all are complete
// are they renamed over the outputs, which keep their permissions. An output
// that is not a regular file (a device such as /dev/null) is written in
// place. Returns the reason of the first failure, after removing the
// temporary files, or an empty string. A symbolic link is followed: the file
// it points to is replaced and the link kept.
std::string replaceOutputs(const std::vector<OutputText>& outputs);

}  // namespace korven
