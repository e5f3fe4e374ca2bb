/*
 * Gathers a report's inputs. readInputs reads the named table and each joined one, and joins them
 * when there are several. It then reads the measured runs beside every table and builds the
 * uncertainty model from them. A failure text stops the report. A missing or unmatched run only
 * adds a note and leaves the model empty, so the report goes on without uncertainties.
 */
#include "report/report_inputs.h"

#include <algorithm>
#include <cmath>

#include "report/measured_reading.h"
#include "report/number_text.h"
#include "report/table_file.h"
#include "report/table_join.h"

namespace korvenal::report {

namespace {

namespace fs = std::filesystem;

constexpr char WithoutUncertainty[] = "no uncertainties; first order needs n > 2.2 on two neighbouring rows";

// The table at `path`, or the failure in `inputs`.
std::optional<ReportTable> readOneTable(const fs::path& path, ReportInputs& inputs) {
  // The failure reads "name: why" when the file cannot be opened, and "name:line: message" when it
  // cannot be parsed.
  const std::string name = path.string();
  TableFile file = openTableFile(name);
  if (!file.source) {
    inputs.failure = name + ": " + file.why;
    return std::nullopt;
  }
  TableParse parse = readTable(*file.source);
  if (parse.failure) {
    inputs.failure = name + ":" + std::to_string(parse.failure->line) + ": " + parse.failure->message;
    return std::nullopt;
  }
  return std::move(parse.table);
}

// The runs beside every table, or nothing and the note why not.
std::optional<std::vector<MeasuredRun>> readRuns(const std::vector<fs::path>& tables, std::string& note) {
  std::vector<MeasuredRun> runs;
  // One run is read per table, in the order of the tables. The first table without KORVENAL.inp,
  // or with isotherms that cannot be read, drops all the runs.
  for (const fs::path& table : tables) {
    MeasuredRead read = readMeasuredRun(table.parent_path());
    if (!read.present) {
      note = "no KORVENAL.inp beside " + table.string() + ": " + WithoutUncertainty;
      return std::nullopt;
    }
    if (!read.run) {
      note = "the isotherms cannot be read (" + read.problem + "): " + WithoutUncertainty;
      return std::nullopt;
    }
    runs.push_back(std::move(*read.run));
  }
  return runs;
}

std::string copiesNote(const CopySettings& copies) {
  return "u from the isotherms: the table's analytically, the figures' and n's from " +
         std::to_string(copies.copies) + " copies of the run (seed " + std::to_string(copies.seed) + ")";
}

}  // namespace

// Each mass gives its own percentage, and the largest is kept. A mass error of 0.02 with masses 5
// and 10 gives 0.4 and 0.2, so the note reads ±0.40 %. An empty list gives 0.00.
std::string massNote(double massError, const std::vector<double>& masses) {
  double largest = 0.0;
  for (const double mass : masses) largest = std::max(largest, 100.0 * massError / std::fabs(mass));
  return "all values \xc2\xb1" + fixedText(largest, 2) + " % from the mass";
}

ReportInputs readInputs(const Invocation& invocation) {
  ReportInputs inputs;
  // The main table comes first, then the joined ones in order, so the index into tables matches
  // the index into parts. differentFields relies on this to name the right file.
  std::vector<fs::path> tables = {invocation.table};
  tables.insert(tables.end(), invocation.joined.begin(), invocation.joined.end());
  std::vector<ReportTable> parts;
  for (const fs::path& path : tables) {
    std::optional<ReportTable> table = readOneTable(path, inputs);
    if (!table) return inputs;
    parts.push_back(std::move(*table));
    // With a second table, the name grows to "a.dat + b.dat".
    inputs.name += (inputs.name.empty() ? "" : " + ") + path.string();
  }
  // A single table titles the pictures by its file name alone; a join uses the full joined name.
  inputs.title = tables.size() == 1 ? invocation.table.filename().string() : inputs.name;
  if (parts.size() == 1) {
    inputs.table = std::move(parts.front());
  } else {
    TableJoin join = joinTables(parts);
    if (join.differentFields) {
      inputs.failure = tables[*join.differentFields].string() + ": its fields are not those of " +
                       tables.front().string() + "; tables are joined only with the same fields";
      return inputs;
    }
    inputs.table = std::move(join.table);
  }
  std::string note;
  const std::optional<std::vector<MeasuredRun>> runs = readRuns(tables, note);
  if (!runs) {
    inputs.notes.push_back(note);
    // Without runs there is no mass to scale, so a given mass error is reported as unused.
    if (invocation.uncertainty.stated.massGiven) {
      inputs.notes.push_back("--mass-error: the mass is known from KORVENAL.inp only; no scale given");
    }
    return inputs;
  }
  // buildModel ties the runs to the table's rows. If it cannot, the report goes on as for a table
  // alone.
  ModelBuild build = buildModel(inputs.table, *runs, invocation.uncertainty.stated);
  if (!build.model) {
    inputs.notes.push_back("the isotherms do not match the table (" + build.problem +
                           "): " + WithoutUncertainty);
    return inputs;
  }
  inputs.model = std::move(build.model);
  inputs.notes.push_back(copiesNote(invocation.uncertainty.copies));
  if (invocation.uncertainty.stated.massGiven) {
    std::vector<double> masses;
    for (const MeasuredRun& run : *runs) masses.push_back(static_cast<double>(run.mass));
    inputs.notes.push_back(massNote(invocation.uncertainty.stated.mass, masses));
  }
  return inputs;
}

}  // namespace korvenal::report
