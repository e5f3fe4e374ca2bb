// What the rows of one data file were, as korvenal's row reader read them:
// told of every row by the reader, it counts them and keeps the lines of the
// few it will name, and for each kept row the rows dropped just before it.
// Its memory does not grow with the file.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check/line_log.h"
#include "driver/data_file_reader.h"

namespace korvenal::check {

// Findings list at most this many lines of one kind.
inline constexpr std::size_t FewLines = 5;
// Rows this close to the nominal temperature belong to the isotherm; those
// of them outside korvenal's window point at an offset or a mistyped value.
inline constexpr double NearWindow = 0.5;
// A finding once more than one in this many of those near rows lie outside
// the window.
inline constexpr std::int64_t NearOutsideShare = 10;

// True for an instrument's note row: its first value (up to the first
// comma) is text, and none of the next six positions holds a value that is
// not a number.
//   "Sample centred,,,,,,"  "Note: field set,84600,300,0,1,2,3"  -> note rows
//   ",12.5,abc,0,1,2,3"  "12,5"  "Note,84600,3x0"                 -> not
bool isNoteRow(std::string_view text);

enum class Dropped { Faulty, Temperature, Note };

struct DroppedRow {
  std::int64_t line = 0;
  Dropped why = Dropped::Faulty;
  float temperature = 0.0f;  // for Temperature
};

// A kept row, in file order, and the rows dropped since the kept row before it.
struct KeptRow {
  std::int64_t line = 0;     // the line its last value stood on
  std::int64_t columns = 0;  // comma-separated values on that line; 0 when the row runs over more lines
  std::int64_t droppedBefore = 0;
  DroppedRow firstDropped;
  std::int64_t lastDroppedLine = 0;
};

class RowLog final : public RowWatcher {
 public:
  RowLog(const LineSource& source, LineLog& lines, float nominalTemperature);
  // The column header is read: takes it from the lines kept, and keeps no
  // more lines whole.
  void rowsBegin() override;
  void rowRead(RowRead row, float temperature, const RawPoint& point, bool kept) override;

  // The number of columns that more rows have than any other (the smaller
  // on a tie), among the rows read whole from one line; 0 for none.
  std::int64_t mostColumns() const;

  // From now on the rows are those beyond korvenal's limit: only the lines
  // of the kept ones are noted, in `batchLines`.
  bool beyondLimit = false;
  std::vector<std::int64_t> batchLines;

  // The column header: the line it stands on, what it says korvenal takes
  // from which column (empty when its titles fit), and the columns it names
  // (0 when not known).
  std::int64_t headerLine = 0;
  std::string headerProblem;
  std::int64_t headerColumns = 0;

  std::int64_t rowsRead = 0;  // note rows are not among them
  std::int64_t faulty = 0;
  std::int64_t otherTemperature = 0;
  std::int64_t nearOutside = 0;
  std::int64_t notes = 0;
  std::int64_t merged = 0;  // rows over more than one line
  double largestDeviation = 0.0;
  std::vector<KeptRow> keptRows;
  // Faulty rows other than those of decimal commas, which are told apart.
  std::int64_t faultyShown = 0;
  std::vector<std::int64_t> faultyLines;
  std::vector<std::int64_t> mergedLines;  // where each of them began
  // Rows dropped with more columns than the header names and commas between
  // digits: decimal commas, which make korvenal read the wrong values. (A
  // kept row with more columns is one with columns the header leaves unnamed.)
  std::int64_t decimalCommas = 0;
  std::vector<std::int64_t> decimalCommaLines;

  // Rows by temperature rounded to a whole number; at most HeldAtMost
  // temperatures, the rows at others counted apart.
  static constexpr std::size_t HeldAtMost = 4096;
  std::map<long long, std::int64_t> heldAt;
  std::int64_t heldElsewhere = 0;  // rows at temperatures beyond those

 private:
  void drop(const DroppedRow& row);
  void faultyRow(std::int64_t last, bool decimalComma);
  void rowAtTemperature(float temperature, bool kept, std::int64_t last, std::int64_t columns);

  // Rows read whole from one line, by their columns (the last counts all above).
  static constexpr std::size_t CountedColumns = 256;
  std::array<std::int64_t, CountedColumns> rowsWithColumns{};

  const LineSource& line;
  LineLog& log;
  float nominal;
  std::int64_t startLine = 0;  // where the reading of the next row starts
  KeptRow next;                // what the next kept row will say of the rows before it
};

}  // namespace korvenal::check
