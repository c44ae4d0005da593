// The calculation report of an analysed project: one document of numbered
// pages that an engineer can hand in. A summary page, the input with the
// soil profile and the elevation of the shaft, the capacity table of every
// trial diameter, the result graphs (painted by the plot window's own
// routine), the warnings and errors of the run and notes on the methods.
//
// The report is made from the run whose files lie beside the data file,
// taken up again (korven/engine.h, recallRun): its results as data, the
// graphs read from its plot data file, and the project as the application
// reads it. `korven report` (through the program korven-report) and the
// desktop application's Export Report and Print Report use this one
// library, so that the file and the printout are the same pages.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "korven/app/project.h"
#include "korven/app/resultgraphs.h"
#include "korven/engine.h"
#include "korven/plot/measuredcurve.h"

class QPainter;
class QPrinter;

namespace korven::report {

enum class TPaper { A4, Letter };

// "a4" or "letter" (case ignored); false for anything else.
bool PaperOf(const std::string& name, TPaper& paper);

// Everything a report is made from.
struct TReportSource {
  std::filesystem::path DataFile;
  RecordedRun Run;                 // the run's results, outcome and time
  app::TProjectModel Project;      // the data file as the application reads it
  bool ProjectRead = false;        // ... and it could read it whole
  app::TResultGraphs Graphs;       // the graphs of the plot data file
  bool GraphsRead = false;         // the plot data file was read whole
  // Load tests drawn on the load-settlement graphs, in their units.
  std::vector<TMeasuredCurve> Measured;
  // The program and its version, shown in every page's footer.
  std::string Program = "korven";
};

// Takes up the run of `dataFile` from its files. Returns nullptr with the
// reason in `error` when the run files are missing, older than the data
// file or not what its analysis gives (the report would not agree with
// them), or when the data file cannot be read.
std::unique_ptr<TReportSource> LoadReportSource(const std::filesystem::path& dataFile, const std::string& program,
                                                std::string& error);

// The laid-out report: its pages, in a page coordinate system of
// kDotsPerInch dots per inch with the origin at the paper's top-left corner.
class TReport {
 public:
  static constexpr int kDotsPerInch = 1200;

  TReport(const TReportSource& source, TPaper paper);
  ~TReport();
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;

  int PageCount() const;
  TPaper Paper() const { return paper_; }
  // Paints page `index` (0-based) with its header and footer. The painter's
  // coordinates must be the page's dots (scale it for other resolutions).
  void PaintPage(QPainter& painter, int index) const;

  struct TPages;

 private:
  TPaper paper_;
  std::unique_ptr<TPages> pages_;
};

// The whole report as a PDF document. Empty with the reason in `error` when
// it cannot be made.
QByteArray ReportPdf(const TReport& report, const QString& title, QString* error);

// Prints the report on `printer`, set to the report's paper, without
// margins of its own (the pages carry theirs). False with the reason when
// the printer cannot be used.
bool PrintReport(const TReport& report, QPrinter& printer, const QString& title, QString* error);

}  // namespace korven::report
