/*
 * Three small dialogs for the plot window: renaming legend entries, switching curves active and
 * inactive, and editing the graph caption and its place. Each works on the copies it is given and
 * hands the results back through getters after it closes, for the plot window to read. The legend
 * dialog edits one row at a time and writes the edit into the list when the row changes, when
 * editing finishes or when OK is pressed. The active-curves dialog keeps one state string per
 * curve and rewrites a row's text whenever its state changes.
 */
#include "korven/plot/widgets/plotdialogs.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "korven/plot/plotgeometry.h"
#include "korven/ui/prompts.h"

namespace korven::plot {

namespace {

QPushButton* Button(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  // Enter belongs to the edits of these dialogs, not to a default button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// ---------------------------------------------------------------- Legend

TLegendDialog::TLegendDialog(const QStringList& names, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Legend"));
  setMinimumSize(195, 167);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* listLabel = new QLabel(QStringLiteral("Select line to modify:"), this);
  list_ = new QListWidget(this);
  list_->addItems(names);
  listLabel->setBuddy(list_);
  auto* editLabel = new QLabel(QStringLiteral("Type new legend below:"), this);
  edit_ = new QLineEdit(this);
  editLabel->setBuddy(edit_);
  ok_ = Button(QStringLiteral("&OK"), this);
  cancel_ = Button(QStringLiteral("&Cancel"), this);
  layout->addWidget(listLabel);
  layout->addWidget(list_, 1);
  layout->addWidget(editLabel);
  layout->addWidget(edit_);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(10, 5, 10, 0);
  buttons->addWidget(ok_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  // Apply runs before Select, while edited_ still holds the row being left, so a pending edit
  // lands on that row and not on the new one.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (edit_->isModified()) Apply();
    Select(row);
  });
  // Finishing an edit, by Enter or by leaving the field, writes it into the list at once.
  connect(edit_, &QLineEdit::editingFinished, this, &TLegendDialog::Apply);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // OK applies a pending edit before accepting, so Names includes it.
    Apply();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Selecting row 0 fires currentRowChanged, which loads its name and colour into the edit.
  if (list_->count() > 0) list_->setCurrentRow(0);
  edit_->setFocus();
}

void TLegendDialog::Select(int row) {
  // The row the edit belongs to; -1 or any out-of-range row leaves the edit empty and makes Apply
  // do nothing.
  edited_ = row;
  if (row < 0 || row >= list_->count()) {
    edit_->clear();
    return;
  }
  edit_->setText(list_->item(row)->text());
  edit_->setModified(false);
  // The edit's text takes the curve's colour, with the row used as the curve index.
  const TRgb colour = CurveColour(row);
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Text, QColor(colour.R, colour.G, colour.B));
  edit_->setPalette(palette);
}

void TLegendDialog::Apply() {
  if (edited_ < 0 || edited_ >= list_->count()) return;
  QListWidgetItem* item = list_->item(edited_);
  // An empty name is refused: the old name returns to the edit and the user is told.
  if (edit_->text().isEmpty()) {
    edit_->setText(item->text());
    edit_->setModified(false);
    ui::Information(this, QString::fromLatin1(kNameRequired));
    return;
  }
  item->setText(edit_->text());
  edit_->setModified(false);
}

QStringList TLegendDialog::Names() const {
  QStringList names;
  for (int i = 0; i < list_->count(); ++i) names << list_->item(i)->text();
  return names;
}

// ---------------------------------------------------------------- Active Curves

TActiveCurvesDialog::TActiveCurvesDialog(const QStringList& names, const QStringList& states, QWidget* parent)
    : QDialog(parent), names_(names), states_(states) {
  setWindowTitle(QStringLiteral("Active Curves"));
  setMinimumSize(190, 234);
  while (states_.size() < names_.size()) states_ << QString::fromLatin1(kCurveActive);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(new QLabel(QStringLiteral("Select Curve to Active/Desactive"), this));
  // The states and names line up in columns in a fixed-pitch font.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* header = new QHBoxLayout;
  auto* activeLabel = new QLabel(QStringLiteral("Active :"), this);
  auto* curveLabel = new QLabel(QStringLiteral("Curve"), this);
  activeLabel->setFont(fixed);
  curveLabel->setFont(fixed);
  header->addWidget(activeLabel);
  header->addWidget(curveLabel, 1);
  layout->addLayout(header);
  list_ = new QListWidget(this);
  list_->setFont(fixed);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // All rows exist before any is filled, since Refresh writes into the item at its row; curves
  // given no state were padded as active above.
  for (int i = 0; i < names_.size(); ++i) list_->addItem(QString());
  for (int i = 0; i < names_.size(); ++i) Refresh(i);
  layout->addWidget(list_, 1);

  toggle_ = Button(QStringLiteral("Activate/Deactivate Selected"), this);
  all_ = Button(QStringLiteral("Activate All"), this);
  none_ = Button(QStringLiteral("Deactivate All"), this);
  ok_ = Button(QStringLiteral("&OK"), this);
  auto* cancel = Button(QStringLiteral("&Cancel"), this);
  ok_->setDefault(true);
  auto* row1 = new QHBoxLayout;
  row1->setContentsMargins(5, 10, 0, 0);
  row1->addWidget(toggle_);
  row1->addStretch(1);
  auto* row2 = new QHBoxLayout;
  row2->addWidget(all_);
  row2->addStretch(1);
  row2->addWidget(none_);
  auto* row3 = new QHBoxLayout;
  row3->setContentsMargins(10, 10, 10, 0);
  row3->addWidget(ok_);
  row3->addStretch(1);
  row3->addWidget(cancel);
  layout->addLayout(row1);
  layout->addLayout(row2);
  layout->addLayout(row3);

  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { Toggle(list_->row(item)); });
  connect(toggle_, &QPushButton::clicked, this, &TActiveCurvesDialog::ToggleSelected);
  connect(all_, &QPushButton::clicked, this, [this] { SetAll(true); });
  connect(none_, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (list_->count() > 0) list_->setCurrentRow(0);
}

void TActiveCurvesDialog::Refresh(int row) {
  // A row reads as its state, three spaces, then its name; the fixed-pitch font lines the names
  // up.
  list_->item(row)->setText(states_[row] + QStringLiteral("   ") + names_[row]);
}

void TActiveCurvesDialog::Toggle(int row) {
  if (row < 0 || row >= states_.size()) return;
  // Any state other than the active one, even one that is neither of the two, becomes active.
  states_[row] = states_[row] == QLatin1String(kCurveActive) ? QString::fromLatin1(kCurveInactive)
                                                             : QString::fromLatin1(kCurveActive);
  Refresh(row);
}

void TActiveCurvesDialog::SetAll(bool active) {
  for (int i = 0; i < states_.size(); ++i) {
    states_[i] = QString::fromLatin1(active ? kCurveActive : kCurveInactive);
    Refresh(i);
  }
}

void TActiveCurvesDialog::ToggleSelected() {
  // Each selected row flips on its own, so a mixed selection stays mixed, with each row reversed.
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) Toggle(i);
}

// ---------------------------------------------------------------- Graph Caption

TGraphCaptionDialog::TGraphCaptionDialog(const QString& title, bool above, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Graph Caption"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Enter Graph Caption"), this);
  edit_ = new QLineEdit(title, this);
  edit_->setMinimumWidth(300);
  label->setBuddy(edit_);
  auto* group = new QGroupBox(QStringLiteral("Caption Location"), this);
  top_ = new QRadioButton(QStringLiteral("Top"), group);
  bottom_ = new QRadioButton(QStringLiteral("Bottom"), group);
  (above ? top_ : bottom_)->setChecked(true);
  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addWidget(top_);
  groupLayout->addWidget(bottom_);
  groupLayout->addStretch(1);
  // This OK is a default button, unlike those made by Button, so Enter in the caption accepts the
  // dialog.
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setDefault(true);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  edit_->setFocus();
  // The whole caption is selected, so typing replaces it.
  edit_->selectAll();
}

QString TGraphCaptionDialog::Title() const { return edit_->text(); }
bool TGraphCaptionDialog::Above() const { return top_->isChecked(); }

}  // namespace korven::plot
