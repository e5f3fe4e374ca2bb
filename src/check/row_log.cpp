#include "check/row_log.h"

#include <cmath>

namespace korvenal::check {

RowLog::RowLog(const LineSource& source, const LineLog& lines, float nominalTemperature)
    : line(source), log(lines), nominal(nominalTemperature), startLine(currentLine(source)) {}

void RowLog::rowRead(RowRead row, float temperature, const RawPoint&, bool kept) {
  const std::int64_t last = currentLine(line) - 1;  // the line the row's last value (or its fault) stood on
  const std::int64_t first = startLine;
  startLine = currentLine(line);
  if (beyondLimit) {
    if (kept) batchLines.push_back(last);
    return;
  }
  ++rowsRead;
  if (row == RowRead::Faulty) {
    ++faulty;
    if (faultyLines.size() < FewLines) faultyLines.push_back(last);
    return;
  }
  rowAtTemperature(temperature, kept, last);
  // A row read over blank lines begins on the first line that holds something.
  const std::int64_t began = log.firstNonBlankFrom(first);
  if (began != 0 && last > began) {
    ++merged;
    if (mergedLines.size() < FewLines) mergedLines.push_back(began);
  }
}

void RowLog::rowAtTemperature(float temperature, bool kept, std::int64_t last) {
  const double deviation = std::fabs(static_cast<double>(temperature) - static_cast<double>(nominal));
  // Kept within what a whole number can hold; a float may reach 3.4e38.
  constexpr double Largest = 1e18;
  const long long rounded =
      std::llround(std::fmax(-Largest, std::fmin(Largest, static_cast<double>(temperature))));
  if (heldAt.size() < HeldAtMost || heldAt.count(rounded) != 0) {
    ++heldAt[rounded];
  } else {
    ++heldElsewhere;
  }
  if (kept) {
    keptLines.push_back(last);
    if (deviation > largestDeviation) largestDeviation = deviation;
  } else {
    ++otherTemperature;
    if (deviation <= NearWindow) ++nearOutside;
  }
}

}  // namespace korvenal::check
