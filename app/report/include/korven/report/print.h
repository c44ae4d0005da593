// The calculation report on a printer: Print Report of the application.
// Apart from the report library because Qt's printing needs Qt Widgets,
// which the program korven-report does without.
#pragma once

#include <QString>

#include "korven/report/report.h"

class QPrinter;

namespace korven::report {

// Prints the report on `printer`, set to the report's paper, without
// margins of its own (the pages carry theirs). False with the reason when
// the printer cannot be used.
bool PrintReport(const TReport& report, QPrinter& printer, const QString& title, QString* error);

}  // namespace korven::report
