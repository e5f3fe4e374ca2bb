// korvenal-import's readers of the layouts beside the export on arbitrary
// bytes: a plain table's column line and rows, the M(T) curves its
// measurements make and their isotherms, and a matrix table, with units and
// a grid chosen from the first bytes. Properties: they end, stay in bounds,
// every measurement is finite within single precision, every isotherm of
// the sweeps holds one point per curve taken at a temperature within the
// range every curve covers and in rising field, and every matrix isotherm is
// in strictly rising field.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "import/matrix_table.h"
#include "import/mt_sweeps.h"
#include "import/plain_table.h"

namespace korvenal::fuzz {
namespace {

using namespace korvenal::import;

constexpr double SingleLargest = static_cast<double>(std::numeric_limits<float>::max());

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

TableOptions optionsOf(Settings& settings) {
  const char* fieldUnits[] = {"", "Oe", "kOe", "T", "mT"};
  const char* momentUnits[] = {"", "emu", "A m2", "emu/g", "A m2/kg", "A/m"};
  TableOptions options;
  options.fieldUnit = fieldUnits[settings.byte() % 5];
  options.momentUnit = momentUnits[settings.byte() % 6];
  if (settings.byte() % 2 == 1) options.density = 0.5 + settings.byte();
  const std::uint8_t way = settings.byte();
  options.sweep = way % 3 == 0   ? SweepDirection::Either
                  : way % 3 == 1 ? SweepDirection::Warming
                                 : SweepDirection::Cooling;
  if (way >= 128) {
    const double from = settings.word() / 100.0;
    options.temperatures =
        TemperatureGrid{from, from + settings.word() / 10.0, 0.01 + settings.byte() / 10.0};
  }
  return options;
}

void checkSweeps(const std::vector<Measurement>& rows, const TableOptions& options) {
  const SweepIsotherms sweeps = sweepIsotherms(findCurves(rows), options.sweep, options.temperatures);
  if (!sweeps.problem.empty()) return;
  require(sweeps.temperatures.size() <= MaxSweepIsotherms, "more isotherms than a grid holds");
  SweepIsothermReader reader(sweeps);
  while (!reader.done()) {
    const TabulatedIsotherm isotherm = reader.next();
    require(isotherm.points.size() == sweeps.curves.size(), "an isotherm without a point of every curve");
    if (!sweeps.gridded) {
      require(isotherm.temperature >= sweeps.commonLow && isotherm.temperature <= sweeps.commonHigh,
              "an isotherm outside the range every curve covers");
    }
    for (std::size_t k = 0; k < isotherm.points.size(); ++k) {
      require(
          std::isfinite(isotherm.points[k].moment) && std::fabs(isotherm.points[k].moment) <= SingleLargest,
          "a moment beyond single precision");
      require(k == 0 || isotherm.points[k - 1].field <= isotherm.points[k].field, "fields out of order");
    }
  }
}

void checkMatrix(const std::vector<std::string>& lines, const TableOptions& options) {
  const MatrixTable matrix = readMatrix(lines, options);
  if (!matrix.problem.empty()) return;
  for (const TabulatedIsotherm& isotherm : matrix.isotherms) {
    for (std::size_t k = 0; k < isotherm.points.size(); ++k) {
      require(std::isfinite(isotherm.points[k].moment), "a matrix value not finite");
      require(k == 0 || isotherm.points[k - 1].field < isotherm.points[k].field, "matrix fields not rising");
    }
  }
}

}  // namespace
}  // namespace korvenal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvenal::fuzz;
  using namespace korvenal::import;
  Settings settings(data, size);
  const TableOptions options = optionsOf(settings);
  const std::vector<std::string> lines = linesOf(settings.rest());
  checkMatrix(lines, options);
  const TableColumnsResult table = planTableColumns(lines.front(), {}, options);
  if (!table.columns) return 0;
  std::vector<Measurement> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    Measurement row;
    std::string problem;
    if (readTableRow(*table.columns, lines[i], row, problem) != RowKind::Measurement) continue;
    require(std::isfinite(row.temperature) && std::fabs(row.temperature) <= SingleLargest &&
                std::isfinite(row.field) && std::fabs(row.field) <= SingleLargest &&
                std::isfinite(row.moment) && std::fabs(row.moment) <= SingleLargest,
            "a measurement beyond single precision");
    row.line = static_cast<std::int64_t>(i + 1);
    rows.push_back(row);
  }
  checkSweeps(rows, options);
  return 0;
}
