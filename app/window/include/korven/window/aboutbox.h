// The About box of the main window (Help | About...).
#pragma once

#include <QDate>
#include <QDialog>

class QLabel;

namespace korven::window {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kDescription =
      "A program for analyzing the axial capacity and short-term settlement of drilled shafts "
      "under axial loading.";

  // `today` is shown in the short date format of the user's locale.
  explicit TAboutBox(QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

  QString ProductText() const;
  QString VersionText() const;
  QString DescriptionText() const;
  QString DateText() const;

 private:
  QLabel* product_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* date_ = nullptr;
};

}  // namespace korven::window
