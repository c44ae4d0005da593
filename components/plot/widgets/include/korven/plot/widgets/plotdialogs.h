// The small modal dialogs of the plot window: Legend (rename curves),
// Active Curves (choose the curves that take part in the graph) and Graph
// Caption (title text and position). The window fills their lists before
// showing them and reads them afterwards.
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korven::plot {

// States of the Active Curves list.
inline constexpr const char* kCurveActive = " yes : ";
inline constexpr const char* kCurveInactive = " no  : ";
inline constexpr const char* kNameRequired = "The line must have a name!";

class TLegendDialog : public QDialog {
 public:
  explicit TLegendDialog(const QStringList& names, QWidget* parent = nullptr);
  // The list entries, with the renamings applied.
  QStringList Names() const;

  QListWidget* List() const { return list_; }
  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void Select(int row);
  void Apply();

  QListWidget* list_;
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
  int edited_ = -1;  // the entry whose text is in the edit
};

class TActiveCurvesDialog : public QDialog {
 public:
  TActiveCurvesDialog(const QStringList& names, const QStringList& states, QWidget* parent = nullptr);
  QStringList States() const { return states_; }

  QListWidget* List() const { return list_; }
  QPushButton* ToggleButton() const { return toggle_; }
  QPushButton* ActivateAllButton() const { return all_; }
  QPushButton* DeactivateAllButton() const { return none_; }
  QPushButton* OkButton() const { return ok_; }

  void Toggle(int row);
  void SetAll(bool active);
  void ToggleSelected();

 private:
  void Refresh(int row);

  QStringList names_;
  QStringList states_;
  QListWidget* list_;
  QPushButton* toggle_;
  QPushButton* all_;
  QPushButton* none_;
  QPushButton* ok_;
};

class TGraphCaptionDialog : public QDialog {
 public:
  TGraphCaptionDialog(const QString& title, bool above, QWidget* parent = nullptr);
  QString Title() const;
  bool Above() const;

  QLineEdit* Edit() const { return edit_; }
  QRadioButton* TopButton() const { return top_; }
  QRadioButton* BottomButton() const { return bottom_; }

 private:
  QLineEdit* edit_;
  QRadioButton* top_;
  QRadioButton* bottom_;
};

}  // namespace korven::plot
