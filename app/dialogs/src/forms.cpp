// The seven data-entry dialogs.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "korven/app/project.h"
#include "korven/dialogs/datadialogs.h"
#include "korven/dialogs/shaftpicture.h"
#include "korven/input/dataedit.h"
#include "korven/ui/prompts.h"

namespace korven::app {

namespace {

// Dialogs keep the size of their content.
QVBoxLayout* DialogLayout(QWidget* form) {
  // SetFixedSize ties the widget to its layout's size hint, so the dialog neither grows nor
  // shrinks with its sub-window.
  auto* layout = new QVBoxLayout(form);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return layout;
}

QGridLayout* FieldGrid() {
  auto* grid = new QGridLayout;
  // Column 0 holds the labels and takes any spare width, so the edits keep their own size at the
  // right edge.
  grid->setColumnStretch(0, 1);
  return grid;
}

// A group box of two exclusive radio buttons, one under the other.
QGroupBox* RadioPair(QWidget* form, const QString& title, QRadioButton* first, QRadioButton* second) {
  auto* group = new QGroupBox(title, form);
  auto* radios = new QVBoxLayout(group);
  radios->addWidget(first);
  radios->addWidget(second);
  // The QButtonGroup is parented to the form, not the group box, and keeps the pair exclusive.
  auto* buttons = new QButtonGroup(form);
  buttons->addButton(first);
  buttons->addButton(second);
  return group;
}

}  // namespace

// ------------------------------------------------------------------ title

TTitleForm::TTitleForm(TProjectModel& model, QWidget* parent) : TDataForm(model, parent) {
  setWindowTitle(QString::fromLatin1(kTitleCaption));
  auto* layout = DialogLayout(this);
  auto* label = new QLabel(tr("Enter line of text for project description:"), this);
  title_ = new QLineEdit(this);
  // kMaxTitleLength limits typed and pasted text alike.
  title_->setMaxLength(kMaxTitleLength);
  // Wide enough for a whole title.
  title_->setMinimumWidth(title_->fontMetrics().horizontalAdvance(QLatin1Char('n')) * 64);
  label->setBuddy(title_);
  layout->addWidget(label);
  layout->addWidget(title_);
}

// Overridden because the title is a plain QLineEdit, absent from Edits(), so the base version
// would focus nothing.
void TTitleForm::FocusFirstField() {
  title_->setFocus(Qt::OtherFocusReason);
  title_->selectAll();
}

void TTitleForm::PutValues() { title_->setText(QString::fromStdString(Model().Data().TITLE)); }

// Stored through StoreValue so that a changed title marks the project modified.
void TTitleForm::TakeValues() { Model().StoreValue(Model().Data().TITLE, title_->text().toStdString()); }

// ------------------------------------------------------------------ shaft

TShaftPropertiesForm::TShaftPropertiesForm(TProjectModel& model, QWidget* parent)
    : TDataForm(model, parent) {
  setWindowTitle(QString::fromLatin1(kShaftPropertiesCaption));
  auto* layout = DialogLayout(this);
  auto* top = new QHBoxLayout;
  // Double the default spacing separates the picture from the fields.
  top->setSpacing(top->spacing() * 2);
  auto* picture = new TShaftPicture(this);
  top->addWidget(picture);
  auto* grid = FieldGrid();
  top->addLayout(grid, 1);
  layout->addLayout(top);

  // One row per shaft value: maximum is the edit's upper limit, hint its tool tip, note the text
  // under it.
  struct Field {
    const char* caption;
    const char* units;
    long double maximum;
    const char* hint;
    const char* note;
  };
  // Row i must describe ShaftValue(i), because PutValues and TakeValues pair Edits()[i] with that
  // index.
  static const Field fields[TProgramData::kShaftValueCount] = {
      {"Minimum Shaft Diameter, B, to be Considered", "L2", 30,
       "Practical minimum value is 2 ft or 0.6 m", ""},
      {"Maximum Shaft Diameter, B, to be Considered", "L2", 30, "Practical maximum is 12 ft or 3.6 m",
       "(Enter 0 if same as minimum)"},
      {"&Ratio of Base Diameter to Shaft Diameter,  Bb/B", "", 10, "Usual value for belled shafts is 3",
       "(Enter 0 for straight shaft)"},
      {"&Angle of Bell with Respect to Vertical,  Ang ", "deg", 90,
       "Usual value for belled shafts is 45 degrees", "(Enter 0 for straight shaft)"},
      {"Length of &Upper Exclusion Zone without Skin Friction, Lue", "L2", 0, "", ""},
      {"Lenght of Bottom Portion of Shaft without Skin Friction, Lle", "L2", 100,
       "From top of bell for belled shafts or from base for straight shafts", ""},
      {"&Modulus of Elasticity of Drilled Shaft ", "F/L\u00B2", 300000000, "", ""},
  };
  for (int i = 0; i < TProgramData::kShaftValueCount; ++i) {
    const Field& f = fields[i];
    TDataEdit* edit = AddEdit(grid, i, 0, QString::fromUtf8(f.caption), QString::fromUtf8(f.units),
                              QString::fromUtf8(f.hint), QString::fromUtf8(f.note));
    // A maximum of 0 sets no limit, as for Lue.
    if (f.maximum > 0) edit->SetMaxVal(f.maximum);
    MarksChanges(edit);
  }
  // Two thirds of a text line between rows leaves room for the notes hanging under some edits.
  grid->setVerticalSpacing(fontMetrics().height() * 2 / 3);
  // An empty stretching row after the last field keeps the fields at the top when the picture is
  // taller.
  grid->setRowStretch(TProgramData::kShaftValueCount, 1);

  notes_ = new QPlainTextEdit(this);
  notes_->setReadOnly(true);
  // Click focus only: the notes can be selected with the mouse, but tabbing skips them.
  notes_->setFocusPolicy(Qt::ClickFocus);
  notes_->setPlainText(QStringList{
      "Shaft diameter, B, is automatically incremented in 6-inch or 0.15 m increments between the "
      "specified minimum ",
      "and maximum diameters.",
      "",
      "For shafts in cohesive soils, the upper exclusion zone, Lue, is used to eliminate side "
      "resistance lost due to ",
      "desiccation cracking and the lower exclusion zone, Lle, is used to account for side resistance "
      "lost due to horizontal ",
      "stress loss under loading.  ",
      "",
      "For shafts in cohesive soils, a lower exclusion zone for side resistance is usually not "
      "reccomended for uplift loading. ",
      "",
      "No exclusion zones are recommended for shafts in cohesionless soils.",
      "",
      "Bells should not be specified for shafts in cohesionless soils or rock.",
  }.join(QLatin1Char('\n')));
  // Every line shows whole, without scrolling.
  notes_->setLineWrapMode(QPlainTextEdit::NoWrap);
  notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Sized from the text itself. Width is the widest line plus frame and document margins plus two
  // average characters. Height is line spacing times line count, plus margins and descent. With a
  // line spacing of 16, 12 lines and margins of 10, the height is 202 plus the descent.
  const QFontMetrics metrics = notes_->fontMetrics();
  int widest = 0;
  const QStringList lines = notes_->toPlainText().split(QLatin1Char('\n'));
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int margins = 2 * notes_->frameWidth() + static_cast<int>(2 * notes_->document()->documentMargin());
  notes_->setFixedSize(widest + margins + metrics.averageCharWidth() * 2,
                       metrics.lineSpacing() * static_cast<int>(lines.size()) + margins +
                           metrics.descent());
  layout->addWidget(notes_);
}

void TShaftPropertiesForm::PutValues() {
  for (int i = 0; i < TProgramData::kShaftValueCount; ++i)
    Put(Edits()[static_cast<std::size_t>(i)], Model().Data().ShaftValue(i));
}

// Each Read stands alone: an invalid entry keeps its project value while the others are still
// stored.
void TShaftPropertiesForm::TakeValues() {
  for (int i = 0; i < TProgramData::kShaftValueCount; ++i)
    Read(Edits()[static_cast<std::size_t>(i)], Model().Data().ShaftValue(i));
}

// ------------------------------------------------------------------ loading

TLoadingForm::TLoadingForm(TProjectModel& model, bool lengthGiven, QWidget* parent)
    : TDataForm(model, parent), lengthGiven_(lengthGiven) {
  // lengthGiven picks the caption, the first edit's label and units (L2 for length, F2 for force),
  // and the field used in PutValues/TakeValues.
  setWindowTitle(QString::fromLatin1(lengthGiven ? kShaftLengthCaption : kDesignLoadCaption));
  auto* layout = DialogLayout(this);

  auto* top = FieldGrid();
  first_ = lengthGiven ? AddEdit(top, 0, 0, tr("Enter the proposed &length"), QStringLiteral("L2"))
                       : AddEdit(top, 0, 0, tr("Enter the &design load"), QStringLiteral("F2"));
  MarksChanges(first_);
  layout->addLayout(top);

  compression_ = new QRadioButton(tr("C&ompression"), this);
  uplift_ = new QRadioButton(tr("&Uplift "), this);
  layout->addWidget(RadioPair(this, tr("Type of Loading"), compression_, uplift_));

  auto* bottom = FieldGrid();
  reduction_ = AddEdit(bottom, 0, 0, tr("&Reduction factor for uplift loading"), QString());
  // The factor is bounded at 1, the value TakeValues writes for compression.
  reduction_->SetMaxVal(1);
  layout->addLayout(bottom);

  // One connection is enough, because in the exclusive pair a change of either button toggles
  // compression_.
  connect(compression_, &QRadioButton::toggled, this, [this] { UpdateReduction(); });
}

// In the design-load dialog the reduction factor stays enabled whatever the loading.
void TLoadingForm::UpdateReduction() {
  // Only the shaft-length dialog ties the reduction factor to the loading.
  if (lengthGiven_) reduction_->setEnabled(uplift_->isChecked());
}

void TLoadingForm::PutValues() {
  const TProgramData& d = Model().Data();
  Put(first_, lengthGiven_ ? d.DGH : d.P);
  // IUPL 1 shows as compression; any other value shows as uplift.
  if (d.IUPL == 1)
    compression_->setChecked(true);
  else
    uplift_->setChecked(true);
  Put(reduction_, d.RUPL);
  // Called directly because setChecked emits no toggled when the button was already checked.
  UpdateReduction();
}

void TLoadingForm::TakeValues() {
  TProgramData& d = Model().Data();
  long double& given = lengthGiven_ ? d.DGH : d.P;
  // given is the field this dialog edits and other is the alternative. For example, entering 40 in
  // the shaft-length dialog stores DGH = 40 and P = 0, while entering 0 or an invalid entry leaves
  // P unchanged.
  long double& other = lengthGiven_ ? d.P : d.DGH;
  // One of the two is given: a positive value clears the other.
  if (Read(first_, given) && given > 0) Model().StoreValue(other, 0.0L);
  // Uplift stores IUPL 2 and reads the typed factor. Compression stores IUPL 1 and resets RUPL to
  // 1, ignoring the edit.
  if (uplift_->isChecked()) {
    Model().StoreValue(d.IUPL, 2);
    Read(reduction_, d.RUPL);
  } else {
    Model().StoreValue(d.IUPL, 1);
    Model().StoreValue(d.RUPL, 1.0L);
  }
}

// ------------------------------------------------------------------ water table

TWaterTableForm::TWaterTableForm(TProjectModel& model, QWidget* parent) : TDataForm(model, parent) {
  setWindowTitle(QString::fromLatin1(kWaterTableCaption));
  auto* layout = DialogLayout(this);
  auto* grid = FieldGrid();
  MarksChanges(AddEdit(grid, 0, 0, tr("&Depth of water table"), QStringLiteral("L2")));
  layout->addLayout(grid);
}

// The depth is the only edit, at index 0.
void TWaterTableForm::PutValues() { Put(Edits()[0], Model().Data().WTD); }
void TWaterTableForm::TakeValues() { Read(Edits()[0], Model().Data().WTD); }

// ------------------------------------------------------------------ safety factors

TSafetyFactorsForm::TSafetyFactorsForm(TProjectModel& model, QWidget* parent)
    : TDataForm(model, parent) {
  setWindowTitle(QString::fromLatin1(kSafetyFactorsCaption));
  auto* layout = DialogLayout(this);
  auto* grid = FieldGrid();
  MarksChanges(AddEdit(grid, 0, 0, tr("The F.S. applied to the ultimate &side friction"), QString()));
  MarksChanges(AddEdit(grid, 1, 0, tr("The F.S. applied to the ultimate &base capacity"), QString()));
  layout->addLayout(grid);
}

void TSafetyFactorsForm::PutValues() {
  // Index 0 is the side-friction factor FST and index 1 the base factor FSB, in the order the
  // constructor adds them.
  Put(Edits()[0], Model().Data().FST);
  Put(Edits()[1], Model().Data().FSB);
}

void TSafetyFactorsForm::TakeValues() {
  Read(Edits()[0], Model().Data().FST);
  Read(Edits()[1], Model().Data().FSB);
}

// ------------------------------------------------------------------ control options

TControlOptionsForm::TControlOptionsForm(TProjectModel& model, std::function<QString()> wordProcessor,
                                         std::function<void(const QString&)> setWordProcessor,
                                         QWidget* parent)
    : TDataForm(model, parent),
      wordProcessor_(std::move(wordProcessor)),
      setWordProcessor_(std::move(setWordProcessor)) {
  setWindowTitle(QString::fromLatin1(kControlOptionsCaption));
  auto* layout = DialogLayout(this);
  auto* grid = FieldGrid();
  // Edits()[0], the increment DZ, is this dialog's only numeric edit.
  AddEdit(grid, 0, 0, tr("Output Increment"), QStringLiteral("L2"));
  layout->addLayout(grid);

  // The explicit line break keeps the fixed-size dialog narrow.
  linear_ = new QRadioButton(
      tr("Use linear interpolation from zero at ground to \nmaximum values at 10 pile diameters."), this);
  maximum_ = new QRadioButton(tr("Use maximum values at any depth"), this);
  layout->addWidget(RadioPair(this, tr("End Bearing in Sands"), linear_, maximum_));

  auto* editorRow = new QHBoxLayout;
  auto* editorLabel = new QLabel(tr("&Text Editor:"), this);
  editorPath_ = new QLineEdit(this);
  editorPath_->setMinimumWidth(editorPath_->fontMetrics().horizontalAdvance(QLatin1Char('n')) * 36);
  editorLabel->setBuddy(editorPath_);
  browse_ = new QPushButton(tr("&Browse..."), this);
  browse_->setAutoDefault(false);
  editorRow->addWidget(editorLabel);
  editorRow->addWidget(editorPath_, 1);
  editorRow->addWidget(browse_);
  layout->addLayout(editorRow);

  connect(browse_, &QPushButton::clicked, this, &TControlOptionsForm::BrowseClick);
}

void TControlOptionsForm::PutValues() {
  const TProgramData& d = Model().Data();
  // The editor path comes from the main window, not the project. With no getter the field is left
  // as it is.
  if (wordProcessor_) editorPath_->setText(wordProcessor_());
  Put(Edits()[0], d.DZ);
  // IEBS 1 selects linear and 0 selects maximum; any other value leaves both buttons as they were.
  if (d.IEBS == 1) linear_->setChecked(true);
  if (d.IEBS == 0) maximum_->setChecked(true);
}

void TControlOptionsForm::TakeValues() {
  TProgramData& d = Model().Data();
  // The path is handed back unchecked. Since ValidatesOnDeactivate is false, an invalid increment
  // simply goes unstored and never holds the dialog.
  if (setWordProcessor_) setWordProcessor_(editorPath_->text());
  Read(Edits()[0], d.DZ);
  // Any state other than linear checked, including neither button checked, stores IEBS 0.
  Model().StoreValue(d.IEBS, linear_->isChecked() ? 1 : 0);
}

void TControlOptionsForm::BrowseClick() {
  ui::FileRequest request;
  request.title = tr("Text Editor");
  // Browsing starts from the current entry.
  request.startPath = editorPath_->text();
  // Filter 0 lists program extensions. Elsewhere than Windows, index 1 (all files) is preselected.
  request.filters = QStringList{tr("Programs (*.exe *.com)"), tr("All Files (*)")};
#ifndef Q_OS_WIN
  // Programs here carry no extension.
  request.filterIndex = 1;
#endif
  request.mustExist = true;
  const QString chosen = ui::Prompter().OpenFileName(this, request);
  // An empty result, as from a cancelled request, keeps the typed path.
  if (!chosen.isEmpty()) editorPath_->setText(chosen);
}

}  // namespace korven::app
