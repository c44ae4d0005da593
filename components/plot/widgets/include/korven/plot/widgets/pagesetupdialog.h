// TPageSetupDialog: the paper margins of printed graphs, around the
// platform's page setup dialog. Margins are kept as integers in thousandths
// of an inch (or, with poHundredthsOfMillimeters, hundredths of a
// millimetre), each never below its minimum.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace korven::plot {

// Page options. Of the pairs poDefaultMinMargins / poMinMargins and
// poHundredthsOfMillimeters / poThousandthsOfInches only one member is ever
// set. The dialog of this platform takes the margins and the paper; the
// flags that would disable parts of it are kept but cannot be applied.
enum TPageSetupOption : unsigned {
  poDefaultMinMargins = 1u << 0,
  poDisableMargins = 1u << 1,
  poMargins = 1u << 2,
  poMinMargins = 1u << 3,
  poDisableOrientation = 1u << 4,
  poDisablePaper = 1u << 5,
  poDisablePrinter = 1u << 6,
  poHundredthsOfMillimeters = 1u << 7,
  poThousandthsOfInches = 1u << 8,
};

class TPageSetupDialog {
 public:
  TPageSetupDialog() = default;

  unsigned Options() const { return options_; }
  // Keeps the newly added member of each exclusive pair and drops the other.
  void SetOptions(unsigned options);

  int MarginLeft() const { return margin_[0]; }
  int MarginTop() const { return margin_[1]; }
  int MarginRight() const { return margin_[2]; }
  int MarginBottom() const { return margin_[3]; }
  // Each margin is clamped to at least its minimum.
  void SetMarginLeft(int value) { SetMargin(0, value); }
  void SetMarginTop(int value) { SetMargin(1, value); }
  void SetMarginRight(int value) { SetMargin(2, value); }
  void SetMarginBottom(int value) { SetMargin(3, value); }

  int MinMarginLeft() const { return minMargin_[0]; }
  int MinMarginTop() const { return minMargin_[1]; }
  int MinMarginRight() const { return minMargin_[2]; }
  int MinMarginBottom() const { return minMargin_[3]; }
  // Each minimum is clamped to at most its margin.
  void SetMinMarginLeft(int value) { SetMinMargin(0, value); }
  void SetMinMarginTop(int value) { SetMinMargin(1, value); }
  void SetMinMarginRight(int value) { SetMinMargin(2, value); }
  void SetMinMarginBottom(int value) { SetMinMargin(3, value); }

  // Paper size chosen in the last accepted dialog, in the margins' unit.
  int PaperLength() const { return paperLength_; }
  int PaperWidth() const { return paperWidth_; }

  // A margin in inches, whatever the unit.
  double MarginInches(int side) const;

  // Shows the platform's page setup dialog for `printer` with the current
  // margins. True when the user accepted: the margins, the paper size and
  // the printer's page layout are then updated. Failures are reported in a
  // message box and give false.
  bool Execute(QWidget* parent, QPrinter* printer);

  // "Error in %s\r%s" with the failing operation and its message.
  static QString ErrorText(const QString& where, const QString& message);

 private:
  void SetMargin(int side, int value);
  void SetMinMargin(int side, int value);
  bool Millimetres() const { return (options_ & poHundredthsOfMillimeters) != 0; }
  // Units of the margins in one inch.
  double PerInch() const { return Millimetres() ? 2540.0 : 1000.0; }

  unsigned options_ = poDefaultMinMargins | poThousandthsOfInches;
  int margin_[4] = {0, 0, 0, 0};
  int minMargin_[4] = {0, 0, 0, 0};
  int paperLength_ = 0;
  int paperWidth_ = 0;
};

}  // namespace korven::plot
