/*
 * Turns a parsed command line into ImportOptions or a usage error. Each option taking a value has
 * an apply function, found by name in `ValueOptions`, that checks the value, writes it into the
 * options and returns the message for a bad value. Options without a value set a bool through
 * `FlagOptions`, and `--matrix` is handled on its own. After all options are applied,
 * `parseArguments` checks the rules between options. `programInfo` lists its known options from
 * the same two tables plus `--matrix`, so the help, the parser's option list and the appliers stay
 * in step.
 */
#include "import/invocation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

#include "import/column_plan.h"
#include "import/export_reader.h"
#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "import/table_text.h"
#include "runtime/os.h"

namespace korvenal::import {

namespace {

Invocation usageError(std::string message) {
  Invocation invocation;
  invocation.request = Request::UsageError;
  invocation.usageError = std::move(message);
  return invocation;
}

// The largest single-precision value, in which korvenal reads masses and fields.
std::string largestSingleText() { return numberText(std::numeric_limits<float>::max()); }

// Both the number and the whole text must match: blanks around the number are rejected, so " 2"
// fails.
bool wholeNumber(const std::string& text, double& value) {
  return parseCell(text, value) == CellValue::Number && trimBlanks(text).size() == text.size();
}

// The whole text must be a base-10 integer that fits in int. Empty text, trailing characters
// ("12a") and out-of-range values fail, and from_chars takes no leading '+'.
bool wholeInteger(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const std::from_chars_result read = std::from_chars(text.data(), end, value);
  return !text.empty() && read.ec == std::errc() && read.ptr == end;
}

// Each option that takes a value has a function that applies it and returns
// what is wrong with the value (nothing: applied).
using Apply = std::string (*)(const std::string& option, const std::string& value, ImportOptions& options);

// "--mass abc": the option and its value as given, for messages.
std::string givenText(const std::string& option, const std::string& value) {
  return option + " " + shownName(value);
}

std::string applyOut(const std::string&, const std::string& value, ImportOptions& options) {
  if (value.empty()) return "--out needs a folder name";
  options.out = value;
  return {};
}

std::string applyMass(const std::string& option, const std::string& value, ImportOptions& options) {
  const std::string given = givenText(option, value);
  double number = 0.0;
  // Text that is not a number and a mass not above 0 get the same message.
  if (!wholeNumber(value, number)) return given + ": the mass must be a number of grams above 0";
  switch (massFault(number)) {
    case MassFault::NotAboveZero:
      return given + ": the mass must be a number of grams above 0";
    case MassFault::BeyondSingle:
      return given + ": above " + largestSingleText() + " g, the largest mass korvenal reads";
    case MassFault::BelowThreshold:
      return given + ": below " + massThresholdText() +
             "; korvenal takes a control-file mass that small as \"look in the data files\"";
    case MassFault::None:
      break;
  }
  options.mass = number;
  return {};
}

std::string applyFields(const std::string& option, const std::string& value, ImportOptions& options) {
  const std::string given = givenText(option, value);
  std::size_t start = 0;
  // Splits at each comma; an empty item, as in "1,,2" or a trailing comma, fails the number check.
  for (;;) {
    const std::size_t comma = value.find(',', start);
    const std::string item =
        value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    double number = 0.0;
    // The value is tested after conversion to float, so a positive number that becomes 0 as a
    // float is refused; the negated comparison also refuses NaN.
    if (!wholeNumber(item, number) || !(static_cast<float>(number) > 0.0f)) {
      return given + ": the fields must be numbers of tesla above 0, separated by commas";
    }
    if (!singleFinite(number))
      return given + ": " + item + " is above " + largestSingleText() +
             " T, the largest field korvenal reads";
    // Duplicates are compared as floats, so two texts that round to the same single-precision
    // value count as given twice.
    for (const double before : options.fields) {
      if (static_cast<float>(before) == static_cast<float>(number))
        return given + ": " + numberText(static_cast<float>(number)) + " T is given twice";
    }
    options.fields.push_back(number);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The count is checked only after every item has been accepted.
  if (options.fields.size() > static_cast<std::size_t>(MaxFields)) {
    return given + ": at most " + std::to_string(MaxFields) + " fields, as korvenal's control file allows";
  }
  return {};
}

std::string applyBranch(const std::string& option, const std::string& value, ImportOptions& options) {
  if (value == "rising") {
    options.branch.kind = BranchKind::Rising;
  } else if (value == "falling") {
    options.branch.kind = BranchKind::Falling;
  } else {
    return givenText(option, value) + ": the branch is rising or falling";
  }
  return {};
}

std::string applySegment(const std::string& option, const std::string& value, ImportOptions& options) {
  int segment = 0;
  // Segments count from 1.
  if (!wholeInteger(value, segment) || segment < 1)
    return givenText(option, value) + ": the segment is a whole number from 1";
  options.branch = {BranchKind::Numbered, segment};
  return {};
}

std::string applyTolerance(const std::string& option, const std::string& value, ImportOptions& options) {
  double number = 0.0;
  // The negated test also rejects NaN.
  if (!wholeNumber(value, number) || !(number > 0.0))
    return givenText(option, value) + ": the tolerance must be kelvin above 0";
  options.tolerance = number;
  return {};
}

std::string applyMinPoints(const std::string& option, const std::string& value, ImportOptions& options) {
  // The value is written straight into `options.minPoints`; on failure parseArguments returns a
  // usage error, so it is not used.
  if (!wholeInteger(value, options.minPoints) || options.minPoints < 2)
    return givenText(option, value) + ": the minimum is a whole number from 2";
  return {};
}

std::string applyRepeat(const std::string& option, const std::string& value, ImportOptions& options) {
  if (value == "first") {
    options.repeat = Repeat::First;
  } else if (value == "last") {
    options.repeat = Repeat::Last;
  } else {
    return givenText(option, value) + ": the repeat rule is first or last";
  }
  return {};
}

std::string applyDemag(const std::string& option, const std::string& value, ImportOptions& options) {
  double number = 0.0;
  // Accepts 0 and 1 themselves; NaN fails the range test.
  if (!wholeNumber(value, number) || !(number >= 0.0 && number <= 1.0))
    return givenText(option, value) + ": the demagnetising factor N lies from 0 to 1";
  // `--demag` and `--density` may come in either order. Whichever comes first creates the record,
  // and the second fills in its own field.
  if (!options.demag) options.demag = Demagnetisation{};
  options.demag->factor = number;
  return {};
}

std::string applyDensity(const std::string& option, const std::string& value, ImportOptions& options) {
  const std::string given = givenText(option, value);
  double number = 0.0;
  if (!wholeNumber(value, number) || !(number > 0.0)) return given + ": the density must be g/cm3 above 0";
  if (!singleFinite(number))
    return given + ": above " + largestSingleText() + " g/cm3, the largest density the data files note";
  // A factor of -1 marks a record made by `--density` alone; parseArguments drops the record if
  // `--demag` never comes.
  if (!options.demag) options.demag = Demagnetisation{-1.0, 0.0};
  options.demag->density = number;
  return {};
}

std::string applyColumn(const std::string& option, const std::string& value, std::string& name) {
  // Blank-only names are refused, but the name is stored as given, blanks included.
  if (trimBlanks(value).empty()) return option + " needs a column name";
  name = value;
  return {};
}

std::string applyFieldUnit(const std::string& option, const std::string& value, ImportOptions& options) {
  if (!unitFactor(Quantity::Field, value))
    return givenText(option, value) + ": the field unit is one of " + FieldUnits;
  options.table.fieldUnit = value;
  return {};
}

std::string applyMomentUnit(const std::string& option, const std::string& value, ImportOptions& options) {
  if (!momentUnit(value)) return givenText(option, value) + ": the moment unit is one of " + MomentUnits;
  options.table.momentUnit = value;
  return {};
}

std::string applySweep(const std::string& option, const std::string& value, ImportOptions& options) {
  if (value == "warming") {
    options.table.sweep = SweepDirection::Warming;
  } else if (value == "cooling") {
    options.table.sweep = SweepDirection::Cooling;
  } else {
    return givenText(option, value) + ": the sweep direction is warming or cooling";
  }
  return {};
}

// "250:330:0.5": from 250 K to 330 K every 0.5 K.
std::string applyTemperatures(const std::string& option, const std::string& value, ImportOptions& options) {
  const std::string wrong = givenText(option, value) +
                            ": give FROM:TO:STEP in kelvin, FROM above 0, TO not below FROM, STEP above 0";
  // Exactly two colons are needed; a third one stays inside the STEP text and makes it fail as a
  // number. For example, "250:330:0.5" gives first = 3 and second = 7, so from 250, to 330, step
  // 0.5.
  const std::size_t first = value.find(':');
  const std::size_t second = first == std::string::npos ? first : value.find(':', first + 1);
  if (second == std::string::npos) return wrong;
  TemperatureGrid grid;
  if (!wholeNumber(value.substr(0, first), grid.from) ||
      !wholeNumber(value.substr(first + 1, second - first - 1), grid.to) ||
      !wholeNumber(value.substr(second + 1), grid.step) || !(grid.from > 0.0) || !(grid.to >= grid.from) ||
      !(grid.step > 0.0) || !singleFinite(grid.to)) {
    return wrong;
  }
  // In the example, (330 - 250) / 0.5 = 160 steps, well under the cap.
  if ((grid.to - grid.from) / grid.step >= 100000.0)
    return givenText(option, value) + ": more than 100000 temperatures";
  options.table.temperatures = grid;
  return {};
}

struct ValueOption {
  std::string_view name;
  Apply apply;
};

// Names are matched exactly, and their order here is the order `programInfo` lists them in.
constexpr ValueOption ValueOptions[] = {
    {"--out", applyOut},
    {"--mass", applyMass},
    {"--fields", applyFields},
    {"--branch", applyBranch},
    {"--segment", applySegment},
    {"--tolerance", applyTolerance},
    {"--min-points", applyMinPoints},
    {"--repeat", applyRepeat},
    {"--temperature-column",
     [](const std::string& option, const std::string& value, ImportOptions& options) {
       return applyColumn(option, value, options.columns.temperature);
     }},
    {"--field-column",
     [](const std::string& option, const std::string& value, ImportOptions& options) {
       return applyColumn(option, value, options.columns.field);
     }},
    {"--moment-column",
     [](const std::string& option, const std::string& value, ImportOptions& options) {
       return applyColumn(option, value, options.columns.moment);
     }},
    {"--demag", applyDemag},
    {"--density", applyDensity},
    {"--field-unit", applyFieldUnit},
    {"--moment-unit", applyMomentUnit},
    {"--sweep", applySweep},
    {"--temperatures", applyTemperatures},
};

// The options that take no value, and what each one sets.
struct FlagOption {
  std::string_view name;
  // A pointer to the ImportOptions member the flag sets.
  bool ImportOptions::*flag;
};

constexpr FlagOption FlagOptions[] = {
    {"--force", &ImportOptions::force},
    {"--split", &ImportOptions::split},
    {"--mass-override", &ImportOptions::massOverride},
};

// What an option without a value sets; null for any other argument.
bool* flagOf(const std::string& argument, ImportOptions& options) {
  for (const FlagOption& known : FlagOptions) {
    if (known.name == argument) return &(options.*known.flag);
  }
  return nullptr;
}

// The function of an option that takes a value; null for any other.
Apply applierOf(const std::string& option) {
  for (const ValueOption& known : ValueOptions) {
    if (known.name == option) return known.apply;
  }
  return nullptr;
}

}  // namespace

Invocation parseArguments(const CommandLine& line) {
  Invocation invocation;
  ImportOptions& options = invocation.options;
  options.files = line.operands;
  std::set<std::string> given;
  // A flag may be repeated without complaint; a value option given twice is a usage error, caught
  // before its value is checked.
  for (const GivenOption& option : line.options) {
    if (option.name == "--matrix") {
      options.table.matrix = true;
    } else if (bool* flag = flagOf(option.name, options)) {
      *flag = true;
    } else {
      if (!given.insert(option.name).second) return usageError(option.name + " is given twice");
      const Apply apply = applierOf(option.name);
      if (std::string problem = apply(option.name, option.value, options); !problem.empty())
        return usageError(problem);
    }
  }
  // Checked only after every option has been applied, so a bad option value is reported before a
  // missing FILE or `--out`.
  if (options.files.empty()) return usageError("no FILE to import");
  if (options.out.empty())
    return usageError("--out DIR is missing: the folder to write korvenal's files into");
  if (given.count("--branch") > 0 && given.count("--segment") > 0)
    return usageError("--branch and --segment exclude each other");
  const bool demagGiven = given.count("--demag") > 0;
  const bool densityGiven = given.count("--density") > 0;
  // `--demag` needs `--density`, but `--density` may stand alone.
  if (demagGiven && !densityGiven) return usageError("--demag N and --density RHO go together");
  // --density alone converts a magnetisation in A/m.
  if (densityGiven) options.table.density = options.demag->density;
  // With `--density` alone only the A/m conversion remains, and the demagnetising record is
  // dropped.
  if (densityGiven && !demagGiven) options.demag.reset();
  if (options.massOverride && !options.mass)
    return usageError("--mass-override keeps the mass given with --mass GRAMS, and there is none");
  return invocation;
}

std::string helpText() {
  // Built on each call; `programInfo` keeps one copy.
  return std::string(UsageLine) +
         "\n"
         "Reads magnetometer exports of the [Header] / [Data] layout (comma-, tab- or\n"
         "semicolon-separated, one or many isotherms per file), plain tables whose first line\n"
         "names the columns, M(T) sweeps at fixed fields (in either) and matrix tables, and\n"
         "writes korvenal's input into DIR: KORVENAL.inp and one data file per isotherm,\n"
         "T<temperature>K.dat. Then run\n"
         "  cd DIR && korvenal-check && korvenal < " +
         os::systemDevicePath(os::SystemDevice::Null) +
         " && korvenal-report\n"
         "\n"
         "  --out DIR               the folder to write (created; refused when it holds files)\n"
         "  --force                 write into a DIR that holds files; files of the same names are "
         "replaced,\n"
         "                          and korvenal's and korvenal-report's outputs of an earlier run removed\n"
         "  --split                 write DIR/part1, DIR/part2, ... of at most 100 isotherms each,\n"
         "                          neighbouring parts sharing one isotherm\n"
         "  --mass GRAMS            the sample mass (default: the SAMPLE_MASS record, mg, or WEIGHT, g);\n"
         "                          refused when it differs from such a record by more than 1 %\n"
         "  --mass-override         keep the --mass given where a record gives another mass\n"
         "  --fields B1,B2,...      the table fields in tesla, at most 20, each once and within every\n"
         "                          branch (default: 0.5 T and every whole tesla up to the highest field\n"
         "                          every branch reaches)\n"
         "  --branch rising|falling the branch rising from zero field (default) or falling to it\n"
         "  --segment K             the K-th field segment of every isotherm instead\n"
         "  --tolerance KELVIN      how far a row may lie from its isotherm's running median (0.25)\n"
         "  --min-points N          fewer rows at one temperature are settling, not an isotherm (5)\n"
         "  --repeat first|last     which of two isotherms measured at one temperature to keep\n"
         "  --temperature-column NAME, --field-column NAME, --moment-column NAME\n"
         "                          read these columns, named or by position from 1 (--moment-column 7;\n"
         "                          units from the name: K; Oe, kOe, T, mT; emu, A m2)\n"
         "  --demag N --density RHO write the internal field H - 4 pi N M, M = moment x RHO / mass, every\n"
         "                          isotherm on one grid of internal fields from the lowest every isotherm\n"
         "                          reaches above zero\n"
         "  --field-unit UNIT       a field column's unit where its name gives none: Oe, kOe, T or mT\n"
         "  --moment-unit UNIT      a moment column's unit where its name gives none: emu, \"A m2\",\n"
         "                          emu/g, \"A m2/kg\" or A/m; per mass the mass is 1 g; A/m needs\n"
         "                          --density RHO (M / (1000 RHO) is emu/g)\n"
         "  --matrix                the file is a matrix: a line of temperatures, then per line a\n"
         "                          field and its magnetisation at each temperature\n"
         "  --sweep DIRECTION       the M(T) curves to take, warming or cooling (default: the\n"
         "                          direction with more curves)\n"
         "  --temperatures FROM:TO:STEP  the isotherms made from M(T) curves (default: the median\n"
         "                          measured step over the range every curve covers)\n"
         "  --help                  show this text\n"
         "  --version               show the version\n"
         "\n"
         "Exit status: 0 written, 1 an input that cannot be converted (nothing is left in DIR),\n"
         "2 a usage error.\n";
}

const ProgramInfo& programInfo() {
  // Function-local statics, built once on the first call.
  static const std::string help = helpText();
  static const std::vector<OptionSpec> options = [] {
    // `--matrix` comes first, then the flags, then the value options, each marked with whether it
    // takes a value.
    std::vector<OptionSpec> all = {{"--matrix", false}};
    for (const FlagOption& option : FlagOptions) all.push_back({option.name, false});
    for (const ValueOption& option : ValueOptions) all.push_back({option.name, true});
    return all;
  }();
  static const ProgramInfo program{"korvenal-import", UsageLine, help, options};
  return program;
}

}  // namespace korvenal::import
