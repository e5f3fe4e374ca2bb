// The text of tables that are no export: a line of column names whose
// delimiter is found from it, cells split at that delimiter, numbers (with a
// decimal comma where cells are split at semicolons), and units from the
// names or from --field-unit / --moment-unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/export_reader.h"

namespace korvenal::import {

// Cells split at runs of blanks (spaces, tabs) use this delimiter.
inline constexpr char BlankRuns = ' ';

// The delimiter of a line of column names: the one of tab, semicolon and
// comma it holds most of (in that order when as many), else runs of blanks.
// "T;H;M" -> ';'; "T,H\tM\tE" -> '\t'; "T  H M" -> ' '.
char findDelimiter(std::string_view line);

// "commas", "tabs", "semicolons", "runs of blanks"
std::string delimiterName(char delimiter);

// The cells of a line, blanks around each removed; with BlankRuns, blanks at
// the start and end of the line open no cell. "a; b;" at ';' -> "a", "b", "".
std::vector<std::string_view> splitCells(std::string_view line, char delimiter);

// A cell's number as parseCell reads it; where cells are split at
// semicolons one comma may stand for the decimal point: "1,5" -> 1.5.
CellValue parseTableCell(std::string_view cell, char delimiter, double& value);

// A column name's unit: the text in its last parentheses or brackets.
// "H (T)" -> base "H", unit "T"; "M [emu/g]" -> base "M", unit "emu/g".
NameParts splitTableName(std::string_view name);

// A moment unit: the factor to emu (or, per mass, to emu/g). A magnetisation
// in A/m needs the density: M / (1000 rho) is emu/g.
struct MomentUnit {
  double factor = 1.0;
  bool perMass = false;       // emu/g, A m2/kg, A/m: taken per gram
  bool needsDensity = false;  // A/m: `factor` still to be divided by the density
};

// emu, A m2, emu/g, A m2/kg, A/m; case and blanks do not count.
std::optional<MomentUnit> momentUnit(std::string_view unit);

// The units the options accept, as messages name them.
inline constexpr char FieldUnits[] = "Oe|kOe|T|mT";
inline constexpr char MomentUnits[] = "emu|\"A m2\"|emu/g|\"A m2/kg\"|A/m";

}  // namespace korvenal::import
