// korven verify: the bundled worked examples against their published answers.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace korven::cli {

// A file of the verification folder built into the program.
struct BundledFile {
  const char* name;
  std::string_view text;
};

// The verification folder as it was when the program was built: the
// examples' data files and published.csv.
const std::vector<BundledFile>& bundledVerificationFiles();

// A published figure: which example, which quantity, the figure, its unit,
// the tolerance in percent and where it was published.
struct PublishedValue {
  std::string file;
  std::string quantity;
  double published = 0;
  std::string unit;
  double tolerance = 0;
  std::string source;
};

// Reads published.csv. Returns false with a message naming the line when it
// is malformed.
bool parsePublished(std::string_view text, std::vector<PublishedValue>& values, std::string& error);

// Runs `korven verify [FOLDER]`: the table goes to `out`, problems to `err`.
// Returns the exit code: 0 every figure within its tolerance, 1 any outside
// (or an example that could not be run), 2 a usage error.
int verifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace korven::cli
