// What the rows of one data file were, as korvenal's row reader read them:
// told of every row by the reader, it counts them and keeps the lines of the
// few it will name. Its memory does not grow with the file.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "check/line_log.h"
#include "driver/data_file_reader.h"

namespace korvenal::check {

// Findings list at most this many lines of one kind.
inline constexpr std::size_t FewLines = 5;
// Rows this close to the nominal temperature belong to the isotherm; those
// of them outside korvenal's window point at an offset or a mistyped value.
inline constexpr double NearWindow = 0.5;

class RowLog final : public RowWatcher {
 public:
  RowLog(const LineSource& source, const LineLog& lines, float nominalTemperature);
  void rowRead(RowRead row, float temperature, const RawPoint& point, bool kept) override;

  // From now on the rows are those beyond korvenal's limit: only the lines
  // of the kept ones are noted, in `batchLines`.
  bool beyondLimit = false;
  std::vector<std::int64_t> batchLines;

  std::int64_t rowsRead = 0;
  std::int64_t faulty = 0;
  std::int64_t otherTemperature = 0;
  std::int64_t nearOutside = 0;
  std::int64_t merged = 0;  // rows over more than one line
  double largestDeviation = 0.0;
  std::vector<std::int64_t> keptLines;  // the line each kept row ended on
  std::vector<std::int64_t> faultyLines;
  std::vector<std::int64_t> mergedLines;  // where each of them began

  // Rows by temperature rounded to a whole number; at most HeldAtMost
  // temperatures, the rows at others counted apart.
  static constexpr std::size_t HeldAtMost = 4096;
  std::map<long long, std::int64_t> heldAt;
  std::int64_t heldElsewhere = 0;  // rows at temperatures beyond those

 private:
  void rowAtTemperature(float temperature, bool kept, std::int64_t last);

  const LineSource& line;
  const LineLog& log;
  float nominal;
  std::int64_t startLine = 0;  // where the reading of the next row starts
};

}  // namespace korvenal::check
