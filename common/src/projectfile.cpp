// Reading and writing a project as a data file, along the catalogue's
// layouts.
#include "korven/projectfile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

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
    words.reserve(static_cast<size_t>(count));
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

// A real as written: parsed to single precision, as the analysis takes it,
// and to double precision, the number as given.
Real toReal(const Word& w, const std::string& name) {
  std::string text(w.text);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  for (char& c : text)
    if (c == 'd' || c == 'D') c = 'e';
  // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
  size_t first = (!text.empty() && text[0] == '-') ? 1 : 0;
  bool plain = first < text.size() && (std::isdigit(static_cast<unsigned char>(text[first])) || text[first] == '.');
  float single = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), single, std::chars_format::general);
  if (!plain || res.ec == std::errc::invalid_argument || res.ptr != text.data() + text.size())
    badValue(w, name, notANumber(w, "must be a number."));
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow to zero is harmless; overflow is not, whatever the number of
    // digits or the size of the exponent.
    if (beyondOne(text)) badValue(w, name, "is too large.");
    single = 0;
  }
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general).ec != std::errc())
    value = single;  // below the smallest double: zero as well
  return Real(value, single);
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

void readRow(ListReader& in, Layer& layer, Row& row, const std::string& where) {
  const auto fields = rowFields(layer.SOIL);
  auto words = in.read(static_cast<int>(fields.size()), "the " + where);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& f = fields[i];
    const std::string name = std::string(f.name()) + " of " + where;
    if (f.kind == ValueKind::Integer)
      row[f.key] = toInteger(words[i], name);
    else
      row[f.key] = toReal(words[i], name);
  }
}

Layer readLayer(ListReader& in, int n) {
  Layer layer;
  std::string name = "layer " + std::to_string(n);
  auto head = in.read(2, "SOIL DEPTH of " + name);
  // The type code is read as a real and compared with the codes: 2.0 is a
  // clay too.
  const float soil = toReal(head[0], "SOIL of " + name).single();
  layer.DEPTH = toReal(head[1], "DEPTH of " + name);
  layer.SOIL = 0;
  for (int code = 1; code <= kSoilTypeCount; ++code)
    if (soil == static_cast<float>(code)) layer.SOIL = code;
  if (layer.SOIL == 0) badValue(head[0], "SOIL of " + name, "must be a layer type code 1 to 9.");

  readRow(in, layer, layer.top, "top row of " + name);
  readRow(in, layer, layer.bottom, "bottom row of " + name);

  if (layer.SOIL == kSand) {
    layer.SANDOPT = toInteger(in.read(1, "SANDOPT of " + name)[0], "SANDOPT of " + name);
    auto c = in.read(2, "the coefficients of " + name);
    layer.top.COEF = toReal(c[0], "top coefficient of " + name);
    layer.bottom.COEF = toReal(c[1], "bottom coefficient of " + name);
  } else if (!coefficientFields(layer.SOIL).empty()) {
    auto c = in.read(2, "ALPHA of " + name);
    layer.top.COEF = toReal(c[0], "top ALPHA of " + name);
    layer.bottom.COEF = toReal(c[1], "bottom ALPHA of " + name);
  }
  return layer;
}

bool blank(std::string_view line) {
  for (char c : line)
    if (!isBlank(c)) return false;
  return true;
}

// After the layers NL declares: further layer blocks, or any other text, are
// not analysed; each gets a note. Blank lines are nothing.
void noteTheRest(ListReader& in, Project& p) {
  ListReader probe = in;
  while (!probe.atEnd() && blank(probe.peekLine())) probe.takeLine();
  if (probe.atEnd()) return;
  const int firstLine = probe.nextLineNumber();
  const int nl = static_cast<int>(p.layers.size());
  int blocks = 0;
  ListReader after = probe;
  try {
    for (;;) {
      readLayer(probe, nl + blocks + 1);
      ++blocks;
      after = probe;
      while (!probe.atEnd() && blank(probe.peekLine())) probe.takeLine();
      if (probe.atEnd()) break;
    }
  } catch (const DataFileError&) {
  }
  if (blocks > 0) {
    p.fileNotes.push_back("THE DATA FILE HOLDS " + std::to_string(blocks) + " MORE LAYER BLOCK" +
                          (blocks > 1 ? "S" : "") + " AFTER THE " + std::to_string(nl) +
                          " LAYERS THAT NL DECLARES (FROM LINE " + std::to_string(firstLine) +
                          " ON);\nTHEY ARE NOT ANALYSED.");
  }
  while (!after.atEnd() && blank(after.peekLine())) after.takeLine();
  if (!after.atEnd())
    p.fileNotes.push_back("THE TEXT AFTER THE LAST LAYER (FROM LINE " + std::to_string(after.nextLineNumber()) +
                          " ON) IS NOT PART OF THE PROJECT AND IS IGNORED.");
}

// The note about the values skipped at the ends of lines, one per line.
void noteSkippedValues(const std::vector<ListReader::Skipped>& skipped, Project& p) {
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
    p.fileNotes.push_back("LINE " + std::to_string(line) + (first == last ? ", VALUE " : ", VALUES ") +
                          std::to_string(first) + (first == last ? "" : " TO " + std::to_string(last)) + " (" +
                          values + (first == last ? ") IS SKIPPED: IT FOLLOWS" : ") ARE SKIPPED: THEY FOLLOW") +
                          " THE LAST VALUE OF " + after +
                          ".\nEACH GROUP OF VALUES STARTS ON A NEW LINE; A LINE MISSING OR REPEATED ABOVE " +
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

int lineNumber(FileLine line) {
  switch (line) {
    case FileLine::Units: return 2;
    case FileLine::Options: return 3;
    case FileLine::Shaft: return 4;
    case FileLine::Profile: return 5;
    default: return 1;
  }
}

// The fields of one header line in file order; at a place two fields share
// (P and DGH) the one the computation mode writes.
std::vector<const FieldSpec*> headerLine(FileLine line, int ides) {
  std::vector<const FieldSpec*> fields;
  for (const FieldSpec& f : projectFields()) {
    if (f.line != line) continue;
    if (f.key == Key::P && ides == 2) continue;
    if (f.key == Key::DGH && ides != 2) continue;
    fields.push_back(&f);
  }
  return fields;
}

// "NL WTD P/DGH FST FSB (line 5)": the values a header line holds.
std::string headerLineNames(FileLine line) {
  std::string names;
  int position = 0;
  for (const FieldSpec& f : projectFields()) {
    if (f.line != line) continue;
    names += f.position == position ? "/" : (names.empty() ? "" : " ");
    names += f.name();
    position = f.position;
  }
  return names + " (line " + std::to_string(lineNumber(line)) + ")";
}

void readHeaderLine(ListReader& in, FileLine line, Project& p) {
  const std::vector<const FieldSpec*> count = headerLine(line, p.IDES);
  auto words = in.read(static_cast<int>(count.size()), headerLineNames(line));
  // Position 3 of line 5 depends on IDES, read on line 3 before.
  const std::vector<const FieldSpec*> fields = headerLine(line, p.IDES);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& f = *fields[i];
    const FieldId id{Place::Project, 0, f.key};
    if (f.key == Key::NL) {
      const int nl = toInteger(words[i], "NL (number of layers)");
      if (nl < 1 || nl > kMaxLayers)
        badValue(words[i], "NL (number of layers)", "must be 1 to " + std::to_string(kMaxLayers) + ".");
      p.layers.resize(static_cast<size_t>(nl));
    } else if (f.kind == ValueKind::Integer) {
      p.setNumber(id, toInteger(words[i], f.name()));
    } else {
      // The single-precision value as parsed from the text, not the double rounded.
      *p.real(id) = toReal(words[i], f.name());
    }
  }
}

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

// ---- Writing ---------------------------------------------------------------

class LineWriter {
 public:
  explicit LineWriter(std::string& out) : out_(out) {}
  void text(std::string_view t) {
    out_ += t;
    out_ += ' ';
  }
  void value(const FieldSpec& f, double v, const FieldId& id) {
    if (f.filler) {
      out_ += "0.0 ";
      return;
    }
    if (!std::isfinite(v))
      throw std::invalid_argument("the " + fieldText(id) + " value is not a finite number; it cannot be written");
    if (f.kind == ValueKind::Integer && v == std::trunc(v) && std::fabs(v) < 1e15)
      text(std::to_string(static_cast<long long>(v)));
    else
      text(dataFileReal(v));
  }
  void end(bool trailingBlank) {
    if (!trailingBlank && !out_.empty() && out_.back() == ' ') out_.pop_back();
    out_ += "\r\n";
  }

 private:
  std::string& out_;
};

}  // namespace

bool hasCarriageReturnLineEnds(std::string_view text) {
  size_t loneCR = 0, lineFeeds = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++lineFeeds;
    else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] != '\n') ++loneCR;
  }
  return loneCR > lineFeeds;
}

Project readProject(std::string_view text) {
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
  Project p;
  p.TITLE = std::string(in.takeLine());
  for (FileLine line : {FileLine::Units, FileLine::Options, FileLine::Shaft, FileLine::Profile})
    readHeaderLine(in, line, p);
  for (size_t n = 0; n < p.layers.size(); ++n) p.layers[n] = readLayer(in, static_cast<int>(n) + 1);
  noteSkippedValues(in.skipped(), p);
  noteTheRest(in, p);
  return p;
}

std::string writeProject(const Project& p) {
  std::string out;
  // The title is one line: a line break inside it would shift every value.
  std::string title = p.TITLE;
  for (char& c : title)
    if (c == '\r' || c == '\n') c = ' ';
  out += title;
  out += "\r\n";
  for (FileLine line : {FileLine::Units, FileLine::Options, FileLine::Shaft, FileLine::Profile}) {
    LineWriter w(out);
    for (const FieldSpec* f : headerLine(line, p.IDES)) {
      const FieldId id{Place::Project, 0, f->key};
      w.value(*f, p.number(id), id);
    }
    w.end(lineEndsWithBlank(line));
  }
  for (size_t n = 0; n < p.layers.size(); ++n) {
    const Layer& layer = p.layers[n];
    const int number = static_cast<int>(n) + 1;
    {
      LineWriter w(out);
      for (const FieldSpec& f : layerFields()) {
        if (f.line != FileLine::Layer) continue;
        const FieldId id{Place::Layer, number, f.key};
        w.value(f, p.number(id), id);
      }
      w.end(lineEndsWithBlank(FileLine::Layer));
    }
    for (Place place : {Place::Top, Place::Bottom}) {
      LineWriter w(out);
      const Row& row = place == Place::Top ? layer.top : layer.bottom;
      for (const FieldSpec& f : rowFields(layer.SOIL)) w.value(f, row[f.key].value(), {place, number, f.key});
      w.end(lineEndsWithBlank(FileLine::Row));
    }
    if (layer.SOIL == kSand) {
      LineWriter w(out);
      const FieldId id{Place::Layer, number, Key::SANDOPT};
      w.value(layerFields()[2], layer.SANDOPT, id);
      w.end(lineEndsWithBlank(FileLine::SandOption, kSand));
    }
    const auto coefficients = coefficientFields(layer.SOIL, layer.SANDOPT);
    if (!coefficients.empty()) {
      LineWriter w(out);
      w.value(coefficients[0], layer.top.COEF.value(), {Place::Top, number, Key::COEF});
      w.value(coefficients[0], layer.bottom.COEF.value(), {Place::Bottom, number, Key::COEF});
      w.end(lineEndsWithBlank(FileLine::Coefficients, layer.SOIL));
    }
  }
  return out;
}

std::string dataFileReal(double value) {
  constexpr int kPrecision = 8;
  if (value == 0 || !std::isfinite(value)) return "0";
  // Rounded to 8 significant digits in scientific form: d.dddddddE±x.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, kPrecision - 1);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t ePos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, ePos))
    if (c >= '0' && c <= '9') digits += c;
  int exponent = 0;
  std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  if (exponent >= -4 && exponent < kPrecision) {
    if (exponent >= 0) {
      const size_t intDigits = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
      }
    } else {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
  }
  return out;
}

}  // namespace korven
