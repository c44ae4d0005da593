// The page machinery of the report: fonts at the report's resolution, a flow
// that fills pages from the top down, and tables that continue on the next
// page with their heading repeated.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "korven/report/report.h"

class QPainter;

namespace korven::report::detail {

inline constexpr double kDpi = TReport::kDotsPerInch;
// Dots of a typographic point.
inline constexpr double kPoint = kDpi / 72.0;

// The report's text faces: a sans serif for the text and the tables (the
// graphs keep the plot window's serif).
enum class TFace { Body, BodyBold, Small, SmallBold, Heading, Subheading, Title };
QFont FontOf(TFace face);
const QFontMetricsF& MetricsOf(TFace face);

// Lines of `text` no wider than `width` in `face`, broken between words.
QStringList Wrap(const QString& text, TFace face, double width);

// What one page shows between its header and footer.
struct TPage {
  std::vector<std::function<void(QPainter&)>> Items;
};

// Fills pages from the top of the body area down.
class TFlow {
 public:
  explicit TFlow(const QRectF& body) : body_(body) { NewPage(); }
  const QRectF& Body() const { return body_; }
  double Y() const { return y_; }
  double Remaining() const { return body_.bottom() - y_; }
  bool PageEmpty() const { return y_ <= body_.top(); }
  // Ends the page (unless it is still empty) and starts the next.
  void NewPage();
  void BreakPage() {
    if (!PageEmpty()) NewPage();
  }
  // The top of a block of height `h`, on this page when it fits, else on the
  // next; the flow moves below it.
  double Place(double h);
  void Skip(double h) { y_ = std::min(y_ + h, body_.bottom()); }
  void Add(std::function<void(QPainter&)> item) { pages_.back().Items.push_back(std::move(item)); }
  int PageIndex() const { return static_cast<int>(pages_.size()) - 1; }
  std::vector<TPage>& Pages() { return pages_; }

 private:
  QRectF body_;
  double y_ = 0;
  std::vector<TPage> pages_;
};

// A table: heading rows, body rows of cells (a cell may hold several lines,
// separated by line feeds), per column the alignment and the width.
struct TTable {
  QString Caption;                          // above the table; "(continued)" is added on later pages
  bool CaptionOnFirstPage = true;           // false: the caller set the caption as a heading of its own
  std::vector<std::vector<QString>> Head;  // heading rows
  std::vector<std::vector<QString>> Rows;
  std::vector<bool> Bold;                   // per body row
  std::vector<bool> RightAligned;           // per column
  std::vector<double> Widths;               // per column, dots; computed by Fit when empty
  TFace Face = TFace::Small;
  bool Grid = false;                        // lines between the body rows
};

// Places a table in the flow: caption, heading and as many rows as fit,
// then on the next page the caption with "(continued)", the heading again
// and the rows that follow.
void AddTable(TFlow& flow, std::shared_ptr<TTable> table);

// Places a heading or a paragraph, line by line.
void AddText(TFlow& flow, const QString& text, TFace face, double indent = 0, double spaceAfter = 0);

}  // namespace korven::report::detail
