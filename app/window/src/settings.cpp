/*
 * Keeps the main window's settings in the platform's QSettings store, inside one group under the
 * program's organisation and application names. The settings are the word processor, the window
 * geometry and state, and the recent files, stored as File1, File2 and so on. Paths are held as
 * native bytes in the model and stored as decoded strings. Read fills every field, Write stores
 * them all, and WriteRecentFiles stores only the list. Each call opens its own TGroup and ends the
 * group before checking the status or syncing.
 */
#include "korven/window/settings.h"

#include <QFile>
#include <QSettings>

namespace korven::window {

namespace {

// The keys, each declared once.
constexpr const char* kWordProcessorKey = "Word Processor";
constexpr const char* kWindowGeometryKey = "Window Geometry";
constexpr const char* kWindowStateKey = "Window State";
// "File1" to "File10", newest first.
QString RecentFileKey(std::size_t index) { return QStringLiteral("File%1").arg(index + 1); }

// Paths travel in the models as the file system's own bytes.
std::string ToPath(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The group of the settings, opened for one reading or writing.
struct TGroup {
  // Each TGroup opens the store afresh, so every value comes from, or goes to, what is stored at
  // the time of the call.
  QSettings settings{QString::fromLatin1(TMainSettings::kOrganisation),
                     QString::fromLatin1(TMainSettings::kApplication)};
  TGroup() { settings.beginGroup(QString::fromLatin1(TMainSettings::kGroup)); }
};

void PutRecentFiles(QSettings& settings, const app::TRecentFiles::Entries& files) {
  // Every slot is written, empty ones included, so a shortened list overwrites old names instead
  // of leaving them behind.
  for (std::size_t i = 0; i < files.size(); ++i) settings.setValue(RecentFileKey(i), FromPath(files[i]));
}

}  // namespace

bool TMainSettings::Read() {
  TGroup group;
  QSettings& s = group.settings;
  WordProcessor = s.value(QString::fromLatin1(kWordProcessorKey)).toString();
  // Every slot of the fixed list is read. A missing key reads as an empty string, which gives an
  // empty path.
  for (std::size_t i = 0; i < RecentFiles.size(); ++i) RecentFiles[i] = ToPath(s.value(RecentFileKey(i)).toString());
  WindowGeometry = s.value(QString::fromLatin1(kWindowGeometryKey)).toByteArray();
  WindowState = s.value(QString::fromLatin1(kWindowStateKey)).toByteArray();
  s.endGroup();
  // The store's status, taken after the group is ended, tells whether the settings could be read.
  // The fields are set in either case.
  return s.status() == QSettings::NoError;
}

void TMainSettings::Write() const {
  TGroup group;
  QSettings& s = group.settings;
  s.setValue(QString::fromLatin1(kWordProcessorKey), WordProcessor);
  s.setValue(QString::fromLatin1(kWindowGeometryKey), WindowGeometry);
  s.setValue(QString::fromLatin1(kWindowStateKey), WindowState);
  PutRecentFiles(s, RecentFiles);
  s.endGroup();
  // Syncing writes the values to storage at once instead of waiting for the store to be destroyed.
  s.sync();
}

void TMainSettings::WriteRecentFiles() const {
  TGroup group;
  PutRecentFiles(group.settings, RecentFiles);
  group.settings.endGroup();
  group.settings.sync();
}

}  // namespace korven::window
