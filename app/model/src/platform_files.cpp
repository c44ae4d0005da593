/*
 * Implements, once for Windows and once for other systems, the three steps of replacing a file:
 * exclusive creation, a flush through both the C buffer and the system's cache, and a rename over
 * the target. On Windows the wide-character calls take the path, and a failure reason is turned
 * from the system's message into UTF-8. Elsewhere the C library and std::filesystem do the work.
 */
#include "platform_files.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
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
#include <unistd.h>
#endif

namespace korven::app::platform {

#ifdef _WIN32

std::FILE* CreateNewFile(const std::filesystem::path& path) {
  // Wide, for names outside the ANSI code page; and the exclusive creation
  // asked of the system, since not every C library of Windows knows the "x"
  // of fopen.
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  // A failed _wopen leaves errno set by the C runtime, such as EEXIST for an existing name, and no
  // descriptor to release.
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  // No FILE owns the descriptor when _fdopen fails, so it is closed here.
  if (!file) _close(fd);
  return file;
}

// The && means _commit is tried only when fflush has moved the C buffer to the system; both must
// succeed.
bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && _commit(_fileno(file)) == 0; }

std::string ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // MOVEFILE_WRITE_THROUGH makes the call return only after the move is on the disk; an empty
  // result means success.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FormatMessageW allocated the text, hence LocalFree; without a system message the numeric code
  // stands in as the reason.
  std::wstring message = n > 0 ? std::wstring(text, n) : L"Windows error " + std::to_wstring(code);
  if (text) LocalFree(text);
  // Trailing CR, LF and blanks are removed so the reason fits inside a sentence.
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
    message.pop_back();
  // The first call only measures the UTF-8 size; the second fills the string.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), nullptr, 0,
                                        nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0)
    WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), out.data(), bytes, nullptr,
                        nullptr);
  return out;
}

#else

// The "x" in the mode makes fopen fail when the name already exists.
std::FILE* CreateNewFile(const std::filesystem::path& path) { return std::fopen(path.c_str(), "wbx"); }

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

std::string ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  // The rename replaces an existing `to` in one step; the error's message is the reason, empty on
  // success.
  return error ? error.message() : std::string();
}

#endif

}  // namespace korven::app::platform
