// The moment's error in a data file's rows, for the companions: korvenal
// itself reads seven values per row and never looks at it. The column
// header (the line labelled "Comment,Time S") names the columns between
// commas; a column after the moment whose name holds "Err" holds the
// error, as korvenal-import writes it:
//   Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),Field Rate (Oe/s),Moment
//   (emu),M. Std. Err. (emu)  -> column 8
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvenal {

// The column, counting from 1, of the first column after the moment whose
// name holds "Err"; 0 when the header names none.
std::int32_t errorColumnIn(std::string_view columnHeader);

// The value at `column` (counting from 1) of a row standing on the line
// `rowText`, read as korvenal reads a row's values (commas and blanks
// between them, ",," a value left out); nothing when the line gives that
// column no number.
//   ",,250,0,,,0.5,1.2e-06", 8 -> 1.2e-06;  ",,250,0,,,0.5", 8 -> nothing
std::optional<float> valueAtColumn(std::string_view rowText, std::int32_t column);

}  // namespace korvenal
