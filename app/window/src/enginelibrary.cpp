#include "korven/window/enginelibrary.h"

#include <QFileInfo>
#include <clocale>

#include "korven/units/numtext.h"

namespace korven::window {

void TLibraryHolder::SetPath(const QString& path) {
  Release();
  path_ = path;
}

void TLibraryHolder::Load() {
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

TRunNumericLocale::TRunNumericLocale() : separator_(UserDecimalSeparator()) {
  if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) numeric_ = current;
  std::setlocale(LC_NUMERIC, "C");
  SetUserDecimalSeparator('.');
}

TRunNumericLocale::~TRunNumericLocale() {
  if (!numeric_.empty()) std::setlocale(LC_NUMERIC, numeric_.c_str());
  SetUserDecimalSeparator(separator_);
}

}  // namespace korven::window
