// Rules on the text of one line, as the free-form reader will divide it into
// values, gathered byte by byte as the line goes past: the check never holds
// a whole file, and a line may be longer than any buffer. A line's contents
// are its bytes up to its first CR or LF (a CR hides the rest of its line,
// as it does for the readers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/program.h"
namespace korvenal::check {

// A name as a message shows it (the runtime's wording, the same in every program).
using korvenal::shownName;

// The first bytes of a line that the check keeps: enough for a shown value
// (40 bytes), a data file name (50), the mass columns (28) and the first
// seven values of a data row.
inline constexpr std::int32_t LineHeadCapacity = 200;

struct LineFacts {
  std::int64_t number = 0;  // counting from 1
  std::int64_t length = 0;  // bytes of its contents
  // Non-null values a free-form read finds on it, counted by korvenal's own
  // reader (countValues): values are separated by blanks, TABs and commas, a
  // slash ends the list, and a repeat count gives its value that many times.
  // A line longer than LineTextCapacity, or one with a value that is no
  // number, is counted by that rule alone, without repeat counts.
  // "274, 5" -> 2; "0.5 1 2" -> 3; "1,,2" -> 2; "3/ 4" -> 1; "0.5 2*1" -> 3.
  std::int64_t values = 0;
  // The values by the rule alone when each comma that stands between two
  // digits is a decimal point: "274,5" -> 1; "0,5 1 2" -> 3.
  std::int64_t valuesWithDecimalCommas = 0;
  std::int64_t commas = 0;          // a column header's titles are its commas + 1
  bool onlyBlanks = true;           // nothing but blanks and TABs, or nothing at all
  bool commaBetweenDigits = false;  // "274,5"
  bool blankSeparated = false;      // blanks alone, no comma, separate two values: "0,5 1"
  bool nameLike = false;            // a character no number has, as a file name has ("iso_274.dat")
  bool valueAfterName = false;      // a value after its first 50 characters (a data file name's width)
  bool ended = true;                // a LF ends it; false for a last line the file ends without one
  std::int32_t headLength = 0;
  char head[LineHeadCapacity] = {};

  std::string_view headText() const { return {head, static_cast<std::size_t>(headLength)}; }
  bool headCut() const { return length > headLength; }
};

// The bytes of a line's contents that the full facts are worked out from;
// a longer line's facts come from its first this many bytes.
inline constexpr std::size_t LineTextCapacity = 64 * 1024;

// What a scanner gathers of each line. A data file's rows need only the
// length, the head, the commas, whether a comma stands between digits and
// whether the line is blank: `Rows` gathers those alone (every other fact
// stays as for an empty line), in a few passes over each piece of bytes;
// `Full` also keeps the line's contents and works out the rest from them.
enum class LineDetail { Full, Rows };

// Divides bytes, in pieces of any size, into lines and gathers each line's
// facts.
class LineScanner {
 public:
  explicit LineScanner(LineDetail gathered = LineDetail::Full) : detail_(gathered) {}
  // Starts line `number`.
  void begin(std::int64_t number);
  // Takes the bytes up to and including the first LF of `count` bytes and
  // returns how many it took; the line is complete when it took a LF.
  std::size_t take(const unsigned char* bytes, std::size_t count);
  // Completes a line that the input ended without a LF.
  void endUnended();
  bool complete() const { return complete_; }
  // True once the line has a byte (or its LF).
  bool started() const { return started_; }
  const LineFacts& facts() const { return line_; }

 private:
  void takeRowContent(const unsigned char* bytes, std::size_t count);
  void closeLine();

  LineDetail detail_;
  LineFacts line_;
  std::string text_;  // the contents, for Full, up to LineTextCapacity bytes
  bool complete_ = false;
  bool started_ = false;
  bool hidden_ = false;  // after a CR: the rest of the line is no content
  unsigned char previous_ = 0;
  bool commaAfterDigit_ = false;  // the last byte was a comma after a digit: a point if a digit follows
};

// The facts of a line whose contents are `text` (no line end in it).
LineFacts lineFacts(std::string_view text);

// True when a comma between digits is most likely a decimal comma: the line
// also separates values with blanks ("0,5 1 2"), or reading those commas as
// decimal points gives exactly `asked` values ("274,5" for one value).
// "0.5,1,2,5" with four asked is a valid list.
bool looksLikeDecimalComma(const LineFacts& line, std::int64_t asked);

// A text shown in a message as korvenal's failure report shows a faulty
// value: cut at 40 bytes with "...", bytes outside printable ASCII written as
// \xHH. "4x" -> "4x". `longer` says that the text was already cut short.
std::string shownText(std::string_view text, bool longer = false);
// A line's first bytes, shown the same way.
std::string shownLine(const LineFacts& line);

// What a data file's column header line holds where korvenal takes its
// values (columns 3, 4 and 7, counted from 1 between commas). Empty when
// column 3 names a temperature, column 4 a field in (Oe) and column 7 a
// value in (emu) that is not a standard error or deviation; otherwise a
// sentence saying which column holds what.
std::string columnTitleProblem(std::string_view headerLine);

}  // namespace korvenal::check
