#include "run_files.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#if !defined(_WIN32)
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korven {

namespace fs = std::filesystem;

namespace {

// The file a path leads to (symbolic links followed when the target
// exists) and its status, found with one look-up for a path that is not a
// symbolic link.
struct Located {
  fs::path path;
  fs::file_status status;
};

Located locate(const fs::path& path) {
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  if (!fs::is_symlink(own)) return {path, own};
  fs::path target = fs::canonical(path, ec);
  if (ec) target = path;
  return {target, fs::status(target, ec)};
}

std::string shownPath(const fs::path& path) { return path.string(); }

// Writes `text` to an open file and closes it; the error number of the first
// failure, or 0. The file is unbuffered: the text goes out in one write,
// without the library first asking for the file's block size.
int writeAndClose(std::FILE* file, std::string_view text) {
  int error = 0;
  std::setvbuf(file, nullptr, _IONBF, 0);
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size()) error = errno;
  if (std::fflush(file) != 0 && error == 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  return error;
}

// A new, exclusively created temporary file next to `target`.
std::FILE* createTemporary(const fs::path& target, fs::path& temporary, int& error) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned n = (random() ^ (counter++ * 2654435761u)) % 1000000u;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".~%06u", n);
    temporary = target;
    temporary += suffix;
    errno = 0;
    std::FILE* file = openFile(temporary, "wbx");
    if (file) return file;
    error = errno;
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

// Puts the complete temporary file in the place of `target`. Where the
// system can swap two names in one step, the new file and the old one swap
// and the old one (now under the temporary name) is removed: replacing a
// file by renaming over it makes ext4 allocate and start writing the new
// file's data inside the rename, so that runs side by side queue at the
// file system (a batch on two cores gained a fifth instead of nearly
// doubling). The swap leaves that to the system's own write-back; after a
// power cut right after a run an output may therefore be empty rather than
// old, which a rerun mends (the data file is never written by a run). A
// new output, or a system without the swap, gets a plain rename.
void putInPlace(const fs::path& temporary, const fs::path& target, std::error_code& ec) {
  ec.clear();
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temporary.c_str());
    return;
  }
#endif
  fs::rename(temporary, target, ec);
}

}  // namespace

std::FILE* openFile(const fs::path& path, const char* mode) {
#if defined(_WIN32)
  const std::wstring wide(mode, mode + std::strlen(mode));
  return _wfopen(path.c_str(), wide.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

PathIdentity::PathIdentity(fs::path path) : path_(std::move(path)) {
#if !defined(_WIN32)
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    exists_ = true;
    device_ = static_cast<unsigned long long>(st.st_dev);
    file_ = static_cast<unsigned long long>(st.st_ino);
  }
#else
  std::error_code ec;
  exists_ = fs::exists(path_, ec);
#endif
}

const fs::path& PathIdentity::canonical() const {
  if (!resolved_) {
    std::error_code ec;
    canonical_ = fs::weakly_canonical(fs::absolute(path_, ec), ec);
    canonicalFailed_ = static_cast<bool>(ec);
    resolved_ = true;
  }
  return canonical_;
}

const fs::path& PathIdentity::normal() const {
  if (normal_.empty()) normal_ = fs::absolute(path_).lexically_normal();
  return normal_;
}

bool PathIdentity::same(const PathIdentity& other) const {
  if (exists_ && other.exists_) {
#if !defined(_WIN32)
    return device_ == other.device_ && file_ == other.file_;
#else
    std::error_code ec;
    const bool same = fs::equivalent(path_, other.path_, ec);
    if (!ec) return same;
#endif
  }
  const fs::path& a = canonical();
  const fs::path& b = other.canonical();
  if (canonicalFailed_ || other.canonicalFailed_) return normal() == other.normal();
  return a == b;
}

bool samePath(const fs::path& a, const fs::path& b) { return PathIdentity(a).same(PathIdentity(b)); }

int readWholeFile(const fs::path& path, std::string& text) {
  errno = 0;
  std::FILE* file = openFile(path, "rb");
  if (!file) return errno ? errno : ENOENT;
  // Unbuffered: the reads go straight into the buffer (a folder opens, and
  // its first read fails with EISDIR).
  std::setvbuf(file, nullptr, _IONBF, 0);
  char buf[65536];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
    text.append(buf, n);
    if (n < sizeof buf) break;  // the end of the file, or an error
  }
  const int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
  std::fclose(file);
  return error;
}

std::string systemMessage(int error) {
  std::string s = std::strerror(error);
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

std::string cannotReplace(const fs::path& path) {
  const Located located = locate(path);
  const fs::path& target = located.path;
  const fs::file_status st = located.status;
  std::error_code ec;
  if (fs::is_directory(st)) return shownPath(path) + ": " + systemMessage(EISDIR);
  if (fs::exists(st)) {
    // A file marked read-only is kept, whoever runs: it was marked so that
    // it would not change.
    constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_regular_file(st) && (st.permissions() & kWrite) == fs::perms::none)
      return shownPath(path) + ": the file is read-only";
    // Nor is a file this process may not write (or that another program
    // holds). Nothing is changed by asking.
#if !defined(_WIN32)
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return shownPath(path) + ": " + systemMessage(errno ? errno : EACCES);
#else
    errno = 0;
    std::FILE* file = openFile(target, "ab");
    if (!file) return shownPath(path) + ": " + systemMessage(errno ? errno : EACCES);
    std::fclose(file);
#endif
    return {};
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const fs::file_status fst = fs::status(folder, ec);
  if (!fs::exists(fst)) return shownPath(path) + ": the folder " + folder.string() + " does not exist";
  if (!fs::is_directory(fst)) return shownPath(path) + ": " + folder.string() + " is not a folder";
  return {};
}

std::string replaceOutputs(const std::vector<OutputText>& outputs) {
  struct Pending {
    fs::path target;
    fs::path temporary;
    const OutputText* output;
  };
  std::vector<Pending> renames;
  std::vector<const OutputText*> inPlace;
  std::string failure;
  auto removeTemporaries = [&renames] {
    for (const Pending& p : renames) {
      std::error_code ec;
      fs::remove(p.temporary, ec);
    }
  };

  // Regular files (and new ones) go through a temporary file.
  for (const OutputText& out : outputs) {
    const Located located = locate(out.path);
    const fs::path& target = located.path;
    const fs::file_status st = located.status;
    std::error_code ec;
    if (fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st)) {
      inPlace.push_back(&out);
      continue;
    }
    if (fs::is_directory(st)) {
      failure = shownPath(out.path) + ": " + systemMessage(EISDIR);
      break;
    }
    Pending p{target, {}, &out};
    int error = 0;
    std::FILE* file = createTemporary(target, p.temporary, error);
    if (!file) {
      failure = "cannot write " + shownPath(out.path) + ": " + systemMessage(error ? error : EACCES);
      break;
    }
    renames.push_back(p);
    // The new file keeps the permissions of the one it replaces.
#if !defined(_WIN32)
    if (fs::exists(st)) ::fchmod(::fileno(file), static_cast<mode_t>(st.permissions() & fs::perms::mask));
#endif
    if (int e = writeAndClose(file, out.text)) {
      failure = "cannot write " + shownPath(out.path) + ": " + systemMessage(e);
      break;
    }
#if defined(_WIN32)
    if (fs::exists(st)) fs::permissions(p.temporary, st.permissions(), fs::perm_options::replace, ec);
#endif
  }
  // Devices and other special files are written in place, once every
  // regular output is complete.
  if (failure.empty()) {
    for (const OutputText* out : inPlace) {
      errno = 0;
      std::FILE* file = openFile(locate(out->path).path, "wb");
      int e = file ? writeAndClose(file, out->text) : (errno ? errno : EACCES);
      if (e) {
        failure = "cannot write " + shownPath(out->path) + ": " + systemMessage(e);
        break;
      }
    }
  }
  if (!failure.empty()) {
    removeTemporaries();
    return failure;
  }
  for (size_t i = 0; i < renames.size(); ++i) {
    std::error_code ec;
    putInPlace(renames[i].temporary, renames[i].target, ec);
    if (ec) {
      // The outputs renamed before this one are already replaced; the rest
      // keep their previous content.
      const std::string reason = "cannot replace " + shownPath(renames[i].output->path) + ": " + ec.message();
      for (size_t k = i; k < renames.size(); ++k) fs::remove(renames[k].temporary, ec);
      return reason;
    }
  }
  return {};
}

}  // namespace korven
