// The entropy-change table "KORVENAL.dat": one row per pair of neighbouring
// isotherms, one value per table field.
#pragma once

#include <optional>

#include "driver/run_tables.h"
#include "records/table_writer.h"
#include "runtime/arithmetic.h"

namespace korvenal {

// Writes the whole table made from `tables` to `table`, or up to the value
// an arithmetic fault stopped it at (the row's earlier fields written), and
// returns that fault. The caller connects and releases the table's unit.
std::optional<ArithmeticFault> writeEntropyTable(TableWriter& table, const RunTables& tables);

// The trapezoid integral of the moment over the field, from the isotherm's
// first point up to `field`; not extrapolated beyond the last point. A fault
// on the way is kept in `faults`.
float integrateMoment(const Isotherm& isotherm, float field, ArithmeticFaults& faults);

// The moment at `field` on the line through points k and k + 1 (from 0);
// requires k + 1 < count. Equal fields of the two points are a division by
// zero, kept in `faults`.
float interpolateMoment(const Isotherm& isotherm, int k, float field, ArithmeticFaults& faults);

}  // namespace korvenal
