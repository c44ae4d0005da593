#include "korven/input/dataedit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <limits>

#include "korven/input/assignerror.h"
#include "korven/input/evaluator.h"
#include "korven/ui/prompts.h"
#include "korven/units/numtext.h"
#include "korven/units/units.h"

namespace korven {

namespace {

constexpr long double kIntMin = -2147483648.0L;
constexpr long double kIntMax = 2147483647.0L;
// Significant digits of the text shown: enough for any measured value,
// few enough that a converted one shows where it starts in its field.
constexpr int kEditDigits = 10;
// Typing one of these over a fully selected text extends the value instead
// of replacing it ("12" selected, then "*3" gives 12*3).
const QString kOperatorKeys = QStringLiteral("+-/*^=%!");

long double ClampToInt(long double value) {
  return value < kIntMin ? kIntMin : (value > kIntMax ? kIntMax : value);
}

QString HexText(long double value) {
  const long double rounded = std::round(value);
  QString digits;
  if (rounded >= kIntMin && rounded <= kIntMax) {
    // A negative number shows as its 32-bit two's complement, the form the
    // evaluator reads back ($FFFFFFFF is -1).
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(rounded));
    digits = QString::number(bits, 16);
  } else if (std::fabs(rounded) < 9.2e18L) {
    digits = QString::number(static_cast<qlonglong>(rounded), 16);
  } else {
    return QString::fromStdString(FormatGeneral(value, kEditDigits, UserDecimalSeparator()));
  }
  return QStringLiteral("$") + digits.toUpper().rightJustified(4, QLatin1Char('0'));
}

}  // namespace

TDataEdit::TDataEdit(QWidget* parent)
    : QLineEdit(QStringLiteral("0"), parent),
      maxVal_(std::numeric_limits<long double>::max()),
      minVal_(-std::numeric_limits<long double>::max()) {
  // A changed text is a new entry: it gets its own report.
  connect(this, &QLineEdit::textChanged, this, [this] { pendingError_ = false; });
  // What the user types is taken as typed, even the digits shown before.
  connect(this, &QLineEdit::textEdited, this, [this] { heldText_.clear(); });
}

void TDataEdit::SetIntegerOnly(bool integerOnly) {
  integerOnly_ = integerOnly;
  if (integerOnly) {
    SetMaxVal(maxVal_);
    SetMinVal(minVal_);
  }
}

void TDataEdit::SetCaption(const QString& caption) {
  caption_ = caption;
  UpdateLabel();
}

void TDataEdit::SetEditLabel(QLabel* label) {
  label_ = label;
  if (label_) label_->setBuddy(this);
  UpdateLabel();
}

void TDataEdit::SetHex(bool hex) {
  if (hex_ == hex) return;
  hex_ = hex;
  try {
    SetNumber(Number());
  } catch (const AssignmentError&) {
    // An invalid text stays as typed until the user corrects it.
  }
}

void TDataEdit::SetMaxVal(long double value) {
  if (value < minVal_) value = minVal_;
  if (integerOnly_) value = ClampToInt(value);
  maxVal_ = value;
  if (value < Number()) SetNumber(value);
}

void TDataEdit::SetMinVal(long double value) {
  if (value > maxVal_) value = maxVal_;
  if (integerOnly_) value = ClampToInt(value);
  minVal_ = value;
  if (value > Number()) SetNumber(value);
}

long double TDataEdit::Number() const {
  if (text() == heldText_) return held_;
  return EvaluateEntry(text().toStdString());
}

void TDataEdit::SetNumber(long double value) {
  if (value < minVal_) value = minVal_;
  if (value > maxVal_) value = maxVal_;
  Hold(value);
}

void TDataEdit::Hold(long double value) {
  held_ = value;
  heldText_ = FormatValue(value);
  setText(heldText_);
}

QString TDataEdit::FormatValue(long double value) const {
  if (hex_) return HexText(value);
  return QString::fromStdString(FormatGeneral(value, kEditDigits, UserDecimalSeparator()));
}

void TDataEdit::SetUnitsString(const QString& unitsString) {
  unitsString_ = unitsString;
  UpdateLabel();
}

void TDataEdit::SetUnits(int system) {
  units_ = ClampUnits(system);
  UpdateLabel();
}

void TDataEdit::UpdateLabel() {
  if (!label_) return;
  QString text = caption_;
  if (!unitsString_.isEmpty())
    text += QStringLiteral(" (") +
            QString::fromStdString(EditUnitsLabel(unitsString_.toStdString(), units_)) +
            QStringLiteral(")");
  label_->setText(text);
  label_->setEnabled(isEnabled());
}

bool TDataEdit::Validate() {
  // Within one gesture (leaving the control and its window together) the
  // user is told once.
  if (pendingError_) return false;
  return ExitValidation();
}

bool TDataEdit::ExitValidation() {
  accepted_ = false;
  emit Exited();

  QString message;
  QString replacement;
  long double value = 0;
  try {
    value = Number();
  } catch (const AssignmentError& e) {
    message = integerOnly_ ? QStringLiteral("Entry must be a valid integer.")
                           : QString::fromStdString(e.what());
  }
  if (message.isEmpty()) {
    if (integerOnly_ && value != std::trunc(value)) {
      message = QStringLiteral("Entry must be an integer.");
    } else if (value < minVal_) {
      replacement = FormatValue(minVal_);
      message = QStringLiteral("Entry must be greater than or equal to ") + replacement;
    } else if (value > maxVal_) {
      replacement = FormatValue(maxVal_);
      message = QStringLiteral("Entry must be less than or equal to ") + replacement;
    }
  }

  if (message.isEmpty()) {
    // The value as typed or computed, shown to 10 digits.
    Hold(value);
    accepted_ = true;
    return true;
  }
  if (!replacement.isEmpty()) Hold(value < minVal_ ? minVal_ : maxVal_);
  pendingError_ = true;
  ui::Information(window(), message);
  TakeFocusBack();
  return false;
}

void TDataEdit::TakeFocusBack() {
  // Queued: the focus may be on its way to another control right now. When
  // it is back, the gesture that caused the report is over.
  QTimer::singleShot(0, this, [this] {
    pendingError_ = false;
    if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
  });
}

void TDataEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ExitValidation();
    selectAll();
    event->accept();
    return;
  }
  const QString typed = event->text();
  if (typed.size() == 1 && kOperatorKeys.contains(typed) && !text().isEmpty() &&
      selectedText() == text()) {
    deselect();
    setCursorPosition(static_cast<int>(text().size()));
  }
  QLineEdit::keyPressEvent(event);
}

void TDataEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another program's window, a message box or a menu taking the focus is
  // no leaving of the control; nor is the control's window being hidden.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason ||
      !isVisible())
    return;
  if (pendingError_) {
    TakeFocusBack();
    return;
  }
  ExitValidation();
}

void TDataEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
}

}  // namespace korven
