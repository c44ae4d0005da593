// What the tests need of the system they run on: the process number for
// folder names, running the korven program, and loading the engine library.
// The tests run on Linux and, built for Windows, under Wine.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <process.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace testing_support {

namespace fs = std::filesystem;

inline int processId() {
#if defined(_WIN32)
  return _getpid();
#else
  return static_cast<int>(::getpid());
#endif
}

struct ProgramRun {
  int exitCode = -1;  // -1: the program could not be started or did not end normally
  std::string out;    // standard output (with standard error when merged)
  std::string err;    // standard error, unless merged
};

namespace detail {

inline std::string slurpText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
#if defined(_WIN32)
  // Standard output of a Windows program is a text stream: its lines end in
  // CR LF. The tests read them as lines.
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  text = lines;
#endif
  return text;
}

inline fs::path captureFile(const char* stream) {
  static int counter = 0;
  return fs::temp_directory_path() /
         ("korven-test-" + std::to_string(processId()) + "-" + std::to_string(++counter) + "." + stream);
}

}  // namespace detail

// Runs `program` with `arguments` (the rest of a command line, as typed
// after the program's name; no shell is involved on Windows, so no
// redirections) in `folder` (empty: the current folder) and waits for it.
// With `mergeErrors` standard error goes into `out` in the order written.
// With `timeoutSeconds`, a program that has not ended by then (one waiting
// on a FIFO, say) is stopped and the run fails.
inline ProgramRun runProgram(const fs::path& program, const std::string& arguments, const fs::path& folder = {},
                             bool mergeErrors = false, int timeoutSeconds = 0) {
  const fs::path outFile = detail::captureFile("out"), errFile = detail::captureFile("err");
  ProgramRun run;
#if defined(_WIN32)
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  auto create = [&](const fs::path& p) {
    return CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  const HANDLE out = create(outFile);
  const HANDLE err = mergeErrors ? out : create(errFile);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = out;
  start.hStdError = err;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + fs::path(std::u8string(arguments.begin(), arguments.end())).wstring();
  const std::wstring where = folder.empty() ? std::wstring() : fs::absolute(folder).wstring();
  if (CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     where.empty() ? nullptr : where.c_str(), &start, &process)) {
    const DWORD limit = timeoutSeconds > 0 ? static_cast<DWORD>(timeoutSeconds) * 1000 : INFINITE;
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, limit) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
    } else if (GetExitCodeProcess(process.hProcess, &code)) {
      run.exitCode = static_cast<int>(code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  if (!mergeErrors) CloseHandle(err);
#else
  auto quoted = [](const fs::path& p) { return "'" + p.string() + "'"; };
  std::string command = (timeoutSeconds > 0 ? "timeout " + std::to_string(timeoutSeconds) + " " : std::string()) +
                        quoted(program) + " " + arguments + " >" + quoted(outFile) +
                        (mergeErrors ? std::string(" 2>&1") : " 2>" + quoted(errFile));
  if (!folder.empty()) command = "cd " + quoted(folder) + " && " + command;
  const int status = std::system(command.c_str());
  run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  run.out = detail::slurpText(outFile);
  if (!mergeErrors) run.err = detail::slurpText(errFile);
  std::error_code ec;
  fs::remove(outFile, ec);
  fs::remove(errFile, ec);
  return run;
}

// The function `name` of the shared library `library`, or nullptr with the
// reason in `error`. The library stays loaded.
inline void* loadFunction(const char* library, const char* name, std::string& error) {
#if defined(_WIN32)
  const HMODULE module = LoadLibraryW(fs::path(library).wstring().c_str());
  if (!module) {
    error = "cannot load " + std::string(library) + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  void* function = reinterpret_cast<void*>(GetProcAddress(module, name));
#else
  void* module = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = dlerror();
    return nullptr;
  }
  void* function = dlsym(module, name);
#endif
  if (!function) error = std::string(name) + " is not exported by " + library;
  return function;
}

}  // namespace testing_support
