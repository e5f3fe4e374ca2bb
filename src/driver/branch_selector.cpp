#include "driver/branch_selector.h"

#include <algorithm>
#include <cmath>

#include "driver/console_lines.h"
#include "runtime/arithmetic.h"

namespace korvenal {

bool stepInSweepDirection(const RawPoint& previous, const RawPoint& current, int sweepSign) {
  const float step =
      storeSingle(static_cast<double>(current.field) - static_cast<double>(previous.field));
  return static_cast<double>(sweepSign) * static_cast<double>(step) > 0.0;
}

Isotherm selectedBranch(const RawPoint* raw, int count, int sweepSign) {
  // The first passing step brings in the file's first kept row as point 1,
  // wherever in the file that step lies.
  Isotherm isotherm;
  int kept = 0;
  for (int j = 1; j < count; ++j) {
    if (!stepInSweepDirection(raw[j - 1], raw[j], sweepSign)) continue;
    if (kept == 0) isotherm.points[kept++] = raw[0];
    isotherm.points[kept++] = raw[j];
  }
  isotherm.count = kept;
  return isotherm;
}

bool orderedByField(Isotherm& isotherm) {
  const int count = isotherm.count;
  if (count < 2) return false;
  if (!(std::fabs(isotherm.points[0].field) > std::fabs(isotherm.points[count - 1].field))) return false;
  std::reverse(isotherm.points, isotherm.points + count);
  return true;
}

void selectBranch(int i) {
  RunTables& tables = runTables();
  Isotherm& isotherm = tables.isotherms[i - 1];
  const float temperature = tables.temperatures[i - 1];
  isotherm = selectedBranch(tables.rawPoints, tables.rawCount, tables.settings.sweepSign);
  for (int k = 0; k < isotherm.count; ++k) {
    showReals(temperature, isotherm.points[k].field, isotherm.points[k].moment);
  }
  showTextRealInteger("No de puntos para T = ", temperature, isotherm.count);
}

void orderByField(int i) {
  Isotherm& isotherm = runTables().isotherms[i - 1];
  showText(" Puntos ordenados por el campo");
  if (!orderedByField(isotherm)) return;
  for (int k = 0; k < isotherm.count; ++k) showReals(isotherm.points[k].field, isotherm.points[k].moment);
}

}  // namespace korvenal
