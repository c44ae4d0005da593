#include "companion.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace korven::cli {

namespace {

// The folder korven runs from.
fs::path OwnFolder(const char* argv0) {
  std::error_code ec;
#ifdef _WIN32
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  if (n > 0 && n < std::size(buffer)) return fs::path(std::wstring(buffer, n)).parent_path();
#else
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
#endif
  return fs::absolute(fs::path(argv0), ec).parent_path();
}

}  // namespace

int RunCompanion(const char* argv0, const std::string& command, const std::string& name,
                 const std::vector<std::string>& rest) {
#ifdef _WIN32
  const std::string file = name + ".exe";
#else
  const std::string& file = name;
#endif
  const fs::path program = OwnFolder(argv0 ? argv0 : "korven") / file;
  const std::string who = "korven " + command + ": ";
  std::error_code ec;
  if (!fs::exists(program, ec)) {
    std::cerr << who << program.string() << " not found: it is built with the desktop application (Qt 6) and must "
              << "sit beside korven\n";
    return 2;
  }
  std::vector<std::string> args;
  args.push_back(program.string());
  args.insert(args.end(), rest.begin(), rest.end());
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
#ifdef _WIN32
  const intptr_t status = _spawnv(_P_WAIT, args[0].c_str(), pointers.data());
  if (status < 0) {
    std::cerr << who << "cannot start " << program.string() << "\n";
    return 2;
  }
  return static_cast<int>(status);
#else
  // The program starts with no signal blocked, whatever this one blocks.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, args[0].c_str(), nullptr, &attributes, pointers.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    std::cerr << who << "cannot start " << program.string() << ": " << std::generic_category().message(error) << "\n";
    return 2;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      std::cerr << who << "lost track of " << program.string() << "\n";
      return 2;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  std::cerr << who << program.string() << " stopped abnormally\n";
  return 2;
#endif
}

}  // namespace korven::cli
