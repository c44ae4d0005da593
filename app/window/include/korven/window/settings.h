// The settings of the main window kept with the user's settings:
// QSettings(kOrganisation, kApplication), group kGroup (on Windows the
// registry key SOFTWARE\Maltrex\KORVEN\2012.7.17 of the current user). Each
// value is a typed member here and has one key, declared once in
// settings.cpp for reading and writing alike.
#pragma once

#include <QByteArray>
#include <QString>

#include "korven/app/recentfiles.h"

namespace korven::window {

struct TMainSettings {
  static constexpr const char* kOrganisation = "Maltrex";
  static constexpr const char* kApplication = "KORVEN";
  static constexpr const char* kGroup = "2012.7.17";

  QString WordProcessor;                  // the text editor ("" before it is chosen)
  app::TRecentFiles::Entries RecentFiles{};  // newest first, file system paths
  QByteArray WindowGeometry;              // the main window's frame
  QByteArray WindowState;                 // its tool bar

  // Reads every value; a missing key leaves its member empty. False when
  // the settings could not be read.
  bool Read();
  // Writes every value.
  void Write() const;
  // Writes the recent files alone, at once.
  void WriteRecentFiles() const;
};

}  // namespace korven::window
