/*
 * Holds page margins in the dialog's own units per inch and runs the standard page setup dialog
 * over a printer to edit them. Execute writes the stored margins into the printer in inches, shows
 * the dialog, which an event filter positions on its first show, and on OK reads the paper size
 * and margins back, rounded to the same units. Every margin set through SetMargin stays at or
 * above its minimum, and SetOptions keeps one bit of each exclusive pair.
 */
#include "korven/plot/widgets/pagesetupdialog.h"

#include <QEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "korven/ui/modal.h"
#include "korven/ui/prompts.h"

namespace korven::plot {

namespace {

// Centres the dialog horizontally on its screen with its top at a third of
// the height left over, when it first shows.
class TPlaceDialog : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = static_cast<QWidget*>(watched);
      if (QScreen* screen = dialog->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = dialog->frameGeometry().size();
        dialog->move(area.left() + (area.width() - size.width()) / 2,
                     area.top() + std::max(0, (area.height() - size.height()) / 3));
      }
    }
    // Returning false lets the dialog handle its show as usual; the filter only moves it.
    return false;
  }
};

}  // namespace

QString TPageSetupDialog::ErrorText(const QString& where, const QString& message) {
  return QStringLiteral("Error in %1\r%2").arg(where, message);
}

void TPageSetupDialog::SetOptions(unsigned options) {
  const unsigned added = options & ~options_;
  const auto exclusive = [&](unsigned a, unsigned b) {
    if (!(options & a) || !(options & b)) return;
    // Example: with poMinMargins already set, adding poDefaultMinMargins drops poMinMargins; with
    // poDefaultMinMargins set, adding poMinMargins drops poDefaultMinMargins.
    if ((added & b) && !(added & a)) options &= ~a;
    else options &= ~b;  // a newly added, or both at once: the first of the pair
  };
  exclusive(poDefaultMinMargins, poMinMargins);
  exclusive(poThousandthsOfInches, poHundredthsOfMillimeters);
  options_ = options;
}

// A margin below its minimum is raised to it, and SetMinMargin lowers a minimum to its margin, so
// a minimum never exceeds its margin.
void TPageSetupDialog::SetMargin(int side, int value) { margin_[side] = std::max(value, minMargin_[side]); }

void TPageSetupDialog::SetMinMargin(int side, int value) { minMargin_[side] = std::min(value, margin_[side]); }

double TPageSetupDialog::MarginInches(int side) const { return margin_[side] / PerInch(); }

bool TPageSetupDialog::Execute(QWidget* parent, QPrinter* printer) {
  const QString where = QStringLiteral("TPageSetupDialog.Execute");
  if (!printer || !printer->isValid()) {
    ui::Error(parent, ErrorText(where, QStringLiteral("Error getting Printer\r") +
                                           ErrorText(QStringLiteral("GetPrinter"), QStringLiteral("Printer not Assigned"))));
    return false;
  }
  const double perInch = PerInch();
  // Sides 0 to 3 are left, top, right and bottom, in the order QMarginsF takes them.
  printer->setPageMargins(QMarginsF(margin_[0] / perInch, margin_[1] / perInch, margin_[2] / perInch,
                                    margin_[3] / perInch),
                          QPageLayout::Inch);
  QPageSetupDialog dialog(printer, parent);
  // The filter is on the stack for as long as the dialog, which runs modally within this scope.
  TPlaceDialog place(&dialog);
  dialog.installEventFilter(&place);
  if (ui::RunModal(dialog) != QDialog::Accepted) return false;

  const QPageLayout layout = printer->pageLayout();
  const QSizeF paper = layout.fullRect(QPageLayout::Inch).size();
  // Example: with PerInch() at 1000, paper 8.5 inches wide becomes 8500.
  paperWidth_ = static_cast<int>(std::lround(paper.width() * perInch));
  paperLength_ = static_cast<int>(std::lround(paper.height() * perInch));
  const QMarginsF m = layout.margins(QPageLayout::Inch);
  // The margins go through the setters, so each is kept at least at its minimum.
  SetMarginLeft(static_cast<int>(std::lround(m.left() * perInch)));
  SetMarginTop(static_cast<int>(std::lround(m.top() * perInch)));
  SetMarginRight(static_cast<int>(std::lround(m.right() * perInch)));
  SetMarginBottom(static_cast<int>(std::lround(m.bottom() * perInch)));
  return true;
}

}  // namespace korven::plot
