// Common pieces of the window tests: a private settings folder, a
// recording prompter and small data files (with the shared helpers of
// tests/support).
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "korven/test/qtfiles.h"
#include "korven/ui/recordingprompter.h"
#include "korven/window/mainform.h"
#include "korven/window/settings.h"

namespace korven::test {

// Settings of the tests go to a folder of their own, never to the user's.
inline void UsePrivateSettings(const QString& folder) {
  UseSettingsFolder(folder);
  QSettings settings(QString::fromLatin1(window::TMainSettings::kOrganisation),
                     QString::fromLatin1(window::TMainSettings::kApplication));
  settings.clear();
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

}  // namespace korven::test
