// The help that ships with the program: the user's sections of the README
// and the description of the data file (docs/data-file.md), built into the
// program as resources and shown as formatted text in a child window, so
// that there is help wherever the program runs, installed or built. Links
// between the two pages are followed; links to the web open the browser.
#pragma once

#include <QTextBrowser>
#include <QWidget>

namespace korven::window {

// The two pages of the help.
inline constexpr const char* kHelpGuide = "qrc:/help/README.md";
inline constexpr const char* kHelpDataFile = "qrc:/help/docs/data-file.md";

// The README without its sections for the people who build the program
// (headings "## The two commands", "## Building by hand", "## Fuzzing").
QString UserSections(const QString& readme);

class THelpBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit THelpBrowser(QWidget* parent = nullptr);

 protected:
  // The README is shown without its builders' sections; a link to a file
  // that is not part of the help shows a page that says so.
  QVariant loadResource(int type, const QUrl& name) override;
};

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Korven Help";

  explicit THelpWindow(QWidget* parent = nullptr);
  // Shows a page of the help (kHelpGuide, kHelpDataFile).
  void ShowPage(const char* page);
  THelpBrowser* Browser() const { return browser_; }

 private:
  THelpBrowser* browser_ = nullptr;
};

}  // namespace korven::window
