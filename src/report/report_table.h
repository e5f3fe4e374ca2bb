// A korvenal entropy-change table read back from its text: the fields of the
// header and, per row, the temperature and one value per field.
//
//  T/B              .50         1.00      <- " T/B", then the fields in tesla
//  293.000        2.132        3.446      <- temperature in K, then -dS per field
//  295.000  ***********        3.033      <- asterisks: the number did not fit
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout_limits.h"
#include "records/line_source.h"

namespace korvenal::report {

// One number of the table, or nothing where the table shows asterisks.
using Cell = std::optional<double>;

// What a table may hold. korvenal writes at most MaxFields fields and 99
// rows, each number stored in single precision; a hand-made table may have
// many more rows, but not without end, so that memory stays bounded whatever
// the file.
inline constexpr std::size_t MaxTableRows = 200000;
// The largest magnitude of a single-precision number: korvenal writes none
// larger, and every figure of numbers up to it stays finite in double.
inline constexpr double LargestTableNumber = 3.40282346638528859811704183484516925e38;
// A word longer than this is no number of a table (it is shown cut anyway).
inline constexpr std::size_t MaxWordLength = 256;

struct TableRow {
  std::int64_t line = 0;  // line of the file, from 1
  Cell temperature;       // K
};

struct ReportTable {
  std::vector<Cell> fields;  // tesla, as the header gives them
  std::vector<TableRow> rows;
  std::vector<Cell> cells;  // -dS in J/(kg K): row after row, one per field

  const Cell& value(std::size_t row, std::size_t field) const { return cells[row * fields.size() + field]; }
  std::span<const Cell> values(std::size_t row) const {
    return std::span<const Cell>(cells).subspan(row * fields.size(), fields.size());
  }
};

struct TableReadFailure {
  std::int64_t line = 0;  // line of the file, from 1
  std::string message;
};

// The table, or why the bytes are not one.
struct TableParse {
  ReportTable table;
  std::optional<TableReadFailure> failure;
};

// Reads a table from `source`, block by block. Lines end at LF, CR or CR LF;
// values are separated by blanks and tabs; lines holding only blanks are
// passed over. Fails on an empty input, a first line that is not a table
// header, more than MaxFields fields or MaxTableRows rows, a row whose
// number of values is not one more than the number of fields, a value that
// is neither a number nor asterisks, a number beyond LargestTableNumber, and
// a failed read. A faulty word is quoted as korvenal's reports show a value:
// its first 40 bytes, bytes outside printable ASCII as \xHH.
TableParse readTable(BlockSource& source);

// The same over bytes in memory.
TableParse parseTable(std::string_view text);

// A number cell's text read whole, locale-independently: ".500" -> 0.5,
// "-3.142" -> -3.142, "+2.5" -> 2.5, "1e-400" -> 0 (below the smallest
// subnormal, as korvenal reads it); nullopt for anything else, "+-2",
// infinities, NaNs and numbers beyond LargestTableNumber included.
std::optional<double> readNumber(std::string_view text);

}  // namespace korvenal::report
