/*
 * Reads one input and turns it into isotherms for an IsothermSink. With `--matrix` the whole file
 * is read as a matrix. Otherwise `readLayout` tells a plain table from an export by its first
 * line, reopening the file for an export, and builds the row reader. The first rows are then
 * scanned for M(T) sweeps: if found, the same reader carries on through `readSweepFile`; if not,
 * the file is opened again and `readIsotherms` cuts its rows into groups at one temperature.
 * Across inputs the reader keeps the mass, whether table moments are per gram, and the density and
 * usage flags.
 */
#include "import/input_reader.h"

#include "import/korvenal_layout.h"
#include "import/matrix_table.h"
#include "import/number_text.h"
#include "import/staging.h"
#include "import/table_text.h"
#include "import/temperature_group.h"
#include "import/temperature_steps.h"
#include "runtime/name_suggestions.h"
#include "runtime/program.h"
#include "runtime/regular_file_reader.h"

namespace korvenal::import {

namespace {

std::string openProblem(const RegularFileReader& file) {
  return whyNotOpened(file.type(), file.status(), "an export");
}

// Copies the chosen export column names into the summary.
void noteColumns(FileSummary& file, const ColumnPlan& plan) {
  file.temperatureColumn = plan.temperature.name;
  file.fieldColumn = plan.field.name;
  file.momentColumn = plan.moment.name;
  file.errorColumn = plan.error.name;
  file.fallbackColumn = plan.momentFallback.name;
  file.fallbackErrorColumn = plan.errorFallback.name;
  file.lastColumn = plan.momentLast.name;
  file.lastErrorColumn = plan.errorLast.name;
}

// Copies the row counts into the summary.
void noteCounts(FileSummary& file, const RowCounts& counts) {
  file.rowsRead = counts.read;
  file.measurements = counts.measurements;
  file.notes = counts.notes;
  file.fallbackRows = counts.fromFallback;
  file.lastRows = counts.fromLast;
}

// A file whose rows have temperatures and fields but no moment at all.
std::string noMomentText(const ColumnPlan& plan, std::int64_t rows) {
  // One column gives "holds", a moment column with a fallback gives "hold", naming both columns.
  std::string columns = "\"" + shownText(plan.moment.name) + "\"";
  if (plan.momentFallback.present()) columns += " and \"" + shownText(plan.momentFallback.name) + "\"";
  return "no moment: " + columns + (plan.momentFallback.present() ? " hold" : " holds") +
         " no number on any of the " + countOf(rows, "row", "rows") +
         " with a temperature and a field; name the moment's column with --moment-column";
}

// Past the header and the column names (an export's), or the first line (a plain table's).
void skipToRows(LineReader& lines, bool plain) {
  // Leaves `lines` where `readLayout` left it for the same kind of input: one line for a plain
  // table, or the whole export header, read again and thrown away (its mass was already taken).
  std::string_view line;
  if (plain) {
    lines.next(line);
    return;
  }
  ExportHeader header;
  readHeader(lines, header);
}

}  // namespace

// One input, read from its start.
struct InputReader::Input {
  // `file` is declared before `lines`, so it is constructed first and `lines` reads from an opened
  // file.
  Input(const std::string& name, os::Os& seam) : file(name.c_str(), seam), lines(file) {}
  RegularFileReader file;
  LineReader lines;
};

// The input being read: its name, its index for the sink, its summary.
struct InputReader::Reading {
  // Holds only references, so it must not outlive the name, summary and sink passed to `read`.
  const std::string& name;
  int index;
  FileSummary& file;
  IsothermSink& sink;
};

InputReader::InputReader(const ImportOptions& chosen, os::Os& seam)
    : options(chosen), system(seam), mass(chosen.mass, chosen.massOverride) {}

InputReader::~InputReader() = default;

// Its layout, mass and columns, then its isotherms one at a time into the
// sink; M(T) sweeps (found in the first rows) are read whole and made into
// isotherms first.
std::string InputReader::read(const std::string& name, int index, FileSummary& file, IsothermSink& sink) {
  Reading reading{name, index, file, sink};
  file.name = name;
  auto input = std::make_unique<Input>(name, system);
  // Only a missing file can get a "did you mean" suffix; other open failures get the reason alone.
  if (!input->file.isOpen())
    return whereText(name, 0) + openProblem(input->file) + suggestions(input->file.type(), name);
  // With `--matrix` every input is read as a matrix; the layout is not looked at.
  if (options.table.matrix) return readMatrixFile(reading, input->lines);
  ReadRow rows;
  bool plain = false;
  // `readLayout` may replace `input` with a reopened file.
  if (std::string problem = readLayout(reading, input, rows, plain); !problem.empty()) return problem;
  {
    CurveFinder finder;
    MeasurementReader measurements(input->lines, rows);
    // The sweep reader carries on from the rows `lookForSweeps` already consumed.
    if (lookForSweeps(measurements, finder)) return readSweepFile(reading, measurements, finder);
  }
  input.reset();  // the isotherms read the rows again from their start
  return readIsotherms(reading, plain, rows);
}

// The rows again from their start, in groups at one temperature, each cut
// where the temperature steps.
std::string InputReader::readIsotherms(Reading& reading, bool plain, const ReadRow& rows) {
  const std::string& name = reading.name;
  // A second opening of the same name; a failure here gets no suggestions.
  Input input(name, system);
  if (!input.file.isOpen()) return whereText(name, 0) + openProblem(input.file);
  skipToRows(input.lines, plain);
  GroupReader groups(input.lines, rows, options.tolerance);
  std::string problem;
  // The loop ends at the end of the groups, on a group's problem, or after a piece the sink
  // refused.
  for (GroupRead group = groups.next(); problem.empty(); group = groups.next()) {
    if (group.end == GroupsEnd::End) break;
    if (group.end == GroupsEnd::Problem) {
      problem = whereText(name, group.problem.line) + group.problem.message;
      break;
    }
    for (GroupPiece& piece : cutAtTemperatureSteps(std::move(group.rows), group.median)) {
      reading.file.settling += piece.settlingBefore;
      // After a refusal, the remaining pieces of the group still add their settling rows but are
      // not handed on.
      if (!problem.empty()) continue;
      const IsothermSink::Taken taken =
          reading.sink.take({reading.index, piece.median, std::move(piece.rows)});
      reading.file.settling += taken.settling;
      problem = taken.problem;
    }
  }
  // Counts are noted even when reading stopped on a problem.
  noteCounts(reading.file, groups.counts());
  // `exportColumns` holds the columns of the last export read; the message is only built when no
  // row had a moment and some rows had a temperature and a field.
  if (problem.empty() && exportColumns && groups.counts().measurements == 0 &&
      groups.counts().withoutMoment > 0)
    return whereText(name, 0) + noMomentText(*exportColumns, groups.counts().withoutMoment);
  return problem;
}

// "; did you mean run1.dat?" for a FILE that does not exist, from the
// regular files of its folder, or nothing.
std::string InputReader::suggestions(os::NameType type, const std::string& path) {
  // Suggestions are made only for a missing name; an unlistable folder or no close name gives
  // nothing.
  if (type != os::NameType::Missing) return {};
  const FolderAndName parts = folderAndName(path);
  std::vector<std::string> names;
  if (!system.listFolder(parts.folder.c_str(), names)) return {};
  std::erase_if(names, [&](const std::string& name) {
    return system.typeOfName(joinPath(parts.folder, name).c_str()) != os::NameType::RegularFile;
  });
  const std::string text = didYouMean(closestNames(parts.name, names));
  // The "; " separator is added only when there is a suggestion.
  return text.empty() ? text : "; " + text;
}

// A plain table when its first line names a table's columns, else an
// export: the columns, the mass, and how a row is read.
std::string InputReader::readLayout(Reading& reading, std::unique_ptr<Input>& input, ReadRow& rows,
                                    bool& plain) {
  const std::string& name = reading.name;
  std::string_view first;
  std::string tableProblem;
  // A first line that opens an export, or no first line at all, goes straight to the export path.
  if (input->lines.next(first) == LineStatus::Line && !opensAnExport(first)) {
    const TableColumnsResult table =
        planTableColumns(withoutByteOrderMark(first), options.columns, options.table);
    // Any result other than NoColumns commits the file to a plain table, including other problems,
    // which `takeTable` reports.
    if (table.kind != TableProblem::NoColumns) {
      plain = true;
      return takeTable(reading, table, rows);
    }
    // Kept so that, if the export header fails too, both reasons can be given.
    tableProblem = table.problem;
  }
  // Reopened because the first line has been consumed and the export header is read from the
  // start.
  input = std::make_unique<Input>(name, system);
  if (!input->file.isOpen()) return whereText(name, 0) + openProblem(input->file);
  ExportHeader header;
  if (const std::optional<InputProblem> problem = readHeader(input->lines, header)) {
    if (!tableProblem.empty() && problem->message.starts_with("no [Data] line")) {
      return whereText(name, 1) + "no [Data] line, so no export; nor a plain table: " + tableProblem;
    }
    return whereText(name, problem->line) + problem->message;
  }
  // The header's mass is taken before the columns are planned, and the sink hears it before any
  // isotherm of this file.
  if (std::string problem = mass.take(name, header); !problem.empty()) return problem;
  reading.sink.useMass(mass.summary());
  const PlanResult columns = planColumns(header.columns, options.columns);
  // A column not found ("no ...") gets the delimiter and the number of names it split into. For
  // example, "into 1" points to a line split at the wrong delimiter.
  if (!columns.plan && columns.problem.starts_with("no ")) {
    return whereText(name, header.columnsLine) + columns.problem + " (the column names split at " +
           delimiterName(header.delimiter) + " into " + std::to_string(header.columns.size()) + ")";
  }
  if (!columns.plan) return whereText(name, header.columnsLine) + columns.problem;
  noteColumns(reading.file, *columns.plan);
  exportColumns = *columns.plan;
  // Each export's RowReader is kept in `exportRows`, so the pointer captured by `rows` stays valid
  // after this call and while later files are read; unique_ptr keeps it stable as the vector
  // grows.
  exportRows.emplace_back(std::make_unique<RowReader>(*columns.plan, header.delimiter));
  rows = [reader = exportRows.back().get()](std::string_view line, Measurement& into, std::string& problem) {
    return reader->read(line, into, problem);
  };
  return {};
}

// A plain table's columns, units and mass.
std::string InputReader::takeTable(Reading& reading, const TableColumnsResult& table, ReadRow& rows) {
  if (table.kind != TableProblem::None) {
    usage = table.kind == TableProblem::NoUnit;
    return whereText(reading.name, 1) + table.problem;
  }
  const TableColumns& columns = *table.columns;
  if (std::string problem =
          takeTableMass(reading, columns.perMass, "column \"" + shownText(columns.moment.name) + "\"");
      !problem.empty())
    return problem;
  // Sticky across inputs: once any table has a volume moment, `densityUsed` stays true.
  density = density || columns.volume;
  FileSummary& file = reading.file;
  file.temperatureColumn = columns.temperature.name;
  file.fieldColumn = columns.field.name;
  file.momentColumn = columns.moment.name;
  file.errorColumn = columns.error.name;
  file.layoutLines.push_back("a plain table, its columns split at " + delimiterName(columns.delimiter));
  rows = tableRows(columns);
  return {};
}

// The mass of a table: 1 g for moments per gram, else --mass.
std::string InputReader::takeTableMass(Reading& reading, bool perMass, const std::string& what) {
  const std::string& name = reading.name;
  // The first table fixes `perGram`; a later one must agree. For example, a per-gram table after a
  // per-sample one fails here.
  if (perGram && *perGram != perMass) {
    return whereText(name, 1) + "the moments here are " + (perMass ? "per gram" : "per sample") +
           ", those of an earlier FILE " + (perMass ? "per sample" : "per gram") +
           ": the isotherms of one table come from one sample";
  }
  perGram = perMass;
  if (perMass) {
    // With moments per gram the mass is fixed at 1 g, so `--mass` is refused as a usage error.
    if (options.mass) {
      usage = true;
      return "--mass: the moments of " + shownName(name) + " (" + what +
             ") are per gram already, and korvenal's mass is then 1 g";
    }
    reading.sink.useMass({1.0f, 1.0, MilligramsPerGram,
                          "the moments per gram of " + shownName(name) + " (" + what +
                              "): korvenal's moments and entropy are then per gram",
                          false});
    return {};
  }
  // A per-sample table carries no mass record, so `--mass` is required.
  if (!options.mass) {
    return whereText(name, 1) +
           "a plain table or matrix holds no sample mass: give it with --mass GRAMS "
           "(or give moments per gram: --moment-unit emu/g)";
  }
  mass.takeWithoutRecord(name);
  reading.sink.useMass(mass.summary());
  return {};
}

std::string InputReader::readSweepFile(Reading& reading, MeasurementReader& measurements,
                                       CurveFinder& finder) {
  const std::string& name = reading.name;
  // Continues with the same measurement reader and curve finder that found the sweeps.
  SweepsRead read = readSweeps(measurements, finder, options.table);
  FileSummary& file = reading.file;
  // Counts are noted before any problem is returned.
  noteCounts(file, measurements.counts());
  if (!read.problem.message.empty()) return whereText(name, read.problem.line) + read.problem.message;
  if (!read.sweeps.problem.empty()) return whereText(name, read.sweeps.problemLine) + read.sweeps.problem;
  // Measurements in no curve count as settling. For example, 1000 measurements with 940 in curves
  // give 60.
  file.settling = file.measurements - read.rowsInCurves;
  const std::vector<double>& temperatures = read.sweeps.temperatures;
  // Without `--split` the number of isotherms is capped at MaxIsotherms, and the problem points at
  // the first curve's line.
  if (!options.split && temperatures.size() > static_cast<std::size_t>(MaxIsotherms)) {
    return whereText(name, read.sweeps.curves.front().firstLine) + "the M(T) curves make " +
           std::to_string(temperatures.size()) + " isotherms, " + temperatureText(temperatures.front()) +
           " to " + temperatureText(temperatures.back()) + " K: korvenal reads at most " +
           countText(MaxIsotherms) +
           " from one control file; give --split, or fewer with --temperatures FROM:TO:STEP";
  }
  for (std::string& line : sweepNotes(read.sweeps)) file.layoutLines.push_back(std::move(line));
  SweepIsothermReader isotherms(read.sweeps);
  while (!isotherms.done()) {
    if (std::string problem = hand(reading, isotherms.next()); !problem.empty()) return problem;
  }
  return {};
}

std::string InputReader::readMatrixFile(Reading& reading, LineReader& lines) {
  const std::string& name = reading.name;
  MatrixReader reader(options.table);
  std::string_view line;
  LineStatus status;
  std::int64_t read = 0;
  while ((status = lines.next(line)) == LineStatus::Line && reader.add(line, lines.lineNumber())) ++read;
  // Only a read failure is reported here; a line `add` refused leaves `status` at Line and is left
  // to `finish`.
  if (status != LineStatus::Line && status != LineStatus::End) {
    const InputProblem problem = unreadableLine(lines, status);
    return whereText(name, problem.line) + problem.message;
  }
  MatrixTable matrix = reader.finish();
  if (!matrix.problem.empty()) {
    usage = matrix.usage;
    return whereText(name, matrix.problemLine) + matrix.problem;
  }
  // Sticky across inputs, like the table path: a moment unit that needs density marks
  // `densityUsed`.
  density = density || momentUnit(options.table.momentUnit)->needsDensity;
  if (std::string problem = takeTableMass(reading, matrix.perMass, "in " + shownText(matrix.momentUnit));
      !problem.empty())
    return problem;
  FileSummary& file = reading.file;
  file.rowsRead = read;
  // For a matrix, measurements are the points of all its isotherms together.
  file.measurements = 0;
  for (const TabulatedIsotherm& isotherm : matrix.isotherms)
    file.measurements += static_cast<std::int64_t>(isotherm.points.size());
  file.layoutLines.push_back(
      "a matrix, split at " + delimiterName(matrix.delimiter) + ": " +
      countOf(static_cast<std::int64_t>(matrix.isotherms.size()), "temperature", "temperatures") + ", " +
      countOf(matrix.fields, "field", "fields") + " in " + matrix.fieldUnit + ", magnetisations in " +
      matrix.momentUnit);
  for (const TabulatedIsotherm& isotherm : matrix.isotherms) {
    if (std::string problem = hand(reading, isotherm); !problem.empty()) return problem;
  }
  return {};
}

// Hands one isotherm read from a table to the sink.
std::string InputReader::hand(Reading& reading, const TabulatedIsotherm& isotherm) {
  IsothermSink::Taken taken =
      reading.sink.take({reading.index, isotherm.temperature, groupRowsOf(isotherm), true});
  // Settling from each tabulated isotherm accumulates into the file's summary.
  reading.file.settling += taken.settling;
  return std::move(taken.problem);
}

}  // namespace korvenal::import
