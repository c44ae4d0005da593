// Helpers shared by the test programs: whole files in and out, temporary
// folders that clean up after themselves, the current folder changed for a
// scope, and the paths of the bundled examples and the test fixtures.
//
// The paths come from the build (the korventestsupport target defines
// them): KORVEN_EXAMPLES, KORVEN_TEST_DATA, KORVEN_VERIFICATION and
// KORVEN_GOLDEN.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace korven::test {

namespace fs = std::filesystem;

// The whole content of a file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces a file by `content`; false when it cannot be written.
inline bool WriteFile(const fs::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out.flush());
}

// The bundled example projects (examples/, examples/NAME).
inline fs::path ExamplesFolder() { return fs::path(KORVEN_EXAMPLES); }
inline fs::path ExamplePath(std::string_view name) { return ExamplesFolder() / name; }
// The shared fixtures of the tests (tests/data/NAME).
inline fs::path TestDataPath(std::string_view name) { return fs::path(KORVEN_TEST_DATA) / name; }
// The published worked examples with their figures (verification/).
inline fs::path VerificationFolder() { return fs::path(KORVEN_VERIFICATION); }
// The kept whole outputs of the bundled projects (tests/golden).
inline fs::path GoldenFolder() { return fs::path(KORVEN_GOLDEN); }

// The data files (.kvd) of a folder, in name order.
inline std::vector<fs::path> DataFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".kvd") files.push_back(entry.path());
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return files;
}

// The bundled projects: the examples and the published worked examples.
inline std::vector<fs::path> BundledProjects() {
  std::vector<fs::path> files = DataFilesIn(ExamplesFolder());
  const std::vector<fs::path> published = DataFilesIn(VerificationFolder());
  files.insert(files.end(), published.begin(), published.end());
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return files;
}

// A new empty folder under the system's temporary folder, named after
// `label`, the process and a counter so that tests running side by side never
// share one; removed with everything in it when the object goes (write
// permission is given back first, so a test may take it away).
class TempFolder {
 public:
  explicit TempFolder(std::string_view label = "test") {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() / ("korven-" + std::string(label) + "-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored); !ignored && it != fs::end(it);
         it.increment(ignored))
      if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& name) const { return path_ / name; }
  // Number of entries directly in the folder.
  int EntryCount() const {
    return static_cast<int>(std::distance(fs::directory_iterator(path_), fs::directory_iterator{}));
  }

 private:
  fs::path path_;
};

// Makes a folder the current one until the object goes.
class CurrentFolder {
 public:
  explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~CurrentFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  fs::path previous_;
};

}  // namespace korven::test
