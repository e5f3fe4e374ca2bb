// The layouts beside the export, as the run meets them: whether a file opens
// as an export or as a plain table, its measurements one at a time, whether
// they are M(T) sweeps, and the sweeps read whole.
#pragma once

#include <cstdint>
#include <string_view>

#include "import/line_reader.h"
#include "import/mt_sweeps.h"
#include "import/plain_table.h"
#include "import/temperature_group.h"

namespace korvenal::import {

// True when the first line (its byte-order mark removed) opens an export:
// "[Header]", whatever the case, or a line that starts with '['.
bool opensAnExport(std::string_view firstLine);

// The first line without a byte-order mark.
std::string_view withoutByteOrderMark(std::string_view line);

ReadRow tableRows(const TableColumns& columns);

// Measurements one at a time, as GroupReader reads them, counted as it counts them.
class MeasurementReader {
 public:
  MeasurementReader(LineReader& input, ReadRow rows) : lines(input), reader(std::move(rows)) {}
  enum class Read { Row, End, Problem };
  Read next(Measurement& row, InputProblem& problem);
  const RowCounts& counts() const { return counted; }

 private:
  LineReader& lines;
  ReadRow reader;
  RowCounts counted;
};

// Measurements looked at to tell M(T) sweeps from isotherms.
inline constexpr std::int64_t SweepTestRows = 5000;

// Reads the first SweepTestRows measurements (or all, when fewer) into
// `finder`; true when they are M(T) sweeps. When most of them lie in curves
// all at one field, reads on until a second field or the end decides. A
// line that cannot be read ends the look: false, and the rows are read
// again as isotherms, which name it.
bool lookForSweeps(MeasurementReader& rows, CurveFinder& finder);

struct SweepsRead {
  SweepIsotherms sweeps;
  InputProblem problem;  // a line or a row that cannot be read (message empty: none)
  std::int64_t rowsInCurves = 0;
};

// The rest of the measurements read into `finder`, and its curves made into isotherms.
SweepsRead readSweeps(MeasurementReader& rows, CurveFinder& finder, const TableOptions& options);

}  // namespace korvenal::import
