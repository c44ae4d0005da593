// The content of the calculation report, laid out on pages.
#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "korven/app/elevation.h"
#include "korven/app/filenames.h"
#include "korven/plot/widgets/plotexport.h"
#include "korven/plot/widgets/plotpainter.h"
#include "korven/report/methodnotes.h"
#include "korven/report/report.h"
#include "korven/units/numtext.h"
#include "korven/window/elevationpaint.h"
#include "pages.h"

namespace korven::report {

using namespace detail;

namespace {

// Paper sizes in inches.
QSizeF PaperInches(TPaper paper) { return paper == TPaper::Letter ? QSizeF(8.5, 11) : QSizeF(8.2677, 11.6929); }

// Margins and offsets are given in inches times kDpi, so they measure the same on paper whatever
// kDpi is.
constexpr double kMarginX = 0.75 * kDpi;
constexpr double kHeaderTop = 0.45 * kDpi;
constexpr double kBodyTop = 0.95 * kDpi;
// The body ends 0.9 inch above the bottom edge, and the footer text sits at half that distance.
constexpr double kBodyBottomGap = 0.9 * kDpi;  // from the paper's bottom edge
constexpr double kFooterGap = 0.45 * kDpi;     // footer text above the bottom edge

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Units as the report prints them: "lb/ft^2" becomes "lb/ft²".
QString UnitText(const std::string& unit) {
  QString u = Q(unit);
  // Only squares and cubes are rewritten; any other exponent stays in caret form.
  u.replace(QStringLiteral("^2"), QStringLiteral("\u00b2"));
  u.replace(QStringLiteral("^3"), QStringLiteral("\u00b3"));
  return u;
}

QString Num(double v, int decimals) { return Q(Fixed(v, decimals)); }

// A figure of a data-file value: as few decimals as show it (up to four).
QString InputNum(double v) {
  // Zeros are stripped only after a decimal point: 120 gives "120.0000", then "120.", then "120",
  // and 0.25 gives "0.25". A figure without a point, such as 120, keeps its zeros.
  std::string s = Fixed(v, 4);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return Q(s);
}

// Status of a run in words.
QString StatusText(const RecordedRun& run) {
  if (run.outcome.status == kStatusOk) return QStringLiteral("completed");
  QString why;
  switch (run.outcome.status) {
    case kStatusTzNoConvergence: why = QStringLiteral("t-z analysis failed: side curve below the strength profile"); break;
    case kStatusTzBadCurve: why = QStringLiteral("t-z analysis failed: tip below the strength profile"); break;
    case kStatusDataFile: why = QStringLiteral("the data file cannot be read"); break;
    case kStatusInputRejected: why = QStringLiteral("the input was rejected"); break;
    case kStatusNeedAnotherLayer: why = QStringLiteral("the design load is not reached: NEED ANOTHER SOIL LAYER"); break;
    case kStatusSolverLimit: why = QStringLiteral("a settlement iteration limit was reached"); break;
    default: why = QStringLiteral("the analysis failed"); break;
  }
  // Produces, for example, "failed: the input was rejected (status N)" with the numeric status;
  // codes not listed get the generic reason.
  return QStringLiteral("failed: %1 (status %2)").arg(why).arg(run.outcome.status);
}

QString RunTimeText(const RecordedRun& run) {
  // A run without a recorded time still fills the footer with this text.
  if (!run.when) return QStringLiteral("run time unknown");
  const std::tm& t = *run.when;
  // std::tm counts years from 1900 and months from 0, hence the offsets.
  const QDateTime when(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec));
  return QStringLiteral("run of ") + when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Decimals of the figures of a unit system.
struct TDecimals {
  int length = 2, diameter = 2, volume = 2, load = 2, perVolume = 2;
};
TDecimals DecimalsOf(const RunResults& r) {
  TDecimals d;
  // SI runs show diameters to three decimals and loads to one; every other figure keeps two.
  if (r.input.si) {
    d.diameter = 3;
    d.load = 1;
  }
  return d;
}

// The label of a value of a layer's property rows.
struct TPropertyLabel {
  const char* name;
  const char* label;
};
// Maps data-file names to the words the report prints; PropertyLabel prints a name missing from
// this table unchanged.
constexpr TPropertyLabel kPropertyLabels[] = {
    {"NC", "Nc"},
    {"GAMMA", "unit weight"},
    {"PHI", "friction angle"},
    {"CU", "shear strength cu"},
    {"BLOWS", "SPT N"},
    {"TRANLM", "side resistance limit"},
    {"QBMAX", "tip resistance limit"},
    {"RFS", "side resistance factor"},
    {"RFB", "tip resistance factor"},
    {"QUR", "rock strength qu"},
    {"QUCON", "concrete strength"},
    {"CS", "joint spacing"},
    {"DISCT", "joint thickness"},
    {"BDS", "socket diameter"},
    {"EL", "modulus E"},
    {"RQD", "RQD"},
    {"IFACE", "interface"},
    {"SLUMP", "concrete slump"},
    {"DELTA", "interface friction angle"},
    {"NU", "Poisson's ratio"},
    {"COEF", "\u03b2"},
};

QString PropertyLabel(const std::string& name) {
  for (const TPropertyLabel& p : kPropertyLabels)
    if (name == p.name) return QString::fromUtf8(p.label);
  return Q(name);
}

// One property of a layer end: "unit weight 120 lb/ft³", with the values
// that ask the program to compute or to leave out a quantity said in words.
QString PropertyLine(const InputValue& v, int type) {
  const QString label = PropertyLabel(v.name);
  // Values within 0.00001 of zero count as zero, which is how the data file asks for a value to be
  // computed or left out.
  const bool zero = std::fabs(v.value) < 0.00001;
  if (zero && (v.name == "TRANLM" || v.name == "QBMAX")) return label + QStringLiteral(": none");
  if (zero && (v.name == "NC" || v.name == "COEF")) return label + QStringLiteral(": computed");
  // Type 1 layers take the friction angle from N, and types 2 and 3 take the shear strength from
  // N; for other types a zero falls through and prints as a figure.
  if (zero && v.name == "PHI" && type == 1) return label + QStringLiteral(": from N");
  if (zero && v.name == "CU" && (type == 2 || type == 3)) return label + QStringLiteral(": from N");
  if (v.name == "IFACE") {
    static const char* const kInterfaces[] = {"rough, closed joints", "smooth, closed joints", "rough, open joints",
                                              "smooth, open joints"};
    // Codes 1 to 4 pick the interface words; any other value after truncation toward zero falls
    // through and prints as a figure.
    const int code = static_cast<int>(v.value);
    if (code >= 1 && code <= 4) return label + QStringLiteral(": ") + QString::fromLatin1(kInterfaces[code - 1]);
  }
  QString unit = UnitText(v.unit);
  // Angles and percentages attach to the figure with no space, as in "friction angle: 30°", while
  // other units follow a space, as in "unit weight: 120 lb/ft³".
  if (v.name == "PHI" || v.name == "DELTA") unit = QStringLiteral("\u00b0");
  if (v.name == "RQD") unit = QStringLiteral("%");
  return label + QStringLiteral(": ") + InputNum(v.value) + (unit.isEmpty() || unit == "\u00b0" || unit == "%" ? "" : " ") +
         unit;
}

// Copies the look of a graph and one curve of each source graph into a
// graph of its own: the combined graphs of one diameter.
void CopySettings(const TGraphPlot& from, TGraphPlot& to) {
  // Only the look, the units and the layer bands are copied; the curves are left to the caller,
  // which sizes and fills them.
  to.CurveName = from.CurveName;
  to.Caption = from.Caption;
  to.ShowLegend = from.ShowLegend;
  to.ShowLayers = from.ShowLayers;
  to.Markers = from.Markers;
  to.SizeFont = from.SizeFont;
  to.LegendFont = from.LegendFont;
  to.WidthLine = from.WidthLine;
  to.XCaption = from.XCaption;
  to.XUnits = from.XUnits;
  to.XOnTop = from.XOnTop;
  to.YCaption = from.YCaption;
  to.YUnits = from.YUnits;
  to.AcceptsMeasured = from.AcceptsMeasured;
  to.LayerTop = from.LayerTop;
  to.SetUnits(from.Units());
  to.SetLayerCount(from.LayerCount());
  // The layer bands are copied by name and points after SetLayerCount has sized the target.
  for (int i = 0; i < from.LayerCount(); ++i) {
    to.Layer(i).Name = from.Layer(i).Name;
    to.Layer(i).Points() = from.Layer(i).Points();
  }
}

// A graph of the report's own, with the look and the curves of `from`
// (the report adds load tests to it and activates its curves without
// touching the graphs it was made from).
std::unique_ptr<TGraphPlot> CopyGraph(const TGraphPlot& from) {
  auto graph = std::make_unique<TGraphPlot>();
  CopySettings(from, *graph);
  graph->SetCurveCount(from.CurveCount());
  for (int i = 0; i < from.CurveCount(); ++i) {
    TLine& target = graph->Curve(i);
    target.Name = from.Curve(i).Name;
    // Visibility is copied along with the points; ActivateCurves later runs on the copy, not on
    // the source.
    target.Visible = from.Curve(i).Visible;
    target.Points() = from.Curve(i).Points();
  }
  return graph;
}

// The combined graph of one diameter: curve `diameter` of each source graph,
// named as the curves of `look`.
std::unique_ptr<TGraphPlot> DiameterGraph(const TGraphPlot& look, std::initializer_list<const TGraphPlot*> sources,
                                          int diameter) {
  auto graph = std::make_unique<TGraphPlot>();
  CopySettings(look, *graph);
  // One curve per source, in the order the sources are given.
  graph->SetCurveCount(static_cast<int>(sources.size()));
  int k = 0;
  for (const TGraphPlot* source : sources) {
    TLine& target = graph->Curve(k);
    // Curve k takes the name of curve k of look, or no name when look has fewer curves.
    target.Name = look.CurveCount() > k ? look.Curve(k).Name : std::string();
    // A source with no curve for this diameter leaves the combined curve without points. For
    // example, sources skin, tip and total with diameter 2 give the third curve of each.
    if (diameter < source->CurveCount()) target.Points() = source->Curve(diameter).Points();
    ++k;
  }
  return graph;
}

// A section of the report and the page it starts on (0-based; -1 until it
// is placed).
struct TSection {
  // Heading compares this pointer by address, so it must be one of TComposer's k-title constants.
  const char* Title;
  int Page;
};

// Fills a TFlow with the report's sections in order: the flow places each block, and the paint
// calls it records run when a page is painted. The composer holds the source, its results and the
// decimals of the run's units for the whole pass. It also owns the graph copies it makes until
// TReport takes them.
class TComposer {
 public:
  TComposer(const TReportSource& source, TFlow& flow)
      : s_(source), r_(source.Run.results), flow_(flow), dec_(DecimalsOf(source.Run.results)) {}

  // Each section is pushed under the same condition as the call that writes it, so the contents
  // list exactly the sections written. Summary places the contents before the other sections have
  // pages; each section fills in its page as it starts.
  void Compose() {
    // The sections, known before the summary lists them with their pages.
    if (r_.inputRead) sections_->push_back({kInput, -1});
    if (!r_.diameters.empty()) sections_->push_back({kCapacity, -1});
    if (s_.GraphsRead) sections_->push_back({kGraphs, -1});
    sections_->push_back({kMessages, -1});
    if (r_.inputRead) sections_->push_back({kNotes, -1});
    Summary();
    if (r_.inputRead) Input();
    if (!r_.diameters.empty()) Capacity();
    if (s_.GraphsRead) Graphs();
    Messages();
    if (r_.inputRead) Notes();
  }

  static constexpr const char* kInput = "Input";
  static constexpr const char* kCapacity = "Capacity of the trial diameters";
  static constexpr const char* kGraphs = "Graphs";
  static constexpr const char* kMessages = "Warnings and errors";
  static constexpr const char* kNotes = "Method notes";

 private:
  // Modes come from the run's input values: ILRFD 1 means LRFD, IUPL 2 means uplift, IDES 2 means
  // a given length. A value that is absent reads as 0 and selects the other mode.
  bool Lrfd() const { return InputValueOf(r_, "ILRFD") == 1; }
  bool Uplift() const { return InputValueOf(r_, "IUPL") == 2; }
  bool LengthMode() const { return InputValueOf(r_, "IDES") == 2; }
  QString L() const { return Q(r_.units.length); }
  QString F() const { return Q(r_.units.load); }
  // Figures in the run's decimals followed by a space and the unit; a length of 12.5 outside SI
  // prints as "12.50" and the length unit.
  QString Length(double v) const { return Num(v, dec_.length) + " " + L(); }
  QString Diameter(double v) const { return Num(v, dec_.diameter) + " " + L(); }
  QString Load(double v) const { return Num(v, dec_.load) + " " + F(); }
  QString Volume(double v) const { return Num(v, dec_.volume) + " " + UnitText(r_.units.volume); }

  // A section starts on a new page, or, when `room` is given, on the same
  // page when that much is left of it. The contents note its page.
  void Heading(const char* title, double room = -1) {
    // Without a room argument the section always starts a new page. With one, the section
    // continues after a 0.2-inch gap only when that much is left, for example 3 inches for the
    // messages.
    if (room < 0 || flow_.Remaining() < room) flow_.BreakPage();
    else flow_.Skip(0.2 * kDpi);
    // Titles are matched by pointer, not by text: callers pass the same constant that Compose
    // pushed, and the matching section takes the current page.
    for (TSection& section : *sections_)
      if (section.Title == title) section.Page = flow_.PageIndex();
    AddText(flow_, QString::fromUtf8(title), TFace::Heading, 0, 0.12 * kDpi);
  }
  void Subheading(const QString& text) {
    // A subheading is never the last line of its page.
    if (flow_.Remaining() < MetricsOf(TFace::Subheading).lineSpacing() + 3 * MetricsOf(TFace::Body).lineSpacing())
      flow_.BreakPage();
    flow_.Skip(0.06 * kDpi);
    AddText(flow_, text, TFace::Subheading, 0, 0.04 * kDpi);
  }
  // Body text with 0.06 inch of space after it; the indent is in dots.
  void Paragraph(const QString& text, double indent = 0) { AddText(flow_, text, TFace::Body, indent, 0.06 * kDpi); }

  // A table of labels and values.
  void Pairs(const QString& caption, const std::vector<std::pair<QString, QString>>& pairs) {
    auto t = std::make_shared<TTable>();
    t->Caption = caption;
    t->Face = TFace::Body;
    // One label width for every such table, so that their values line up.
    double labelWidth = 2.6 * kDpi;
    // With a 7-inch body the label column is capped at 3.15 inches. Below that cap it is the
    // widest label plus 0.3 inch, and it is never less than 2.6 inches.
    for (const auto& pair : pairs)
      labelWidth = std::max(labelWidth, MetricsOf(TFace::Body).horizontalAdvance(pair.first) + 0.3 * kDpi);
    labelWidth = std::min(labelWidth, 0.45 * flow_.Body().width());
    t->Widths = {labelWidth, flow_.Body().width() - labelWidth};
    t->RightAligned = {false, false};
    for (const auto& [label, value] : pairs)
      t->Rows.push_back({label, Wrap(value, TFace::Body, t->Widths[1] - 0.15 * kDpi).join('\n')});
    AddTable(flow_, t);
  }

  // The design shaft: the most efficient shaft of the run, with its row.
  const CapacityRowResult* DesignRow(int* diameterIndex = nullptr) const {
    // There is no design shaft without a most efficient shaft. The match compares stem diameter
    // and length within 1e-6 and skips diameters whose design row is out of range. diameterIndex
    // is written only on a match, so callers set it to -1 first.
    if (!r_.mostEfficient) return nullptr;
    const MostEfficientShaft& m = *r_.mostEfficient;
    for (size_t i = 0; i < r_.diameters.size(); ++i) {
      const DiameterResult& d = r_.diameters[i];
      if (d.designRow < 0 || d.designRow >= static_cast<int>(d.rows.size())) continue;
      const CapacityRowResult& row = d.rows[static_cast<size_t>(d.designRow)];
      if (std::fabs(d.stemDiameter - m.stemDiameter) < 1e-6 && std::fabs(row.length - m.length) < 1e-6) {
        if (diameterIndex) *diameterIndex = static_cast<int>(i);
        return &row;
      }
    }
    return nullptr;
  }

  // Names the reduced capacity column: factored under LRFD, allowable otherwise.
  QString ReducedName() const { return Lrfd() ? QStringLiteral("LRFD QU") : QStringLiteral("QDN"); }

  void Summary() {
    AddText(flow_, QStringLiteral("Drilled Shaft Calculation Report"), TFace::Title, 0, 0.1 * kDpi);
    // Uses the project title, or the data file's name when the input was not read.
    AddText(flow_, r_.inputRead ? Q(r_.input.title).simplified() : Q(s_.DataFile.filename().string()),
            TFace::Subheading, 0, 0.04 * kDpi);
    Paragraph(QStringLiteral("Data file: ") + Q(s_.DataFile.string()));
    Paragraph(QStringLiteral("Analysis: ") + RunTimeText(s_.Run) + QStringLiteral(", ") + Q(s_.Program));
    flow_.Skip(0.08 * kDpi);

    // A failed run states why before any table.
    if (s_.Run.outcome.status != kStatusOk) Failure();

    if (r_.inputRead) {
      std::vector<std::pair<QString, QString>> pairs;
      pairs.push_back({QStringLiteral("Units"), r_.input.si ? QStringLiteral("SI (m, kN, kN/m\u00b2)")
                                                             : QStringLiteral("English (ft, tons, lb/in\u00b2)")});
      pairs.push_back({QStringLiteral("Computation mode"),
                       LengthMode() ? QStringLiteral("shaft length given: the capacity of the proposed length")
                                    : QStringLiteral("design load given: the shortest shaft that carries it")});
      pairs.push_back({QStringLiteral("Loading"),
                       Uplift() ? QStringLiteral("uplift, side resistance reduction factor ") +
                                      InputNum(InputValueOf(r_, "RUPL"))
                                : QStringLiteral("compression")});
      if (Lrfd()) {
        QStringList factors;
        // One side / tip pair of resistance factors per layer, read at the layer's top.
        for (const LayerInputSummary& l : r_.input.layers)
          factors << QStringLiteral("layer %1 %2 / %3")
                         .arg(l.number)
                         .arg(InputNum(LayerValue(l.atTop, "RFS")), InputNum(LayerValue(l.atTop, "RFB")));
        pairs.push_back({QStringLiteral("Design method"),
                         QStringLiteral("LRFD (load and resistance factor design); resistance factors side / tip: ") +
                             factors.join(QStringLiteral(", "))});
      } else {
        pairs.push_back({QStringLiteral("Design method"),
                         QStringLiteral("ASD (allowable stress design): factor of safety %1 on the side "
                                        "resistance, %2 on the base")
                             .arg(InputNum(InputValueOf(r_, "FST")), InputNum(InputValueOf(r_, "FSB")))});
      }
      if (LengthMode())
        pairs.push_back({QStringLiteral("Proposed shaft length"), Length(InputValueOf(r_, "DGH"))});
      else
        pairs.push_back({QStringLiteral("Design load P"), Load(InputValueOf(r_, "P"))});
      // last is never below first, so a limit under the start gives a single diameter, shown as "X
      // only".
      const double first = InputValueOf(r_, "DSTART"), last = std::max(InputValueOf(r_, "DIALIM"), first);
      pairs.push_back({QStringLiteral("Trial diameters"),
                       (last > first ? QStringLiteral("%1 to %2").arg(Diameter(first), Diameter(last))
                                     : QStringLiteral("%1 only").arg(Diameter(first))) +
                           QStringLiteral(", %1 analysed").arg(r_.diameters.size())});
      Pairs(QStringLiteral("Analysis"), pairs);
    }

    // The design-shaft table needs both the most efficient shaft and its row; the reduced capacity
    // comes from that row.
    if (const CapacityRowResult* row = DesignRow()) {
      const MostEfficientShaft& m = *r_.mostEfficient;
      std::vector<std::pair<QString, QString>> pairs = {
          {QStringLiteral("Stem diameter"), Diameter(m.stemDiameter)},
          {QStringLiteral("Base diameter"), Diameter(m.baseDiameter)},
          {QStringLiteral("Shaft length"), Length(m.length)},
          {QStringLiteral("Volume of concrete"), Volume(m.volume)},
          {QStringLiteral("Ultimate capacity QU"), Load(m.total)},
          {Lrfd() ? QStringLiteral("Factored capacity LRFD QU") : QStringLiteral("Allowable capacity QDN"),
           Load(row->totalReduced)},
      };
      if (LengthMode())
        pairs.push_back({QStringLiteral("Governing design load"),
                         QStringLiteral("none: the shaft length is given")});
      else
        pairs.push_back({QStringLiteral("Governing design load P"), Load(InputValueOf(r_, "P"))});
      Pairs(QStringLiteral("Design shaft"), pairs);
      Paragraph(QStringLiteral("The design shaft is the most efficient of the trial diameters: the %1 shaft with the "
                               "%2.")
                    .arg(LengthMode() ? QStringLiteral("proposed") : QStringLiteral("design"),
                         Lrfd() ? QStringLiteral("largest factored capacity")
                                : QStringLiteral("largest ultimate capacity per volume of concrete")));
    } else if (r_.inputRead) {
      Paragraph(QStringLiteral("Design shaft: none. No trial diameter has a design shaft."));
    }

    std::vector<std::pair<QString, QString>> run = {
        {QStringLiteral("Status"), StatusText(s_.Run)},
        {QStringLiteral("Warnings"), QString::number(countMessages(r_, RunMessage::Severity::Warning))},
        {QStringLiteral("Errors"), QString::number(countMessages(r_, RunMessage::Severity::Error))}};
    Pairs(QStringLiteral("Run"), run);
    // Placed last in the summary, so the contents follow the run table on the first page.
    Contents();
  }

  // What a failed run leaves: why it failed, first.
  void Failure() {
    AddText(flow_, QStringLiteral("The analysis did not complete."), TFace::Subheading, 0, 0.04 * kDpi);
    // Uses the recorded reason if there is one, and the status in words otherwise.
    const QString why = s_.Run.outcome.reason.empty() ? StatusText(s_.Run) : Q(s_.Run.outcome.reason).simplified();
    Paragraph(QStringLiteral("Reason: ") + why);
    int shown = 0, more = 0;
    for (const RunMessage& m : r_.messages) {
      // Errors whose text begins with the reason are skipped so the reason is not printed twice;
      // warnings are left for the messages section.
      if (m.severity != RunMessage::Severity::Error || Q(m.text).simplified().startsWith(why)) continue;
      // At most five errors are listed here; the rest are only counted, and the count points to
      // the full table.
      if (shown < 5) {
        Paragraph(QStringLiteral("Error: ") + Q(m.text).simplified() + Where(m), 0.2 * kDpi);
        ++shown;
      } else {
        ++more;
      }
    }
    if (more > 0) Paragraph(QStringLiteral("%1 more errors: see the warnings and errors.").arg(more), 0.2 * kDpi);
    if (!r_.inputRead)
      Paragraph(QStringLiteral("The data file could not be read, so the report holds no input, capacity or graph; "
                               "the messages of the run follow."));
    else if (r_.diameters.empty())
      Paragraph(QStringLiteral("No trial diameter was completed: the report holds the input and the messages of the "
                               "run, and no capacity table or graph."));
    else
      Paragraph(QStringLiteral("The tables and graphs hold the trial diameters completed before the run ended."));
    flow_.Skip(0.08 * kDpi);
  }

  // The sections with their pages, painted once every section is placed.
  void Contents() {
    // The block is 1.2 subheading lines high plus 1.15 body lines per section.
    const double line = MetricsOf(TFace::Body).lineSpacing() * 1.15;
    const double captionH = MetricsOf(TFace::Subheading).lineSpacing() * 1.2;
    const double height = captionH + line * static_cast<double>(sections_->size());
    if (flow_.Remaining() < height) return;  // a summary that fills its page goes without
    // Place reserves the space now, but the lambda paints only when the page is painted, after
    // Heading has set every section's page.
    const double top = flow_.Place(height);
    const double left = flow_.Body().left(), right = flow_.Body().right();
    // The shared vector is captured by value, so it outlives the composer.
    flow_.Add([=, sections = sections_](QPainter& painter) {
      painter.setPen(Qt::black);
      painter.setFont(FontOf(TFace::Subheading));
      painter.drawText(QPointF(left, top + MetricsOf(TFace::Subheading).ascent()), QStringLiteral("Contents"));
      const QFontMetricsF& m = MetricsOf(TFace::Body);
      painter.setFont(FontOf(TFace::Body));
      double y = top + captionH;
      for (const TSection& section : *sections) {
        // Pages are stored 0-based and shown from 1.
        const QString page = QStringLiteral("page %1").arg(section.Page + 1);
        painter.drawText(QPointF(left + 0.1 * kDpi, y + m.ascent()), QString::fromUtf8(section.Title));
        painter.drawText(QPointF(right - m.horizontalAdvance(page), y + m.ascent()), page);
        y += line;
      }
    });
  }

  // Gives, for example, "; layer 3, 10.00 to 15.00" followed by the length unit, or an empty
  // string when neither layer nor depth is known.
  QString Where(const RunMessage& m) const {
    QString where;
    if (m.layer > 0) where += QStringLiteral("; layer %1").arg(m.layer);
    if (m.hasDepth)
      where += QStringLiteral(", %1 to %2 %3").arg(Num(m.depthFrom, dec_.length), Num(m.depthTo, dec_.length), L());
    return where;
  }

  void Input() {
    Heading(kInput);
    const double ratio = InputValueOf(r_, "RATIO");
    // A bell needs a ratio whose integer part is not 0 and that is not exactly 1: 2.5 gives a
    // bell, while 0.5 and 1 do not.
    const bool bell = static_cast<int>(ratio) != 0 && ratio != 1;
    std::vector<std::pair<QString, QString>> shaft = {
        {QStringLiteral("Trial stem diameters"),
         QStringLiteral("%1 to %2, in steps of %3")
             .arg(Diameter(InputValueOf(r_, "DSTART")), Diameter(InputValueOf(r_, "DIALIM")),
                  r_.input.si ? QStringLiteral("0.152 m") : QStringLiteral("0.50 ft"))},
        {QStringLiteral("Bell"), bell ? QStringLiteral("base %1 times the stem diameter, wall at %2\u00b0 from the "
                                                       "vertical")
                                            .arg(InputNum(ratio), InputNum(InputValueOf(r_, "BELANGL")))
                                      : QStringLiteral("none (straight shaft)")},
        {QStringLiteral("Top portion without side resistance"), Length(InputValueOf(r_, "TOPLENG"))},
        {QStringLiteral("Bottom portion without side resistance"), Length(InputValueOf(r_, "BS"))},
        {QStringLiteral("Modulus of the shaft Ec"),
         InputNum(InputValueOf(r_, "Ec")) + " " + UnitText(r_.input.si ? "kN/m^2" : "lb/in^2")},
        {QStringLiteral("End bearing in sand"), InputValueOf(r_, "IEBS") == 1
                                                    ? QStringLiteral("reduced for large bases and shallow depths")
                                                    : QStringLiteral("full at any depth")},
        {QStringLiteral("Depth increment of the report"), Length(InputValueOf(r_, "DZ"))},
    };
    Pairs(QStringLiteral("Drilled shaft"), shaft);
    std::vector<std::pair<QString, QString>> site = {
        {QStringLiteral("Depth of the water table"), Length(InputValueOf(r_, "WTD"))},
        {QStringLiteral("Number of layers"), QString::number(r_.input.layers.size())}};
    Pairs(QStringLiteral("Water table"), site);
    // The soil table and the elevation close the input section.
    SoilTable();
    Elevation();
  }

  void SoilTable() {
    auto t = std::make_shared<TTable>();
    t->Caption = QStringLiteral("Soil profile");
    t->Face = TFace::Small;
    t->Grid = true;
    const double w = flow_.Body().width();
    // Number, type and depth columns have fixed widths, and the two property columns share the
    // rest. On a 7-inch body each gets (7 - 2.79) / 2 = 2.105 inches.
    const double no = 0.3 * kDpi, type = 1.25 * kDpi, depth = 0.62 * kDpi;
    const double props = (w - no - type - 2 * depth) / 2;
    t->Widths = {no, type, depth, depth, props, props};
    t->RightAligned = {true, false, true, true, false, false};
    // Two header rows: the names, then the length unit under the depth columns.
    t->Head = {{QStringLiteral("No."), QStringLiteral("Type"), QStringLiteral("Top"), QStringLiteral("Bottom"),
                QStringLiteral("At the top of the layer"), QStringLiteral("At the bottom of the layer")},
               {QString(), QString(), QStringLiteral("(%1)").arg(L()), QStringLiteral("(%1)").arg(L()), QString(),
                QString()}};
    // Cell padding taken off every wrap width.
    const double pad = 0.13 * kDpi;
    for (const LayerInputSummary& l : r_.input.layers) {
      QStringList top, bottom;
      // The side coefficient first: it says which rule the layer follows.
      if (l.type == 1) {
        // SANDOPT of 2 or more selects β, and anything lower selects K. When both coefficients are
        // zero the cell prints as computed.
        const bool beta = LayerValue(l.coefficients, "SANDOPT") >= 2;
        const QString name = beta ? QStringLiteral("\u03b2") : QStringLiteral("K");
        const double ct = LayerValue(l.coefficients, beta ? "BETA_TOP" : "K_TOP");
        const double cb = LayerValue(l.coefficients, beta ? "BETA_BOTTOM" : "K_BOTTOM");
        const bool given = std::fabs(ct) >= 0.00001 || std::fabs(cb) >= 0.00001;
        top << name + ": " + (given ? InputNum(ct) : QStringLiteral("computed"));
        bottom << name + ": " + (given ? InputNum(cb) : QStringLiteral("computed"));
      } else if (l.type == 2 || l.type == 3) {
        // Types 2 and 3 use α, with the same both-zero rule for computed.
        const double ct = LayerValue(l.coefficients, "ALPHA_TOP"), cb = LayerValue(l.coefficients, "ALPHA_BOTTOM");
        const bool given = std::fabs(ct) >= 0.00001 || std::fabs(cb) >= 0.00001;
        top << QStringLiteral("\u03b1: ") + (given ? InputNum(ct) : QStringLiteral("computed"));
        bottom << QStringLiteral("\u03b1: ") + (given ? InputNum(cb) : QStringLiteral("computed"));
      }
      auto lines = [&](const std::vector<InputValue>& values, QStringList& out) {
        for (const InputValue& v : values) {
          // Resistance factors are shown only under LRFD, where they are used.
          if ((v.name == "RFS" || v.name == "RFB") && !Lrfd()) continue;
          if (v.name == "PHI" && (l.type == 2 || l.type == 3)) continue;  // clay never uses a friction angle
          out << PropertyLine(v, l.type);
        }
      };
      lines(l.atTop, top);
      lines(l.atBottom, bottom);
      // Each property is wrapped on its own, and the cell joins all the wrapped lines.
      auto wrapped = [&](const QStringList& in, double width) {
        QStringList out;
        for (const QString& line : in) out << Wrap(line, TFace::Small, width - pad);
        return out.join('\n');
      };
      t->Rows.push_back({QString::number(l.number), Wrap(Q(l.typeName), TFace::Small, type - pad).join('\n'),
                         Num(l.top, dec_.length), Num(l.bottom, dec_.length), wrapped(top, props),
                         wrapped(bottom, props)});
    }
    AddTable(flow_, t);
  }

  // The design shaft drawn in its profile as the elevation view draws a
  // shaft; without a design shaft, the shaft the view shows (the smallest
  // trial diameter to the proposed length or the bottom of the profile).
  void Elevation() {
    // Without the project read there is no layer grid to draw.
    if (!s_.ProjectRead) return;
    const double captionH = MetricsOf(TFace::Subheading).lineSpacing() * 1.2;
    const double noteH = 1.6 * MetricsOf(TFace::Small).lineSpacing();
    const double minimum = 2.6 * kDpi, maximum = 5.5 * kDpi;
    // Starts a new page when even the 2.6-inch minimum picture does not fit.
    if (flow_.Remaining() < captionH + minimum + noteH) flow_.BreakPage();
    // The picture takes the space that is left, clamped to 2.6–5.5 inches: with 8 inches left
    // after the caption and note it is 5.5 inches.
    const double pictureH = std::clamp(flow_.Remaining() - captionH - noteH, minimum, maximum);
    const double top = flow_.Place(captionH + pictureH + noteH);
    const double left = flow_.Body().left();
    const double width = flow_.Body().width();
    // Shared so that the paint lambda keeps the geometry alive after this method returns.
    auto geometry = std::make_shared<app::TElevationGeometry>();
    const app::TProgramData& data = s_.Project.Data();
    QString note;
    // With a design shaft the drawing uses its diameter and length with the project's bell ratio
    // and angle; without one, Build chooses the shaft from the project data.
    if (DesignRow() != nullptr) {
      const MostEfficientShaft& m = *r_.mostEfficient;
      geometry->Build(m.stemDiameter, m.length, data.RATIO, data.BELANGL,
                      app::TElevationGeometry::LayersOf(s_.Project.LayerGrid()));
      note = QStringLiteral("The design shaft: %1 diameter, %2 long.").arg(Diameter(m.stemDiameter), Length(m.length));
    } else {
      geometry->Build(data, s_.Project.LayerGrid());
      note = QStringLiteral("No design shaft: the smallest trial diameter, %1, is drawn %2 long.")
                 .arg(Diameter(static_cast<double>(geometry->Diameter())),
                      Length(static_cast<double>(geometry->ShaftLength())));
    }
    flow_.Add([=](QPainter& painter) {
      painter.setPen(Qt::black);
      painter.setFont(FontOf(TFace::Subheading));
      painter.drawText(QPointF(left, top + MetricsOf(TFace::Subheading).ascent()),
                       QStringLiteral("Elevation of the shaft in the soil profile"));
      const QRect area(static_cast<int>(left), static_cast<int>(top + captionH), static_cast<int>(width),
                       static_cast<int>(pictureH));
      // The Small font is set first because the view measures its labels with the painter's font.
      painter.save();
      painter.setFont(FontOf(TFace::Small));
      // A scale of kDpi / 96 turns one screen pixel of the view into kDpi / 96 page dots, so the
      // view's 4-pixel label indent becomes 4/96 inch.
      window::PaintElevationView(painter, area, *geometry, {}, kDpi / 96.0);
      painter.restore();
      painter.setPen(QPen(Qt::black, 0.008 * kDpi));
      painter.setBrush(Qt::NoBrush);
      // The frame is drawn after the view, over its edges.
      painter.drawRect(area);
      painter.setFont(FontOf(TFace::Small));
      painter.drawText(QPointF(left, top + captionH + pictureH + 0.4 * MetricsOf(TFace::Small).lineSpacing() +
                                         MetricsOf(TFace::Small).ascent()),
                       note);
    });
  }

  void Capacity() {
    Heading(kCapacity);
    const bool lrfd = Lrfd(), uplift = Uplift();
    QStringList legend = {QStringLiteral("QS: ultimate side resistance"),
                          uplift ? QStringLiteral("WT: weight of the shaft less its buoyancy (uplift)")
                                 : QStringLiteral("QB: ultimate base resistance"),
                          QStringLiteral("QU: total ultimate resistance")};
    if (lrfd)
      legend << QStringLiteral("LRFD QS: side resistance with the LRFD resistance factors")
             << (uplift ? QStringLiteral("WT: the weight of the shaft, unfactored")
                        : QStringLiteral("LRFD QB: base resistance with the LRFD resistance factor"))
             << QStringLiteral("LRFD QU: total capacity with the LRFD resistance factors");
    else
      legend << QStringLiteral("QBD: allowable load with the factor of safety on the base resistance only")
             << QStringLiteral("QDN: allowable load with the factors of safety on side and base resistance")
             << QStringLiteral("QU/VOLUME: total ultimate resistance per volume of concrete");
    // The legend explains only the columns that this run's modes show.
    Paragraph(legend.join(QStringLiteral("; ")) + QStringLiteral("."));
    Paragraph(QStringLiteral("One row for every foot of shaft length, as computed%1; the design shaft is in bold.")
                  .arg(LengthMode() ? QStringLiteral(" (the text report interpolates them at the depth increment)")
                                    : QString()));
    const QString f = QStringLiteral("(%1)").arg(F());
    const std::vector<QString> names =
        lrfd ? std::vector<QString>{QStringLiteral("LENGTH"), QStringLiteral("VOLUME"), QStringLiteral("QS"),
                                    uplift ? QStringLiteral("WT") : QStringLiteral("QB"), QStringLiteral("QU"),
                                    QStringLiteral("LRFD QS"), uplift ? QStringLiteral("WT") : QStringLiteral("LRFD QB"),
                                    QStringLiteral("LRFD QU")}
             : std::vector<QString>{QStringLiteral("LENGTH"), QStringLiteral("VOLUME"), QStringLiteral("QS"),
                                    uplift ? QStringLiteral("WT") : QStringLiteral("QB"), QStringLiteral("QU"),
                                    QStringLiteral("QBD"), QStringLiteral("QDN"), QStringLiteral("QU/VOLUME")};
    const std::vector<QString> units = {QStringLiteral("(%1)").arg(L()),
                                        QStringLiteral("(%1)").arg(UnitText(r_.units.volume)),
                                        f, f, f, f, f,
                                        lrfd ? f : QStringLiteral("(%1)").arg(UnitText(r_.units.perVolume))};
    // The design shafts of every diameter come before the per-diameter tables.
    Overview();
    // One column width for every diameter: the tables line up page after page.
    const double w = flow_.Body().width() / 8;
    for (const DiameterResult& d : r_.diameters) {
      auto t = std::make_shared<TTable>();
      t->Caption = QStringLiteral("Trial diameter %1 (base %2)").arg(Diameter(d.stemDiameter), Diameter(d.baseDiameter));
      // The subheading already prints the caption above the table's first page.
      t->CaptionOnFirstPage = false;
      t->Head = {names, units};
      t->Widths.assign(8, w);
      t->RightAligned.assign(8, true);
      t->Rows.reserve(d.rows.size());
      t->Bold.assign(d.rows.size(), false);
      for (size_t i = 0; i < d.rows.size(); ++i) {
        const CapacityRowResult& row = d.rows[i];
        // The last column is LRFD QU in load decimals under LRFD, or QU per volume in its own
        // decimals under ASD.
        const double last = lrfd ? row.totalReduced : row.totalPerVolume;
        t->Rows.push_back({Num(row.length, dec_.length), Num(row.volume, dec_.volume), Num(row.side, dec_.load),
                           Num(row.tip, dec_.load), Num(row.total, dec_.load),
                           Num(lrfd ? row.sideReduced : row.totalBaseFactor, dec_.load),
                           Num(lrfd ? row.tipReduced : row.totalReduced, dec_.load),
                           Num(last, lrfd ? dec_.load : dec_.perVolume)});
        // Only the design row is bold.
        if (static_cast<int>(i) == d.designRow) t->Bold[i] = true;
      }
      // With less than two inches left, the table starts on a new page together with its
      // subheading.
      if (flow_.Remaining() < 2.0 * kDpi) flow_.BreakPage();
      Subheading(t->Caption);
      if (d.designRow >= 0 && d.designRow < static_cast<int>(d.rows.size()))
        Paragraph(QStringLiteral("Design shaft (in bold): %1 long.")
                      .arg(Length(d.rows[static_cast<size_t>(d.designRow)].length)));
      else
        Paragraph(LengthMode() ? QStringLiteral("No design shaft.")
                               : QStringLiteral("No design shaft: no shaft of this diameter in the profile carries "
                                                "the design load."));
      // A diameter with no rows gets its subheading and a note, but no table.
      if (t->Rows.empty()) {
        Paragraph(QStringLiteral("No capacity row: the profile is too short for the tip zone of this diameter."));
        continue;
      }
      AddTable(flow_, t);
    }
  }

  // The design shaft of every trial diameter in one table.
  void Overview() {
    auto t = std::make_shared<TTable>();
    t->Caption = QStringLiteral("Design shafts of the trial diameters");
    t->Face = TFace::Small;
    t->Head = {{QStringLiteral("Diameter"), QStringLiteral("Base"), QStringLiteral("Length"), QStringLiteral("Volume"),
                QStringLiteral("QU"), ReducedName(), QStringLiteral("Tip layer"), QStringLiteral("Load-settlement")},
               {QStringLiteral("(%1)").arg(L()), QStringLiteral("(%1)").arg(L()), QStringLiteral("(%1)").arg(L()),
                QStringLiteral("(%1)").arg(UnitText(r_.units.volume)), QStringLiteral("(%1)").arg(F()),
                QStringLiteral("(%1)").arg(F()), QString(), QString()}};
    t->RightAligned = {true, true, true, true, true, true, true, false};
    int designIndex = -1;
    // designIndex stays -1 when the report has no design shaft, so no row is bold.
    DesignRow(&designIndex);
    for (size_t i = 0; i < r_.diameters.size(); ++i) {
      const DiameterResult& d = r_.diameters[i];
      if (d.designRow >= 0 && d.designRow < static_cast<int>(d.rows.size())) {
        const CapacityRowResult& row = d.rows[static_cast<size_t>(d.designRow)];
        t->Rows.push_back({Num(d.stemDiameter, dec_.diameter), Num(d.baseDiameter, dec_.diameter),
                           Num(row.length, dec_.length), Num(row.volume, dec_.volume), Num(row.total, dec_.load),
                           Num(row.totalReduced, dec_.load), QString::number(d.tipLayer),
                           SettlementMethodText(d.settlementMethod)});
      } else {
        // Diameters without a design row still get a row, with "none" in the length column.
        t->Rows.push_back({Num(d.stemDiameter, dec_.diameter), Num(d.baseDiameter, dec_.diameter),
                           QStringLiteral("none"), QString(), QString(), QString(), QString(), QString()});
      }
      t->Bold.push_back(static_cast<int>(i) == designIndex);
    }
    AddTable(flow_, t);
    if (designIndex >= 0) Paragraph(QStringLiteral("The design shaft of the report is in bold."));
  }

  // "t-z" reads as t-z curves, an empty name as none, and any other name is followed by " method".
  static QString SettlementMethodText(const std::string& method) {
    if (method == "t-z") return QStringLiteral("t-z curves");
    if (method.empty()) return QStringLiteral("none");
    return Q(method) + QStringLiteral(" method");
  }

  // Graphs, two to a page.
  struct TGraphItem {
    QString Caption;
    // Points into kept_, which outlives the paint calls.
    const TGraphPlot* Plot;
  };

  // Builds the list of graphs first and places them afterwards. Every plot is a copy held in
  // kept_, so added load tests and activated curves change only the copies. The pointers in the
  // paint lambdas stay valid for as long as TReport keeps those copies.
  void Graphs() {
    const app::TResultGraphs& graphs = s_.Graphs;
    // Without bounds only the trend load-settlement graph is drawn; with bounds the upper and
    // lower graphs are added, plus the combined one when there is a design shaft.
    const bool bounds = s_.Project.Data().SettlementBounds != 0;
    // The load tests are drawn on every load-settlement graph.
    auto settlement = [&](std::unique_ptr<TGraphPlot> graph) {
      for (const TMeasuredCurve& m : s_.Measured) AddMeasuredCurve(*graph, m);
      return graph;
    };
    int design = -1;
    DesignRow(&design);
    const QString reduced = Lrfd() ? QStringLiteral("factored (LRFD)") : QStringLiteral("allowable (ASD)");
    std::vector<TGraphItem> items = {
        {QStringLiteral("Ultimate total capacity versus depth, every trial diameter"), Keep(CopyGraph(graphs.pltTotal))},
        {QStringLiteral("Design total capacity versus depth, %1, every trial diameter").arg(reduced),
         Keep(CopyGraph(graphs.FSpltTotal))}};
    // The combined graphs need the design diameter's index to pick one curve from each of skin,
    // tip and total.
    if (design >= 0) {
      const QString dia = Diameter(r_.diameters[static_cast<size_t>(design)].stemDiameter);
      auto ultimate = DiameterGraph(graphs.pltCombine, {&graphs.pltSkin, &graphs.pltTip, &graphs.pltTotal}, design);
      ultimate->GraphTitle = QStringLiteral("Design diameter %1").arg(dia).toStdString();
      auto factored =
          DiameterGraph(graphs.pltCombineD, {&graphs.FSpltSkin, &graphs.FSpltTip, &graphs.FSpltTotal}, design);
      factored->GraphTitle = ultimate->GraphTitle;
      items.push_back({QStringLiteral("Combined ultimate capacity versus depth of the design diameter, %1").arg(dia),
                       Keep(std::move(ultimate))});
      items.push_back(
          {QStringLiteral("Combined %1 capacity versus depth of the design diameter, %2").arg(reduced, dia),
           Keep(std::move(factored))});
    }
    items.push_back({bounds ? QStringLiteral("Load versus settlement, trend (averaged) curves, every trial diameter")
                            : QStringLiteral("Load versus settlement, every trial diameter"),
                     Keep(settlement(CopyGraph(graphs.pltAxial)))});
    if (bounds) {
      items.push_back({QStringLiteral("Load versus settlement, upper-bound curves, every trial diameter"),
                       Keep(settlement(CopyGraph(graphs.pltUpper)))});
      items.push_back({QStringLiteral("Load versus settlement, lower-bound curves, every trial diameter"),
                       Keep(settlement(CopyGraph(graphs.pltLower)))});
      if (design >= 0) {
        const QString dia = Diameter(r_.diameters[static_cast<size_t>(design)].stemDiameter);
        auto combined = DiameterGraph(graphs.pltCombinedSettle,
                                      {&graphs.pltAxial, &graphs.pltUpper, &graphs.pltLower}, design);
        combined->GraphTitle = QStringLiteral("Design diameter %1").arg(dia).toStdString();
        items.push_back(
            {QStringLiteral("Load versus settlement of the design diameter, %1: trend, upper and lower bound").arg(dia),
             Keep(settlement(std::move(combined)))});
      }
    }
    // Curves are activated once every copy exists and before any scene is built from them.
    for (const auto& graph : kept_) plot::ActivateCurves(*graph);

    Heading(kGraphs);
    // Two graphs to a page, the first page's under the heading too: every
    // graph takes half of what the heading leaves.
    const double captionH = MetricsOf(TFace::Subheading).lineSpacing() * 1.3;
    const double gap = 0.15 * kDpi;
    // Computed once from the space under the heading, so each slot is exactly half of that space:
    // with 9 inches left, each slot is 4.5 inches and each graph is 4.5 inches less the caption
    // and gap.
    const double graphH = flow_.Remaining() / 2 - captionH - gap;
    for (const TGraphItem& item : items) {
      const double top = flow_.Place(captionH + graphH + gap);
      const QSize pixels(static_cast<int>(flow_.Body().width()), static_cast<int>(graphH));
      auto scene = std::make_shared<plot::TPlotScene>();
      // A graph whose values cannot be scaled leaves a line of text in its place, and still takes
      // up its full slot.
      if (!plot::StandaloneScene(*item.Plot, pixels, static_cast<int>(kDpi), *scene)) {
        const QString caption = item.Caption;
        const double left = flow_.Body().left();
        flow_.Add([=](QPainter& painter) {
          painter.setFont(FontOf(TFace::Body));
          painter.setPen(Qt::black);
          painter.drawText(QPointF(left, top + MetricsOf(TFace::Body).ascent()),
                           caption + QStringLiteral(": its values are too large or too small to scale."));
        });
        continue;
      }
      scene->PrinterPatterns = true;
      const QString caption = item.Caption;
      const double left = flow_.Body().left();
      const TGraphPlot* graph = item.Plot;
      flow_.Add([=](QPainter& painter) {
        painter.setPen(Qt::black);
        painter.setFont(FontOf(TFace::Subheading));
        painter.drawText(QPointF(left, top + MetricsOf(TFace::Subheading).ascent()), caption);
        painter.save();
        // PaintPlot draws from the origin, so the painter is moved to the graph's corner and
        // restored afterwards.
        painter.translate(left, top + captionH);
        plot::PaintPlot(painter, *graph, *scene);
        painter.restore();
      });
    }
  }

  // Takes ownership and hands out the raw pointer that the paint lambdas use.
  const TGraphPlot* Keep(std::unique_ptr<TGraphPlot> graph) {
    kept_.push_back(std::move(graph));
    return kept_.back().get();
  }

  void Messages() {
    // The section stays on the same page when 3 inches are left.
    Heading(kMessages, 3 * kDpi);
    if (r_.messages.empty()) {
      Paragraph(QStringLiteral("The run raised no warning and no error."));
      return;
    }
    Paragraph(QStringLiteral("Every warning and error of the run. A message repeated at consecutive depth steps of "
                             "one layer and diameter is given once, with its depth range and the number of steps."));
    auto t = std::make_shared<TTable>();
    t->Face = TFace::Small;
    t->Grid = true;
    const double w = flow_.Body().width();
    // Five fixed columns, with the message column taking the rest: 7 - 3.55 = 3.45 inches on a
    // 7-inch body.
    const double kind = 0.6 * kDpi, layer = 0.45 * kDpi, depths = 1.25 * kDpi, dia = 0.8 * kDpi, steps = 0.45 * kDpi;
    const double text = w - kind - layer - depths - dia - steps;
    t->Widths = {kind, text, layer, depths, dia, steps};
    t->RightAligned = {false, false, true, true, true, true};
    t->Head = {{QStringLiteral("Kind"), QStringLiteral("Message"), QStringLiteral("Layer"), QStringLiteral("Depths"),
                QStringLiteral("Diameter"), QStringLiteral("Steps")},
               {QString(), QString(), QString(), QStringLiteral("(%1)").arg(L()), QStringLiteral("(%1)").arg(L()),
                QString()}};
    if (L().isEmpty()) t->Head.pop_back();  // the data file was not read: no units
    for (const RunMessage& m : r_.messages) {
      const bool error = m.severity == RunMessage::Severity::Error;
      // En dashes stand for a missing layer, depth, diameter or step count; the step count is
      // shown only with depths.
      t->Rows.push_back({error ? QStringLiteral("error") : QStringLiteral("warning"),
                         Wrap(Q(m.text).simplified(), TFace::Small, text - 0.13 * kDpi).join('\n'),
                         m.layer > 0 ? QString::number(m.layer) : QStringLiteral("\u2013"),
                         m.hasDepth ? Num(m.depthFrom, dec_.length) + QStringLiteral(" to ") + Num(m.depthTo, dec_.length)
                                    : QStringLiteral("\u2013"),
                         m.diameterIndex >= 0 ? Num(m.diameter, dec_.diameter) : QStringLiteral("\u2013"),
                         m.hasDepth ? QString::number(m.count) : QStringLiteral("\u2013")});
      // Error rows are bold.
      t->Bold.push_back(error);
    }
    AddTable(flow_, t);
  }

  void Notes() {
    Heading(kNotes, 3 * kDpi);
    for (const std::string& p : GeneralNotes(r_)) Paragraph(Q(p));
    Subheading(QStringLiteral("Side and tip resistance, layer by layer"));
    for (const TMethodNote& note : LayerNotes(r_)) {
      // A note heading starts a new page unless three body lines fit after it.
      if (flow_.Remaining() < 3 * MetricsOf(TFace::Body).lineSpacing()) flow_.BreakPage();
      AddText(flow_, Q(note.Heading), TFace::BodyBold, 0, 0.02 * kDpi);
      for (const std::string& p : note.Paragraphs) Paragraph(Q(p), 0.2 * kDpi);
    }
    const std::vector<TMethodNote> settlement = SettlementNotes(r_);
    // Without settlement notes the subheading is left out.
    if (!settlement.empty()) {
      Subheading(QStringLiteral("Load-settlement"));
      for (const TMethodNote& note : settlement) {
        if (flow_.Remaining() < 3 * MetricsOf(TFace::Body).lineSpacing()) flow_.BreakPage();
        AddText(flow_, Q(note.Heading), TFace::BodyBold, 0, 0.02 * kDpi);
        for (const std::string& p : note.Paragraphs) Paragraph(Q(p), 0.2 * kDpi);
      }
    }
  }

  // The source and its results are referenced, not copied, so both must outlive the composer.
  const TReportSource& s_;
  const RunResults& r_;
  TFlow& flow_;
  TDecimals dec_;
  // Shared with the contents on the summary page, which is painted after
  // every section has its page.
  std::shared_ptr<std::vector<TSection>> sections_ = std::make_shared<std::vector<TSection>>();

 public:
  // Public so that TReport can take the graphs once Compose is done.
  std::vector<std::unique_ptr<TGraphPlot>> kept_;
};

}  // namespace

// Everything PaintPage needs after construction: the pages of paint calls, the paper size, the
// header and footer texts, and the graphs that those calls draw.
struct TReport::TPages {
  std::vector<TPage> Pages;
  QSizeF Paper;  // dots
  QString Title, FileName, Program, RunTime;
  // Kept with the pages because the pages' paint calls hold raw pointers into these graphs.
  std::vector<std::unique_ptr<TGraphPlot>> Graphs;  // the graphs made for the report
};

TReport::TReport(const TReportSource& source, TPaper paper) : paper_(paper), pages_(std::make_unique<TPages>()) {
  const QSizeF inches = PaperInches(paper);
  // Paper size in dots, for example 8.5 × 11 inches times kDpi for Letter.
  pages_->Paper = QSizeF(inches.width() * kDpi, inches.height() * kDpi);
  // On Letter the body is 7 inches wide and 11 - 0.95 - 0.9 = 9.15 inches high.
  const QRectF body(kMarginX, kBodyTop, pages_->Paper.width() - 2 * kMarginX,
                    pages_->Paper.height() - kBodyTop - kBodyBottomGap);
  TFlow flow(body);
  TComposer composer(source, flow);
  composer.Compose();
  // The pages are taken only after Compose, when every section has its page for the contents.
  pages_->Pages = std::move(flow.Pages());
  // The graph copies move with the pages, so the pointers captured by the paint calls stay valid.
  pages_->Graphs = std::move(composer.kept_);
  const RunResults& r = source.Run.results;
  pages_->Title = r.inputRead ? Q(r.input.title).simplified() : QString();
  pages_->FileName = Q(source.DataFile.filename().string());
  pages_->Program = Q(source.Program);
  pages_->RunTime = RunTimeText(source.Run);
}

TReport::~TReport() = default;

int TReport::PageCount() const { return static_cast<int>(pages_->Pages.size()); }

void TReport::PaintPage(QPainter& painter, int index) const {
  // An index out of range paints nothing.
  if (index < 0 || index >= PageCount()) return;
  // The graphs and the elevation write their figures with the user's
  // decimal separator on the screen; the report keeps the period of the
  // run's report and tables, in the application as in korven report.
  struct TPeriod {
    // The saved separator is restored when period leaves scope, on every return from this method.
    char saved = UserDecimalSeparator();
    TPeriod() { SetUserDecimalSeparator('.'); }
    ~TPeriod() { SetUserDecimalSeparator(saved); }
  } period;
  const double w = pages_->Paper.width(), h = pages_->Paper.height();
  painter.save();
  painter.fillRect(QRectF(0, 0, w, h), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);

  // Header: the project's title and the data file; footer: the program, the
  // time of the run and the page number.
  const QFont small = FontOf(TFace::Small);
  const QFontMetricsF& m = MetricsOf(TFace::Small);
  painter.setFont(small);
  painter.setPen(Qt::black);
  const double left = kMarginX, right = w - kMarginX;
  const double headerBase = kHeaderTop + m.ascent();
  const double nameWidth = m.horizontalAdvance(pages_->FileName);
  // The title is cut with an ellipsis so that it ends 0.3 inch before the file name at the right
  // margin.
  const QString title = m.elidedText(pages_->Title, Qt::ElideRight, right - left - nameWidth - 0.3 * kDpi);
  painter.drawText(QPointF(left, headerBase), title);
  painter.drawText(QPointF(right - nameWidth, headerBase), pages_->FileName);
  const double rule = 0.006 * kDpi;
  painter.fillRect(QRectF(left, headerBase + m.descent() + 0.04 * kDpi, right - left, rule), Qt::black);

  const double footerBase = h - kFooterGap;
  painter.fillRect(QRectF(left, footerBase - m.ascent() - 0.06 * kDpi, right - left, rule), Qt::black);
  painter.drawText(QPointF(left, footerBase), pages_->Program);
  const double runWidth = m.horizontalAdvance(pages_->RunTime);
  // The run time is centred between the margins.
  painter.drawText(QPointF((left + right - runWidth) / 2, footerBase), pages_->RunTime);
  const QString page = QStringLiteral("page %1 of %2").arg(index + 1).arg(PageCount());
  painter.drawText(QPointF(right - m.horizontalAdvance(page), footerBase), page);

  // Items paint in the order the flow added them, after the header and footer.
  for (const auto& item : pages_->Pages[static_cast<size_t>(index)].Items) item(painter);
  painter.restore();
}

}  // namespace korven::report
