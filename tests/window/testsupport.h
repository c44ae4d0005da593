// Common pieces of the window tests: a private settings folder, a
// recording prompter, temporary project folders and small data files.
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "korven/ui/recordingprompter.h"
#include "korven/window/mainform.h"

namespace korven::window::test {

// Settings of the tests go to a folder of their own, never to the user's.
inline void UsePrivateSettings(const QString& folder) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
  QSettings settings(QString::fromLatin1(TMainForm::kOrganisation), QString::fromLatin1(TMainForm::kApplication));
  settings.clear();
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& content) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(content) == content.size();
}

inline bool CopyExample(const QString& example, const QString& target) {
  QFile::remove(target);
  return QFile::copy(QStringLiteral(KORVEN_EXAMPLES "/") + example, target);
}

// A plot data file of one diameter in the engine's layout: NROW capacity
// rows of seven values and, when nset > 2, three settlement blocks of 15
// rows (else one).
inline QByteArray PlotText(int nset, int rows = 4) {
  QByteArray text = " 1 " + QByteArray::number(rows) + " " + QByteArray::number(nset) + "\r\n";
  for (int r = 0; r < rows; ++r) {
    text += QByteArray::number(r);
    for (int k = 1; k < 7; ++k) text += " " + QByteArray::number(10 * r + k);
    text += "\r\n";
  }
  const int blocks = nset > 2 ? 3 : 1;
  for (int b = 0; b < blocks; ++b)
    for (int p = 1; p <= 15; ++p)
      text += QByteArray::number(100 * (b + 1) + p) + " " + QByteArray::number(0.01 * p) + " 1 2\r\n";
  return text;
}

}  // namespace korven::window::test
