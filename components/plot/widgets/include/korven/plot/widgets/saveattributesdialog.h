// The Save Attributes dialog: size and resolution of a saved picture.
// Height and width in inches (at least 2), pixels per inch (a whole number
// from 10), and the colour depth, which is shown but not applied. On OK the
// picture's size in pixels is the rounded product of resolution and
// inches; a picture too large to be held in memory ends the dialog with
// OutOfMemory instead.
#pragma once

#include <QDialog>
#include <QSize>

class QRadioButton;

namespace korven {
class TDataEdit;
}

namespace korven::plot {

class TSaveAttributesDialog : public QDialog {
 public:
  // The result besides Accepted and Rejected.
  static constexpr int OutOfMemory = 2;

  explicit TSaveAttributesDialog(QWidget* parent = nullptr, double heightIn = 4, double widthIn = 6,
                                 int pixelsPerInch = 72);

  // After OK: the entries and the picture's size in pixels.
  double HeightInches() const { return height_; }
  double WidthInches() const { return width_; }
  int PixelsPerInch() const { return pixelsPerInch_; }
  QSize Pixels() const { return pixels_; }

  TDataEdit* HeightEdit() const { return heightEdit_; }
  TDataEdit* WidthEdit() const { return widthEdit_; }
  TDataEdit* PixelsPerInchEdit() const { return ppiEdit_; }
  // OK: checks the entries (the dialog stays open when one is refused) and
  // sizes the picture.
  void OkClick();

 private:
  TDataEdit* heightEdit_;
  TDataEdit* widthEdit_;
  TDataEdit* ppiEdit_;
  double height_ = 4;
  double width_ = 6;
  int pixelsPerInch_ = 72;
  QSize pixels_;
};

}  // namespace korven::plot
