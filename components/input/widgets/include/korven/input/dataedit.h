// TDataEdit: a single-line edit for one number. The engineer may type a
// number or an expression (12*2.5, sqrt(2)*pi, $1F); when the control is left
// or Enter is pressed the text is evaluated, checked against the limits and
// the integer rule, and replaced by the number in its canonical form. A
// label beside it shows the caption followed by the unit label of the
// project's unit system: "Output Increment (ft)".
//
// The text shows a value to at most 10 significant digits, so that a value
// converted between unit systems (0.762000000003048) reads 0.762; the
// value itself keeps its precision: as long as the text is the one the
// control wrote, Number() is that value, otherwise the evaluation of the
// text as it stands. Invalid entries are never accepted
// silently: an information box names the fault, the text stays for
// correction (or becomes the violated limit) and the focus comes back.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>


namespace korven {

class TDataEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TDataEdit(QWidget* parent = nullptr);

  // Only whole numbers in the 32-bit range are accepted. Setting it clamps
  // the limits into that range.
  bool IntegerOnly() const { return integerOnly_; }
  void SetIntegerOnly(bool integerOnly);

  // Text of the label; "&" marks its access key, which focuses this edit.
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  // The label that shows the caption and units; this edit becomes its buddy.
  QLabel* EditLabel() const { return label_; }
  void SetEditLabel(QLabel* label);

  // The number is shown in hexadecimal ($000C).
  bool Hex() const { return hex_; }
  void SetHex(bool hex);

  // Limits. Setting one evaluates the current text (and throws
  // AssignmentError when it is invalid); a maximum below the minimum becomes
  // the minimum and the reverse; the number is moved inside the new limit.
  long double MaxVal() const { return maxVal_; }
  void SetMaxVal(long double value);
  long double MinVal() const { return minVal_; }
  void SetMinVal(long double value);

  // The evaluation of the current text; throws AssignmentError when the text
  // is no valid entry.
  long double Number() const;
  // Clamps the value into the limits and shows it formatted.
  void SetNumber(long double value);
  // Shows a value formatted, as it is (a project's value, which the limits
  // check only when the user leaves the field); Number() returns it in
  // full until the text is edited.
  void Hold(long double value);

  // Unit string of the value ("L2", "F/L2^2"); empty for a pure number.
  const QString& UnitsString() const { return unitsString_; }
  void SetUnitsString(const QString& unitsString);
  // Unit system of the label, clamped to 1..3.
  int Units() const { return units_; }
  void SetUnits(int system);

  // The text of a value as this control shows it.
  QString FormatValue(long double value) const;

  // Runs the exit validation and returns whether the text was accepted. A
  // dialog calls it before it closes and stays open when it fails.
  bool Validate();
  // Whether the last exit validation accepted the text.
  bool Accepted() const { return accepted_; }
  // The last exit validation failed and reported it, the text is the same
  // and the focus is still on its way back: the user has been told, and a
  // second report within the same gesture (leaving the control and its
  // window at once) is left out.
  bool HasPendingError() const { return pendingError_; }

 signals:
  // Fired first when the exit validation runs (on leaving and on Enter).
  void Exited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool ExitValidation();
  void UpdateLabel();
  void TakeFocusBack();

  bool integerOnly_ = false;
  QString caption_;
  QPointer<QLabel> label_;
  bool hex_ = false;
  long double maxVal_;
  long double minVal_;
  QString unitsString_;
  int units_ = 1;
  bool accepted_ = true;
  bool pendingError_ = false;
  // The value behind the text the control wrote last, at full precision.
  long double held_ = 0;
  QString heldText_ = QStringLiteral("0");
};

}  // namespace korven
