// The legend of the plot window: an owner-drawn list over the plot area,
// one entry per active curve in its colour, " *" after the curves shown.
// It is dragged with the left button and stays inside the plot window;
// double-clicking an entry shows or hides its curve. A legend taller than
// the plot sets its entries in columns, and in a smaller font when the
// columns do not fit across, so that no entry is cut.
#pragma once

#include <QWidget>

namespace korven::plot {

class TPlotForm;

class TPlotLegend : public QWidget {
 public:
  TPlotLegend(TPlotForm& form, QWidget* parent);

  int ItemHeight() const { return itemHeight_; }
  // The entry under a point of the legend, or -1.
  int EntryAt(QPoint at) const;
  int Current() const { return current_; }
  // The text an entry shows: its legend text, and " *" when its curve is
  // drawn.
  QString EntryText(int entry) const;

  // Sizes the legend for its entries at the plot's text size: font size
  // SizeFont x LegendFont / 10 points, item height 3/2 of it, the width
  // grown to the widest entry with " *" and a quarter inch; in columns
  // (and smaller) when it would be taller than `room` (empty: no limit),
  // in at least `columns` columns.
  void Fit(QSize room = {}, int columns = 1);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Moves the legend by `offset`, kept inside its parent.
  void MoveBy(QPoint offset);
  void MoveTo(QPoint topLeft);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TPlotForm& form_;
  int itemHeight_ = 16;
  int columns_ = 1;
  int rows_ = 0;
  int columnWidth_ = 21;
  QSize room_;
  int current_ = 0;
  bool dragging_ = false;
  QPoint grab_;
};

}  // namespace korven::plot
