/*
 * Reads a matrix table line by line into one isotherm per temperature column. add passes blank and
 * '#' lines over and takes the first other line as the header, which fixes the delimiter, the
 * temperatures and the unit factors. Each later line then gives one point to every column whose
 * cell is not empty. The first failure is stored in the table and every later add returns false.
 * finish then hands that problem back, or sorts each column by field and refuses a field that
 * repeats.
 */
#include "import/matrix_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "import/column_plan.h"
#include "import/table_text.h"

namespace korvenal::import {

namespace {

// After scaling, values beyond this magnitude are refused, since the files written hold them in
// single precision.
constexpr double SingleLargest = static_cast<double>(std::numeric_limits<float>::max());

std::string quoted(std::string_view text) { return "\"" + shownText(text) + "\""; }

// Such lines are passed over both before and after the header.
bool skipped(std::string_view line) {
  const std::string_view trimmed = trimBlanks(line);
  return trimmed.empty() || trimmed.front() == '#';
}

std::string kelvinText(double kelvin) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", kelvin);
  return text;
}

}  // namespace

// Returns false so that a caller can record the problem and stop in one statement; finish hands
// the stored problem back.
bool MatrixReader::fail(std::int64_t line, std::string message, bool usage) {
  matrix.problem = std::move(message);
  matrix.problemLine = line;
  matrix.usage = usage;
  return false;
}

// The temperatures, and the units of the fields and magnetisations.
bool MatrixReader::header(std::string_view line, std::int64_t number) {
  // A UTF-8 byte order mark would otherwise stick to the label or the first temperature.
  if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  matrix.delimiter = findDelimiter(line);
  std::vector<std::string_view> cells = splitCells(line, matrix.delimiter);
  double value = 0.0;
  // With any delimiter but runs of blanks, the first cell is always the label and is dropped, even
  // when it is empty or a number.
  std::string_view label;
  // Blanks open no empty first cell: a first cell that is a number is a temperature.
  if (!cells.empty() && !(matrix.delimiter == BlankRuns &&
                          parseTableCell(cells.front(), matrix.delimiter, value) == CellValue::Number)) {
    label = cells.front();
    cells.erase(cells.begin());
  }
  if (cells.empty()) {
    return fail(number, "the matrix's first line, split at " + delimiterName(matrix.delimiter) +
                            ", holds no temperature after its first cell");
  }
  // Each temperature must be above 0 and fit in single precision. Only an exact repeat is refused:
  // 300 and 300.0 clash, but 300 and 300.001 make two isotherms.
  for (const std::string_view cell : cells) {
    if (parseTableCell(cell, matrix.delimiter, value) != CellValue::Number || !(value > 0.0) ||
        value > SingleLargest) {
      return fail(number, "the matrix's first line, split at " + delimiterName(matrix.delimiter) +
                              ", holds " + quoted(cell) + " where a temperature in K stands");
    }
    for (const TabulatedIsotherm& other : matrix.isotherms) {
      if (other.temperature == value)
        return fail(number, "the matrix's first line names " + kelvinText(value) + " K twice");
    }
    matrix.isotherms.push_back({value, {}});
  }
  const NameParts parts = splitTableName(label);
  std::string_view fieldUnit = options.fieldUnit;
  // --field-unit wins over the label, and the label's unit counts only when unitFactor knows it;
  // "H (foo)" ends in the error asking for the option.
  if (fieldUnit.empty() && parts.hasUnit && unitFactor(Quantity::Field, parts.unit)) fieldUnit = parts.unit;
  if (fieldUnit.empty()) {
    return fail(number,
                "the matrix's first cell (" + quoted(label) +
                    ") names no unit of the fields: give it with "
                    "--field-unit " +
                    FieldUnits,
                true);
  }
  const std::optional<double> field = unitFactor(Quantity::Field, fieldUnit);
  if (!field) return fail(number, "--field-unit " + quoted(fieldUnit) + " is no field unit", true);
  fieldFactor = *field;
  matrix.fieldUnit = std::string(fieldUnit);
  if (options.momentUnit.empty()) {
    return fail(number,
                std::string("a matrix names no unit of its magnetisations: give it with --moment-unit ") +
                    MomentUnits,
                true);
  }
  const std::optional<MomentUnit> moment = momentUnit(options.momentUnit);
  if (!moment)
    return fail(number, "--moment-unit " + quoted(options.momentUnit) + " is no moment unit", true);
  momentFactor = moment->factor;
  matrix.perMass = moment->perMass;
  matrix.momentUnit = options.momentUnit;
  if (moment->needsDensity) {
    if (!options.density) {
      return fail(number, "a magnetisation in A/m needs the density: give it with --density G/CM3", true);
    }
    // The density is folded into the one factor, so each value is scaled by a single
    // multiplication.
    momentFactor /= *options.density;
  }
  started = true;
  return true;
}

bool MatrixReader::add(std::string_view line, std::int64_t number) {
  if (!matrix.problem.empty()) return false;
  if (!started) return skipped(line) || header(line, number);
  if (skipped(line)) return true;
  const std::vector<std::string_view> cells = splitCells(line, matrix.delimiter);
  const std::size_t temperatures = matrix.isotherms.size();
  // Fewer values than temperatures is allowed (the last columns go unmeasured), but more is not.
  if (cells.size() > temperatures + 1) {
    return fail(number, "the line holds " + std::to_string(cells.size() - 1) +
                            " values after its field for " + std::to_string(temperatures) + " temperatures");
  }
  double field = 0.0;
  // The field is checked after scaling, so a number that fits in its own unit but not once
  // converted is refused.
  if (parseTableCell(cells.front(), matrix.delimiter, field) != CellValue::Number ||
      std::fabs(field * fieldFactor) > SingleLargest) {
    return fail(number, "the line's first cell holds " + quoted(cells.front()) + ", not a field");
  }
  field *= fieldFactor;
  for (std::size_t k = 1; k < cells.size(); ++k) {
    double value = 0.0;
    const CellValue read = parseTableCell(cells[k], matrix.delimiter, value);
    // The column gets no point at this field.
    if (read == CellValue::Empty) continue;
    value *= momentFactor;
    if (read == CellValue::Unreadable || std::fabs(value) > SingleLargest) {
      return fail(number, "the value at " + kelvinText(matrix.isotherms[k - 1].temperature) + " K holds " +
                              quoted(cells[k]) + ", not a number");
    }
    // The point has no error; its line number lets finish name both lines of a repeated field.
    matrix.isotherms[k - 1].points.push_back({field, value, 0.0f, false, number});
  }
  ++matrix.fields;
  return true;
}

MatrixTable MatrixReader::finish() {
  if (!matrix.problem.empty()) return std::move(matrix);
  if (!started) {
    fail(0, "the file is empty: a matrix needs a line of temperatures");
    return std::move(matrix);
  }
  for (TabulatedIsotherm& isotherm : matrix.isotherms) {
    // A stable sort keeps equal fields in line order, so the message names the later line and
    // points back to the earlier one.
    std::stable_sort(isotherm.points.begin(), isotherm.points.end(),
                     [](const TabulatedPoint& a, const TabulatedPoint& b) { return a.field < b.field; });
    for (std::size_t k = 1; k < isotherm.points.size(); ++k) {
      if (isotherm.points[k].field == isotherm.points[k - 1].field) {
        fail(isotherm.points[k].line, "the field of this line stands on line " +
                                          std::to_string(isotherm.points[k - 1].line) + " already");
        return std::move(matrix);
      }
    }
  }
  return std::move(matrix);
}

MatrixTable readMatrix(const std::vector<std::string>& lines, const TableOptions& options) {
  MatrixReader reader(options);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines count from 1, and reading stops at the first failing line.
    if (!reader.add(lines[i], static_cast<std::int64_t>(i + 1))) break;
  }
  return reader.finish();
}

}  // namespace korvenal::import
