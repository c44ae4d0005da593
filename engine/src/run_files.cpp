#include "run_files.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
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

#if defined(_WIN32)
// The errors of the Windows file functions (GetLastError), worded by the
// system as the C library's messages are: "access is denied".
class WindowsErrors : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }
  std::string message(int code) const override {
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD n = FormatMessageW(flags, nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                             reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0) n = FormatMessageW(flags, nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string s;
    if (n > 0) {
      s = fs::path(std::wstring(text, n)).string();
      while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '.')) s.pop_back();
      if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    }
    if (text) LocalFree(text);
    return s.empty() ? "windows error " + std::to_string(code) : s;
  }
};

std::error_code lastWindowsError() {
  static const WindowsErrors category;
  return std::error_code(static_cast<int>(GetLastError()), category);
}
#endif

// A new file, created only if no file of that name exists (errno EEXIST
// otherwise), open for writing in binary.
std::FILE* createNewFile(const fs::path& path) {
#if defined(_WIN32)
  // The C library of Windows ignores the "x" of fopen: the exclusive
  // creation is asked of the system itself.
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (!file) _close(fd);
  return file;
#else
  return openFile(path, "wbx");
#endif
}

// The spelling of a resolved path that two paths of files that do not
// exist yet are compared by.
std::string comparableText(const fs::path& spelled) {
#if defined(_WIN32)
  // One file under names that differ in case only ("Site.KVO", "site.kvo"),
  // and under either separator.
  const std::wstring text = fs::path(spelled).make_preferred().native();
  std::wstring upper(text.size(), L'\0');
  if (text.empty() || ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                                      upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0) == 0)
    upper = text;
  return fs::path(upper).string();
#else
  return spelled.string();
#endif
}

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
    std::FILE* file = createNewFile(temporary);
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
// Windows has no swap of names; there the new file replaces the old one in
// one step of the system (MoveFileEx), which leaves either the old file or
// the new one under the name, never neither.
void putInPlace(const fs::path& temporary, const fs::path& target, std::error_code& ec) {
  ec.clear();
#if defined(_WIN32)
  if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) ec = lastWindowsError();
#else
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temporary.c_str());
    return;
  }
#endif
  fs::rename(temporary, target, ec);
#endif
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

std::optional<FileIdentity> fileIdentity(const fs::path& path) {
#if defined(_WIN32)
  // No inode numbers here: the volume's serial number and the file's index
  // on the volume. Opened for its attributes only, sharing everything, so
  // that a file another program holds open is examined too; a folder needs
  // the backup flag to be opened at all.
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
#endif
}

std::string comparablePath(const fs::path& path) {
  std::error_code ec;
  fs::path spelled = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) spelled = fs::absolute(path, ec).lexically_normal();
  return comparableText(spelled);
}

PathIdentity::PathIdentity(fs::path path) : path_(std::move(path)) {
  if (const std::optional<FileIdentity> id = fileIdentity(path_)) {
    exists_ = true;
    device_ = id->volume;
    file_ = id->index;
  }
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
  if (exists_ && other.exists_) return device_ == other.device_ && file_ == other.file_;
  const fs::path& a = canonical();
  const fs::path& b = other.canonical();
  if (canonicalFailed_ || other.canonicalFailed_) return comparableText(normal()) == comparableText(other.normal());
  return comparableText(a) == comparableText(b);
}

bool samePath(const fs::path& a, const fs::path& b) { return PathIdentity(a).same(PathIdentity(b)); }

int readWholeFile(const fs::path& path, std::string& text) {
  errno = 0;
  std::FILE* file = openFile(path, "rb");
  if (!file) {
    const int error = errno ? errno : ENOENT;
#if defined(_WIN32)
    // Windows does not open a folder as a file at all, and says "permission
    // denied" of it.
    std::error_code ec;
    if (error == EACCES && fs::is_directory(path, ec)) return EISDIR;
#endif
    return error;
  }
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
    // On Windows a file another program holds open may refuse to be
    // written, or to be replaced (deleted) while it may still be written:
    // both are asked, before any output is replaced, so that the three go
    // together.
    const HANDLE handle = ::CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return shownPath(path) + ": " + lastWindowsError().message();
    ::CloseHandle(handle);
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
