// What korvenal does with the files the import writes, as its readers apply
// it: the limits of its control file and data files, the temperature window
// in which it keeps a row, and how it turns a row's field into the table's
// field, all korvenal's own (driver/run_tables.h, driver/data_file_reader.h).
// The import meets these so that korvenal keeps every row it writes.
#pragma once

#include "driver/data_file_reader.h"
#include "driver/run_tables.h"

namespace korvenal::import {

// The field korvenal's table works with for a row whose field reads
// `oersted`: zero below 100 Oe in magnitude, else tesla in single precision.
// 10000 Oe -> 1.0f; 99.99 Oe -> 0.0f.
inline float tableField(float oersted) {
  return zeroedField(oersted) ? 0.0f : static_cast<float>(teslaOf(oersted));
}

}  // namespace korvenal::import
