// The output report (.kvo) of the project's last run, read inside the main
// window: a child window that shows the report in a fixed-width font line
// for line as the engine laid it out (no wrapping), with find (Ctrl+F, F3,
// Shift+F3), copy, print and export to PDF. The warning and error blocks of
// the report are marked and stepped through (F8, Shift+F8). The window
// loads the report of the session's current data file, and again after
// each run (Reload) and when the project is replaced (LoadValues).
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "korven/app/runresult.h"
#include "korven/ui/mdichild.h"

class QAction;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPrinter;

namespace korven::app {
class TProjectSession;
}

namespace korven::window {

class TReportWindow : public QWidget, public ui::TMdiChild {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Output";

  explicit TReportWindow(const app::TProjectSession& session, QWidget* parent = nullptr);
  ~TReportWindow() override;

  // The window only shows: nothing to store.
  bool StoreValues() override { return true; }
  // The project was replaced or its units changed: the report of the
  // current data file, read again.
  void LoadValues() override { Reload(); }

  // Reads the report of the session's data file again, keeping the place
  // the reader was at; a missing or unreadable report is said in the window.
  void Reload();
  // The report shown (a path), and whether it could be read.
  const QString& FileName() const { return fileName_; }
  bool HasReport() const { return loaded_; }

  // Find: the next (or previous) place of the find field's text after (or
  // before) the selection, wrapping at the end; false when there is none.
  bool FindNext();
  bool FindPrevious();
  // Puts the focus into the find field, its text selected.
  void StartFind();

  // The warning and error blocks of the report, and stepping through them:
  // the next block below the cursor's line (the first after the last), the
  // previous above it. Current() is the index of the block selected, -1
  // when the cursor is in none.
  const std::vector<app::TReportMark>& Marks() const { return marks_; }
  void NextMark();
  void PreviousMark();
  int CurrentMark() const;

  // Print on a printer chosen in the print dialog, export to a PDF file
  // chosen in a file dialog.
  void Print();
  void ExportPdf();

  QPlainTextEdit* TextView() const { return text_; }
  QLineEdit* FindField() const { return find_; }
  QAction* Command(const char* name) const;

  // Lays the report's lines out on the pages of `device`: a fixed-width font
  // small enough for the longest line to fit the width, the lines as they
  // stand, a footer with `title` and the page number. False, with the
  // reason in `error`, when the device cannot be painted on.
  static bool PaintPages(QPagedPaintDevice& device, const QStringList& lines, const QString& title, QString* error);

 private:
  void ShowMark(int index);
  void UpdateMarkLabel();
  void Wash(int current);
  void MarkFindField(bool found);
  bool Find(bool backward);
  QString Title() const;

  const app::TProjectSession& session_;
  QString fileName_;
  bool loaded_ = false;
  QStringList lines_;
  std::vector<app::TReportMark> marks_;
  int washedMark_ = -2;  // the block washed as the current one (-1: none)
  std::unique_ptr<QPrinter> printer_;

  QPlainTextEdit* text_ = nullptr;
  QLineEdit* find_ = nullptr;
  QLabel* markLabel_ = nullptr;
  QLabel* fileLabel_ = nullptr;
};

}  // namespace korven::window
