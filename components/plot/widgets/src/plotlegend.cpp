/*
 * Draws a movable, focusable legend box that lists the form's legend entries column by column,
 * each in its curve's colour, with " *" after the text when the curve is visible. Fit picks a font
 * size, a column width and the row and column counts for the room it is given, then resizes the
 * widget. paintEvent and EntryAt read the same rows_, columns_, itemHeight_ and columnWidth_, so
 * clicks land on what is drawn. Mouse drags and Ctrl+arrow keys move the box through MoveTo, which
 * keeps it inside the parent, and report the move to the form. A double click, Space or Enter asks
 * the form to toggle the selected entry's curve.
 */
#include "korven/plot/widgets/plotlegend.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "korven/plot/plotgeometry.h"
#include "korven/plot/widgets/plotform.h"

namespace korven::plot {

namespace {

// The legend's font before any text size is applied: 15 pixels high at 96
// pixels per inch, which is 11 points.
constexpr int kDesignPoints = 11;
// Narrowest column width in pixels, and the width the constructor starts with.
constexpr int kDesignWidth = 21;
// Frame and inner margin of the list.
constexpr int kFrame = 1;
// Gap in pixels between a column's left edge and its text.
constexpr int kTextLeft = 4;

}  // namespace

// Starts hidden at the design width; Fit gives it its real font and size.
TPlotLegend::TPlotLegend(TPlotForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPointSize(kDesignPoints);
  setFont(font);
  resize(kDesignWidth, 81);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::SizeAllCursor);
  setAccessibleName(QStringLiteral("Legend"));
  setAutoFillBackground(false);
  hide();
}

void TPlotLegend::Fit(QSize room, int columns) {
  room_ = room;
  const TGraphPlot& plot = form_.Plot();
  const int count = static_cast<int>(form_.Legend().size());
  const int quarterInch = logicalDpiX() / 4;
  // The point size asked for is SizeFont × LegendFont / 10, at least 1; for example, 10 and 12
  // give 12 points.
  const int wanted = std::max(1, plot.SizeFont * plot.LegendFont / 10);
  // Below this the entries cannot be read.
  const int smallest = std::min(wanted, 6);
  QFont legendFont = font();
  // Tries each size from the wanted one down to 6 (or only the wanted one when it is already below
  // 6) and keeps the first one whose columns fit the room's width. When none fits, the last pass
  // at the smallest size stands.
  for (int points = wanted; points >= smallest; --points) {
    legendFont.setPointSize(points);
    const QFontMetrics metrics(legendFont, this);
    // A row is at least one and a half times the point size tall, so small fonts still leave space
    // between lines.
    itemHeight_ = std::max(points * 3 / 2, metrics.height());
    columnWidth_ = kDesignWidth;
    for (int j = 0; j < count; ++j)
      columnWidth_ = std::max(columnWidth_, metrics.horizontalAdvance(form_.Legend()[static_cast<std::size_t>(j)].Text +
                                                                      QStringLiteral(" *")) +
                                                quarterInch);
    // With a known room height, say 63 pixels and 20-pixel rows, (63 − 3) / 20 = 3 rows fit; the 3
    // matches the extra height added in resize below. Without a height, every entry goes in one
    // column.
    const int rowsThatFit = room.height() > 0 ? std::max(1, (room.height() - 3) / itemHeight_) : std::max(1, count);
    // Uses enough columns to hold every entry in the rows that fit, at least the caller's count,
    // and never more than the entries. For example, 5 entries with 3 rows that fit need ceil(5/3)
    // = 2 columns, which gives ceil(5/2) = 3 rows.
    columns_ = count == 0 ? 1 : std::min(count, std::max(columns, (count + rowsThatFit - 1) / rowsThatFit));
    rows_ = count == 0 ? 0 : (count + columns_ - 1) / columns_;
    if (room.width() <= 0 || columns_ * columnWidth_ + 2 * kFrame <= room.width()) break;
  }
  setFont(legendFont);
  resize(columns_ * columnWidth_ + 2 * kFrame, rows_ * itemHeight_ + 3);
  // Keeps the selection inside the list after entries change; with no entries it becomes 0.
  current_ = std::clamp(current_, 0, std::max(0, count - 1));
  update();
}

// Maps a point in widget coordinates to the entry drawn there, counting column by column as
// paintEvent lays them out. It returns -1 above the frame, left of the widget, past the last row
// or column, or on an empty slot. With 3 rows, column 1 row 2 is entry 5, which is -1 when only 5
// entries exist.
int TPlotLegend::EntryAt(QPoint at) const {
  if (at.y() < kFrame || at.x() < 0) return -1;
  const int row = (at.y() - kFrame) / std::max(1, itemHeight_);
  const int column = (at.x() - kFrame) / std::max(1, columnWidth_);
  if (row >= rows_ || column >= columns_) return -1;
  const int entry = column * rows_ + row;
  if (entry < 0 || entry >= static_cast<int>(form_.Legend().size())) return -1;
  return entry;
}

QString TPlotLegend::EntryText(int entry) const {
  const auto& legend = form_.Legend();
  if (entry < 0 || entry >= static_cast<int>(legend.size())) return {};
  const TLegendEntry& e = legend[static_cast<std::size_t>(entry)];
  const TGraphPlot& plot = form_.Plot();
  // A curve index beyond the plot's curves counts as hidden, so its text gets no marker.
  const bool visible = e.Curve < plot.CurveCount() && plot.Curve(e.Curve).Visible;
  return visible ? e.Text + QStringLiteral(" *") : e.Text;
}

void TPlotLegend::MoveTo(QPoint topLeft) {
  // Without a parent, the position is used as given.
  QWidget* area = parentWidget();
  if (area) {
    // Right and bottom edges first, then left and top at 0.
    topLeft.setX(std::min(topLeft.x(), area->width() - width()));
    topLeft.setY(std::min(topLeft.y(), area->height() - height()));
    // Left and top are clamped last so that a legend wider or taller than its parent is pinned at
    // 0 instead of pushed off the left or top.
    topLeft.setX(std::max(topLeft.x(), 0));
    topLeft.setY(std::max(topLeft.y(), 0));
  }
  move(topLeft);
}

void TPlotLegend::MoveBy(QPoint offset) { MoveTo(pos() + offset); }

void TPlotLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QFontMetrics metrics(font());
  const int count = static_cast<int>(form_.Legend().size());
  // The width the longest entry needs now; it can only grow the column width, never shrink it.
  int wanted = columnWidth_;
  for (int j = 0; j < count; ++j) {
    const QString text = EntryText(j);
    const TRgb colour = CurveColour(j);
    // Column-major order, matching EntryAt: entry j sits in column j / rows_ and row j % rows_.
    const int column = j / std::max(1, rows_);
    const int row = j % std::max(1, rows_);
    const QRect item(kFrame + column * columnWidth_, kFrame + row * itemHeight_, columnWidth_, itemHeight_);
    painter.setPen(QColor(colour.R, colour.G, colour.B));
    painter.drawText(item.adjusted(kTextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    // The dotted frame marks the keyboard selection only while the legend has focus.
    if (hasFocus() && j == current_) {
      QPen focus(palette().color(QPalette::WindowText), 1, Qt::DotLine);
      painter.setPen(focus);
      painter.drawRect(item.adjusted(1, 0, -2, -1));
    }
    // The legend widens itself for a text that became longer.
    wanted = std::max(wanted, metrics.horizontalAdvance(form_.Legend()[static_cast<std::size_t>(j)].Text +
                                                        QStringLiteral(" *")) +
                                  logicalDpiX() / 8);
  }
  // Paint allows an eighth inch of padding against Fit's quarter inch, so a text widens the legend
  // only once it outgrows Fit's widest text by more than an eighth inch. The height is left as it
  // is.
  if (wanted > columnWidth_) {
    columnWidth_ = wanted;
    resize(columns_ * columnWidth_ + 2 * kFrame, height());
  }
}

// Any button takes the focus; only the left one selects the entry under the pointer and starts a
// drag from that point.
void TPlotLegend::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  const int entry = EntryAt(event->position().toPoint());
  if (entry >= 0) current_ = entry;
  dragging_ = true;
  // The grab point is in legend coordinates and stays under the pointer as the legend follows it,
  // so each move's offset is the pointer's travel since the last event.
  grab_ = event->position().toPoint();
  update();
}

void TPlotLegend::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPoint offset = event->position().toPoint() - grab_;
  // A zero offset neither moves the legend nor reports a move to the form.
  if (offset.isNull()) return;
  MoveBy(offset);
  form_.LegendMovedByUser();
}

void TPlotLegend::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

void TPlotLegend::mouseDoubleClickEvent(QMouseEvent* event) {
  // Ends the drag that the double click's first press started, then toggles the curve of the entry
  // under the pointer. A double click on a gap or on the frame does nothing more.
  dragging_ = false;
  const int entry = EntryAt(event->position().toPoint());
  if (entry < 0) return;
  current_ = entry;
  form_.ToggleCurve(form_.Legend()[static_cast<std::size_t>(entry)].Curve);
}

void TPlotLegend::keyPressEvent(QKeyEvent* event) {
  const int count = static_cast<int>(form_.Legend().size());
  const bool move = event->modifiers() & Qt::ControlModifier;
  // Ctrl+arrow moves the legend a twelfth of an inch per press, such as 8 pixels at 96 dpi, and at
  // least 1 pixel.
  const int step = std::max(1, logicalDpiX() / 12);
  switch (event->key()) {
    // Plain Up and Down move the selection, stopping at the first and last entries; with Ctrl, the
    // form is told before the legend moves.
    case Qt::Key_Up:
      if (move) form_.LegendMovedByUser();
      if (move) MoveBy({0, -step});
      else current_ = std::max(0, current_ - 1);
      break;
    case Qt::Key_Down:
      if (move) form_.LegendMovedByUser();
      if (move) MoveBy({0, step});
      else current_ = std::min(std::max(0, count - 1), current_ + 1);
      break;
    case Qt::Key_Left:
      // Plain Left and Right go to QWidget's handler, as do unlisted keys, and return without a
      // repaint.
      if (!move) return QWidget::keyPressEvent(event);
      form_.LegendMovedByUser();
      MoveBy({-step, 0});
      break;
    case Qt::Key_Right:
      if (!move) return QWidget::keyPressEvent(event);
      form_.LegendMovedByUser();
      MoveBy({step, 0});
      break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Space, Return and Enter toggle the selected entry's curve; the range check covers an empty
      // legend.
      if (current_ >= 0 && current_ < count) form_.ToggleCurve(form_.Legend()[static_cast<std::size_t>(current_)].Curve);
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  // Repaints to show the new selection or focus frame.
  update();
}

}  // namespace korven::plot
