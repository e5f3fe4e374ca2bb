// A korvenal entropy-change table read back from its text: the fields of the
// header and, per row, the temperature and one value per field.
//
//  T/B              .50         1.00      <- " T/B", then the fields in tesla
//  293.000        2.132        3.446      <- temperature in K, then -dS per field
//  295.000  ***********        3.033      <- asterisks: the number did not fit
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvenal::report {

// One number of the table, or nothing where the table shows asterisks.
using Cell = std::optional<double>;

struct TableRow {
  int line = 0;              // line of the file, from 1
  Cell temperature;          // K
  std::vector<Cell> values;  // -dS in J/(kg K), one per field
};

struct ReportTable {
  std::vector<Cell> fields;  // tesla, as the header gives them
  std::vector<TableRow> rows;
};

struct TableReadFailure {
  int line = 0;  // line of the file, from 1
  std::string message;
};

// The table, or why the text is not one.
struct TableParse {
  ReportTable table;
  std::optional<TableReadFailure> failure;
};

// Reads a table's text. Lines end at LF, with or without CR; values are
// separated by blanks; lines holding only blanks are passed over. Fails on an
// empty text, a first line that is not a table header, a row whose number of
// values is not one more than the number of fields, and a value that is
// neither a number nor asterisks.
TableParse parseTable(std::string_view text);

// A number cell's text read whole, locale-independently: ".500" -> 0.5,
// "-3.142" -> -3.142; nullopt for anything else, infinities and NaNs included.
std::optional<double> readNumber(std::string_view text);

}  // namespace korvenal::report
