// Which columns of an export hold the temperature, the field, the moment and
// its error, found by name, and the factor that takes each to the unit
// korvenal reads (K, Oe, emu). A name is compared without regard to the case
// of its letters or the blanks around it; its unit is the text in its last
// parentheses: "Magnetic Field (T)" is the field in tesla, factor 10000.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/program.h"
namespace korvenal::import {

// A name as a message shows it (the runtime's wording, the same in every program).
using korvenal::shownName;

enum class Quantity { Temperature, Field, Moment };

// Column names the user gave (--temperature-column ...), or their positions
// counting from 1 ("7"); empty: the usual names.
struct ColumnChoice {
  std::string temperature;
  std::string field;
  std::string moment;
};

struct Column {
  int index = -1;       // counting from 0; -1: the file has none
  double factor = 1.0;  // times the value gives K, Oe or emu
  std::string name;     // as the file writes it, blanks around it removed
  bool present() const { return index >= 0; }
};

// The columns a row is read from. The moment is the first of "Moment (emu)",
// "Long Moment (emu)" and "DC Moment Free Ctr (emu)" the file has; a row
// whose `moment` cell is empty takes it from `momentFallback`, the next of
// them the file has (an older export's "Long Moment (emu)" beside a DC
// column empty on every row is read from the former), and its error from
// `errorFallback`; where that is empty too, from `momentLast`.
struct ColumnPlan {
  Column temperature;
  Column field;
  Column moment;
  Column error;
  Column momentFallback;
  Column errorFallback;
  Column momentLast;  // the third of them, where both cells before it are empty
  Column errorLast;
  int comment = -1;  // the column named "Comment"
};

struct PlanResult {
  std::optional<ColumnPlan> plan;
  std::string problem;  // why there is no plan: a missing column, an unknown unit
};

PlanResult planColumns(const std::vector<std::string>& names, const ColumnChoice& choice);

// A name's parts: "Moment (A m2)" -> base "Moment", unit "A m2".
struct NameParts {
  std::string_view base;
  std::string_view unit;
  bool hasUnit = false;
};
NameParts splitName(std::string_view name);

// The factor from `unit` to K, Oe or emu; nullopt for a unit not converted.
// Case and blanks do not count: "(T)", "(t)"; "(A m2)", "(Am2)".
std::optional<double> unitFactor(Quantity quantity, std::string_view unit);

// Equal but for the case of ASCII letters and blanks (spaces, tabs) around them.
bool sameName(std::string_view a, std::string_view b);

std::string_view trimBlanks(std::string_view text);

// A unit as it is compared: lower-case letters, blanks left out:
// "A m2/kg" -> "am2/kg".
std::string compactUnit(std::string_view unit);

// A value or column name from a file or the command line as a message shows
// it, as korvenal shows a faulty value: its first 40 bytes, each byte outside
// printable ASCII as \xHH, then "..." when it was longer.
// "Moment (\xb5emu)" -> "Moment (\xB5emu)".
std::string shownText(std::string_view text);

}  // namespace korvenal::import
