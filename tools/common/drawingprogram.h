// Pieces shared by the programs that draw without a display (korven-plot,
// korven-report): Qt's offscreen platform, its messages, reader messages on
// one line, and the command's own messages and exit codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "korven/platform/terminal.h"

namespace korven::tools {

// The data file an argument names: as with korven run, a name without a
// period means NAME.kvd.
inline std::filesystem::path DataFileNamed(const std::string& argument) {
  std::filesystem::path path(argument);
  if (!path.filename().empty() && path.filename().string().find('.') == std::string::npos) path += ".kvd";
  return path;
}

// Reader messages put the place and the fault on two lines.
inline std::string OneLine(std::string text) {
  for (std::size_t at = text.find_first_of("\r\n"); at != std::string::npos; at = text.find_first_of("\r\n", at)) {
    std::size_t end = at + 1;
    while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
    text.replace(at, end - at, ": ");
  }
  return text;
}

// Qt's notes about the session (no runtime folder under a service account,
// for example) are no concern of a program that only draws; its warnings
// and errors are passed on, as text (they may quote a file).
inline void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  if (message.startsWith(QLatin1String("QStandardPaths:"))) return;
  std::cerr << files::terminalText(message.toStdString()) << "\n";
}

// Drawing off screen: no display is needed or used. Call before the
// application object is made.
inline void UseOffscreenPlatform() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
}

// A wrong command line: the problem and the usage, exit code 2. `command`
// is what the user typed ("korven plot").
inline int Usage(std::string_view command, const std::string& problem, std::string_view usage) {
  std::cerr << command << ": " << files::terminalLine(problem) << "\n\n" << usage;
  return 2;
}

// A failure the command reports, exit code 1.
inline int Fail(std::string_view command, const std::string& message) {
  std::cerr << command << ": " << files::terminalLine(message) << "\n";
  return 1;
}

// The exit code, failed when standard output could not take what was
// printed.
inline int Finish(std::string_view command, int status) {
  if (std::string reason; !files::standardOutputWritten(reason)) {
    std::cerr << command << ": cannot write to standard output: " << reason << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace korven::tools
