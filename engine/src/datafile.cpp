#include "datafile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "text.h"

namespace korven {

DataFileError::DataFileError(int line, int item, const std::string& message)
    : std::runtime_error(message), line_(line), item_(item) {}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string quoted(std::string_view word) {
  constexpr size_t kShown = 24;
  std::string shown;
  for (char c : word.substr(0, kShown)) {
    unsigned char u = static_cast<unsigned char>(c);
    shown.push_back(u < 32 || u >= 127 ? '?' : c);
  }
  if (word.size() > kShown) shown += "...";
  return "\"" + shown + "\"";
}

// A word of the file with its place: line number and position on the line, both 1-based.
struct Word {
  std::string_view text;
  int line = 0;
  int item = 0;
};

// Line-oriented list reading: every read starts on a fresh line.
class ListReader {
 public:
  explicit ListReader(std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      if (end == text.size()) break;
      start = end + 1;
    }
    // A final line break does not open another line.
    if (!lines_.empty() && lines_.back().empty() && !text.empty() && text.back() == '\n') lines_.pop_back();
  }

  bool atEnd() const { return next_ >= lines_.size(); }
  int nextLineNumber() const { return static_cast<int>(next_) + 1; }

  std::string_view takeLine() { return atEnd() ? std::string_view() : lines_[next_++]; }
  std::string_view peekLine() const { return atEnd() ? std::string_view() : lines_[next_]; }

  // Takes `count` words starting on the next line; `what` names the values for messages.
  std::vector<Word> read(int count, const std::string& what) {
    std::vector<Word> words;
    while (static_cast<int>(words.size()) < count) {
      if (atEnd()) {
        throw DataFileError(nextLineNumber(), static_cast<int>(words.size()) + 1,
                            "Line " + std::to_string(nextLineNumber()) + ": the file ends where " + what +
                                " was expected (" + std::to_string(words.size()) + " of " +
                                std::to_string(count) + " values found).");
      }
      int lineNo = nextLineNumber();
      std::string_view line = lines_[next_++];
      int item = 0;
      size_t i = 0;
      while (i < line.size() && static_cast<int>(words.size()) < count) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && !isBlank(line[j])) ++j;
        words.push_back(Word{line.substr(i, j - i), lineNo, ++item});
        i = j;
      }
      // What follows the last value a group needs on its line is skipped;
      // the caller is told, since a line too many or too few above shifts
      // every value that follows.
      for (size_t j = i; j < line.size();) {
        while (j < line.size() && isBlank(line[j])) ++j;
        if (j >= line.size()) break;
        const size_t start = j;
        while (j < line.size() && !isBlank(line[j])) ++j;
        skipped_.push_back({Word{line.substr(start, j - start), lineNo, ++item}, what});
      }
    }
    return words;
  }

  struct Skipped {
    Word word;
    std::string after;  // the values read before it
  };
  const std::vector<Skipped>& skipped() const { return skipped_; }

 private:
  std::vector<std::string_view> lines_;
  size_t next_ = 0;
  std::vector<Skipped> skipped_;
};

[[noreturn]] void badValue(const Word& w, const std::string& name, const std::string& why) {
  throw DataFileError(w.line, w.item,
                      "Line " + std::to_string(w.line) + ", value " + std::to_string(w.item) + " (" +
                          quoted(w.text) + "): " + name + " " + why);
}

// Why a word is not a number; a decimal comma ("2,5") gets a hint.
std::string notANumber(const Word& w, const char* why) {
  if (w.text.find(',') == std::string_view::npos) return why;
  return std::string(why, std::string_view(why).size() - 1) + "; use \".\" as the decimal point, not \",\".";
}

// Whether a plain decimal number whose float conversion is out of range is
// too large (its first non-zero digit stands at 10^0 or above) rather than
// too small. Neither the digits nor the exponent are converted, so a line of
// a million digits or an exponent beyond any integer type is judged right.
bool beyondOne(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool nonZero = false, point = false;
  long long power = 0;  // power of ten of the first non-zero digit of the mantissa
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      point = true;
    } else if (!point) {
      if (nonZero) ++power;
      else if (c != '0') nonZero = true;
    } else if (!nonZero) {
      --power;
      if (c != '0') nonZero = true;
    }
  }
  if (!nonZero) return false;
  long long exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    for (; i < text.size(); ++i)
      if (exponent < 1000000000000LL) exponent = exponent * 10 + (text[i] - '0');
    if (negative) exponent = -exponent;
  }
  return power + exponent >= 0;
}

float toReal(const Word& w, const std::string& name) {
  std::string text(w.text);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  for (char& c : text)
    if (c == 'd' || c == 'D') c = 'e';
  // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
  size_t first = (!text.empty() && text[0] == '-') ? 1 : 0;
  bool plain = first < text.size() && (std::isdigit(static_cast<unsigned char>(text[first])) || text[first] == '.');
  float value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (!plain || res.ec == std::errc::invalid_argument || res.ptr != text.data() + text.size())
    badValue(w, name, notANumber(w, "must be a number."));
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow to zero is harmless; overflow is not, whatever the number of
    // digits or the size of the exponent.
    if (beyondOne(text)) badValue(w, name, "is too large.");
    value = 0;
  }
  return value;
}

int toInteger(const Word& w, const std::string& name) {
  std::string_view text = w.text;
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  long long value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec == std::errc::invalid_argument || res.ptr != text.data() + text.size() || text.empty())
    badValue(w, name, notANumber(w, "must be a whole number."));
  if (res.ec == std::errc::result_out_of_range || value > std::numeric_limits<int>::max() ||
      value < std::numeric_limits<int>::min())
    badValue(w, name, "is too large.");
  return static_cast<int>(value);
}

// Where a value of a property row goes.
enum class Slot { Nc, Gamma, Phi, Cu, Blows, Tranlm, Qbmax, Rfs, Rfb, Qur, Qucon, Cs, Disct, Bds, El, Rqd, Iface, Slump, Delta, Nu, Coef };

struct Field {
  const char* name;
  Slot slot;
};

const std::vector<Field>& rowFields(int type) {
  static const std::vector<Field> soil = {{"NC", Slot::Nc},       {"GAMMA", Slot::Gamma},   {"PHI", Slot::Phi},
                                          {"CU", Slot::Cu},       {"BLOWS", Slot::Blows},   {"TRANLM", Slot::Tranlm},
                                          {"QBMAX", Slot::Qbmax}, {"RFS", Slot::Rfs},       {"RFB", Slot::Rfb}};
  static const std::vector<Field> strongRock = {
      {"QUR", Slot::Qur},   {"QUCON", Slot::Qucon}, {"CS", Slot::Cs},       {"DISCT", Slot::Disct},
      {"BDS", Slot::Bds},   {"TRANLM", Slot::Tranlm}, {"EL", Slot::El},     {"RQD", Slot::Rqd},
      {"QBMAX", Slot::Qbmax}, {"RFS", Slot::Rfs},   {"RFB", Slot::Rfb}};
  static const std::vector<Field> weakRock = {
      {"QUR", Slot::Qur},   {"IFACE", Slot::Iface}, {"SLUMP", Slot::Slump}, {"DELTA", Slot::Delta},
      {"BDS", Slot::Bds},   {"TRANLM", Slot::Tranlm}, {"EL", Slot::El},     {"RQD", Slot::Rqd},
      {"QBMAX", Slot::Qbmax}, {"RFS", Slot::Rfs},   {"RFB", Slot::Rfb}};
  static const std::vector<Field> decomposed = {{"GAMMA", Slot::Gamma}, {"BLOWS", Slot::Blows}, {"NU", Slot::Nu},
                                                {"EL", Slot::El},       {"BDS", Slot::Bds},     {"TRANLM", Slot::Tranlm},
                                                {"QBMAX", Slot::Qbmax}, {"RFS", Slot::Rfs},     {"RFB", Slot::Rfb}};
  static const std::vector<Field> gravel = {{"GAMMA", Slot::Gamma},   {"BLOWS", Slot::Blows}, {"COEF", Slot::Coef},
                                            {"TRANLM", Slot::Tranlm}, {"QBMAX", Slot::Qbmax}, {"RFS", Slot::Rfs},
                                            {"RFB", Slot::Rfb}};
  static const std::vector<Field> none;
  switch (type) {
    case kSand: case kClay: case kClayShale: return soil;
    case kStrongRock: case kStrongRockBoth: return strongRock;
    case kWeakRock: return weakRock;
    case kDecomposedRock: return decomposed;
    case kGravellySand: case kGravel: return gravel;
    default: return none;
  }
}

float limitOrNone(float v) { return std::fabs(v) < 1e-10f ? kNoLimit : v; }

void readRow(ListReader& in, LayerInput& layer, LayerRow& row, const std::string& where) {
  const auto& fields = rowFields(layer.type);
  auto words = in.read(static_cast<int>(fields.size()), "the " + where);
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    const Word& w = words[i];
    std::string name = std::string(f.name) + " of " + where;
    if (f.slot == Slot::Blows || f.slot == Slot::Iface) {
      int v = toInteger(w, name);
      (f.slot == Slot::Blows ? row.blows : row.iface) = v;
      continue;
    }
    float v = toReal(w, name);
    switch (f.slot) {
      case Slot::Nc: row.nc = v; break;
      case Slot::Gamma: row.gamma = v; break;
      case Slot::Phi: row.phi = v; break;
      case Slot::Cu: row.cu = v; break;
      case Slot::Tranlm: row.tranlm = limitOrNone(v); break;
      case Slot::Qbmax: row.qbmax = limitOrNone(v); break;
      case Slot::Rfs: layer.rfs = v; break;
      case Slot::Rfb: layer.rfb = v; break;
      case Slot::Qur: row.qur = v; break;
      case Slot::Qucon: row.qucon = v; break;
      case Slot::Cs: row.cs = v; break;
      case Slot::Disct: row.disct = v; break;
      case Slot::Bds: row.bds = v; break;
      case Slot::El: row.el = v; break;
      case Slot::Rqd: row.rqd = v; break;
      case Slot::Slump: row.slump = v; break;
      case Slot::Delta: row.delta = v; break;
      case Slot::Nu: row.nu = v; break;
      case Slot::Coef: row.coef = v; break;
      case Slot::Blows: case Slot::Iface: break;
    }
  }
}

LayerInput readLayer(ListReader& in, int n) {
  LayerInput layer;
  std::string name = "layer " + std::to_string(n);
  auto head = in.read(2, "SOIL DEPTH of " + name);
  layer.soil = toReal(head[0], "SOIL of " + name);
  layer.depth = toReal(head[1], "DEPTH of " + name);
  for (int code = 1; code <= 9; ++code)
    if (layer.soil == static_cast<float>(code)) layer.type = code;
  if (layer.type == 0) badValue(head[0], "SOIL of " + name, "must be a layer type code 1 to 9.");

  readRow(in, layer, layer.top, "top row of " + name);
  readRow(in, layer, layer.bottom, "bottom row of " + name);

  if (layer.type == kSand) {
    layer.sandopt = toInteger(in.read(1, "SANDOPT of " + name)[0], "SANDOPT of " + name);
    auto c = in.read(2, "the coefficients of " + name);
    layer.top.coef = toReal(c[0], "top coefficient of " + name);
    layer.bottom.coef = toReal(c[1], "bottom coefficient of " + name);
  } else if (layer.type == kClay || layer.type == kClayShale) {
    auto c = in.read(2, "ALPHA of " + name);
    layer.top.coef = toReal(c[0], "top ALPHA of " + name);
    layer.bottom.coef = toReal(c[1], "bottom ALPHA of " + name);
  }
  return layer;
}

bool blank(std::string_view line) {
  for (char c : line)
    if (!isBlank(c)) return false;
  return true;
}

// After the layers NL declares: further layer blocks, or any other text, are
// not analysed; each gets a warning. Blank lines are nothing.
void warnAboutTheRest(ListReader& in, ProjectInput& p) {
  ListReader probe = in;
  while (!probe.atEnd() && blank(probe.peekLine())) probe.takeLine();
  if (probe.atEnd()) return;
  const int firstLine = probe.nextLineNumber();
  int blocks = 0;
  ListReader after = probe;
  try {
    for (;;) {
      readLayer(probe, p.nl + blocks + 1);
      ++blocks;
      after = probe;
      while (!probe.atEnd() && blank(probe.peekLine())) probe.takeLine();
      if (probe.atEnd()) break;
    }
  } catch (const DataFileError&) {
  }
  if (blocks > 0) {
    p.warnings.push_back("THE DATA FILE HOLDS " + std::to_string(blocks) + " MORE LAYER BLOCK" +
                         (blocks > 1 ? "S" : "") + " AFTER THE " + std::to_string(p.nl) +
                         " LAYERS THAT NL DECLARES (FROM LINE " + std::to_string(firstLine) +
                         " ON);\nTHEY ARE NOT ANALYSED.");
  }
  while (!after.atEnd() && blank(after.peekLine())) after.takeLine();
  if (!after.atEnd())
    p.warnings.push_back("THE TEXT AFTER THE LAST LAYER (FROM LINE " + std::to_string(after.nextLineNumber()) +
                         " ON) IS NOT PART OF THE PROJECT AND IS IGNORED.");
}

// The warning about the values skipped at the ends of lines, one per line.
void warnAboutSkippedValues(const std::vector<ListReader::Skipped>& skipped, ProjectInput& p) {
  for (size_t k = 0; k < skipped.size();) {
    const int line = skipped[k].word.line;
    std::string values;
    const int first = skipped[k].word.item;
    int last = first;
    std::string after = skipped[k].after;
    for (; k < skipped.size() && skipped[k].word.line == line; ++k) {
      values += (values.empty() ? "" : " ") + quoted(skipped[k].word.text);
      last = skipped[k].word.item;
    }
    for (char& c : after) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    p.warnings.push_back("LINE " + std::to_string(line) + (first == last ? ", VALUE " : ", VALUES ") +
                         std::to_string(first) + (first == last ? "" : " TO " + std::to_string(last)) + " (" +
                         values + (first == last ? ") IS SKIPPED: IT FOLLOWS" : ") ARE SKIPPED: THEY FOLLOW") + " THE LAST VALUE OF " +
                         after + ".\nEACH GROUP OF VALUES STARTS ON A NEW LINE; A LINE MISSING OR REPEATED ABOVE " +
                         "SHIFTS THE VALUES THAT FOLLOW.");
  }
}

// The first line that ends with a carriage return alone in a text whose
// other lines end with a line feed; 0 when there is none.
int mixedLineEnd(std::string_view text) {
  int line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
    else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] != '\n') return line;
  }
  return 0;
}

}  // namespace

bool hasCarriageReturnLineEnds(std::string_view text) {
  size_t loneCR = 0, lineFeeds = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++lineFeeds;
    else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] != '\n') ++loneCR;
  }
  return loneCR > lineFeeds;
}

ProjectInput readDataFile(std::string_view text) {
  text = withoutByteOrderMark(text);
  if (text.empty()) throw DataFileError(1, 0, "The data file is empty.");
  if (text.find('\0') != std::string_view::npos)
    throw DataFileError(1, 0, "The data file is not a text file (it holds binary data).");
  // Lines ended by a carriage return alone would read as one single line.
  if (hasCarriageReturnLineEnds(text))
    throw DataFileError(1, 0,
                        "The lines of the data file end with a carriage return alone (CR line ends); "
                        "the file must have CR LF or LF line ends.");
  // A few such lines among others would shift every value after them.
  if (const int line = mixedLineEnd(text))
    throw DataFileError(line, 0,
                        "Line " + std::to_string(line) +
                            " of the data file ends with a carriage return alone while other lines end with a "
                            "line feed (mixed line ends); the file must have CR LF or LF line ends throughout.");

  ListReader in(text);
  ProjectInput p;
  std::string_view title = in.takeLine();
  p.title = std::string(firstCharacters(title, kTitleCharacters));

  p.iunit = toInteger(in.read(1, "IUNIT (line 2)")[0], "IUNIT");
  p.si = p.iunit == 2;

  auto opts = in.read(6, "IDES IUPL RUPL DZ IEBS ILRFD (line 3)");
  p.ides = toInteger(opts[0], "IDES");
  p.iupl = toInteger(opts[1], "IUPL");
  p.rupl = toReal(opts[2], "RUPL");
  p.dz = toReal(opts[3], "DZ");
  p.iebs = toInteger(opts[4], "IEBS");
  p.ilrfd = toInteger(opts[5], "ILRFD");

  auto shaft = in.read(7, "DSTART DIALIM RATIO BELANGL TOPLENG BS Ec (line 4)");
  p.dstart = toReal(shaft[0], "DSTART");
  p.dialim = toReal(shaft[1], "DIALIM");
  p.ratio = toReal(shaft[2], "RATIO");
  p.belangl = toReal(shaft[3], "BELANGL");
  p.topleng = toReal(shaft[4], "TOPLENG");
  p.bs = toReal(shaft[5], "BS");
  p.ec = toReal(shaft[6], "Ec");

  auto prof = in.read(5, "NL WTD P/DGH FST FSB (line 5)");
  p.nl = toInteger(prof[0], "NL (number of layers)");
  if (p.nl < 1 || p.nl > kMaxLayers)
    badValue(prof[0], "NL (number of layers)", "must be 1 to " + std::to_string(kMaxLayers) + ".");
  p.wtd = toReal(prof[1], "WTD");
  float third = toReal(prof[2], p.ides == 2 ? "DGH" : "P");
  (p.ides == 2 ? p.dgh : p.p) = third;
  p.fst = toReal(prof[3], "FST");
  p.fsb = toReal(prof[4], "FSB");

  for (int n = 1; n <= p.nl; ++n) p.layers.push_back(readLayer(in, n));
  warnAboutSkippedValues(in.skipped(), p);
  warnAboutTheRest(in, p);
  return p;
}

}  // namespace korven
