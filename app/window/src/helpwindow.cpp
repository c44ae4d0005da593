/*
 * Shows the program's help pages, written in Markdown and stored in the Qt resource system, in a
 * window with Back, Forward and two fixed pages. THelpBrowser serves qrc: links itself. A page
 * missing from the resources becomes a short Markdown note with a link back to the guide, and the
 * guide is cut down by UserSections to the parts meant for users. THelpWindow wires the browser's
 * history signals to the Back and Forward actions and opens the guide when it is built.
 */
#include "korven/window/helpwindow.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace korven::window {

namespace {

// Sections of the README for the people who build the program.
const char* const kBuildersSections[] = {"The two commands", "Building by hand", "Fuzzing"};

bool IsBuildersSection(const QString& heading) {
  for (const char* name : kBuildersSections)
    if (heading == QLatin1String(name)) return true;
  return false;
}

}  // namespace

// A level-two heading whose name is one of kBuildersSections turns skipping on, and any other
// level-two heading turns it off; the heading line itself follows the same state. For headings
// "Intro", "Fuzzing" and "Use", the result keeps Intro and Use and everything under them. "### "
// lines do not match "## ", so subsections stay with their parent.
QString UserSections(const QString& readme) {
  QStringList kept;
  bool skipping = false;
  bool inCode = false;
  for (const QString& line : readme.split(QLatin1Char('\n'))) {
    // A "## " inside a fenced block of commands is no heading.
    if (line.startsWith(QLatin1String("```"))) inCode = !inCode;
    if (!inCode && line.startsWith(QLatin1String("## ")))
      skipping = IsBuildersSection(line.mid(3).trimmed());
    if (!skipping) kept << line;
  }
  return kept.join(QLatin1Char('\n'));
}

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("HelpBrowser"));
  setOpenExternalLinks(true);
}

// A missing image gives an empty variant, so no picture is shown. A missing page gives a note
// naming the path without its first six characters, the length of "/help/". The guide is trimmed
// whatever type was asked for, other images are returned as raw bytes, and non-qrc links go to
// QTextBrowser's own loader.
QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme() == QLatin1String("qrc")) {
    QFile file(QLatin1Char(':') + name.path());
    if (!file.open(QIODevice::ReadOnly)) {
      if (type == QTextDocument::ImageResource) return {};
      return tr("# Not in the help\n\n`%1` is part of the program's sources, not of its help. "
                "[Back to the user's guide](%2)")
          .arg(name.path().mid(QStringLiteral("/help/").size()), QString::fromLatin1(kHelpGuide));
    }
    const QByteArray bytes = file.readAll();
    if (name.toString() == QLatin1String(kHelpGuide)) return UserSections(QString::fromUtf8(bytes));
    if (type == QTextDocument::ImageResource) return bytes;
    return QString::fromUtf8(bytes);
  }
  return QTextBrowser::loadResource(type, name);
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("HelpWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr(kCaption));

  browser_ = new THelpBrowser(this);
  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Back and Forward start disabled and then follow the browser's availability signals, so they
  // are active only while there is history in that direction.
  QAction* back = bar->addAction(tr("Back"), browser_, &QTextBrowser::backward);
  back->setObjectName(QStringLiteral("HelpBack"));
  back->setShortcut(QKeySequence::Back);
  back->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  QAction* forward = bar->addAction(tr("Forward"), browser_, &QTextBrowser::forward);
  forward->setObjectName(QStringLiteral("HelpForward"));
  forward->setShortcut(QKeySequence::Forward);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  bar->addSeparator();
  bar->addAction(tr("User's Guide"), this, [this] { ShowPage(kHelpGuide); })->setObjectName(QStringLiteral("HelpGuide"));
  bar->addAction(tr("Data File"), this, [this] { ShowPage(kHelpDataFile); })
      ->setObjectName(QStringLiteral("HelpDataFile"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(browser_, 1);
  resize(760, 620);
  ShowPage(kHelpGuide);
}

void THelpWindow::ShowPage(const char* page) {
  // Loading as MarkdownResource makes the browser render the resource text as Markdown rather than
  // as plain text or HTML.
  browser_->setSource(QUrl(QString::fromLatin1(page)), QTextDocument::MarkdownResource);
}

}  // namespace korven::window
