// A whole analysis of an example project whose values the fuzzer changes:
// the input bytes pick an example and then, edit by edit, a value of the
// file and the number that replaces it (small and huge, negative, at the
// limits of the input checks, raw float patterns). The file keeps its
// layout, so the analysis runs deep instead of stopping at the reader. The
// checks are those of engine_analysis: no crash, no escaping exception, a
// reason for every failure, and no figure that is not a finite number or
// does not fit its field. A finding is kept as the data file it ran
// (KORVEN_FUZZ_SHOW=1 prints it) in tests/data/fuzz/engine_analysis, which
// does not depend on the examples staying as they are.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analyse_text.h"
#include "korven/engine.h"

namespace {

namespace fs = std::filesystem;

// The example projects, read once.
const std::vector<std::string>& examples() {
  static const std::vector<std::string> texts = [] {
    // In name order, so that an input picks the same example on every machine.
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(KORVEN_EXAMPLES))
      if (entry.path().extension() == ".kvd") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> out;
    for (const fs::path& path : paths) {
      std::ifstream in(path, std::ios::binary);
      out.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    if (out.empty()) std::abort();  // the harness cannot work without them
    return out;
  }();
  return texts;
}

// Reads the fuzz bytes one after the other; zeros once they run out.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  unsigned next() { return at < size ? data[at++] : 0u; }
  unsigned next16() { return next() | (next() << 8); }
};

std::string number(double v) {
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// A number for a value of the data file.
std::string valueFrom(Bytes& in, const std::string& old) {
  static constexpr std::array<double, 24> kEdges = {0,     1,    0.5,  30,    9.1,     30.0001, 100,   90,
                                                    89.99, 1e9,  -1e9, 3e8,   1e-10,   1e-45,   499,   500,
                                                    0.1,   0.03, 2e9,  -1,    99.99,   1e7,     152.4, 3e38};
  switch (in.next() % 6) {
    case 0: return std::to_string(static_cast<int>(in.next()) - 128);
    case 1: return number(static_cast<std::int16_t>(in.next16()) / 100.0);
    case 2: {
      const int mantissa = static_cast<int>(in.next() % 19) - 9;
      const int exponent = static_cast<int>(in.next() % 91) - 45;
      return std::to_string(mantissa) + "e" + std::to_string(exponent);
    }
    case 3: return number(kEdges[in.next() % kEdges.size()]);
    case 4: {
      std::uint32_t bits = in.next16() | (in.next16() << 16);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return std::isfinite(f) ? number(f) : old;
    }
    default: {
      // The value as it was, scaled by a power of two.
      double v = 0;
      std::from_chars(old.data(), old.data() + old.size(), v);
      return number(std::ldexp(v, static_cast<int>(in.next() % 41) - 20));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const struct Folder {
    fs::path path = fs::temp_directory_path() / ("korven-fuzz-values-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } folder;
  static const korven::RunFiles files{folder.path / "f.kvd", folder.path / "f.kvo", folder.path / "f.kvp",
                                      folder.path / "f.kvr", folder.path};
  static const korven::RunOptions options = [] {
    korven::RunOptions o;
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    o.when = when;
    return o;
  }();

  Bytes in{data, size};
  const std::string& example = examples()[in.next() % examples().size()];
  // The words of the file after its title line, with their places.
  struct Word {
    std::size_t begin, length;
  };
  std::string text = example;
  for (int edit = 0; edit < 12 && !in.done(); ++edit) {
    std::vector<Word> words;
    std::size_t i = text.find('\n');
    while (i != std::string::npos && i < text.size()) {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
      const std::size_t b = i;
      while (i < text.size() && text[i] != ' ' && text[i] != '\r' && text[i] != '\n') ++i;
      if (i > b) words.push_back({b, i - b});
    }
    if (words.empty()) break;
    const Word& w = words[in.next16() % words.size()];
    text.replace(w.begin, w.length, valueFrom(in, text.substr(w.begin, w.length)));
  }

  const korven::RunTexts run = korven::analyseText(text, files, options);
  // A run that completed with errors (an ERROR block of its input checks)
  // has no reason by design: its notes and messages say what they found.
  const bool finding = run.outcome.status == korven::kStatusInternal ||
                       (run.outcome.status != korven::kStatusOk &&
                        run.outcome.status != korven::kStatusCompletedWithErrors && run.outcome.reason.empty()) ||
                       (run.outcome.status == korven::kStatusCompletedWithErrors && run.outcome.errors == 0);
  if (finding) {
    // KORVEN_FUZZ_SHOW=1 shows what the finding ran: the data file and the outputs.
    if (std::getenv("KORVEN_FUZZ_SHOW"))
      std::fprintf(stderr, "---- data file\n%s\n---- status %d: %s\n---- report\n%s\n---- notes\n%s\n",
                   std::string(text).c_str(), run.outcome.status, run.outcome.reason.c_str(), run.report.c_str(),
                   run.notes.c_str());
    std::abort();
  }
  return 0;
}
