/*
 * Builds the modal About dialog: a 64-pixel picture painted from the soil-profile tool icon, then
 * a grid of labels with the bold product name, the program version, the description and today's
 * date in the locale's short format, and an OK button that accepts. The dialog keeps a fixed size,
 * and the four accessors read the label texts back as shown.
 */
#include "korven/window/aboutbox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "korven/app/filenames.h"
#include "korven/window/icons.h"

namespace korven::window {

TAboutBox::TAboutBox(QWidget* parent, const QDate& today) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About KORVEN"));
  setModal(true);

  auto* picture = new QLabel(this);
  const int side = 64;
  // The pixmap is sized in device pixels so the icon stays sharp on high-density screens: at ratio
  // 2 it is 128 × 128, and after setDevicePixelRatio it still shows at 64 logical pixels.
  const qreal ratio = devicePixelRatioF();
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    PaintToolIcon(painter, QRectF(0, 0, side * ratio, side * ratio), ToolIcon::ViewSoilProfile);
  }
  pixmap.setDevicePixelRatio(ratio);
  picture->setPixmap(pixmap);
  picture->setAlignment(Qt::AlignTop);

  product_ = new QLabel(QStringLiteral("KORVEN"), this);
  QFont big = product_->font();
  big.setBold(true);
  // Enlarges the label's own font by 1.6; a 9-point font becomes 14.4 points.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  product_->setFont(big);
  version_ = new QLabel(QStringLiteral("Version ") + QString::fromLatin1(app::kProgramVersion), this);
  description_ = new QLabel(QString::fromLatin1(kDescription), this);
  description_->setWordWrap(true);
  description_->setMinimumWidth(320);
  auto* dateCaption = new QLabel(QStringLiteral("Today's Date:"), this);
  date_ = new QLabel(QLocale().toString(today, QLocale::ShortFormat), this);

  auto* text = new QGridLayout;
  text->addWidget(product_, 0, 0, 1, 2);
  text->addWidget(version_, 1, 0, 1, 2);
  text->addWidget(description_, 2, 0, 1, 2);
  text->addWidget(dateCaption, 3, 0);
  text->addWidget(date_, 3, 1);
  text->setColumnStretch(1, 1);
  text->setVerticalSpacing(8);

  auto* body = new QHBoxLayout;
  body->addWidget(picture);
  body->addSpacing(12);
  body->addLayout(text, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // The dialog takes the layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TAboutBox::ProductText() const { return product_->text(); }
QString TAboutBox::VersionText() const { return version_->text(); }
QString TAboutBox::DescriptionText() const { return description_->text(); }
QString TAboutBox::DateText() const { return date_->text(); }

}  // namespace korven::window
