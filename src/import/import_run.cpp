#include "import/import_run.h"

#include <optional>

#include "import/branch_store.h"
#include "import/export_reader.h"
#include "import/import_executor.h"
#include "import/import_plan.h"
#include "import/korvenal_layout.h"
#include "import/matrix_table.h"
#include "import/number_text.h"
#include "import/sample_mass.h"
#include "import/staging.h"
#include "import/table_import.h"
#include "import/table_text.h"
#include "import/temperature_group.h"
#include "import/temperature_steps.h"
#include "runtime/name_suggestions.h"
#include "runtime/program.h"
#include "runtime/regular_file_reader.h"

namespace korvenal::import {

namespace {

constexpr char StoreName[] = "branches.tmp";

std::string where(const std::string& file, std::int64_t line) {
  return shownName(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

std::string openProblem(const RegularFileReader& file) {
  return whyNotOpened(file.type(), file.status(), "an export");
}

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

void noteCounts(FileSummary& file, const RowCounts& counts) {
  file.rowsRead = counts.read;
  file.measurements = counts.measurements;
  file.notes = counts.notes;
  file.fallbackRows = counts.fromFallback;
  file.lastRows = counts.fromLast;
}

// A file whose rows have temperatures and fields but no moment at all.
std::string noMomentText(const ColumnPlan& plan, std::int64_t rows) {
  std::string columns = "\"" + shownText(plan.moment.name) + "\"";
  if (plan.momentFallback.present()) columns += " and \"" + shownText(plan.momentFallback.name) + "\"";
  return "no moment: " + columns + (plan.momentFallback.present() ? " hold" : " holds") +
         " no number on any of the " + countOf(rows, "row", "rows") +
         " with a temperature and a field; name the moment's column with --moment-column";
}

// The summary's view of what was planned and written.
ImportReport reportOf(ImportPlan plan, std::vector<FileSummary> files,
                      const std::vector<WrittenBranch>& written,
                      const std::vector<std::int64_t>& interpolated, const ImportOptions& options) {
  ImportReport report;
  report.files = std::move(files);
  report.isotherms = std::move(plan.isotherms);
  for (std::size_t i = 0; i < report.isotherms.size(); ++i) {
    IsothermSummary& isotherm = report.isotherms[i];
    isotherm.written = written[i].points;
    isotherm.interpolated = written[i].interpolated;
    isotherm.largestGap = written[i].largestGap;
    isotherm.firstField = written[i].firstField;
    isotherm.lastField = written[i].lastField;
    report.files[static_cast<std::size_t>(isotherm.file)].isotherms.push_back(static_cast<int>(i));
  }
  report.mass = plan.mass;
  report.fields = std::move(plan.fields);
  report.fieldsGiven = plan.fieldsGiven;
  report.sweepSign = plan.sweepSign;
  report.branch = options.branch;
  report.demag = options.demag;
  report.repeat = options.repeat;
  report.split = options.split;
  for (PlannedPart& part : plan.parts) report.parts.push_back(std::move(part.summary));
  for (std::size_t part = 0; part < report.parts.size(); ++part)
    report.parts[part].interpolated = interpolated[part];
  report.nullDevice = os::systemDevicePath(os::SystemDevice::Null);
  return report;
}

// The import's steps: every FILE read and its isotherms planned, their
// branches kept aside beside DIR; then the plan carried out there and the
// folder put in DIR's place.
class ImportRun {
 public:
  ImportRun(const ImportOptions& chosen, os::Os& seam)
      : options(chosen),
        system(seam),
        staging(seam),
        store(seam),
        planner(chosen),
        mass(chosen.mass, chosen.massOverride) {}

  RunOutput run() {
    std::string problem;
    if (!staging.begin(options.out, options.force, problem)) return failed(problem);
    if (const os::Status made = store.create(joinPath(staging.folder(), StoreName)); made != os::Status::Ok)
      return failed(outFolder() + ": cannot write into the folder beside it: " + statusText(made));
    staging.removeOnStop(joinPath(staging.folder(), StoreName));
    for (const std::string& file : options.files) {
      if (problem = readFile(file); !problem.empty()) return failed(problem);
    }
    if (options.table.density && !options.demag && !densityUsed) {
      usage = true;
      return failed(
          "--demag N and --density RHO go together (--density alone converts a magnetisation in A/m)");
    }
    Planner::Outcome planned = std::move(planner).finish();
    if (planned.usage) return failed(planned.problem, exit_status::Usage);
    if (!planned.plan) return failed(planned.problem);
    if (const os::Status rewound = store.rewind(); rewound != os::Status::Ok)
      return failed(outFolder() + ": cannot read back what was written beside it: " + statusText(rewound));
    const Execution execution = executePlan(*planned.plan, options, storedBranches(), staging, system);
    if (!execution.problem.empty()) return failed(execution.problem);
    store.remove();
    if (!staging.finish(problem)) return failed(problem);
    std::vector<std::string> removed;
    if (options.force) {
      if (problem = removeEarlierOutputs(*planned.plan, removed); !problem.empty()) return failed(problem);
    }
    RunOutput output;
    output.warnings = mass.warning();
    output.report = reportOf(std::move(*planned.plan), std::move(files), execution.written,
                             execution.interpolated, options);
    output.report.removed = std::move(removed);
    return output;
  }

 private:
  std::string outFolder() const { return shownName(withoutTrailingSeparators(options.out)); }

  // Nothing left behind; status 1 with "message\n", or 2 (a usage error) with
  // the program's name, `message` and the usage line.
  RunOutput failed(const std::string& message, int status = exit_status::Failure) {
    store.remove();
    staging.discard();
    RunOutput output;
    output.status = usage ? exit_status::Usage : status;
    output.err = output.status == exit_status::Usage ? std::string(programInfo().name) + ": " + message +
                                                           "\n" + std::string(programInfo().usage)
                                                     : message + "\n";
    return output;
  }

  BranchFeed storedBranches() {
    return {[this](std::int32_t& isotherm, std::vector<BranchPoint>& points, std::string& problem) {
      const BranchStore::Read read = store.next(isotherm, points);
      if (read == BranchStore::Read::Failed)
        problem = outFolder() + ": cannot read back what was written beside it";
      return read == BranchStore::Read::Branch;
    }};
  }

  // With --force: korvenal's table and the report's files an earlier run
  // left in the folders written, which would describe other data.
  std::string removeEarlierOutputs(const ImportPlan& plan, std::vector<std::string>& removed) {
    for (const PlannedPart& part : plan.parts) {
      for (const std::string& name : earlierOutputNames()) {
        const std::string path = joinPath(part.summary.folder, name);
        if (system.typeOfName(path.c_str()) != os::NameType::RegularFile) continue;
        if (const os::Status gone = system.removeFile(path.c_str()); gone != os::Status::Ok)
          return shownName(path) + ": an earlier run's output cannot be removed: " + statusText(gone);
        removed.push_back(path);
      }
    }
    return {};
  }

  // "; did you mean run1.dat?" for a FILE that does not exist, from the
  // regular files of its folder, or nothing.
  std::string suggestions(const RegularFileReader& file, const std::string& path) {
    if (file.type() != os::NameType::Missing) return {};
    const FolderAndName parts = folderAndName(path);
    std::vector<std::string> names;
    if (!system.listFolder(parts.folder.c_str(), names)) return {};
    std::erase_if(names, [&](const std::string& name) {
      return system.typeOfName(joinPath(parts.folder, name).c_str()) != os::NameType::RegularFile;
    });
    const std::string text = didYouMean(closestNames(parts.name, names));
    return text.empty() ? text : "; " + text;
  }

  // One input, read from its start.
  struct Input {
    Input(const std::string& name, os::Os& seam) : file(name.c_str(), seam), lines(file) {}
    RegularFileReader file;
    LineReader lines;
  };

  // Reads one input: its layout, mass and columns, then its isotherms one at
  // a time into the planner; M(T) sweeps (found in the first rows) are read
  // whole and made into isotherms first.
  std::string readFile(const std::string& name) {
    const int index = planner.addFile(name);
    files.push_back({});
    files.back().name = name;
    auto input = std::make_unique<Input>(name, system);
    if (!input->file.isOpen())
      return where(name, 0) + openProblem(input->file) + suggestions(input->file, name);
    if (options.table.matrix) return readMatrixFile(name, index, input->lines);
    ReadRow rows;
    bool plain = false;
    if (std::string problem = readLayout(name, input, rows, plain); !problem.empty()) return problem;
    CurveFinder finder;
    MeasurementReader measurements(input->lines, rows);
    if (lookForSweeps(measurements, finder)) return readSweepFile(name, index, measurements, finder);
    // Isotherms: the rows again from their start.
    input = std::make_unique<Input>(name, system);
    if (!input->file.isOpen()) return where(name, 0) + openProblem(input->file);
    skipToRows(input->lines, plain);
    GroupReader groups(input->lines, rows, options.tolerance);
    std::string problem;
    for (GroupRead group = groups.next(); problem.empty(); group = groups.next()) {
      if (group.end == GroupsEnd::End) break;
      if (group.end == GroupsEnd::Problem) {
        problem = where(name, group.problem.line) + group.problem.message;
        break;
      }
      for (GroupPiece& piece : cutAtTemperatureSteps(std::move(group.rows), group.median)) {
        files.back().settling += piece.settlingBefore;
        if (problem.empty()) problem = plan({index, piece.median, std::move(piece.rows)});
      }
    }
    noteCounts(files.back(), groups.counts());
    if (problem.empty() && exportColumns && groups.counts().measurements == 0 &&
        groups.counts().withoutMoment > 0)
      return where(name, 0) + noMomentText(*exportColumns, groups.counts().withoutMoment);
    return problem;
  }

  // Past the header and the column names (an export's), or the first line (a plain table's).
  static void skipToRows(LineReader& lines, bool plain) {
    std::string_view line;
    if (plain) {
      lines.next(line);
      return;
    }
    ExportHeader header;
    readHeader(lines, header);
  }

  // A plain table when its first line names a table's columns, else an
  // export: the columns, the mass, and how a row is read.
  std::string readLayout(const std::string& name, std::unique_ptr<Input>& input, ReadRow& rows, bool& plain) {
    std::string_view first;
    std::string tableProblem;
    if (input->lines.next(first) == LineStatus::Line && !opensAnExport(first)) {
      const TableColumnsResult table =
          planTableColumns(withoutByteOrderMark(first), options.columns, options.table);
      if (table.kind != TableProblem::NoColumns) {
        plain = true;
        return takeTable(name, table, rows);
      }
      tableProblem = table.problem;
    }
    input = std::make_unique<Input>(name, system);
    if (!input->file.isOpen()) return where(name, 0) + openProblem(input->file);
    ExportHeader header;
    if (const std::optional<InputProblem> problem = readHeader(input->lines, header)) {
      if (!tableProblem.empty() && problem->message.starts_with("no [Data] line")) {
        return where(name, 1) + "no [Data] line, so no export; nor a plain table: " + tableProblem;
      }
      return where(name, problem->line) + problem->message;
    }
    if (std::string problem = mass.take(name, header); !problem.empty()) return problem;
    planner.useMass(mass.summary());
    const PlanResult columns = planColumns(header.columns, options.columns);
    if (!columns.plan && columns.problem.starts_with("no ")) {
      return where(name, header.columnsLine) + columns.problem + " (the column names split at " +
             delimiterName(header.delimiter) + " into " + std::to_string(header.columns.size()) + ")";
    }
    if (!columns.plan) return where(name, header.columnsLine) + columns.problem;
    noteColumns(files.back(), *columns.plan);
    exportColumns = *columns.plan;
    exportRows.emplace_back(std::make_unique<RowReader>(*columns.plan, header.delimiter));
    rows = [reader = exportRows.back().get()](std::string_view line, Measurement& into,
                                              std::string& problem) {
      return reader->read(line, into, problem);
    };
    return {};
  }

  // A plain table's columns, units and mass.
  std::string takeTable(const std::string& name, const TableColumnsResult& table, ReadRow& rows) {
    if (table.kind != TableProblem::None) {
      usage = table.kind == TableProblem::NoUnit;
      return where(name, 1) + table.problem;
    }
    const TableColumns& columns = *table.columns;
    if (std::string problem =
            takeTableMass(name, columns.perMass, "column \"" + shownText(columns.moment.name) + "\"");
        !problem.empty())
      return problem;
    densityUsed = densityUsed || columns.volume;
    FileSummary& file = files.back();
    file.temperatureColumn = columns.temperature.name;
    file.fieldColumn = columns.field.name;
    file.momentColumn = columns.moment.name;
    file.errorColumn = columns.error.name;
    file.layoutLines.push_back("a plain table, its columns split at " + delimiterName(columns.delimiter));
    rows = tableRows(columns);
    return {};
  }

  // The mass of a table: 1 g for moments per gram, else --mass.
  std::string takeTableMass(const std::string& name, bool perMass, const std::string& what) {
    if (perGram && *perGram != perMass) {
      return where(name, 1) + "the moments here are " + (perMass ? "per gram" : "per sample") +
             ", those of an earlier FILE " + (perMass ? "per sample" : "per gram") +
             ": the isotherms of one table come from one sample";
    }
    perGram = perMass;
    if (perMass) {
      if (options.mass) {
        usage = true;
        return "--mass: the moments of " + shownName(name) + " (" + what +
               ") are per gram already, and korvenal's mass is then 1 g";
      }
      planner.useMass({1.0f, 1.0, MilligramsPerGram,
                       "the moments per gram of " + shownName(name) + " (" + what +
                           "): korvenal's moments and entropy are then per gram",
                       false});
      return {};
    }
    if (!options.mass) {
      return where(name, 1) +
             "a plain table or matrix holds no sample mass: give it with --mass GRAMS "
             "(or give moments per gram: --moment-unit emu/g)";
    }
    planner.useMass(mass.summary());
    return {};
  }

  std::string readSweepFile(const std::string& name, int index, MeasurementReader& measurements,
                            CurveFinder& finder) {
    SweepsRead read = readSweeps(measurements, finder, options.table);
    FileSummary& file = files.back();
    noteCounts(file, measurements.counts());
    if (!read.problem.message.empty()) return where(name, read.problem.line) + read.problem.message;
    if (!read.sweeps.problem.empty()) return where(name, read.sweeps.problemLine) + read.sweeps.problem;
    file.settling = file.measurements - read.rowsInCurves;
    const std::vector<double>& temperatures = read.sweeps.temperatures;
    if (!options.split && temperatures.size() > static_cast<std::size_t>(MaxIsotherms)) {
      return where(name, read.sweeps.curves.front().firstLine) + "the M(T) curves make " +
             std::to_string(temperatures.size()) + " isotherms, " + temperatureText(temperatures.front()) +
             " to " + temperatureText(temperatures.back()) + " K: korvenal reads at most " +
             countText(MaxIsotherms) +
             " from one control file; give --split, or fewer with --temperatures FROM:TO:STEP";
    }
    for (std::string& line : sweepNotes(read.sweeps)) file.layoutLines.push_back(std::move(line));
    SweepIsothermReader isotherms(read.sweeps);
    while (!isotherms.done()) {
      const TabulatedIsotherm isotherm = isotherms.next();
      if (std::string problem = plan({index, isotherm.temperature, groupRowsOf(isotherm), true});
          !problem.empty())
        return problem;
    }
    return {};
  }

  std::string readMatrixFile(const std::string& name, int index, LineReader& lines) {
    MatrixReader reader(options.table);
    std::string_view line;
    LineStatus status;
    std::int64_t read = 0;
    while ((status = lines.next(line)) == LineStatus::Line && reader.add(line, lines.lineNumber())) ++read;
    if (status != LineStatus::Line && status != LineStatus::End) {
      const InputProblem problem = unreadableLine(lines, status);
      return where(name, problem.line) + problem.message;
    }
    MatrixTable matrix = reader.finish();
    if (!matrix.problem.empty()) {
      usage = matrix.usage;
      return where(name, matrix.problemLine) + matrix.problem;
    }
    densityUsed = densityUsed || momentUnit(options.table.momentUnit)->needsDensity;
    if (std::string problem = takeTableMass(name, matrix.perMass, "in " + shownText(matrix.momentUnit));
        !problem.empty())
      return problem;
    FileSummary& file = files.back();
    file.rowsRead = read;
    file.measurements = 0;
    for (const TabulatedIsotherm& isotherm : matrix.isotherms)
      file.measurements += static_cast<std::int64_t>(isotherm.points.size());
    file.layoutLines.push_back(
        "a matrix, split at " + delimiterName(matrix.delimiter) + ": " +
        countOf(static_cast<std::int64_t>(matrix.isotherms.size()), "temperature", "temperatures") + ", " +
        countOf(matrix.fields, "field", "fields") + " in " + matrix.fieldUnit + ", magnetisations in " +
        matrix.momentUnit);
    return planTabulated(index, matrix.isotherms);
  }

  std::string planTabulated(int index, const std::vector<TabulatedIsotherm>& isotherms) {
    for (const TabulatedIsotherm& isotherm : isotherms) {
      if (std::string problem = plan({index, isotherm.temperature, groupRowsOf(isotherm), true});
          !problem.empty())
        return problem;
    }
    return {};
  }

  // Hands one isotherm to the planner and keeps its branch aside.
  std::string plan(MeasuredIsotherm isotherm) {
    FileSummary& file = files[static_cast<std::size_t>(isotherm.file)];
    Added added = planner.add(std::move(isotherm));
    file.settling += added.settling;
    if (!added.problem.empty()) return added.problem;
    if (!added.kept) return {};
    if (const os::Status stored = store.add(*added.kept, added.points); stored != os::Status::Ok)
      return outFolder() + ": cannot write into the folder beside it: " + statusText(stored);
    return {};
  }

  const ImportOptions& options;
  os::Os& system;
  Staging staging;
  BranchStore store;
  Planner planner;
  SampleMass mass;
  std::vector<FileSummary> files;
  std::vector<std::unique_ptr<RowReader>> exportRows;  // one per export read
  std::optional<ColumnPlan> exportColumns;             // the columns of the last export read
  std::optional<bool> perGram;                         // the tables' moments: per gram, or per sample
  bool densityUsed = false;                            // a magnetisation in A/m was converted
  bool usage = false;                                  // the failure is a usage error
};

}  // namespace

RunOutput runImport(const ImportOptions& options, os::Os& system) { return ImportRun(options, system).run(); }

}  // namespace korvenal::import
