/*
 * Asks for the height and width in inches and the pixels per inch of a saved picture, checks them
 * on OK, and computes the picture's pixels before closing. The constructor builds three TDataEdit
 * rows, a colour group and the buttons. OkClick validates the edits in order, copies their numbers
 * into height_, width_ and pixelsPerInch_, and passes them to PicturePixels. The dialog's result
 * distinguishes Accepted from OutOfMemory, which it returns when that result is empty.
 */
#include "korven/plot/widgets/saveattributesdialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "korven/input/dataedit.h"
#include "korven/plot/paint/plotexport.h"

namespace korven::plot {

namespace {

// Adds one form row: a label that captions the edit, and an edit in inches that starts at value
// and accepts no less than 2.
TDataEdit* InchEdit(const QString& caption, double value, QWidget* parent, QFormLayout* form) {
  auto* label = new QLabel(parent);
  auto* edit = new TDataEdit(parent);
  edit->SetEditLabel(label);
  edit->SetCaption(caption);
  edit->SetUnitsString(QStringLiteral("in"));
  edit->SetMinVal(2);
  edit->SetNumber(value);
  form->addRow(label, edit);
  return edit;
}

}  // namespace

// The fields start at the caller's values, so a dialog closed with Cancel leaves them unchanged.
TSaveAttributesDialog::TSaveAttributesDialog(QWidget* parent, double heightIn, double widthIn, int pixelsPerInch)
    : QDialog(parent), height_(heightIn), width_(widthIn), pixelsPerInch_(pixelsPerInch) {
  setWindowTitle(QStringLiteral("Save Attributes"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  heightEdit_ = InchEdit(QStringLiteral("&Height"), heightIn, this, form);
  widthEdit_ = InchEdit(QStringLiteral("&Width"), widthIn, this, form);
  auto* ppiLabel = new QLabel(this);
  ppiEdit_ = new TDataEdit(this);
  ppiEdit_->SetEditLabel(ppiLabel);
  ppiEdit_->SetCaption(QStringLiteral("&Pixels Per Inch"));
  ppiEdit_->SetIntegerOnly(true);
  // Integer-only, with an upper bound at the largest int, so the number read in OkClick fits its
  // int cast.
  ppiEdit_->SetMaxVal(2147483647.0L);
  ppiEdit_->SetMinVal(10);
  ppiEdit_->SetNumber(pixelsPerInch);
  form->addRow(ppiLabel, ppiEdit_);
  layout->addLayout(form);

  // The colour depth is offered as the platform's bitmaps know it; pictures
  // are always written in full colour.
  auto* colours = new QGroupBox(QStringLiteral("Colors"), this);
  auto* colourLayout = new QVBoxLayout(colours);
  for (const char* text : {"Black and White", "16 Colors", "256 Colors", "High Color (16 bit)", "True Color (24 bit)"}) {
    auto* button = new QRadioButton(QString::fromLatin1(text), colours);
    // Only "16 Colors" starts checked.
    button->setChecked(QLatin1String(text) == QLatin1String("16 Colors"));
    colourLayout->addWidget(button);
  }
  layout->addWidget(colours);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TSaveAttributesDialog::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The height edit takes the focus first.
  heightEdit_->setFocus();
}

void TSaveAttributesDialog::OkClick() {
  // The first edit that fails its check takes the focus, and the dialog stays open with its stored
  // values unchanged.
  for (TDataEdit* edit : {heightEdit_, widthEdit_, ppiEdit_}) {
    if (!edit->Validate()) {
      edit->setFocus();
      return;
    }
  }
  height_ = static_cast<double>(heightEdit_->Number());
  width_ = static_cast<double>(widthEdit_->Number());
  pixelsPerInch_ = static_cast<int>(ppiEdit_->Number());
  pixels_ = PicturePixels(width_, height_, pixelsPerInch_);
  // An empty result from PicturePixels closes the dialog with OutOfMemory instead of Accepted.
  done(pixels_.isEmpty() ? OutOfMemory : QDialog::Accepted);
}

}  // namespace korven::plot
