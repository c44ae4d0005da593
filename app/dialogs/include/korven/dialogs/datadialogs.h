// The seven data-entry dialogs of the project: title, drilled-shaft
// properties, shaft length, design load, water table, factors of safety and
// control options. The main window opens each at most once as a child of its
// MDI area.
#pragma once

#include <QString>
#include <functional>

#include "korven/app/session.h"
#include "korven/dialogs/dataform.h"

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace korven::app {

// Window title of each dialog.
inline constexpr const char* kTitleCaption = "Project Title";
inline constexpr const char* kShaftPropertiesCaption = "Drilled-Shaft Properties";
inline constexpr const char* kShaftLengthCaption = "Drilled Shaft Length";
inline constexpr const char* kDesignLoadCaption = "Specification of Design Load";
inline constexpr const char* kWaterTableCaption = "Water Table";
inline constexpr const char* kSafetyFactorsCaption = "Factor of Safety (F.S.)";
inline constexpr const char* kControlOptionsCaption = "Control Options";

// The project title: one line of at most 80 characters.
class TTitleForm : public TDataForm {
  Q_OBJECT
 public:
  explicit TTitleForm(TProjectModel& model, QWidget* parent = nullptr);
  QLineEdit* TitleEdit() const { return title_; }
  void FocusFirstField() override;

 protected:
  void PutValues() override;
  void TakeValues() override;
  bool CloseAllowed() override { return true; }

 private:
  QLineEdit* title_;
};

// The drilled shaft: diameters, bell, exclusion zones and modulus, bound by
// position to DSTART ... Ec, beside a picture of a belled shaft.
class TShaftPropertiesForm : public TDataForm {
  Q_OBJECT
 public:
  explicit TShaftPropertiesForm(TProjectModel& model, QWidget* parent = nullptr);
  QPlainTextEdit* Notes() const { return notes_; }

 protected:
  void PutValues() override;
  void TakeValues() override;

 private:
  QPlainTextEdit* notes_;
};

// Shaft length and design load share one layout: the first edit (DGH or P),
// the type of loading and the reduction factor for uplift.
class TLoadingForm : public TDataForm {
  Q_OBJECT
 public:
  TDataEdit* FirstEdit() const { return first_; }
  TDataEdit* ReductionEdit() const { return reduction_; }
  QRadioButton* CompressionButton() const { return compression_; }
  QRadioButton* UpliftButton() const { return uplift_; }

 protected:
  // `lengthGiven`: the shaft-length dialog (DGH; the reduction factor is
  // enabled only for uplift), else the design-load dialog (P).
  TLoadingForm(TProjectModel& model, bool lengthGiven, QWidget* parent);
  void PutValues() override;
  void TakeValues() override;

 private:
  void UpdateReduction();

  bool lengthGiven_;
  TDataEdit* first_;
  TDataEdit* reduction_;
  QRadioButton* compression_;
  QRadioButton* uplift_;
};

class TShaftLengthForm : public TLoadingForm {
  Q_OBJECT
 public:
  explicit TShaftLengthForm(TProjectModel& model, QWidget* parent = nullptr)
      : TLoadingForm(model, true, parent) {}
};

class TDesignLoadForm : public TLoadingForm {
  Q_OBJECT
 public:
  explicit TDesignLoadForm(TProjectModel& model, QWidget* parent = nullptr)
      : TLoadingForm(model, false, parent) {}
};

class TWaterTableForm : public TDataForm {
  Q_OBJECT
 public:
  explicit TWaterTableForm(TProjectModel& model, QWidget* parent = nullptr);

 protected:
  void PutValues() override;
  void TakeValues() override;
};

class TSafetyFactorsForm : public TDataForm {
  Q_OBJECT
 public:
  explicit TSafetyFactorsForm(TProjectModel& model, QWidget* parent = nullptr);

 protected:
  void PutValues() override;
  void TakeValues() override;
};

// Output increment, end bearing in sands and the text editor.
class TControlOptionsForm : public TDataForm {
  Q_OBJECT
 public:
  // The text editor is a setting of the main window, reached through these.
  TControlOptionsForm(TProjectModel& model, std::function<QString()> wordProcessor,
                      std::function<void(const QString&)> setWordProcessor,
                      QWidget* parent = nullptr);
  QRadioButton* LinearButton() const { return linear_; }
  QRadioButton* MaximumButton() const { return maximum_; }
  QLineEdit* EditorPath() const { return editorPath_; }
  QPushButton* BrowseButton() const { return browse_; }

 protected:
  void PutValues() override;
  void TakeValues() override;
  bool ValidatesOnDeactivate() const override { return false; }

 private:
  void BrowseClick();

  std::function<QString()> wordProcessor_;
  std::function<void(const QString&)> setWordProcessor_;
  QRadioButton* linear_;
  QRadioButton* maximum_;
  QLineEdit* editorPath_;
  QPushButton* browse_;
};

// Where the options dialog finds the text editor setting of the main window.
struct TWordProcessorAccess {
  std::function<QString()> get;
  std::function<void(const QString&)> set;
};

// A new dialog of this kind over `model`, showing the project's values. Its
// opener puts it into a window and frees it when it closes.
TDataForm* CreateDataForm(DataDialog kind, TProjectModel& model, TWordProcessorAccess wordProcessor = {});

}  // namespace korven::app
