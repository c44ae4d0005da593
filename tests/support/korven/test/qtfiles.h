// The shared test helpers in Qt's terms, for the Qt Test programs: whole
// files as QByteArray, the bundled examples as QString paths, and the user
// settings sent to a folder of the test.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>

#include "korven/test/files.h"

namespace korven::test {

inline QByteArray ReadAll(const QString& path) {
  return QByteArray::fromStdString(ReadFile(QFile::encodeName(path).toStdString()));
}

inline bool WriteAll(const QString& path, const QByteArray& content) {
  return WriteFile(QFile::encodeName(path).toStdString(), std::string_view(content.constData(), content.size()));
}

// The path of a bundled example (examples/NAME).
inline QString ExampleFile(const QString& name) {
  return QFile::decodeName(QByteArray::fromStdString(ExamplePath(QFile::encodeName(name).toStdString()).string()));
}

// A kept output of a bundled example: tests/golden/NAME/NAME + extension.
inline QString GoldenFile(const QString& example, const QString& extension) {
  return QFile::decodeName(QByteArray::fromStdString(
      (GoldenFolder() / QFile::encodeName(example).toStdString() / QFile::encodeName(example + extension).toStdString())
          .string()));
}

// Copies a bundled example to `target`, replacing what is there.
inline bool CopyExample(const QString& example, const QString& target) {
  QFile::remove(target);
  return QFile::copy(ExampleFile(example), target);
}

// The user settings of the test program go to `folder`, never to the
// user's own.
inline void UseSettingsFolder(const QString& folder) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

}  // namespace korven::test
