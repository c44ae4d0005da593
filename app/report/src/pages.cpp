/*
 * Lays out the report's text and tables as pages of deferred paint closures. TFlow keeps the
 * vertical position on the current page and the list of pages. AddText and AddTable measure with
 * the cached per-face metrics, ask the flow where each block goes, and record a closure that
 * paints it there later. Fonts are sized in the report's dots, so one layout serves every device
 * it is painted on.
 */
#include "pages.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace korven::report::detail {

namespace {

// Padding of a table cell, and the rule under the heading.
constexpr double kCellPadX = 0.06 * kDpi;
constexpr double kCellPadY = 0.025 * kDpi;
// Thickness of the rule under a table's heading; grid lines and the table's bottom line use half
// of it.
constexpr double kRule = 0.008 * kDpi;
const QColor kHeadShade(232, 232, 232);
const QColor kGridColor(160, 160, 160);

struct TFaceSize {
  double points;
  bool bold;
};

TFaceSize SizeOf(TFace face) {
  switch (face) {
    case TFace::Body: return {9.5, false};
    case TFace::BodyBold: return {9.5, true};
    case TFace::Small: return {8, false};
    case TFace::SmallBold: return {8, true};
    case TFace::Heading: return {15, true};
    case TFace::Subheading: return {11, true};
    case TFace::Title: return {20, true};
  }
  // Reached only for a value outside the enum, which then gets the body size.
  return {9.5, false};
}

double LineHeight(TFace face) { return MetricsOf(face).lineSpacing(); }

// One line of text with its baseline `ascent` below `top`.
void DrawLine(QPainter& painter, double x, double top, const QString& text, TFace face) {
  painter.drawText(QPointF(x, top + MetricsOf(face).ascent()), text);
}

}  // namespace

QFont FontOf(TFace face) {
  const TFaceSize size = SizeOf(face);
  // If this family is not installed, the style hint lets Qt substitute another sans serif.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  // Sizes in dots of the page, whatever device paints it; no hinting, so
  // that the widths the layout measures are those of every device.
  font.setPixelSize(static_cast<int>(std::lround(size.points * kPoint)));
  font.setWeight(size.bold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

const QFontMetricsF& MetricsOf(TFace face) {
  // One set per face for the life of the program: built on first use (the
  // font database needs the application object).
  static const std::array<QFontMetricsF, 7> metrics = {
      QFontMetricsF(FontOf(TFace::Body)),       QFontMetricsF(FontOf(TFace::BodyBold)),
      QFontMetricsF(FontOf(TFace::Small)),      QFontMetricsF(FontOf(TFace::SmallBold)),
      QFontMetricsF(FontOf(TFace::Heading)),    QFontMetricsF(FontOf(TFace::Subheading)),
      QFontMetricsF(FontOf(TFace::Title))};
  // The array follows the enum's order, so a new face must take the same position in both.
  return metrics[static_cast<size_t>(face)];
}

// Paragraphs split at line feeds and words at spaces, with runs of spaces collapsed. A word wider
// than `width` stays whole on its own line, and an empty paragraph gives an empty line: "a\n\nb"
// yields "a", "" and "b".
QStringList Wrap(const QString& text, TFace face, double width) {
  QStringList lines;
  const QFontMetricsF& m = MetricsOf(face);
  for (const QString& paragraph : text.split('\n')) {
    QString line;
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
      const QString candidate = line.isEmpty() ? word : line + ' ' + word;
      if (!line.isEmpty() && m.horizontalAdvance(candidate) > width) {
        lines << line;
        line = word;
      } else {
        line = candidate;
      }
    }
    lines << line;
  }
  return lines;
}

// Always starts a page, even when the current one is empty; BreakPage is the guarded form.
void TFlow::NewPage() {
  pages_.emplace_back();
  y_ = body_.top();
}

double TFlow::Place(double h) {
  // A block taller than the whole body is still placed on an empty page and runs past the bottom;
  // this prevents an endless run of new pages.
  if (y_ + h > body_.bottom() && !PageEmpty()) NewPage();
  const double top = y_;
  y_ += h;
  return top;
}

// Each line becomes its own item holding copies of the font, text and position, so it can be
// painted after this call returns.
void AddText(TFlow& flow, const QString& text, TFace face, double indent, double spaceAfter) {
  const double width = flow.Body().width() - indent;
  const double x = flow.Body().left() + indent;
  const double h = LineHeight(face);
  const QFont font = FontOf(face);
  const QStringList lines = Wrap(text, face, width);
  // A short paragraph is not split between two pages.
  if (lines.size() <= 6 && flow.Remaining() < h * lines.size()) flow.BreakPage();
  for (const QString& line : lines) {
    const double top = flow.Place(h);
    flow.Add([=](QPainter& painter) {
      painter.setFont(font);
      painter.setPen(Qt::black);
      DrawLine(painter, x, top, line, face);
    });
  }
  // Skip stops at the body's bottom, so trailing space never spills onto a new page.
  flow.Skip(spaceAfter);
}

namespace {

// The bold twin of a table face; Heading, Subheading, Title and the bold faces are returned
// unchanged.
TFace BoldOf(TFace face) {
  switch (face) {
    case TFace::Body: return TFace::BodyBold;
    case TFace::Small: return TFace::SmallBold;
    default: return face;
  }
}

// The widths of the columns: the widest text of each (heading or body),
// padded; when the table is wider than `available`, the widths shrink in
// proportion (long texts are then wrapped by the caller's choice of widths).
void Fit(TTable& t, double available) {
  // Widths set by the caller are kept exactly as they are.
  if (!t.Widths.empty()) return;
  size_t columns = 0;
  for (const auto& row : t.Head) columns = std::max(columns, row.size());
  for (const auto& row : t.Rows) columns = std::max(columns, row.size());
  t.Widths.assign(columns, 0);
  const QFontMetricsF& head = MetricsOf(BoldOf(t.Face));
  const QFontMetricsF& body = MetricsOf(t.Face);
  auto widen = [&](const std::vector<QString>& row, const QFontMetricsF& m) {
    // Each line of a multi-line cell is measured separately, and padding is added on both sides.
    for (size_t c = 0; c < row.size(); ++c)
      for (const QString& line : row[c].split('\n'))
        t.Widths[c] = std::max(t.Widths[c], m.horizontalAdvance(line) + 2 * kCellPadX);
  };
  for (const auto& row : t.Head) widen(row, head);
  // The body's figures: a table of thousands of rows measures each distinct
  // width once per length of text.
  for (const auto& row : t.Rows) widen(row, body);
  double total = 0;
  for (double w : t.Widths) total += w;
  // Shrinks in proportion: widths 300 and 100 with 200 available become 150 and 50.
  if (total > available && total > 0)
    for (double& w : t.Widths) w *= available / total;
}

// The line count of the tallest cell, at least 1, so an empty row still takes one line.
int LinesOf(const std::vector<QString>& row) {
  int n = 1;
  for (const QString& cell : row) n = std::max(n, static_cast<int>(cell.count('\n')) + 1);
  return n;
}

void PaintRow(QPainter& painter, const TTable& t, const std::vector<QString>& row, double left, double top,
              TFace face) {
  const QFontMetricsF& m = MetricsOf(face);
  const double line = m.lineSpacing();
  double x = left;
  // Cells beyond the known widths are not painted.
  for (size_t c = 0; c < row.size() && c < t.Widths.size(); ++c) {
    const double w = t.Widths[c];
    const bool right = c < t.RightAligned.size() && t.RightAligned[c];
    double y = top + kCellPadY;
    for (const QString& text : row[c].split('\n')) {
      // Right-aligned text ends one padding short of the column's right edge.
      const double tx = right ? x + w - kCellPadX - m.horizontalAdvance(text) : x + kCellPadX;
      painter.drawText(QPointF(tx, y + m.ascent()), text);
      y += line;
    }
    x += w;
  }
}

}  // namespace

void AddTable(TFlow& flow, std::shared_ptr<TTable> table) {
  TTable& t = *table;
  const double left = flow.Body().left();
  Fit(t, flow.Body().width());
  double width = 0;
  for (double w : t.Widths) width += w;
  const TFace headFace = BoldOf(t.Face);
  const double bodyLine = LineHeight(t.Face);
  const double headLine = LineHeight(headFace);
  std::vector<double> headHeights;
  double headHeight = 0;
  for (const auto& row : t.Head) {
    headHeights.push_back(LinesOf(row) * headLine + 2 * kCellPadY);
    headHeight += headHeights.back();
  }
  // The rule belongs to the heading's height, so it is reserved again on each page the heading
  // repeats.
  if (!t.Head.empty()) headHeight += kRule;
  const double fullCaptionHeight = t.Caption.isEmpty() ? 0 : LineHeight(TFace::Subheading) * 1.2;
  std::vector<double> rowHeights;
  rowHeights.reserve(t.Rows.size());
  for (const auto& row : t.Rows) rowHeights.push_back(LinesOf(row) * bodyLine + 2 * kCellPadY);

  size_t next = 0;
  bool first = true;
  // A do-while, so a table without body rows still places its caption and heading once.
  do {
    // With CaptionOnFirstPage false, only the first page leaves out the caption; later pages show
    // it with "(continued)".
    const double captionHeight = first && !t.CaptionOnFirstPage ? 0 : fullCaptionHeight;
    const double firstRow = next < rowHeights.size() ? rowHeights[next] : 0;
    // Moves to a new page when the caption, the heading and the first row do not fit together, so
    // a heading never ends a page alone.
    if (flow.Remaining() < captionHeight + headHeight + firstRow) flow.BreakPage();
    const double top = flow.Place(captionHeight + headHeight);
    const size_t begin = next;
    std::vector<double> tops;
    // The first row of each page is placed even if it does not fit, so a row taller than the page
    // cannot stop the loop from advancing.
    while (next < rowHeights.size() && (next == begin || flow.Remaining() >= rowHeights[next])) {
      tops.push_back(flow.Place(rowHeights[next]));
      ++next;
    }
    const size_t end = next;
    const QString caption = t.Caption.isEmpty() || captionHeight == 0 ? QString()
                            : first                                  ? t.Caption
                                                                     : t.Caption + QStringLiteral(" (continued)");
    // The copied shared_ptr keeps the table alive for as long as any page's closure holds the
    // reference `t`.
    flow.Add([=, &t = *table, keep = table](QPainter& painter) {
      (void)keep;
      painter.setPen(Qt::black);
      double y = top;
      if (!caption.isEmpty()) {
        painter.setFont(FontOf(TFace::Subheading));
        DrawLine(painter, left, y, caption, TFace::Subheading);
        y += captionHeight;
      }
      if (!t.Head.empty()) {
        // The shading covers the heading rows only; the black rule is drawn below it.
        painter.fillRect(QRectF(left, y, width, headHeight - kRule), kHeadShade);
        painter.setFont(FontOf(headFace));
        for (size_t r = 0; r < t.Head.size(); ++r) {
          PaintRow(painter, t, t.Head[r], left, y, headFace);
          y += headHeights[r];
        }
        painter.fillRect(QRectF(left, y - kRule, width, kRule), Qt::black);
      }
      const QFont bodyFont = FontOf(t.Face);
      const QFont boldFont = FontOf(headFace);
      bool bold = false;
      painter.setFont(bodyFont);
      // The font changes only when a row's boldness differs from the previous row's.
      for (size_t r = begin; r < end; ++r) {
        const bool rowBold = r < t.Bold.size() && t.Bold[r];
        if (rowBold != bold) {
          painter.setFont(rowBold ? boldFont : bodyFont);
          bold = rowBold;
        }
        PaintRow(painter, t, t.Rows[r], left, tops[r - begin], rowBold ? headFace : t.Face);
        // The grid line is centred on the boundary between two rows and is not drawn after the
        // page's last row.
        if (t.Grid && r + 1 < end)
          painter.fillRect(QRectF(left, tops[r - begin + 1] - kRule / 4, width, kRule / 2), kGridColor);
      }
      if (end > begin) {
        // Closes this page's part of the table under its last row.
        const double bottom = tops.back() + rowHeights[end - 1];
        painter.fillRect(QRectF(left, bottom, width, kRule / 2), Qt::black);
      }
    });
    first = false;
    // More rows remain, so they continue on a fresh page.
    if (next < rowHeights.size()) flow.NewPage();
  } while (next < rowHeights.size());
  // Fixed space after the table before the next block.
  flow.Skip(0.12 * kDpi);
}

}  // namespace korven::report::detail
