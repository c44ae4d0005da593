#include "companion.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <system_error>

#include "platform.h"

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

#ifdef _WIN32
// One argument as the C runtime reads it back from a command line: quoted
// when it holds blanks or quotes, with the backslashes before a quote
// doubled.
std::wstring QuotedArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  out += L'"';
  return out;
}
#endif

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
#ifdef _WIN32
  // The arguments are UTF-8 (korven reads its own command line so); the
  // wide spawn passes them on whole, each quoted as the C runtime of the
  // started program splits its command line.
  std::vector<std::wstring> wide;
  for (const std::string& a : args) wide.push_back(QuotedArgument(pathOfArgument(a).wstring()));
  std::vector<const wchar_t*> widePointers;
  for (const std::wstring& a : wide) widePointers.push_back(a.c_str());
  widePointers.push_back(nullptr);
  const intptr_t status = _wspawnv(_P_WAIT, program.c_str(), widePointers.data());
  if (status < 0) {
    std::cerr << who << "cannot start " << program.string() << "\n";
    return 2;
  }
  return static_cast<int>(status);
#else
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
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
