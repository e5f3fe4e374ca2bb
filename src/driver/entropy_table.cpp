#include "driver/entropy_table.h"

#include <cassert>

#include "records/layout_limits.h"

namespace korvenal {

namespace {

double wide(float value) { return static_cast<double>(value); }

// " T/B    " then, per field, 8 blanks and the field as 5.2.
void writeHeader(TableWriter& table, const RunSettings& settings) {
  putText(table, TableLabelText, TableTemperatureWidth);
  putBlanks(table, TableFieldBlanks);
  finishWrite(table, true);
  for (int f = 0; f < settings.fieldCount; ++f) {
    putBlanks(table, TableFieldBlanks);
    putFixed(table, settings.fields[f], TableFieldWidth, TableFieldDecimals);
    putBlanks(table, TableFieldBlanks);
    finishWrite(table, true);
  }
  finishWrite(table, false);
}

// -(((upper - lower) / (T2 - T1)) / mass), rounded once when stored.
float entropyChange(float lower, float upper, float t1, float t2, float mass, ArithmeticFaults& faults) {
  const double perKelvin = divideChecked(wide(upper) - wide(lower), wide(t2) - wide(t1), faults);
  return storeSingle(-divideChecked(perKelvin, wide(mass), faults), faults);
}

// Pair i (from 0): the mean temperature as 8.3, then per field 2 blanks and
// the value as 11.3. Each value is written as soon as it is known, so a fault
// leaves the row's earlier fields in the file; the fault stops the row at
// once and comes back.
std::optional<ArithmeticFault> writeRow(TableWriter& table, const RunTables& tables, std::int32_t i) {
  ArithmeticFaults faults;
  const float t1 = tables.temperatures[i];
  const float t2 = tables.temperatures[i + 1];
  const float mean = storeSingle((wide(t2) + wide(t1)) / 2.0, faults);
  if (faults.first) return faults.first;
  putFixed(table, mean, TableTemperatureWidth, TableTemperatureDecimals);
  finishWrite(table, true);
  for (std::int32_t f = 0; f < tables.settings.fieldCount; ++f) {
    const float field = tables.settings.fields[f];
    const float lower = integrateMoment(tables.isotherms[i], field, faults);
    const float upper = integrateMoment(tables.isotherms[i + 1], field, faults);
    const float change = entropyChange(lower, upper, t1, t2, tables.settings.mass, faults);
    if (faults.first) return faults.first;
    putBlanks(table, TableValueBlanks);
    putFixed(table, change, TableValueWidth, TableValueDecimals);
    finishWrite(table, true);
  }
  finishWrite(table, false);
  return std::nullopt;
}

}  // namespace

float interpolateMoment(const Isotherm& isotherm, int k, float field, ArithmeticFaults& faults) {
  assert(k + 1 < isotherm.count);
  const RawPoint& a = isotherm.points[k];
  const RawPoint& b = isotherm.points[k + 1];
  const double weighted =
      (wide(b.field) - wide(field)) * wide(a.moment) + (wide(field) - wide(a.field)) * wide(b.moment);
  return storeSingle(divideChecked(weighted, wide(b.field) - wide(a.field), faults), faults);
}

float integrateMoment(const Isotherm& isotherm, float field, ArithmeticFaults& faults) {
  const double reach = fieldReach(field);
  float sum = 0.0f;
  for (int k = 0; k + 1 < isotherm.count; ++k) {
    const RawPoint& a = isotherm.points[k];
    const RawPoint& b = isotherm.points[k + 1];
    if (reach < wide(b.field)) {
      // The last, partial step up to the field.
      const float m = interpolateMoment(isotherm, k, field, faults);
      return storeSingle((wide(field) - wide(a.field)) * (wide(a.moment) + wide(m)) * 0.5 + wide(sum),
                         faults);
    }
    sum = storeSingle((wide(b.moment) + wide(a.moment)) * (wide(b.field) - wide(a.field)) * 0.5 + wide(sum),
                      faults);
  }
  return sum;
}

std::optional<ArithmeticFault> writeEntropyTable(TableWriter& table, const RunTables& tables) {
  writeHeader(table, tables.settings);
  for (std::int32_t i = 0; i + 1 < tables.temperatureCount; ++i) {
    if (const std::optional<ArithmeticFault> fault = writeRow(table, tables, i)) return fault;
  }
  return std::nullopt;
}

}  // namespace korvenal
