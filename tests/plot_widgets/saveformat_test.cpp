// Plot | Save To Disk through the real file dialog: the filter chosen and
// the name typed decide the file written and its format.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "korven/plot/widgets/plotform.h"
#include "korven/plot/widgets/saveattributesdialog.h"
#include "korven/ui/recordingprompter.h"
#include "suites.h"
#include "support.h"

namespace korven::plot::test {
namespace {

// The format a file really holds, by its first bytes.
QString RealFormat(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
  const QByteArray head = file.read(512);
  if (head.startsWith("BM")) return QStringLiteral("bmp");
  if (head.startsWith("\x89PNG")) return QStringLiteral("png");
  if (head.startsWith("%PDF")) return QStringLiteral("pdf");
  if (head.contains("<svg")) return QStringLiteral("svg");
  return QStringLiteral("unknown");
}

// Picks a filter and types a name in the save dialog once it is open,
// then presses Save.
void AnswerFileDialog(const QString& filter, const QString& typed) {
  QTimer::singleShot(0, [filter, typed] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->selectNameFilter(filter);
    emit dialog->filterSelected(filter);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name) name->setText(typed);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

class SaveFormatTest : public QObject {
  Q_OBJECT

 private slots:
  void filterAndTypedNameDecideTheFormat() {
    TGraphPlot plot;
    plot.Caption = "Total";
    FillLines(plot, 2, 5, 100, 40);
    TPlotForm form(plot);
    form.resize(800, 600);
    form.show();
    QApplication::processEvents();
    ScopedRunner runner([](QDialog& dialog) {
      auto& attributes = dynamic_cast<TSaveAttributesDialog&>(dialog);
      attributes.OkClick();  // 6 x 4 inches at 72 pixels per inch
      return attributes.result();
    });

    const QStringList filters = {"Bitmap (*.bmp)", "PNG image (*.png)", "SVG drawing (*.svg)",
                                 "PDF document (*.pdf)"};
    const QStringList suffixes = {"bmp", "png", "svg", "pdf"};
    struct Typed {
      const char* name;
      const char* written;  // file written, %1 the filter's extension
      const char* format;   // its real format, %1 the filter's
    };
    const Typed typed[] = {
        {"graph", "graph.%1", "%1"},                  // no extension: the filter decides
        {"graph.png", "graph.png", "png"},            // an extension decides over the filter
        {"graph.BMP", "graph.BMP", "bmp"},
        {"graph.pdf", "graph.pdf", "pdf"},
        {"graph.svg", "graph.svg", "svg"},
        {"graph.v2", "graph.v2.%1", "%1"},            // not a picture's extension
    };
    int row = 0;
    for (int f = 0; f < filters.size(); ++f) {
      for (const Typed& t : typed) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        AnswerFileDialog(filters[f], dir.filePath(QString::fromLatin1(t.name)));
        form.SaveToDiskClick();
        const QString written = dir.filePath(QString::fromLatin1(t.written).replace("%1", suffixes[f]));
        const QString format = QString::fromLatin1(t.format).replace("%1", suffixes[f]);
        const QString label = QStringLiteral("row %1: %2 + %3").arg(row++).arg(filters[f], QString::fromLatin1(t.name));
        QVERIFY2(QFile::exists(written), qPrintable(label + " wrote " + QDir(dir.path()).entryList(QDir::Files).join(",")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        QVERIFY2(RealFormat(written) == format, qPrintable(label + " is " + RealFormat(written)));
      }
    }
  }

  // A name whose extension is not a picture's gets the filter's added; the
  // file dialog only asked about the name as typed, so a picture already
  // at the final name is replaced only when the user says so.
  void addedExtensionAsksBeforeReplacing() {
    TGraphPlot plot;
    plot.Caption = "Total";
    FillLines(plot, 2, 5, 100, 40);
    TPlotForm form(plot);
    form.resize(800, 600);
    ScopedRunner runner([](QDialog& dialog) {
      auto& attributes = dynamic_cast<TSaveAttributesDialog&>(dialog);
      attributes.OkClick();
      return attributes.result();
    });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath("graph.v2.png");
    {
      QFile file(existing);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("kept");
    }
    ui::TRecordingPrompter prompter;
    prompter.chosenFilter = 1;  // PNG image
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Cancel, ui::Answer::Yes}) {
      prompter.fileNames.push_back(dir.filePath("graph.v2"));
      prompter.answers.push_back(answer);
      form.SaveToDiskClick();
      QVERIFY2(!prompter.questions.isEmpty(), "no question before replacing graph.v2.png");
      QVERIFY2(prompter.questions.last().contains("graph.v2.png"), qPrintable(prompter.questions.last()));
      QCOMPARE(RealFormat(existing), answer == ui::Answer::Yes ? QStringLiteral("png") : QStringLiteral("unknown"));
    }
    QCOMPARE(prompter.questions.size(), 3);
    QVERIFY(prompter.errors.isEmpty());
  }
};

RegisterSuite registered("SaveFormatTest", [] { return std::make_unique<SaveFormatTest>(); });

}  // namespace
}  // namespace korven::plot::test

#include "saveformat_test.moc"
