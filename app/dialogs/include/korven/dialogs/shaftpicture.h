// A sketch of a belled drilled shaft with its dimensions marked: the stem
// diameter B, the base diameter Bb, the bell angle Ang from the vertical, and
// the upper and lower zones without side friction, Lue and Lle. Drawn with
// vectors, so it stays sharp at any scale.
#pragma once

#include <QWidget>

namespace korven::app {

class TShaftPicture : public QWidget {
  Q_OBJECT
 public:
  explicit TShaftPicture(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Draws the sketch into `target` (in the painter's current coordinates).
  static void Paint(QPainter& painter, const QRectF& target, const QFont& font);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace korven::app
