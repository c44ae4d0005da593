// A project read from and written to a data file (.kvd).
//
// The layout is that of the field catalogue (korven/fields.h): five header
// lines, then per layer the layer line, a top and a bottom property row,
// and for a sand the SANDOPT line and a coefficient pair, for a clay or clay
// shale an alpha pair.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "korven/project.h"

namespace korven {

// A problem found while reading, with its place in the file.
class DataFileError : public std::runtime_error {
 public:
  DataFileError(int line, int item, const std::string& message);
  int line() const { return line_; }
  int item() const { return item_; }

 private:
  int line_;
  int item_;
};

// Reads a whole data file held in memory, as the analysis reads it: each
// group of values (a line of the layout) starts on a new line and takes as
// many blank-separated values as it needs, continuing on the next lines
// when a line is short; what is left on its last line is skipped and named
// in Project::fileNotes, as is any text after the last layer. Lines end in
// CR LF or LF; a UTF-8 byte-order mark is passed over. Every real keeps the
// number its text gives and the single-precision value a parse of the text
// to single precision gives (Real). Throws DataFileError, naming the line,
// the value and the field, for a value that is not a number of its kind,
// a number beyond single precision, an NL outside 1 to 20, a SOIL outside
// 1 to 9, a file that ends too soon, binary data or lines ended by a
// carriage return alone.
Project readProject(std::string_view text);

// The data file of a project, as the application writes it: lines ended by
// CR LF, reals in the shortest form with at most 8 significant digits
// (dataFileReal), whole numbers for the integer fields, the filler text
// "0.0" in the row places a material does not use, the design load P when
// IDES is not 2 and the shaft length DGH when it is. A data file written so
// reads back (readProject) as the same project, and writes again byte for
// byte the same. A title with line breaks is written on one line (the
// breaks become blanks). Throws std::invalid_argument, naming the field,
// for a value that is not a finite number (it could not be read back).
std::string writeProject(const Project& project);

// A real as the data file writes it: the shortest general form with at most
// 8 significant digits (0.0001, 1E-5, 12345.679, 1.2345679E8).
std::string dataFileReal(double value);

// Whether the lines of a text end with a carriage return alone (as old
// Macintosh editors write them): more such returns inside the text than
// line feeds.
bool hasCarriageReturnLineEnds(std::string_view text);

}  // namespace korven
