#include "korven/platform/files.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <shared_mutex>
#include <thread>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#define KORVEN_POSIX_FILES 1
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(_WIN32)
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
#endif

namespace korven::files {

namespace fs = std::filesystem;

namespace {

std::string shown(const fs::path& path) { return path.string(); }

fs::path folderOf(const fs::path& target) {
  return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

std::string tooLarge(std::uintmax_t limit) {
  constexpr std::uintmax_t kMegabyte = 1024u * 1024u;
  const std::string size =
      limit >= kMegabyte ? std::to_string(limit / kMegabyte) + " MB" : std::to_string(limit) + " bytes";
  return "is larger than " + size + "; no file Korven reads is that large";
}

// Temporary names: "~korven-" and sixteen hexadecimal digits, ".tmp".
constexpr std::string_view kTemporaryPrefix = "~korven-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string newTemporaryName() {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint64_t seed = [] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }();
  // A counter mixed with the seed: unique within the process, unlikely to
  // meet another process's names.
  std::uint64_t x = seed + 0x9E3779B97F4A7C15ull * ++counter;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(x));
  return std::string(kTemporaryPrefix) + digits + std::string(kTemporarySuffix);
}

// The gate of commits: commits hold it shared, a stopping program takes it
// whole. The named temporary files of the process are listed under the same
// lock as the stop, so that none is named after the stop removed them.
struct Gate {
  std::shared_mutex commits;
  std::mutex names;
  std::set<std::string> temporaries;
  bool stopping = false;
};

Gate& gate() {
  static Gate* g = new Gate;  // never destroyed: the stop may run while the program ends
  return *g;
}

void forgetName(const fs::path& name) {
  std::lock_guard<std::mutex> lock(gate().names);
  gate().temporaries.erase(name.string());
}

}  // namespace

std::string systemMessage(int error) {
  std::string s = std::strerror(error);
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

std::string sentence(const std::string& reason) {
  if (reason.empty()) return reason;
  std::string s = reason.rfind("is ", 0) == 0 ? "It " + reason : reason;
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (s.back() != '.') s += '.';
  return s;
}

bool isTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + 16 + kTemporarySuffix.size()) return false;
  if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return false;
  if (name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix) return false;
  for (char c : name.substr(kTemporaryPrefix.size(), 16))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool samePath(const fs::path& a, const fs::path& b) { return fileKey(a) == fileKey(b); }

#if defined(KORVEN_POSIX_FILES)

namespace {

// Why a file of this type is not read as a file, or nullptr.
const char* notAFile(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return nullptr;
  if (S_ISDIR(st.st_mode)) return "is a directory";
  if (S_ISFIFO(st.st_mode)) return "is a FIFO (named pipe), not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
  if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
  return "is not a regular file";
}

// Writes all of `bytes`; 0 or the error number.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

long nameMax(const fs::path& folder) {
  errno = 0;
  const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? n : 255;
}

// Removes the temporary files in `folder` that no running program holds:
// the leftovers of a program that was killed while it wrote them. Each
// folder is looked at once per process.
void removeLeftovers(const fs::path& folder) {
  static std::mutex lock;
  static std::set<std::string> seen;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!seen.insert(fileKey(folder)).second) return;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {}, named {};
    // The writer holds its lock from before the file had its name until it
    // is closed; a lock that can be taken belongs to nobody.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Gives the unnamed file `fd` the name `name`; 0 or the error number
// (EEXIST when the name is taken).
int linkUnnamed(int fd, const fs::path& name) {
#if defined(__linux__) && defined(AT_EMPTY_PATH)
  // Linking by descriptor needs a privilege; once refused, it is not tried
  // again.
  static std::atomic<bool> byDescriptor{true};
  if (byDescriptor) {
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    if (errno == ENOENT || errno == EPERM) byDescriptor = false;
  }
  // Through /proc.
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
#else
  (void)fd;
  (void)name;
  return ENOTSUP;
#endif
}

// Swaps the names of two files in one step; 0 or the error number (EINVAL
// or ENOSYS where the system or the file system cannot).
int exchange(const fs::path& a, const fs::path& b) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return 0;
  return errno;
#else
  (void)a;
  (void)b;
  return ENOSYS;
#endif
}

}  // namespace

std::string whyNotAFile(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return systemMessage(errno);
  const char* why = notAFile(st);
  return why ? why : "";
}

std::string readFile(const fs::path& path, std::string& text, std::uintmax_t limit) {
  text.clear();
  // The type is known before the file is opened: opening a FIFO or a device
  // may wait or act.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return systemMessage(errno);
  if (const char* why = notAFile(st)) return why;
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return tooLarge(limit);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return systemMessage(errno);
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = systemMessage(errno);
  } else if (const char* type = notAFile(st)) {
    why = type;  // replaced since it was looked at
  } else {
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        why = systemMessage(errno);
        break;
      }
      if (n == 0) break;
      text.append(buffer, static_cast<size_t>(n));
      if (text.size() > limit) {  // it grew while it was read
        why = tooLarge(limit);
        break;
      }
    }
  }
  ::close(fd);
  if (!why.empty()) text.clear();
  return why;
}

namespace {

std::string identityKey(const struct stat& st) {
  return "#" + std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

}  // namespace

std::string fileKey(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return identityKey(st);
  const int error = errno;
  // A file that is not there yet (an output of a first run): the identity
  // of its folder and its name. Two looks instead of the resolution of
  // every part of the path, and every spelling of the folder is the same.
  const fs::path name = path.filename();
  if (error == ENOENT && !name.empty() && name != "." && name != "..") {
    struct stat folder {};
    if (::stat(folderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
      return identityKey(folder) + "/" + name.string();
  }
  std::error_code ec;
  fs::path key = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) key = fs::absolute(path, ec).lexically_normal();
  return key.string();
}

namespace {

// The file an output path leads to, found with one look-up for a path that
// is not a symbolic link: its symbolic links followed (also when the last
// one leads nowhere yet: writing through it creates that file), and its
// status when it exists.
struct Located {
  fs::path target;
  bool exists = false;
  struct stat st {};
  int error = 0;  // why it does not exist (ENOENT, ENAMETOOLONG, ELOOP...)
};

Located locate(const fs::path& path) {
  Located l;
  l.target = path;
  for (int depth = 0; depth < 40; ++depth) {
    if (::lstat(l.target.c_str(), &l.st) != 0) {
      l.error = errno;
      return l;
    }
    if (!S_ISLNK(l.st.st_mode)) {
      l.exists = true;
      return l;
    }
    std::error_code ec;
    const fs::path next = fs::read_symlink(l.target, ec);
    if (ec) {
      l.error = ec.value();
      return l;
    }
    l.target = next.is_absolute() ? next : l.target.parent_path() / next;
  }
  l.error = ELOOP;
  return l;
}

// Why the located output `path` cannot be replaced, or empty.
std::string judge(const fs::path& path, const Located& l) {
  if (l.exists) {
    if (S_ISDIR(l.st.st_mode)) return shown(path) + ": " + systemMessage(EISDIR);
    // A file marked read-only is kept, whoever runs: it was marked so that
    // it would not change.
    if (S_ISREG(l.st.st_mode) && (l.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return shown(path) + ": the file is read-only";
    // Nor is a file this process may not write (nothing changes by asking).
    if (::access(l.target.c_str(), W_OK) != 0) return shown(path) + ": " + systemMessage(errno);
    return {};
  }
  const fs::path folder = folderOf(l.target);
  const size_t nameLength = l.target.filename().string().size();
  if (l.error == ENAMETOOLONG && static_cast<long>(nameLength) > nameMax(folder))
    return shown(path) + ": the name is longer than the " + std::to_string(nameMax(folder)) +
           " characters a file name may have";
  if (l.error != ENOENT) return shown(path) + ": " + systemMessage(l.error);
  struct stat fst {};
  if (::stat(folder.c_str(), &fst) != 0) return shown(path) + ": the folder " + folder.string() + " does not exist";
  if (!S_ISDIR(fst.st_mode)) return shown(path) + ": " + folder.string() + " is not a folder";
  // The longest name is asked only of names that may exceed it.
  if (nameLength > 200 && static_cast<long>(nameLength) > nameMax(folder))
    return shown(path) + ": the name is longer than the " + std::to_string(nameMax(folder)) +
           " characters a file name may have";
  return {};
}

}  // namespace

std::string cannotReplace(const fs::path& path) { return judge(path, locate(path)); }

namespace {

fs::path linkTarget(const fs::path& path) { return locate(path).target; }

}  // namespace

std::string placeKey(const fs::path& path, Links links) {
  const fs::path target = links == Links::Followed ? linkTarget(path) : path;
  const fs::path name = target.filename();
  if (!name.empty() && name != "." && name != "..") {
    struct stat folder {};
    if (::stat(folderOf(target).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
      return identityKey(folder) + "/" + name.string();
  }
  // No folder to place it in: the file itself, or its resolved path.
  return fileKey(target);
}

struct Replacement::Entry {
  fs::path shown;   // the path as the caller gave it
  fs::path target;  // its symbolic links followed
  std::string key;  // placeKey of its target
  bool existed = false;  // the target existed when it was begun
  bool special = false;  // a device or a FIFO, written in place at commit
  std::string text;      // the content of a special file
  int fd = -1;           // the temporary file, locked; -1 when closed
  fs::path temporary;    // its name; empty while it has none
  enum class Done { Nothing, Linked, Exchanged, Renamed } done = Done::Nothing;

  ~Entry() { discard(); }

  // Closes the temporary file and removes its name.
  void discard() {
    if (!temporary.empty()) {
      ::unlink(temporary.c_str());
      forgetName(temporary);
      temporary.clear();
    }
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

bool Replacement::begin(const fs::path& path) {
  current_ = nullptr;
  if (!error_.empty() || committed_) return false;
  const Located located = locate(path);
  if (std::string why = judge(path, located); !why.empty()) return fail(why);
  auto entry = std::make_unique<Entry>();
  entry->shown = path;
  entry->target = located.target;
  entry->key = placeKey(located.target, Links::AsNamed);
  entry->existed = located.exists;
  for (const auto& other : entries_)
    if (other->key == entry->key)
      return fail("cannot write " + shown(path) + ": it is the same file as " + shown(other->shown));
  const struct stat& st = located.st;
  const bool exists = located.exists;
  if (exists && !S_ISREG(st.st_mode)) {
    entry->special = true;
    current_ = entry.get();
    entries_.push_back(std::move(entry));
    return true;
  }

  const fs::path folder = folderOf(entry->target);
  // The outputs of a set mostly share one folder: it is looked at once.
  if (std::none_of(entries_.begin(), entries_.end(),
                   [&](const auto& e) { return folderOf(e->target).native() == folder.native(); }))
    removeLeftovers(folder);
  const auto cannotWrite = [&](int error) { return fail("cannot write " + shown(path) + ": " + systemMessage(error)); };

#if defined(__linux__) && defined(O_TMPFILE)
  if (!options_.namedTemporaries) {
    entry->fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (entry->fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
      return cannotWrite(errno);
  }
#endif
  if (entry->fd >= 0) {
    ::flock(entry->fd, LOCK_EX);  // nobody else can see it yet
  } else {
    // A named temporary file, listed for the stop of the program and locked
    // against the removal of leftovers.
    for (int attempt = 0; entry->fd < 0; ++attempt) {
      if (attempt >= 100) return cannotWrite(EEXIST);
      const fs::path name = folder / newTemporaryName();
      {
        std::lock_guard<std::mutex> lock(gate().names);
        if (gate().stopping) return fail("cannot write " + shown(path) + ": the program is stopping");
        entry->fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (entry->fd < 0) {
          if (errno == EEXIST) continue;
          return cannotWrite(errno);
        }
        gate().temporaries.insert(name.string());
        entry->temporary = name;
      }
      ::flock(entry->fd, LOCK_EX);
      // Another program that removed leftovers may have taken this one for
      // a leftover between its creation and the lock.
      struct stat mine {};
      if (::fstat(entry->fd, &mine) == 0 && mine.st_nlink == 0) {
        ::close(entry->fd);
        entry->fd = -1;
        forgetName(name);
        entry->temporary.clear();
      }
    }
  }
  // The entry owns the temporary file from here on: a failure removes it.
  if (exists) ::fchmod(entry->fd, st.st_mode & 07777);
  current_ = entry.get();
  entries_.push_back(std::move(entry));
  return true;
}

bool Replacement::append(std::string_view bytes) {
  if (!error_.empty() || committed_ || !current_) return false;
  if (current_->special) {
    current_->text.append(bytes);
    return true;
  }
  if (int error = writeAll(current_->fd, bytes))
    return fail("cannot write " + shown(current_->shown) + ": " + systemMessage(error));
  return true;
}

bool Replacement::commit() {
  if (!error_.empty()) return false;
  if (committed_) return true;
  Gate& g = gate();
  std::shared_lock<std::shared_mutex> open(g.commits, std::defer_lock);
  {
    std::lock_guard<std::mutex> lock(g.names);
    if (g.stopping) return fail("the outputs were not replaced: the program is stopping");
  }
  open.lock();

  if (options_.durable)
    for (const auto& e : entries_)
      if (!e->special && ::fsync(e->fd) != 0) return fail("cannot write " + shown(e->shown) + ": " + systemMessage(errno));

  // Devices and FIFOs first: they cannot be taken back.
  for (const auto& e : entries_) {
    if (!e->special) continue;
    const int fd = ::open(e->target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      error = writeAll(fd, e->text);
      if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error) return fail("cannot write " + shown(e->shown) + ": " + systemMessage(error));
  }

  // Then the regular files, each in the place of its old one.
  std::string failure;
  size_t k = 0;  // the entry that failed
  for (; k < entries_.size(); ++k) {
    Entry& e = *entries_[k];
    if (e.special) continue;
    int error = 0;
    if (e.temporary.empty()) {
      // An unnamed file: a new output takes its name at once; an old one is
      // swapped through a temporary name.
      error = e.existed ? EEXIST : linkUnnamed(e.fd, e.target);
      if (error == 0) {
        e.done = Entry::Done::Linked;
        continue;
      }
      if (error != EEXIST) {
        failure = "cannot write " + shown(e.shown) + ": " + systemMessage(error);
        break;
      }
      for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = folderOf(e.target) / newTemporaryName();
        // The name is linked outside the lock of the names, so that jobs on
        // other threads link theirs at the same time: a stop cannot remove
        // the listed names before this commit, which holds the gate, ends.
        error = linkUnnamed(e.fd, name);
        if (error == 0) {
          std::lock_guard<std::mutex> lock(g.names);
          g.temporaries.insert(name.string());
          e.temporary = name;
        }
        if (error != EEXIST) break;
      }
      if (error) {
        failure = "cannot write " + shown(e.shown) + ": " + systemMessage(error);
        break;
      }
    }
    error = exchange(e.temporary, e.target);
    if (error == 0) {
      e.done = Entry::Done::Exchanged;  // the old content now has the temporary name
      continue;
    }
    // No old file any more, or no swapping here: a plain rename.
    const bool oldFileGone = error == ENOENT;
    if (::rename(e.temporary.c_str(), e.target.c_str()) == 0) {
      forgetName(e.temporary);
      e.temporary.clear();
      e.done = oldFileGone ? Entry::Done::Linked : Entry::Done::Renamed;
      continue;
    }
    failure = "cannot replace " + shown(e.shown) + ": " + systemMessage(errno);
    break;
  }

  if (!failure.empty()) {
    // Back to the old set: swapped files swap back, new ones go.
    for (size_t i = k; i-- > 0;) {
      Entry& e = *entries_[i];
      if (e.done == Entry::Done::Exchanged) {
        if (exchange(e.temporary, e.target) != 0) failure += "; " + shown(e.shown) + " was replaced all the same";
      } else if (e.done == Entry::Done::Linked) {
        ::unlink(e.target.c_str());
      } else if (e.done == Entry::Done::Renamed) {
        failure += "; " + shown(e.shown) + " was replaced all the same";
      }
      e.done = Entry::Done::Nothing;
    }
    return fail(failure);
  }
  // The old contents, now under the temporary names, go.
  for (const auto& e : entries_) e->discard();
  committed_ = true;
  return true;
}

void stopReplacing() {
  Gate& g = gate();
  {
    std::lock_guard<std::mutex> lock(g.names);
    g.stopping = true;
  }
  g.commits.lock();  // held to the end: no commit starts any more
  std::lock_guard<std::mutex> lock(g.names);
  for (const std::string& name : g.temporaries) ::unlink(name.c_str());
  g.temporaries.clear();
}

void stopOnlyBetweenCommits() {
  static std::once_flag once;
  std::call_once(once, [] {
    // SIGPIPE too: a write to a pipe whose reader has gone (korven run ... |
    // head) then fails with EPIPE, which the program sees and reports,
    // instead of ending it in the middle of a commit on another thread. That
    // SIGPIPE is sent to the thread that wrote and stays pending there; one
    // sent to the program (kill -PIPE) stops it between commits like the
    // others.
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&signals, s);
    if (::pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    std::thread([signals] {
      int received = 0;
      while (::sigwait(&signals, &received) != 0) {
      }
      stopReplacing();
      // End the program by the signal itself, as if it had not been caught.
      std::signal(received, SIG_DFL);
      sigset_t one;
      sigemptyset(&one);
      sigaddset(&one, received);
      ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
      ::raise(received);
      std::_Exit(128 + received);
    }).detach();
  });
}

#elif defined(_WIN32)  // Windows: the calls of its own C library and of the system

namespace {

// The system's words for an error of a Windows file function (GetLastError),
// as the C library's messages are worded: "access is denied".
std::string windowsMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD n = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0) n = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string s;
  if (n > 0) {
    s = fs::path(std::wstring(text, n)).string();
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '.')) s.pop_back();
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  }
  if (text) LocalFree(text);
  return s.empty() ? "windows error " + std::to_string(code) : s;
}

// The file a path leads to: its symbolic links followed, also when the last
// one leads nowhere yet (writing through it creates that file).
fs::path followLinks(const fs::path& path) {
  fs::path p = path;
  for (int depth = 0; depth < 40; ++depth) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) return p;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p;  // a loop of links: opening it gives the system's message
}

// The spelling under which paths of files that do not exist yet are
// compared: absolute, "." and ".." and the links of its existing part
// resolved, one separator, and in upper case, since Windows takes names
// that differ in case only ("Site.KVO", "site.kvo") for one name.
std::string comparablePath(const fs::path& path) {
  std::error_code ec;
  fs::path spelled = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) spelled = fs::absolute(path, ec).lexically_normal();
  const std::wstring text = spelled.make_preferred().native();
  std::wstring upper(text.size(), L'\0');
  if (text.empty() || ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                                      upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0) == 0)
    upper = text;
  return fs::path(upper).string();
}

// Writes all of `bytes` to a file opened with _wopen; 0 or the error number.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const unsigned part = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30));
    const int n = ::_write(fd, bytes.data(), part);
    if (n < 0) return errno ? errno : EIO;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// The longest name of a file (NTFS, FAT with long names).
constexpr size_t kNameMax = 255;

// Removes the temporary files in `folder` that no running program holds:
// the leftovers of a program that was stopped while it wrote them. A
// program holds its temporary files open without letting others delete
// them, so that their removal fails; one written within the last minute is
// left alone too, since it may be between its closing and its taking its
// place. Each folder is looked at once per process.
void removeLeftovers(const fs::path& folder) {
  static std::mutex lock;
  static std::set<std::string> seen;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!seen.insert(fileKey(folder)).second) return;
  }
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((folder / L"~korven-*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  constexpr std::uint64_t kMinute = 60ull * 10000000ull;  // in 100 ns
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!isTemporaryName(fs::path(found.cFileName).string())) continue;
    if (ticks(now) - ticks(found.ftLastWriteTime) < kMinute) continue;
    ::DeleteFileW((folder / found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

}  // namespace

std::string whyNotAFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return systemMessage(ENOENT);
  if (ec) return systemMessage(EACCES);
  if (fs::is_directory(st)) return "is a directory";
  if (!fs::is_regular_file(st)) return "is not a regular file";
  return {};
}

std::string readFile(const fs::path& path, std::string& text, std::uintmax_t limit) {
  text.clear();
  if (std::string why = whyNotAFile(path); !why.empty()) return why;
  std::error_code ec;
  if (fs::file_size(path, ec) > limit) return tooLarge(limit);
  std::FILE* file = ::_wfopen(path.c_str(), L"rb");
  if (!file) return systemMessage(errno ? errno : EACCES);
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, n);
    if (text.size() > limit) break;  // it grew while it was read
  }
  const bool bad = std::ferror(file) != 0;
  std::fclose(file);
  if (text.size() > limit) return text.clear(), tooLarge(limit);
  if (bad) return text.clear(), systemMessage(EIO);
  return {};
}

std::string fileKey(const fs::path& path) {
  // No inode numbers here: the volume's serial number and the file's index
  // on the volume. Opened for its attributes only, sharing everything, so
  // that a file another program holds open is examined too; a folder needs
  // the backup flag to be opened at all.
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (known)
      return "#" + std::to_string(info.dwVolumeSerialNumber) + ":" +
             std::to_string((static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
  }
  return comparablePath(path);
}

namespace {

fs::path linkTarget(const fs::path& path) { return followLinks(path); }

// A name as Windows compares names: in upper case.
std::string upperName(const fs::path& name) {
  const std::wstring text = name.native();
  std::wstring upper(text.size(), L'\0');
  if (text.empty() || ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                                      upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0) == 0)
    upper = text;
  return fs::path(upper).string();
}

}  // namespace

std::string placeKey(const fs::path& path, Links links) {
  const fs::path target = links == Links::Followed ? linkTarget(path) : path;
  const fs::path name = target.filename();
  std::error_code ec;
  if (!name.empty() && name != "." && name != ".." && fs::is_directory(folderOf(target), ec))
    return fileKey(folderOf(target)) + "/" + upperName(name);
  return fileKey(target);
}

std::string cannotReplace(const fs::path& path) {
  const fs::path target = followLinks(path);
  std::error_code ec;
  const fs::file_status st = fs::status(target, ec);
  if (fs::is_directory(st)) return shown(path) + ": " + systemMessage(EISDIR);
  if (fs::exists(st)) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      return shown(path) + ": the file is read-only";
    // A file another program holds open may refuse to be written, or to be
    // replaced (deleted) while it may still be written: both are asked
    // before any output of the set is replaced, so that the set goes
    // together. Nothing is changed by asking.
    const HANDLE handle = ::CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return shown(path) + ": " + windowsMessage(::GetLastError());
    ::CloseHandle(handle);
    return {};
  }
  const fs::path folder = folderOf(target);
  if (target.filename().wstring().size() > kNameMax)
    return shown(path) + ": the name is longer than the " + std::to_string(kNameMax) +
           " characters a file name may have";
  if (!fs::exists(folder, ec)) return shown(path) + ": the folder " + folder.string() + " does not exist";
  if (!fs::is_directory(folder, ec)) return shown(path) + ": " + folder.string() + " is not a folder";
  return {};
}

struct Replacement::Entry {
  fs::path shown;        // the path as the caller gave it
  fs::path target;       // its symbolic links followed
  std::string key;       // placeKey of its target
  bool existed = false;  // the target existed when it was begun
  int fd = -1;           // the temporary file; -1 when closed
  fs::path temporary;    // its name; empty once it took its place
  bool done = false;     // put in place by the commit

  ~Entry() { discard(); }

  // Closes the temporary file and removes it.
  void discard() {
    if (fd >= 0) ::_close(fd);
    fd = -1;
    if (!temporary.empty()) {
      ::_wunlink(temporary.c_str());
      forgetName(temporary);
      temporary.clear();
    }
  }
};

bool Replacement::begin(const fs::path& path) {
  current_ = nullptr;
  if (!error_.empty() || committed_) return false;
  if (std::string why = cannotReplace(path); !why.empty()) return fail(why);
  auto entry = std::make_unique<Entry>();
  entry->shown = path;
  entry->target = followLinks(path);
  entry->key = placeKey(entry->target, Links::AsNamed);
  std::error_code ec;
  entry->existed = fs::exists(entry->target, ec);
  for (const auto& other : entries_)
    if (other->key == entry->key)
      return fail("cannot write " + shown(path) + ": it is the same file as " + shown(other->shown));

  const fs::path folder = folderOf(entry->target);
  removeLeftovers(folder);
  // A named temporary file, created exclusively by the system (the C
  // library of Windows ignores the "x" of fopen), held open without letting
  // others delete it, and listed for the stop of the program.
  for (int attempt = 0; entry->fd < 0; ++attempt) {
    if (attempt >= 100) return fail("cannot write " + shown(path) + ": " + systemMessage(EEXIST));
    const fs::path name = folder / newTemporaryName();
    std::lock_guard<std::mutex> lock(gate().names);
    if (gate().stopping) return fail("cannot write " + shown(path) + ": the program is stopping");
    entry->fd = ::_wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (entry->fd < 0) {
      if (errno == EEXIST) continue;
      return fail("cannot write " + shown(path) + ": " + systemMessage(errno));
    }
    gate().temporaries.insert(name.string());
    entry->temporary = name;
  }
  current_ = entry.get();
  entries_.push_back(std::move(entry));
  return true;
}

// How long a replacement waits for a file that is held open for a moment:
// 40 tries 5 ms apart.
constexpr int kMoveAttempts = 40;
constexpr DWORD kMoveRetryMilliseconds = 5;

bool Replacement::append(std::string_view bytes) {
  if (!error_.empty() || committed_ || !current_) return false;
  if (int error = writeAll(current_->fd, bytes))
    return fail("cannot write " + shown(current_->shown) + ": " + systemMessage(error));
  return true;
}

bool Replacement::commit() {
  if (!error_.empty()) return false;
  if (committed_) return true;
  Gate& g = gate();
  std::shared_lock<std::shared_mutex> open(g.commits, std::defer_lock);
  {
    std::lock_guard<std::mutex> lock(g.names);
    if (g.stopping) return fail("the outputs were not replaced: the program is stopping");
  }
  open.lock();

  // Every file complete on the disk's side (and on the disk itself when
  // asked) and closed: a file open here could not be moved.
  for (const auto& e : entries_) {
    int error = 0;
    if (options_.durable && ::_commit(e->fd) != 0) error = errno;
    if (::_close(e->fd) != 0 && error == 0) error = errno;
    e->fd = -1;
    if (error) return fail("cannot write " + shown(e->shown) + ": " + systemMessage(error));
  }

  // Each in the place of its old one, in one step of the system. Windows
  // cannot swap two names, so a file already put in place when a later one
  // fails keeps its new content (the failure says so); a new one goes.
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (options_.durable ? MOVEFILE_WRITE_THROUGH : 0);
  for (size_t k = 0; k < entries_.size(); ++k) {
    Entry& e = *entries_[k];
    // A file that is open cannot be replaced, and a look at the old file
    // (its identity, whether it may be written: another job of a batch
    // writing the same TZDATA.DAT, another program) holds it open for a
    // moment: such a refusal is tried again for a while before it counts.
    DWORD error = 0;
    for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
      if (::MoveFileExW(e.temporary.c_str(), e.target.c_str(), flags)) {
        error = 0;
        break;
      }
      error = ::GetLastError();
      if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
      ::Sleep(kMoveRetryMilliseconds);
    }
    if (error == 0) {
      forgetName(e.temporary);
      e.temporary.clear();
      e.done = true;
      continue;
    }
    std::string failure = "cannot replace " + shown(e.shown) + ": " + windowsMessage(error);
    for (size_t i = k; i-- > 0;) {
      Entry& d = *entries_[i];
      if (d.existed)
        failure += "; " + shown(d.shown) + " was replaced all the same";
      else
        ::DeleteFileW(d.target.c_str());
    }
    return fail(failure);
  }
  committed_ = true;
  return true;
}

void stopReplacing() {
  Gate& g = gate();
  {
    std::lock_guard<std::mutex> lock(g.names);
    g.stopping = true;
  }
  // Held to the end: no commit starts any more. The temporary files are
  // open and cannot be removed here; the next replacement in their folder
  // removes them.
  g.commits.lock();
}

namespace {

BOOL WINAPI stopOnControl(DWORD) {
  stopReplacing();
  return FALSE;  // on to the system's own handler, which ends the program
}

}  // namespace

void stopOnlyBetweenCommits() {
  static std::once_flag once;
  std::call_once(once, [] { ::SetConsoleCtrlHandler(stopOnControl, TRUE); });
}

#else
#error "korvenplatform knows the file calls of POSIX systems and of Windows"
#endif

namespace {

// The name of the file a path is or leads to, as it is and in lower case.
struct TargetName {
  std::string name, lower;
  explicit TargetName(const fs::path& path) : name(linkTarget(path).filename().string()), lower(name) {
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  bool endsWith(std::string_view extension) const {
    return lower.size() > extension.size() &&
           lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0;
  }
};

}  // namespace

std::string keptFile(const fs::path& path) {
  const TargetName target(path);
  if (target.lower == "names.dat") return "the run-request file " + target.name;
  if (target.endsWith(".kvd")) return "the data file " + target.name;
  return {};
}

std::string projectFile(const fs::path& path) {
  if (std::string kept = keptFile(path); !kept.empty()) return kept;
  const TargetName target(path);
  if (target.lower == "tzdata.dat") return "the t-z listing " + target.name;
  static constexpr std::pair<std::string_view, std::string_view> kKinds[] = {
      {".kvo", "the report "}, {".kvp", "the plot data file "}, {".kvr", "the run notes "},
      {".json", "the JSON file "}, {".csv", "the CSV file "}};
  for (const auto& [extension, what] : kKinds)
    if (target.endsWith(extension)) return std::string(what) + target.name;
  return {};
}

Replacement::Replacement() : Replacement(Options{}) {}
Replacement::Replacement(Options options) : options_(options) {}
Replacement::~Replacement() = default;

bool Replacement::write(const fs::path& path, std::string_view bytes) { return begin(path) && append(bytes); }

bool Replacement::fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  current_ = nullptr;
  for (auto& e : entries_) e.reset();
  entries_.clear();
  return false;
}

std::string replaceFiles(const std::vector<OutputFile>& files, Replacement::Options options) {
  Replacement replacement(options);
  for (const OutputFile& f : files)
    if (!replacement.write(f.path, f.text)) return replacement.error();
  if (!replacement.commit()) return replacement.error();
  return {};
}

}  // namespace korven::files
