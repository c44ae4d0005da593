/*
 * Shows the run's report file read-only in a fixed-width, unwrapped view, with find, warning
 * navigation, copy, printing and PDF export. Reload reads the report named by the session, turns
 * the bytes into text and keeps three views of it: the editor's blocks, lines_ for painting pages,
 * and marks_ from app::FindReportMarks. Because control characters and separators are blanked and
 * lines never wrap, block numbers, lines_ indices and mark line numbers count the same lines.
 * Moving the cursor calls UpdateMarkLabel, which washes the mark blocks and names the current one.
 * Print and ExportPdf both go through PaintPages.
 */
#include "korven/window/reportwindow.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMarginsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "korven/app/project.h"
#include "korven/app/filenames.h"
#include "korven/app/session.h"
#include "korven/ui/modal.h"
#include "korven/ui/prompts.h"

namespace korven::window {

namespace {

// Converts between the file system's byte paths held by the session and the QString names used by
// Qt.
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

// The report's text: UTF-8 when it is, else Latin-1 (a title typed in an
// older program); control characters other than tabs shown as blanks, so
// that a damaged file still shows as lines.
QString ReportText(const QByteArray& bytes) {
  // A UTF-8 decoding error anywhere makes the whole file read as Latin-1, so one report is never
  // shown in two encodings.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  // Dropping carriage returns makes CRLF lines split only at '\n'; each line then becomes one
  // block.
  text.remove(QLatin1Char('\r'));
  // A line or paragraph separator would start a line of its own in the view
  // and put the warning marks out of step with the lines.
  for (QChar& c : text)
    if ((c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      c = QLatin1Char(' ');
  // The result holds exactly as many '\n' as the view has line breaks, which keeps the block
  // numbers equal to the mark line numbers.
  return text;
}

// Marks of warnings and errors: a light wash that leaves the text readable.
QColor MarkColour(bool error) { return error ? QColor(255, 120, 120, 90) : QColor(255, 200, 40, 100); }

}  // namespace

TReportWindow::TReportWindow(const app::TProjectSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("ReportWindow"));
  // The window is deleted when closed, so holders of a pointer to it must not use it afterwards.
  setAttribute(Qt::WA_DeleteOnClose);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("ReportText"));
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // With no wrapping, each report line stays one visual line and one block, so the columns line up
  // and the warning washes match the lines.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setUndoRedoEnabled(false);
  // Each cursor move recomputes the current mark, rewashes if it changed and updates the footer
  // label.
  connect(text_, &QPlainTextEdit::cursorPositionChanged, this, &TReportWindow::UpdateMarkLabel);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ReportBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Creates a named action owned by this window, so Command can find it by name. Its shortcut acts
  // only while focus is inside this window, so several open report windows do not fight over the
  // same keys. onBar false keeps it off the toolbar.
  auto add = [this, bar](const char* name, const QString& text, const QKeySequence& key, auto slot,
                         bool onBar = true) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
      action->setShortcut(key);
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      action->setToolTip(text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    if (onBar) bar->addAction(action);
    return action;
  };

  find_ = new QLineEdit(bar);
  find_->setObjectName(QStringLiteral("FindField"));
  find_->setPlaceholderText(tr("Find"));
  find_->setClearButtonEnabled(true);
  // The field is capped at about 18 wide letters so the toolbar buttons stay visible.
  find_->setMaximumWidth(find_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
  // Typing searches from where the selection starts, so that the match
  // grows with the text; Enter goes on to the next one.
  connect(find_, &QLineEdit::textEdited, this, [this] {
    QTextCursor cursor = text_->textCursor();
    // Collapsing the selection to its start makes the next search begin at the current match.
    // Typing "pi" then "pil" grows the same match instead of jumping past it.
    cursor.setPosition(cursor.selectionStart());
    text_->setTextCursor(cursor);
    // An emptied field loses its red mark instead of searching for nothing.
    if (find_->text().isEmpty()) MarkFindField(true);
    else FindNext();
  });
  connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  // Ctrl+F only moves focus to the find field, which stands on the bar in place of a button.
  add("Find", tr("Find"), QKeySequence::Find, &TReportWindow::StartFind, false);  // the field stands for it
  bar->addWidget(find_);
  add("FindPrevious", tr("Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3), &TReportWindow::FindPrevious);
  add("FindNext", tr("Next"), QKeySequence(Qt::Key_F3), &TReportWindow::FindNext);
  bar->addSeparator();
  add("PreviousWarning", tr("Previous Warning"), QKeySequence(Qt::SHIFT | Qt::Key_F8), &TReportWindow::PreviousMark);
  add("NextWarning", tr("Next Warning"), QKeySequence(Qt::Key_F8), &TReportWindow::NextMark);
  bar->addSeparator();
  add("Copy", tr("Copy"), QKeySequence(), [this] {
    // The selection, or the whole report when nothing is selected.
    const QString selected = text_->textCursor().selection().toPlainText();
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? text_->toPlainText() : selected);
  });
  add("Print", tr("Print..."), QKeySequence::Print, &TReportWindow::Print);
  add("ExportPdf", tr("Export PDF..."), QKeySequence(), &TReportWindow::ExportPdf);

  // Below the report: where the reader is among the warnings, and the file.
  markLabel_ = new QLabel(this);
  markLabel_->setObjectName(QStringLiteral("WarningLabel"));
  markLabel_->setContentsMargins(4, 2, 12, 2);
  fileLabel_ = new QLabel(this);
  fileLabel_->setObjectName(QStringLiteral("FileLabel"));
  fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileLabel_->setContentsMargins(4, 2, 4, 2);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(text_, 1);
  auto* footer = new QHBoxLayout;
  footer->addWidget(markLabel_);
  footer->addStretch(1);
  footer->addWidget(fileLabel_);
  layout->addLayout(footer);

  // About 90 columns of the report and 40 lines.
  const QFontMetrics metrics(text_->font());
  // Ninety-two digit widths plus 40 pixels leaves room for about 90 report columns beside the
  // scroll bar and frame.
  resize(metrics.horizontalAdvance(QLatin1Char('0')) * 92 + 40, metrics.lineSpacing() * 40);
  // Fills the view and sets which commands are enabled before the window is shown.
  Reload();
}

TReportWindow::~TReportWindow() = default;

QAction* TReportWindow::Command(const char* name) const {
  // Looks up one of the actions made by add, by its object name. Only direct children are
  // searched, and an unknown name gives nullptr.
  return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

QString TReportWindow::Title() const { return QFileInfo(fileName_).fileName(); }

void TReportWindow::Reload() {
  // The name is fetched again on each reload, so it follows the session's current data file.
  fileName_ = FromPath(session_.TwinFileName(app::kReportExtension));
  const QFileInfo info(fileName_);
  setWindowTitle(tr(kCaption) + QStringLiteral(" - ") + info.fileName());

  QString message;
  QByteArray bytes;
  if (!info.isFile()) {
    message = tr("There is no output file %1 yet. Run the analysis first.").arg(info.fileName());
  } else if (info.size() > static_cast<qint64>(app::kRunFileReadLimit)) {
    // The size is shown in whole megabytes by shifting out 20 bits: 5,767,168 bytes shows as 5.
    message = tr("%1 is too large to be an output file of this program (%2 MB).")
                  .arg(info.fileName())
                  .arg(info.size() >> 20);
  } else {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) message = tr("%1 cannot be read: %2").arg(info.fileName(), file.errorString());
    else bytes = file.readAll();
  }

  // The reader stays where he was: the same line at the top after a run.
  const int top = text_->verticalScrollBar()->value();
  const int left = text_->horizontalScrollBar()->value();
  loaded_ = message.isEmpty();
  if (loaded_) {
    const QString text = ReportText(bytes);
    text_->setPlainText(text);
    lines_ = text.split(QLatin1Char('\n'));
    // Marks are found in the same cleaned text that the view shows, so their line numbers refer to
    // the view's blocks.
    marks_ = app::FindReportMarks(text.toStdString());
    fileLabel_->setText(QDir::toNativeSeparators(info.absoluteFilePath()) + QStringLiteral("   ") +
                        tr("written %1").arg(QLocale().toString(info.lastModified(), QLocale::ShortFormat)));
  } else {
    // The message takes the place of the report, but lines_ and marks_ are cleared, so printing
    // and warning navigation find nothing.
    text_->setPlainText(message);
    lines_.clear();
    marks_.clear();
    fileLabel_->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
  }
  text_->verticalScrollBar()->setValue(top);
  text_->horizontalScrollBar()->setValue(left);

  // CurrentMark returns only -1 or an index, never -2, so the next UpdateMarkLabel always washes
  // the new blocks.
  washedMark_ = -2;  // the blocks are washed anew
  for (const char* name : {"Print", "ExportPdf", "Copy", "FindNext", "FindPrevious"})
    Command(name)->setEnabled(loaded_);
  for (const char* name : {"NextWarning", "PreviousWarning"}) Command(name)->setEnabled(!marks_.empty());
  UpdateMarkLabel();
}

// ------------------------------------------------------------------- find

void TReportWindow::StartFind() {
  find_->setFocus(Qt::ShortcutFocusReason);
  find_->selectAll();
}

bool TReportWindow::FindNext() { return Find(false); }
bool TReportWindow::FindPrevious() { return Find(true); }

bool TReportWindow::Find(bool backward) {
  const QString needle = find_->text();
  // An empty field puts focus in it so the user can type. An unloaded report is not searched.
  if (needle.isEmpty() || !loaded_) {
    if (needle.isEmpty()) StartFind();
    return false;
  }
  const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  bool found = text_->find(needle, flags);
  if (!found) {
    // On from the other end of the report.
    const QTextCursor keep = text_->textCursor();
    QTextCursor cursor(text_->document());
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    text_->setTextCursor(cursor);
    found = text_->find(needle, flags);
    if (!found) text_->setTextCursor(keep);
  }
  if (found) text_->centerCursor();
  MarkFindField(found);
  return found;
}

void TReportWindow::MarkFindField(bool found) {
  // A text that is not in the report turns the field red.
  QPalette palette = QApplication::palette(find_);
  if (!found) {
    palette.setColor(QPalette::Base, QColor(255, 205, 205));
    palette.setColor(QPalette::Text, Qt::black);
  }
  find_->setPalette(palette);
  find_->setToolTip(found ? QString() : tr("\"%1\" is not in the report").arg(find_->text()));
}

// ---------------------------------------------------------- warning blocks

int TReportWindow::CurrentMark() const {
  // Returns the first mark whose line range holds the cursor's zero-based block, or -1 when the
  // cursor is outside every mark.
  const int line = text_->textCursor().blockNumber();
  for (std::size_t i = 0; i < marks_.size(); ++i)
    if (marks_[i].FirstLine <= line && line <= marks_[i].LastLine) return static_cast<int>(i);
  return -1;
}

void TReportWindow::NextMark() {
  if (marks_.empty()) return;
  const QTextCursor cursor = text_->textCursor();
  // Taking the later of the cursor block and the selection end means that after ShowMark, which
  // selects a whole block, the search starts past that block's last line.
  const int line = std::max(cursor.blockNumber(), text_->document()->findBlock(cursor.selectionEnd()).blockNumber());
  // At the top of the report with nothing selected, the first block is the next.
  const bool atStart = !cursor.hasSelection() && cursor.position() == 0;
  auto next = std::find_if(marks_.begin(), marks_.end(),
                           [&](const app::TReportMark& m) { return atStart ? m.FirstLine >= line : m.FirstLine > line; });
  ShowMark(next == marks_.end() ? 0 : static_cast<int>(next - marks_.begin()));
}

void TReportWindow::PreviousMark() {
  if (marks_.empty()) return;
  // Starts from the start of the selection and looks for the last mark ending above it. If there
  // is none, index stays at the last mark, so the search wraps around.
  const int line = text_->document()->findBlock(text_->textCursor().selectionStart()).blockNumber();
  int index = static_cast<int>(marks_.size()) - 1;
  for (int i = index; i >= 0; --i)
    if (marks_[static_cast<std::size_t>(i)].LastLine < line) {
      index = i;
      break;
    }
  ShowMark(index);
}

void TReportWindow::ShowMark(int index) {
  const app::TReportMark& mark = marks_[static_cast<std::size_t>(index)];
  QTextDocument* document = text_->document();
  QTextCursor cursor(document->findBlockByNumber(mark.FirstLine));
  const QTextBlock last = document->findBlockByNumber(mark.LastLine);
  // A block's length counts its line break, so -1 ends the selection at the end of the last line's
  // text. The anchor stays at the first line's start.
  cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
  text_->setTextCursor(cursor);
  text_->centerCursor();
  // The view scrolls back to column 0 so the start of the mark's lines is in view even after a
  // horizontal scroll.
  text_->horizontalScrollBar()->setValue(0);
  UpdateMarkLabel();
}

void TReportWindow::Wash(int current) {
  // The warning and error blocks stand out; the one the reader is at more.
  QList<QTextEdit::ExtraSelection> washes;
  QTextDocument* document = text_->document();
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const app::TReportMark& mark = marks_[i];
    QTextEdit::ExtraSelection wash;
    QColor colour = MarkColour(mark.Error);
    // The current mark is drawn 2.5 times as opaque, capped at 255: a warning goes from alpha 100
    // to 250 and an error from 90 to 225.
    if (static_cast<int>(i) == current) colour.setAlpha(std::min(255, colour.alpha() * 5 / 2));
    wash.format.setBackground(colour);
    // Each line gets its own extra selection with full width, so the wash reaches the right edge
    // and not only the text.
    wash.format.setProperty(QTextFormat::FullWidthSelection, true);
    for (int line = mark.FirstLine; line <= mark.LastLine; ++line) {
      wash.cursor = QTextCursor(document->findBlockByNumber(line));
      washes << wash;
    }
  }
  text_->setExtraSelections(washes);
  washedMark_ = current;
}

void TReportWindow::UpdateMarkLabel() {
  const int current = CurrentMark();
  // Rewashing only when the current mark changes keeps plain cursor moves inside one block from
  // rebuilding every extra selection.
  if (current != washedMark_) Wash(current);
  if (marks_.empty()) {
    markLabel_->setText(loaded_ ? tr("No warnings or errors") : QString());
    return;
  }
  const int count = static_cast<int>(marks_.size());
  if (current < 0) {
    markLabel_->setText(count == 1 ? tr("1 warning or error") : tr("%1 warnings or errors").arg(count));
    return;
  }
  const bool error = marks_[static_cast<std::size_t>(current)].Error;
  markLabel_->setText((error ? tr("Error %1 of %2") : tr("Warning %1 of %2")).arg(current + 1).arg(count));
}

// ------------------------------------------------------- print and export

bool TReportWindow::PaintPages(QPagedPaintDevice& device, const QStringList& lines, const QString& title,
                               QString* error) {
  QPainter painter;
  if (!painter.begin(&device)) {
    if (error) *error = QObject::tr("The pages of %1 cannot be drawn.").arg(title);
    return false;
  }
  // The paint rectangle is moved to the origin and used as the drawing area.
  const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
  const QRectF area(0, 0, page.width(), page.height());

  // A fixed-width font whose longest line fits the width: 10 points at
  // most, 5 at least (a longer line is cut at the margin).
  qsizetype longest = 1;
  // Starting at 1 keeps the division below from being by zero when every line is empty.
  for (const QString& line : lines) longest = std::max(longest, line.size());
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  double points = 10;
  font.setPointSizeF(points);
  const double advance = QFontMetricsF(font, &device).horizontalAdvance(QLatin1Char('0'));
  if (advance * static_cast<double>(longest) > area.width())
    points = std::max(5.0, points * area.width() / (advance * static_cast<double>(longest)));
  font.setPointSizeF(points);
  QFont footerFont = font;
  footerFont.setPointSizeF(std::min(points, 8.0));
  const QFontMetricsF metrics(font, &device);
  const QFontMetricsF footerMetrics(footerFont, &device);
  // Two footer lines are kept free at the bottom for the title and the page number.
  const double footer = footerMetrics.lineSpacing() * 2;
  const int perPage = std::max(1, static_cast<int>((area.height() - footer) / metrics.lineSpacing()));
  // Rounds the page count up: 130 lines at 60 a page give 3 pages. An empty report still prints
  // one page with a footer.
  const int pages = std::max(1, static_cast<int>((lines.size() + perPage - 1) / perPage));

  for (int p = 0; p < pages; ++p) {
    if (p > 0 && !device.newPage()) {
      if (error) *error = QObject::tr("Page %1 of %2 cannot be started.").arg(p + 1).arg(title);
      return false;
    }
    // The clip keeps a line still too long at 5 points from running into the right margin.
    painter.setClipRect(area);
    painter.setFont(font);
    double y = metrics.ascent();
    for (int i = p * perPage; i < std::min<qsizetype>(lines.size(), (p + 1) * perPage); ++i) {
      painter.drawText(QPointF(0, y), lines.at(i));
      y += metrics.lineSpacing();
    }
    painter.setFont(footerFont);
    const double base = area.height() - footerMetrics.descent();
    painter.drawText(QPointF(0, base), title);
    const QString number = QObject::tr("Page %1 of %2").arg(p + 1).arg(pages);
    // The page number is right-aligned by its measured width in the footer font.
    painter.drawText(QPointF(area.width() - footerMetrics.horizontalAdvance(number), base), number);
  }
  // For a printer or PDF writer, ending the painter finishes the output; its result is what the
  // caller sees.
  return painter.end();
}

void TReportWindow::Print() {
  if (!loaded_) return;
  // The printer is kept between calls, so the printer, paper and other choices from the last
  // dialog are offered again.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setDocName(Title());
  // Without a printer the dialog still offers a PDF file, proposed beside
  // the report.
  if (printer_->outputFileName().isEmpty() && printer_->printerName().isEmpty()) {
    const QFileInfo info(fileName_);
    printer_->setOutputFileName(info.dir().filePath(info.completeBaseName() + QStringLiteral("-output.pdf")));
  }
  QPrintDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(tr("Print Output"));
  if (ui::RunModal(dialog) != QDialog::Accepted) return;
  QString error;
  if (!PaintPages(*printer_, lines_, Title(), &error)) ui::Error(this, error);
}

void TReportWindow::ExportPdf() {
  if (!loaded_) return;
  const QFileInfo info(fileName_);
  ui::FileRequest request;
  request.title = tr("Export Output as PDF");
  request.startPath = info.dir().filePath(info.completeBaseName() + QStringLiteral("-output.pdf"));
  request.filters = QStringList{tr("PDF document (*.pdf)")};
  request.defaultSuffix = QStringLiteral("pdf");
  request.mustExist = false;
  const QString name = ui::Prompter().SaveFileName(this, request);
  if (name.isEmpty()) return;
  const std::string target = ToPath(QFileInfo(name).absoluteFilePath());
  // The session names any reason the target may not be used, such as a file of the project. A
  // non-empty reason is shown and nothing is written.
  if (const std::string refusal = session_.ReportTargetRefusal(target); !refusal.empty()) {
    ui::Error(this, QString::fromStdString(refusal));
    return;
  }
  QByteArray pdf;
  QString error;
  {
    // The PDF is built in memory first, so a failed layout leaves any existing file at the target
    // untouched.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(Title());
    writer.setCreator(QStringLiteral("Korven ") + QString::fromLatin1(app::kProgramVersion));
    writer.setResolution(300);
    // The margins of the calculation report: a page printed from the PDF
    // keeps its first column and its footer clear of the printer's edge.
    writer.setPageMargins(QMarginsF(0.75, 0.75, 0.75, 0.75), QPageLayout::Inch);
    // The writer and buffer are destroyed when the block ends; the PDF bytes are complete once
    // PaintPages has ended its painter.
    if (!PaintPages(writer, lines_, Title(), &error)) {
      ui::Error(this, error);
      return;
    }
  }
  try {
    // A failure to write or replace the file reaches the user as an app::SaveError message.
    app::WriteFileReplacing(target, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  } catch (const app::SaveError& e) {
    ui::Error(this, QString::fromStdString(e.what()));
  }
}

}  // namespace korven::window
