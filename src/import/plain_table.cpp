/*
 * Turns a plain table's first line into a plan of its columns, and each later line into one
 * measurement by that plan. planTableColumns finds the delimiter from the names, looks up the
 * temperature, field and moment columns (by an explicit choice, else by base names tried in
 * order), then checks each unit and sets the column's factor to K, Oe or emu. An error column is
 * added only when its unit is of the moment's kind. readTableRow splits with the same delimiter,
 * reads cells at the planned indexes, scales them by the factors and refuses values beyond single
 * precision, so the plan must exist before any row is read.
 */
#include "import/plain_table.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "import/table_text.h"

namespace korvenal::import {

namespace {

// Every value is checked against this bound after its unit factor is applied, so a number that is
// in range in its own unit can still be refused once converted.
constexpr double SingleLargest = static_cast<double>(std::numeric_limits<float>::max());
// With more names than this, the NoColumns message quotes the first six and ends the list with ",
// ...".
constexpr std::size_t ListedCells = 6;

using Names = std::vector<std::string_view>;
using Bases = std::initializer_list<const char*>;

// The order within each list matters: findIndex tries one base against every column before the
// next base, so in the names "T, Temperature" the "Temperature" column wins even though "T" stands
// to its left.
const Bases TemperatureBases = {"Temperature", "Temp", "T"};
const Bases FieldBases = {"Magnetic Field", "Field", "H", "B"};
const Bases MomentBases = {"Moment",        "Long Moment",   "DC Moment Free Ctr",
                           "Magnetization", "Magnetisation", "M"};
// Error columns are matched the same way, but finding none is never a problem: errorColumn then
// leaves the column not present.
const Bases ErrorBases = {"M. Std. Err.", "DC Moment Err Free Ctr", "Error"};

// These texts are what the "no ... column" message shows as the usual names of each quantity.
constexpr char TemperatureNames[] = "\"Temperature\", \"Temp\" or \"T\"";
constexpr char FieldNames[] = "\"Magnetic Field\", \"Field\", \"H\" or \"B\"";
constexpr char MomentNames[] = "\"Moment\", \"Magnetization\" or \"M\"";

// Names go through shownText before they are quoted in a message.
std::string quoted(std::string_view name) { return "\"" + shownText(name) + "\""; }

// The first column whose name is `chosen` (when given) or whose name
// without its unit is one of `bases`, tried in their order.
int findIndex(const Names& names, const std::string& chosen, Bases bases) {
  // An explicit choice replaces the base names entirely and is compared with the whole cell, unit
  // included. If no column matches it, the search fails without falling back to the bases.
  if (!chosen.empty()) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (sameName(names[i], chosen)) return static_cast<int>(i);
    }
    return -1;
  }
  // For the bases, each name is compared without its unit, so "Field (Oe)" matches the base
  // "Field".
  for (const char* base : bases) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (sameName(splitTableName(names[i]).base, base)) return static_cast<int>(i);
    }
  }
  return -1;
}

// "split at semicolons into 3 cells ("T", "H", "x")"
std::string cellsText(const Names& names, char delimiter) {
  // For eight names split at commas this gives "split at " plus delimiterName's text, then " into
  // 8 cells (", six quoted names and ", ...)". For a single name the noun is "cell".
  std::string text = "split at " + delimiterName(delimiter) + " into " + std::to_string(names.size()) +
                     (names.size() == 1 ? " cell (" : " cells (");
  for (std::size_t i = 0; i < names.size() && i < ListedCells; ++i)
    text += (i > 0 ? ", " : "") + quoted(names[i]);
  if (names.size() > ListedCells) text += ", ...";
  return text + ")";
}

// The returned result has no columns; its kind tells the caller which problem stopped the plan.
TableColumnsResult problemOf(TableProblem kind, std::string message) {
  TableColumnsResult result;
  result.kind = kind;
  result.problem = std::move(message);
  return result;
}

// `index` must be valid for `names`; callers pass only a non-negative index from findIndex.
Column columnAt(const Names& names, int index, double factor) {
  Column column;
  column.index = index;
  column.factor = factor;
  column.name = std::string(names[static_cast<std::size_t>(index)]);
  return column;
}

std::string badUnit(const Column& column, std::string_view unit, const char* quantity, const char* units) {
  return "column " + quoted(column.name) + " gives the " + quantity + " in " + quoted(unit) +
         ", a unit korvenal-import does not convert: the " + quantity + " must be in " + units;
}

// The temperature in K: a name without a unit is taken in K.
std::optional<std::string> temperatureUnit(Column& column) {
  // A message is returned only for a unit that unitFactor does not know. The column's factor is
  // not changed here.
  const NameParts parts = splitTableName(column.name);
  if (!parts.hasUnit) return std::nullopt;
  if (unitFactor(Quantity::Temperature, parts.unit)) return std::nullopt;
  return badUnit(column, parts.unit, "temperature", "K");
}

TableColumnsResult fieldUnit(Column& column, const TableOptions& options) {
  const NameParts parts = splitTableName(column.name);
  // A unit written in the name wins over --field-unit; the option is used only for a name that
  // carries none.
  if (!parts.hasUnit && options.fieldUnit.empty()) {
    return problemOf(TableProblem::NoUnit, "column " + quoted(column.name) +
                                               " names no unit: give it with --field-unit " + FieldUnits);
  }
  const std::string_view unit = parts.hasUnit ? parts.unit : std::string_view(options.fieldUnit);
  const std::optional<double> factor = unitFactor(Quantity::Field, unit);
  if (!factor) return problemOf(TableProblem::BadUnit, badUnit(column, unit, "field", "Oe, kOe, T or mT"));
  column.factor = *factor;
  return {};
}

// The moment in emu, or per gram; a magnetisation in A/m divided by the density.
TableColumnsResult momentUnitOf(Column& column, const TableOptions& options, bool& perMass, bool& volume) {
  // Like fieldUnit, a unit in the name wins over --moment-unit.
  const NameParts parts = splitTableName(column.name);
  if (!parts.hasUnit && options.momentUnit.empty()) {
    return problemOf(TableProblem::NoUnit, "column " + quoted(column.name) +
                                               " names no unit: give it with --moment-unit " + MomentUnits);
  }
  const std::string_view unit = parts.hasUnit ? parts.unit : std::string_view(options.momentUnit);
  const std::optional<MomentUnit> found = momentUnit(unit);
  if (!found) {
    return problemOf(TableProblem::BadUnit,
                     badUnit(column, unit, "moment", "emu, A m2, emu/g, A m2/kg or A/m"));
  }
  // perMass and volume are written through references, so planTableColumns fills columns.perMass
  // and columns.volume directly and errorColumn can compare its own kind with the moment's.
  column.factor = found->factor;
  perMass = found->perMass;
  volume = found->needsDensity;
  if (found->needsDensity) {
    if (!options.density) {
      return problemOf(TableProblem::NoUnit, "column " + quoted(column.name) +
                                                 " holds a magnetisation in A/m: give the density with "
                                                 "--density G/CM3 (M / (1000 rho) is emu/g)");
    }
    // For a magnetisation in A/m the factor is divided by the density in g/cm3; a density of 2
    // halves the factor.
    column.factor /= *options.density;
  }
  return {};
}

// The error column, when the table has one in the moment's kind of unit; a
// name without a unit is in the moment's.
Column errorColumn(const Names& names, const TableColumns& columns, const TableOptions& options) {
  // An empty choice is passed, so only the error base names are tried.
  const int index = findIndex(names, "", ErrorBases);
  // A column that is also the moment column is not taken as its own error; the default Column
  // returned means "not present".
  if (index < 0 || index == columns.moment.index) return {};
  // The error starts with the moment's factor, which is kept as is when the error's name carries
  // no unit.
  Column column = columnAt(names, index, columns.moment.factor);
  if (!splitTableName(column.name).hasUnit) return column;
  bool perMass = false;
  bool volume = false;
  // Any unit problem, or a per-mass kind that differs from the moment's, drops the error column
  // silently instead of failing the plan.
  if (momentUnitOf(column, options, perMass, volume).kind != TableProblem::None || perMass != columns.perMass)
    return {};
  return column;
}

}  // namespace

TableColumnsResult planTableColumns(std::string_view line, const ColumnChoice& choice,
                                    const TableOptions& options) {
  TableColumns columns;
  // The delimiter is chosen from this header line alone, and every row is later split with it.
  columns.delimiter = findDelimiter(line);
  const Names names = splitCells(line, columns.delimiter);
  // Each entry holds a reference into `columns`, so the one loop below both searches and fills the
  // three required columns.
  const struct {
    const std::string& chosen;
    Bases bases;
    const char* quantity;
    const char* usual;
    const char* option;
    Column& column;
  } wanted[] = {
      {choice.temperature, TemperatureBases, "temperature", TemperatureNames, "--temperature-column",
       columns.temperature},
      {choice.field, FieldBases, "field", FieldNames, "--field-column", columns.field},
      {choice.moment, MomentBases, "moment", MomentNames, "--moment-column", columns.moment},
  };
  // Columns are sought in the order temperature, field, moment, and the first one missing stops
  // the plan. Nothing here stops two quantities from resolving to the same index.
  for (const auto& want : wanted) {
    const int index = findIndex(names, want.chosen, want.bases);
    if (index < 0) {
      const std::string none = want.chosen.empty()
                                   ? std::string("no ") + want.quantity + " column (none is named " +
                                         want.usual + ", with or without a unit)"
                                   : "no column named " + quoted(want.chosen) + " (" + want.option + ")";
      return problemOf(TableProblem::NoColumns,
                       "the column names, " + cellsText(names, columns.delimiter) + ", hold " + none);
    }
    // The factor stays 1.0 until the unit checks below set it.
    want.column = columnAt(names, index, 1.0);
  }
  // Units are checked only after all three columns are found, so a missing column is reported
  // before any unit problem.
  if (std::optional<std::string> problem = temperatureUnit(columns.temperature))
    return problemOf(TableProblem::BadUnit, *problem);
  if (TableColumnsResult field = fieldUnit(columns.field, options); field.kind != TableProblem::None)
    return field;
  if (TableColumnsResult moment = momentUnitOf(columns.moment, options, columns.perMass, columns.volume);
      moment.kind != TableProblem::None)
    return moment;
  // errorColumn reads the moment's factor and columns.perMass, so it has to run after
  // momentUnitOf.
  columns.error = errorColumn(names, columns, options);
  // For example, temperature at index 0, field at 2 and moment at 5 give 6 cells, unless an error
  // column lies further right.
  columns.cells = 1 + std::max({columns.temperature.index, columns.field.index, columns.moment.index,
                                columns.error.index});
  TableColumnsResult result;
  result.columns = columns;
  return result;
}

RowKind readTableRow(const TableColumns& columns, std::string_view line, Measurement& into,
                     std::string& problem) {
  const std::string_view trimmed = trimBlanks(line);
  // A blank line, or one whose first non-blank character is '#', is a note before any cell is
  // parsed.
  if (trimmed.empty() || trimmed.front() == '#') return RowKind::Note;
  const std::vector<std::string_view> cells = splitCells(line, columns.delimiter);
  // A row shorter than the plan yields an empty cell for each column it lacks, instead of an index
  // error; such a row becomes a note through the empty count.
  const auto cellOf = [&](const Column& column) {
    return static_cast<std::size_t>(column.index) < cells.size()
               ? cells[static_cast<std::size_t>(column.index)]
               : std::string_view();
  };
  const Column* needed[] = {&columns.temperature, &columns.field, &columns.moment};
  double values[3] = {};
  int empty = 0;
  for (int k = 0; k < 3; ++k) {
    const std::string_view cell = cellOf(*needed[k]);
    switch (parseTableCell(cell, columns.delimiter, values[k])) {
      case CellValue::Number:
        // The value is scaled before the range check. For example, 5e34 with a factor of 1e4
        // becomes 5e38 and is refused.
        values[k] *= needed[k]->factor;
        if (std::fabs(values[k]) > SingleLargest) {
          problem = "column " + quoted(needed[k]->name) +
                    " holds a value beyond the range korvenal reads (single precision, about 3.4e38 in "
                    "korvenal's units)";
          return RowKind::Unreadable;
        }
        break;
      case CellValue::Empty:
        ++empty;
        break;
      case CellValue::Unreadable:
        problem = "column " + quoted(needed[k]->name) + " holds " + quoted(cell) + ", not a number";
        return RowKind::Unreadable;
    }
  }
  // A row is a note when any required cell is empty, but only after all three are parsed, so an
  // unreadable cell after an empty one still makes the row Unreadable.
  if (empty > 0) return RowKind::Note;
  into.temperature = values[0];
  into.field = values[1];
  into.moment = values[2];
  // Every field of `into` is set here because the caller may reuse one Measurement for many rows.
  into.fromFallback = false;
  double error = 0.0;
  // An empty or unreadable error cell, or one beyond range after scaling, never fails the row. The
  // measurement just has no error, and its error is 0.
  into.hasError = columns.error.present() &&
                  parseTableCell(cellOf(columns.error), columns.delimiter, error) == CellValue::Number &&
                  std::fabs(error * columns.error.factor) <= SingleLargest;
  into.error = into.hasError ? error * columns.error.factor : 0.0;
  return RowKind::Measurement;
}

}  // namespace korvenal::import
