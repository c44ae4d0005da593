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

// What every test of the main window holds: its settings in a folder of
// their own, a work folder, a recording prompter, the window, and the
// current folder to come back to. A test class derives from it (after
// QObject) and calls the three steps from its own initTestCase, init and
// cleanup slots, around what it adds.
class TMainFormFixture {
 protected:
  QTemporaryDir settingsDir_;
  QTemporaryDir work_;
  QString startFolder_;
  std::unique_ptr<ui::TRecordingPrompter> prompter_;
  std::unique_ptr<window::TMainForm> form_;

  void StartSuite() {
    UsePrivateSettings(settingsDir_.path());
    startFolder_ = QDir::currentPath();
  }
  // A new prompter and window, in the folder the suite started in.
  void StartTest() {
    QDir::setCurrent(startFolder_);
    prompter_ = std::make_unique<ui::TRecordingPrompter>();
    form_ = std::make_unique<window::TMainForm>();
  }
  void EndTest() {
    form_.reset();
    prompter_.reset();
    QDir::setCurrent(startFolder_);
  }
  // The folder `name` in the work folder, made when missing.
  QString WorkFolder(const QString& name) const {
    const QString folder = QDir(work_.path()).filePath(name);
    QDir().mkpath(folder);
    return folder;
  }
  // A copy of the bundled `example` as `fileName` in the work folder `folder`.
  QString CopyOfExample(const QString& folder, const QString& fileName, const QString& example) const {
    const QString file = QDir(WorkFolder(folder)).filePath(fileName);
    if (!CopyExample(example, file)) qFatal("cannot copy the example %s", qPrintable(example));
    return file;
  }
};

}  // namespace korven::test
