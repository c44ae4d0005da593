// Binding the engine library at run time.
//
// korvenw never links korvencalc: every run loads it afresh from the
// program's folder, calls its entry point and unloads it, so that each run
// starts from the engine's initial state.
#pragma once

#include <QLibrary>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "korven/app/session.h"

namespace korven::window {

// Loading or looking up in a library failed. The messages are the three
// texts below; the run treats them all alike.
class LibraryError : public std::runtime_error {
 public:
  explicit LibraryError(const char* message) : std::runtime_error(message) {}
};

inline constexpr const char* kLibraryInitFailed = "Library failed to properly initialize";
inline constexpr const char* kLibraryNotFound = "Library could not be located";
inline constexpr const char* kLibraryNotOpen = "Library is not open";

// A small dynamic-library holder: one library at a time.
class TLibraryHolder {
 public:
  TLibraryHolder() = default;
  TLibraryHolder(const TLibraryHolder&) = delete;
  TLibraryHolder& operator=(const TLibraryHolder&) = delete;
  ~TLibraryHolder() { Release(); }

  // Sets the library file, releasing any library already held.
  void SetPath(const QString& path);
  const QString& Path() const { return path_; }
  // Loads the library; nothing happens when it is loaded already. Throws
  // LibraryError: kLibraryNotFound when there is no such file,
  // kLibraryInitFailed when the file exists but cannot be loaded (not a
  // library, a missing dependency, its initialisation failed).
  void Load();
  bool IsLoaded() const { return library_ && library_->isLoaded(); }
  // The address of an exported function, or nullptr when the library has
  // no such export. Throws LibraryError(kLibraryNotOpen) when nothing is
  // loaded.
  QFunctionPointer Lookup(const char* name) const;
  // Unloads the library (also done by the destructor).
  void Release();
  // The loader's own explanation of the last load failure.
  const QString& LoadErrorDetail() const { return detail_; }

 private:
  QString path_;
  std::unique_ptr<QLibrary> library_;
  QString detail_;
};

// The engine's file name in the program's folder: korvencalc.dll on
// Windows, korvencalc.so elsewhere (korvencalc.dylib on macOS).
QString EngineFileName();

// The engine runner of the main window's analysis run (see
// app::TProjectSession::RunAnalysis): loads the library at Path() into a
// new holder for each run, looks up "_ISHAFT", calls it and releases the
// holder, which unloads the library.
class TLibraryEngineRunner : public app::TEngineRunner {
 public:
  void SetPath(const QString& path) { path_ = path; }
  const QString& Path() const { return path_; }

  bool Load() override;
  int Call(int request) override;
  void Unload() override;

 private:
  // The engine's entry point: one 32-bit request code in, the run status out.
  using EngineEntry = std::int32_t (*)(std::int32_t);

  QString path_;
  std::unique_ptr<TLibraryHolder> holder_;  // exists only while a run holds the engine
  EngineEntry entry_ = nullptr;
};

}  // namespace korven::window
