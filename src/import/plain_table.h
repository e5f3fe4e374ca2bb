// Plain tables: a delimited text file whose first line names its columns,
// with no [Header] / [Data] sections, as a lab's own processed data or
// another instrument's export. The delimiter is found from the names (comma,
// tab, semicolon or runs of blanks). Columns are found by the export's names
// and by the short names labs use ("T", "Temp"; "H", "B", "Field"; "M",
// "Moment", "Magnetization"), whatever their case; a unit in parentheses or
// brackets after a name is taken, and --field-unit / --moment-unit give the
// unit of a name that carries none. Each row becomes a measurement in K, Oe
// and emu (or emu/g, for a moment per mass), to be grouped as an export's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "import/column_plan.h"
#include "import/export_reader.h"
#include "import/table_options.h"

namespace korvenal::import {

struct TableColumns {
  char delimiter = ',';
  Column temperature;  // factors to K, Oe, emu (emu/g when `perMass`)
  Column field;
  Column moment;
  Column error;  // not present: none
  bool perMass = false;
  bool volume = false;  // a magnetisation in A/m, divided by the density
  int cells = 0;        // cells a row needs to reach every column read
};

enum class TableProblem {
  None,
  NoColumns,  // the line does not name the columns a table needs
  BadUnit,    // a unit that does not convert
  NoUnit,     // a name without a unit and no option giving it: a usage error
};

struct TableColumnsResult {
  std::optional<TableColumns> columns;
  TableProblem kind = TableProblem::None;
  std::string problem;
};

// The columns of a plain table from its first line (its byte-order mark
// already removed). The message of NoColumns says which delimiter was found
// and into how many cells it splits the line.
TableColumnsResult planTableColumns(std::string_view line, const ColumnChoice& choice,
                                    const TableOptions& options);

// One row: a measurement when its temperature, field and moment cells hold
// numbers; a note when the line is empty, starts with '#', or those cells
// are empty; Unreadable, with `problem` set, otherwise. `into.line` is left
// to the caller.
RowKind readTableRow(const TableColumns& columns, std::string_view line, Measurement& into,
                     std::string& problem);

}  // namespace korvenal::import
