/*
 * Chooses which header columns of a data file give the temperature, field and moment, and the
 * factor that turns each column's unit into K, Oe or emu. planColumns asks findColumn for each
 * quantity in turn. findColumn takes the column the user chose by position or name, or else the
 * first usual base name present, and refuses duplicate names. withUnit then reads the unit from
 * the parentheses via splitName and unitFactor. When no moment column is chosen, up to two
 * fallback moment columns and their error columns are planned. Any failure leaves a problem in
 * words and no plan.
 */
#include "import/column_plan.h"

#include <initializer_list>

#include "records/layout_limits.h"
#include "records/letter_case.h"
#include "runtime/failure.h"

namespace korvenal::import {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

const char* quantityName(Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return "temperature";
    case Quantity::Field:
      return "field";
    case Quantity::Moment:
      return "moment";
  }
  return "";
}

const char* unitsConverted(Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return "K";
    case Quantity::Field:
      return "Oe, kOe, T or mT";
    case Quantity::Moment:
      return "emu or A m2";
  }
  return "";
}

// The first column whose name without its unit is `base`.
int columnWithBase(const std::vector<std::string>& names, std::string_view base) {
  // Compares only the part before the unit, ignoring case and outer blanks: base "Temperature"
  // matches "Temperature (K)". The first match wins.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (sameName(splitName(names[i]).base, base)) return static_cast<int>(i);
  }
  return -1;
}

// Compares the whole name, unit included, so "Temperature" does not match "Temperature (K)".
// Returns -1 when nothing matches.
int columnNamed(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (sameName(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// The column at `index` with its factor, or the reason its unit cannot be used.
std::optional<Column> withUnit(const std::vector<std::string>& names, int index, Quantity quantity,
                               std::string& problem) {
  Column column;
  column.index = index;
  column.name = std::string(trimBlanks(names[static_cast<std::size_t>(index)]));
  const NameParts parts = splitName(column.name);
  // A name with no unit in parentheses gets no factor and fails, just as an unknown unit does.
  const std::optional<double> factor = parts.hasUnit ? unitFactor(quantity, parts.unit) : std::nullopt;
  if (!factor) {
    problem = "column \"" + shownText(column.name) + "\" " +
              (parts.hasUnit ? "gives the " + std::string(quantityName(quantity)) + " in \"" +
                                   shownText(parts.unit) + "\", a unit korvenal-import does not convert"
                             : std::string("names no unit in parentheses")) +
              ": the " + quantityName(quantity) + " must be in " + unitsConverted(quantity);
    return std::nullopt;
  }
  column.factor = *factor;
  return column;
}

// Another column of the same name as the one at `index`, or -1.
int sameNamedColumn(const std::vector<std::string>& names, int index) {
  // Whole names are compared, so "Moment (emu)" and "Moment (A m2)" do not count as the same name.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (static_cast<int>(i) != index && sameName(names[i], names[static_cast<std::size_t>(index)]))
      return static_cast<int>(i);
  }
  return -1;
}

// A column position as an option gives it: digits, counting from 1.
std::optional<int> positionOf(const std::string& chosen) {
  int position = 0;
  for (const char c : chosen) {
    // A non-digit, or a value past 100000 before the last digit, means the text is not a position,
    // and findColumn then looks it up as a name. The bound keeps position * 10 + 9 within int.
    if (c < '0' || c > '9' || position > 100000) return std::nullopt;
    position = position * 10 + (c - '0');
  }
  return position;
}

// The column of a quantity: the one the user named (by name, or by its
// position counting from 1), else the first of the usual base names the
// file has. Two columns of the name taken are refused unless a position
// tells them apart.
std::optional<Column> findColumn(const std::vector<std::string>& names, const std::string& chosen,
                                 const char* option, std::initializer_list<const char*> bases,
                                 const char* usualNames, Quantity quantity, std::string& problem) {
  int index = -1;
  const std::optional<int> position = chosen.empty() ? std::nullopt : positionOf(chosen);
  if (position) {
    // Positions count from 1, so "0" or any number past the column count is refused. A valid
    // position skips the duplicate-name check.
    if (*position < 1 || *position > static_cast<int>(names.size())) {
      problem = std::string(option) + " " + chosen + ": there is no column " + chosen + ", the file has " +
                std::to_string(names.size());
      return std::nullopt;
    }
    return withUnit(names, *position - 1, quantity, problem);
  }
  if (!chosen.empty()) {
    index = columnNamed(names, chosen);
    if (index < 0) {
      problem = "no column is named \"" + shownText(chosen) + "\" (" + option + ")";
      return std::nullopt;
    }
  } else {
    // Bases are tried in the given order and the first one found is kept. With {"Magnetic Field",
    // "Field"}, a file that has only "Field (Oe)" takes that column.
    for (const char* base : bases) {
      if (index < 0) index = columnWithBase(names, base);
    }
    if (index < 0) {
      problem = std::string("no ") + quantityName(quantity) + " column: none is named " + usualNames +
                "; name it with " + option;
      return std::nullopt;
    }
  }
  // A column found by a usual base is also refused when another column has exactly its name; the
  // message offers both positions.
  if (const int other = sameNamedColumn(names, index); other >= 0) {
    const std::string first = std::to_string(index + 1);
    const std::string second = std::to_string(other + 1);
    problem = "columns " + first + " and " + second + " are both named \"" +
              shownText(trimBlanks(names[static_cast<std::size_t>(index)])) +
              "\": give the one to read with " + option + " " + first + " or " + option + " " + second;
    return std::nullopt;
  }
  return withUnit(names, index, quantity, problem);
}

// An error column, when the file has one in a unit that converts.
Column optionalColumn(const std::vector<std::string>& names, const char* base) {
  const int index = columnWithBase(names, base);
  if (index < 0) return {};
  std::string ignored;
  // An error column whose unit does not convert is dropped silently, as if the file had none.
  return withUnit(names, index, Quantity::Moment, ignored).value_or(Column{});
}

constexpr char MomentBase[] = "Moment";
constexpr char MomentError[] = "M. Std. Err.";
constexpr char DcMomentBase[] = "DC Moment Free Ctr";
constexpr char DcMomentError[] = "DC Moment Err Free Ctr";
constexpr char LongMomentBase[] = "Long Moment";

// The error column that goes with a moment column, when the file has one.
Column errorColumnOf(const std::vector<std::string>& names, const char* momentBase) {
  // Pointers are compared, not texts, so only the constants MomentBase and DcMomentBase themselves
  // match; planColumns passes exactly those.
  if (momentBase == MomentBase) return optionalColumn(names, MomentError);
  if (momentBase == DcMomentBase) return optionalColumn(names, DcMomentError);
  return {};
}

}  // namespace

std::string compactUnit(std::string_view unit) {
  std::string compact;
  for (const char c : unit) {
    if (!isBlank(c)) compact += lowerCase(c);
  }
  return compact;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool sameName(std::string_view a, std::string_view b) {
  return sameIgnoringCase(trimBlanks(a), trimBlanks(b));
}

// A unit exists only when the trimmed name ends in ')'. The last '(' splits it, so "DC Moment Free
// Ctr (emu)" gives base "DC Moment Free Ctr" and unit "emu". A name ending in ')' with no '('
// stays whole.
NameParts splitName(std::string_view name) {
  name = trimBlanks(name);
  NameParts parts;
  parts.base = name;
  if (name.empty() || name.back() != ')') return parts;
  const std::size_t open = name.rfind('(');
  if (open == std::string_view::npos) return parts;
  parts.base = trimBlanks(name.substr(0, open));
  parts.unit = trimBlanks(name.substr(open + 1, name.size() - open - 2));
  parts.hasUnit = true;
  return parts;
}

std::optional<double> unitFactor(Quantity quantity, std::string_view unit) {
  // Blanks are removed and letters lowered first, so "A m2" becomes "am2" and "KOE" becomes "koe".
  const std::string compact = compactUnit(unit);
  switch (quantity) {
    case Quantity::Temperature:
      if (compact == "k") return 1.0;
      break;
    case Quantity::Field:
      // Each factor is how many Oe make one of the unit: 1 kOe is 1000 Oe and 1 mT is 10 Oe.
      if (compact == "oe") return 1.0;
      if (compact == "koe") return 1000.0;
      if (compact == "t") return OerstedPerTesla;
      if (compact == "mt") return 10.0;
      break;
    case Quantity::Moment:
      // One A m2 is 1000 emu.
      if (compact == "emu") return 1.0;
      if (compact == "am2") return 1000.0;
      break;
  }
  return std::nullopt;
}

std::string shownText(std::string_view text) {
  char shown[ShownTextCapacity];
  return std::string(shown, static_cast<std::size_t>(showValueText(text, false, shown)));
}

PlanResult planColumns(const std::vector<std::string>& names, const ColumnChoice& choice) {
  PlanResult result;
  std::string& problem = result.problem;
  const std::optional<Column> temperature =
      findColumn(names, choice.temperature, "--temperature-column", {"Temperature"}, "\"Temperature (K)\"",
                 Quantity::Temperature, problem);
  // Each failed search leaves its words in problem and returns with no plan, so later quantities
  // are never searched.
  if (!temperature) return result;
  const std::optional<Column> field =
      findColumn(names, choice.field, "--field-column", {"Magnetic Field", "Field"},
                 "\"Magnetic Field (Oe)\" or \"Field (Oe)\"", Quantity::Field, problem);
  if (!field) return result;
  ColumnPlan plan;
  plan.temperature = *temperature;
  plan.field = *field;
  // Returns -1 when the file has no column whose whole name is Comment.
  plan.comment = columnNamed(names, "Comment");
  // A moment column the user names gets no fallback and no error column.
  if (!choice.moment.empty()) {
    const std::optional<Column> moment =
        findColumn(names, choice.moment, "--moment-column", {}, "", Quantity::Moment, problem);
    if (!moment) return result;
    plan.moment = *moment;
    result.plan = plan;
    return result;
  }
  // The first of "Moment (emu)", "Long Moment (emu)" and "DC Moment Free Ctr
  // (emu)" the file has; where its cell is empty, the next one it has.
  const char* const candidates[] = {MomentBase, LongMomentBase, DcMomentBase};
  std::vector<const char*> present;
  for (const char* base : candidates) {
    if (columnWithBase(names, base) >= 0) present.push_back(base);
  }
  // When no candidate is present, the search for MomentBase fails and its message lists all three
  // names, so present.front() below is never read from an empty list.
  const std::optional<Column> moment = findColumn(
      names, "", "--moment-column", {present.empty() ? MomentBase : present.front()},
      "\"Moment (emu)\", \"Long Moment (emu)\" or \"DC Moment Free Ctr (emu)\"", Quantity::Moment, problem);
  if (!moment) return result;
  plan.moment = *moment;
  plan.error = errorColumnOf(names, present.front());
  if (present.size() > 1) {
    plan.momentFallback =
        findColumn(names, "", "--moment-column", {present[1]}, "", Quantity::Moment, problem)
            .value_or(Column{});
    // A fallback that fails, through a duplicate name or an unconvertible unit, fails the whole
    // plan with findColumn's problem.
    if (!plan.momentFallback.present()) return result;
    plan.errorFallback = errorColumnOf(names, present[1]);
  }
  if (present.size() > 2) {
    plan.momentLast = findColumn(names, "", "--moment-column", {present[2]}, "", Quantity::Moment, problem)
                          .value_or(Column{});
    if (!plan.momentLast.present()) return result;
    plan.errorLast = errorColumnOf(names, present[2]);
  }
  problem.clear();
  result.plan = plan;
  return result;
}

}  // namespace korvenal::import
