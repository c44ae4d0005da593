#include "platform.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#endif

namespace korven::cli {

#if defined(_WIN32)

namespace {

std::string utf8Of(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

// Windows' command shells pass wildcards on to the program: an argument with
// "*" or "?" in its last part stands for the files it matches, in name
// order; one that matches none stays as it is (and then cannot be read).
void appendExpanded(std::vector<std::string>& args, const std::wstring& arg) {
  const std::size_t cut = arg.find_last_of(L"\\/:");
  const std::size_t nameStart = cut == std::wstring::npos ? 0 : cut + 1;
  if (arg.find_first_of(L"*?", nameStart) == std::wstring::npos) {
    args.push_back(utf8Of(arg.c_str()));
    return;
  }
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(arg.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  if (names.empty()) {
    args.push_back(utf8Of(arg.c_str()));
    return;
  }
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) args.push_back(utf8Of((arg.substr(0, nameStart) + name).c_str()));
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < n; ++i) appendExpanded(args, wide[i]);
  LocalFree(wide);
  return args;
}

std::filesystem::path pathOfArgument(const std::string& argument) {
  try {
    return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
  } catch (...) {
    return std::filesystem::path(argument);  // not UTF-8: taken byte for byte
  }
}

#else

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path pathOfArgument(const std::string& argument) { return std::filesystem::path(argument); }

#endif

}  // namespace korven::cli
