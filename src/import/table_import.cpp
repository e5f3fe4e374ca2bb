#include "import/table_import.h"

#include "import/column_plan.h"

namespace korvenal::import {

std::string_view withoutByteOrderMark(std::string_view line) {
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  return line;
}

bool opensAnExport(std::string_view firstLine) {
  const std::string_view line = trimBlanks(withoutByteOrderMark(firstLine));
  return line.empty() || line.front() == '[';
}

ReadRow tableRows(const TableColumns& columns) {
  return [columns](std::string_view line, Measurement& into, std::string& problem) {
    return readTableRow(columns, line, into, problem);
  };
}

MeasurementReader::Read MeasurementReader::next(Measurement& row, InputProblem& problem) {
  std::string_view line;
  std::string message;
  for (;;) {
    const LineStatus status = lines.next(line);
    if (status == LineStatus::End) return Read::End;
    if (status != LineStatus::Line) {
      problem = unreadableLine(lines, status);
      return Read::Problem;
    }
    ++counted.read;
    const RowKind kind = reader(line, row, message);
    if (kind == RowKind::Note) {
      ++counted.notes;
      continue;
    }
    if (kind == RowKind::Unreadable) {
      problem = {lines.lineNumber(), message};
      return Read::Problem;
    }
    row.line = lines.lineNumber();
    ++counted.measurements;
    if (row.fromFallback) ++counted.fromFallback;
    return Read::Row;
  }
}

// Most rows in curves but all at one field (a long first curve, or an export
// of isotherms that cools down first): the look goes on, a test every
// SweepTestRows rows, until a second field or the end decides.
bool lookForSweeps(MeasurementReader& rows, CurveFinder& finder) {
  Measurement row;
  InputProblem problem;
  MeasurementReader::Read read = MeasurementReader::Read::Row;
  for (std::int64_t until = SweepTestRows;; until += SweepTestRows) {
    while (finder.rows() < until && (read = rows.next(row, problem)) == MeasurementReader::Read::Row)
      finder.add(row);
    // A line that cannot be read is reported as the isotherms are read.
    if (finder.rows() == 0 || read == MeasurementReader::Read::Problem) return false;
    // The rows so far with the run being read ended, as the whole file would end it.
    CurveFinder ended = finder;
    ended.endRun();
    if (looksLikeSweeps(ended)) return true;
    if (read == MeasurementReader::Read::End || 2 * ended.rowsInCurves() <= ended.rows()) return false;
  }
}

SweepsRead readSweeps(MeasurementReader& rows, CurveFinder& finder, const TableOptions& options) {
  SweepsRead read;
  Measurement row;
  MeasurementReader::Read status;
  while ((status = rows.next(row, read.problem)) == MeasurementReader::Read::Row) finder.add(row);
  if (status == MeasurementReader::Read::Problem) return read;
  std::vector<Curve> curves = finder.finish();
  read.rowsInCurves = finder.rowsInCurves();
  read.sweeps = sweepIsotherms(std::move(curves), options.sweep, options.temperatures);
  return read;
}

}  // namespace korvenal::import
