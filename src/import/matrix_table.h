// Matrix tables (--matrix), a common way to share M(T, H): a first line of
// temperatures (K) after a first cell that is a label or empty, then one
// line per field, the field first and one magnetisation per temperature.
// The delimiter is found from the first line as for plain tables; the
// field's unit comes from the label ("H (T)", "B [T]") or --field-unit, the
// magnetisation's from --moment-unit. An empty cell is a value not measured.
// Each temperature's column becomes an isotherm, its points in rising field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/table_options.h"
#include "import/tabulated_isotherm.h"

namespace korvenal::import {

struct MatrixTable {
  std::vector<TabulatedIsotherm> isotherms;  // in the order of the first line
  char delimiter = ',';
  bool perMass = false;  // the magnetisation is per gram
  std::string fieldUnit;
  std::string momentUnit;
  int fields = 0;  // lines of values
  // Why the lines make no matrix, and the line to name; `usage` when a unit is
  // not given.
  std::string problem;
  std::int64_t problemLine = 0;
  bool usage = false;
};

// Builds a matrix from its lines one at a time.
class MatrixReader {
 public:
  explicit MatrixReader(const TableOptions& given) : options(given) {}
  // False when the line cannot be read; the problem is then in `table()`.
  bool add(std::string_view line, std::int64_t number);
  // The isotherms, each in rising field; the problem when there are none.
  MatrixTable finish();

 private:
  bool header(std::string_view line, std::int64_t number);
  bool fail(std::int64_t line, std::string message, bool usage = false);

  const TableOptions& options;
  MatrixTable matrix;
  bool started = false;
  double fieldFactor = 1.0;
  double momentFactor = 1.0;
};

MatrixTable readMatrix(const std::vector<std::string>& lines, const TableOptions& options);

}  // namespace korvenal::import
