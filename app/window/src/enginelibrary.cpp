/*
 * Loads the calculation engine as a shared library and resolves its entry point. TLibraryHolder
 * keeps a path and at most one loaded QLibrary, and reports each failure as a LibraryError with
 * its own code. TLibraryEngineRunner loads through a holder, keeps the library only if the
 * "_ISHAFT" symbol is found, and calls that entry, returning −1 while nothing is loaded.
 */
#include "korven/window/enginelibrary.h"

#include <QFileInfo>

namespace korven::window {

// A new path always releases the library loaded from the old one.
void TLibraryHolder::SetPath(const QString& path) {
  Release();
  path_ = path;
}

void TLibraryHolder::Load() {
  // Calling Load again while a library is loaded does nothing and leaves detail_ unchanged.
  if (IsLoaded()) return;
  detail_.clear();
  // The loader says "not found" and "cannot be loaded" in the same way;
  // the file itself tells them apart.
  const QFileInfo file(path_);
  if (path_.isEmpty() || !file.exists() || !file.isFile()) throw LibraryError(kLibraryNotFound);
  auto library = std::make_unique<QLibrary>(file.absoluteFilePath());
  if (!library->load()) {
    detail_ = library->errorString();
    throw LibraryError(kLibraryInitFailed);
  }
  library_ = std::move(library);
}

QFunctionPointer TLibraryHolder::Lookup(const char* name) const {
  if (!IsLoaded()) throw LibraryError(kLibraryNotOpen);
  return library_->resolve(name);
}

void TLibraryHolder::Release() {
  if (library_) {
    if (library_->isLoaded()) library_->unload();
    library_.reset();
  }
}

QString EngineFileName() {
#if defined(Q_OS_WIN)
  return QStringLiteral("korvencalc.dll");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("korvencalc.dylib");
#else
  return QStringLiteral("korvencalc.so");
#endif
}

bool TLibraryEngineRunner::Load() {
  holder_ = std::make_unique<TLibraryHolder>();
  entry_ = nullptr;
  try {
    holder_->SetPath(path_);
    holder_->Load();
    // resolve gives null for a missing symbol rather than throwing, so the null test after the try
    // covers both a throw and a missing name.
    entry_ = reinterpret_cast<EngineEntry>(holder_->Lookup("_ISHAFT"));
  } catch (const LibraryError&) {
    entry_ = nullptr;
  }
  // Any failure alike: nothing stays loaded.
  if (!entry_) holder_.reset();
  return entry_ != nullptr;
}

// Returns −1 when Load failed or Unload has run.
int TLibraryEngineRunner::Call(int request) { return entry_ ? entry_(request) : -1; }

void TLibraryEngineRunner::Unload() {
  entry_ = nullptr;
  holder_.reset();
}

}  // namespace korven::window
