#include "import/import_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "import/branch_store.h"
#include "import/export_reader.h"
#include "import/korvenal_files.h"
#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "import/staging.h"
#include "import/summary.h"
#include "import/temperature_group.h"
#include "import/thinning.h"
#include "runtime/program.h"
#include "runtime/regular_file_reader.h"

namespace korvenal::import {

namespace {

// Nominal temperatures are multiples of 0.01 K, held in binary: two exactly
// the tolerance apart (0.25 K) are no repeat, though their difference in
// double may fall a little either side of it.
constexpr double NominalSlack = 1e-9;

constexpr char StoreName[] = "branches.tmp";

std::string where(const std::string& file, std::int64_t line) {
  return shownName(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

std::string decimalText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string openProblem(const RegularFileReader& file) {
  return whyNotOpened(file.type(), file.status(), "an export");
}

class Importer {
 public:
  Importer(const ImportOptions& chosen, os::Os& seam)
      : options(chosen), system(seam), staging(seam), store(seam), group(chosen.tolerance) {
    settings.minPoints = options.minPoints;
    settings.branch = options.branch;
    settings.demag = options.demag;
    report.branch = options.branch;
    report.demag = options.demag;
    report.repeat = options.repeat;
    report.split = options.split;
    report.nullDevice = os::systemDevicePath(os::SystemDevice::Null);
  }

  RunOutput run() {
    RunOutput output;
    std::string problem;
    if (!staging.begin(options.out, options.force, problem)) return failed(problem);
    if (const os::Status made = store.create(joinPath(staging.folder(), StoreName)); made != os::Status::Ok) {
      return failed(shownName(withoutTrailingSeparators(options.out)) +
                    ": cannot write into the folder beside it: " + statusText(made));
    }
    staging.removeOnStop(joinPath(staging.folder(), StoreName));
    for (std::size_t i = 0; i < options.files.size(); ++i) {
      if (!importFile(static_cast<int>(i))) return failed(failure);
    }
    if (!writeOutput()) return failed(failure);
    store.remove();
    if (!staging.finish(problem)) return failed(problem);
    output.report = std::move(report);
    return output;
  }

 private:
  RunOutput failed(const std::string& message) {
    store.remove();
    staging.discard();
    RunOutput output;
    output.status = exit_status::Failure;
    output.err = message + "\n";
    return output;
  }

  bool fail(std::string message) {
    failure = std::move(message);
    return false;
  }

  bool failAt(const std::string& file, const InputProblem& problem) {
    return fail(where(file, problem.line) + problem.message);
  }

  std::string outFolder() const { return withoutTrailingSeparators(options.out); }

  // The mass from --mass, else from the first FILE's SAMPLE_MASS (mg) or WEIGHT (g)
  // record; a later FILE's record must agree.
  bool takeMass(const std::string& file, const ExportHeader& header) {
    MassSummary& mass = report.mass;
    if (options.mass) {
      mass = {static_cast<float>(*options.mass), *options.mass, *options.mass * 1000.0, "--mass", false};
      return true;
    }
    const std::optional<MassRecord>& record = header.sampleMass ? header.sampleMass : header.weight;
    if (!record) {
      if (massKnown) return true;
      return fail(where(file, header.columnsLine - 1) +
                  "no SAMPLE_MASS or WEIGHT record in the header: give the sample mass with --mass GRAMS");
    }
    double grams = 0.0;
    if (!readMassRecord(file, *record, grams)) return false;
    const std::string label = massLabel(*record);
    if (massKnown) {
      if (static_cast<float>(grams) == mass.grams) return true;
      return fail(where(file, record->line) + label + " gives " + shownText(record->value) +
                  massUnit(*record) + ", but " + mass.source + " gives " + numberText(mass.grams) +
                  " g: the isotherms of one table come from one sample; give the mass with --mass GRAMS");
    }
    mass = {static_cast<float>(grams), grams, grams * 1000.0,
            label + " of " + shownName(file) + ", line " + std::to_string(record->line), true};
    massKnown = true;
    return true;
  }

  static std::string massLabel(const MassRecord& record) {
    return record.kind == MassRecord::Kind::SampleMass ? "the SAMPLE_MASS record" : "the WEIGHT record";
  }

  static std::string massUnit(const MassRecord& record) {
    return record.kind == MassRecord::Kind::SampleMass ? " mg" : " g";
  }

  // The record's mass in grams, when it is one korvenal takes.
  bool readMassRecord(const std::string& file, const MassRecord& record, double& grams) {
    const bool milligrams = record.kind == MassRecord::Kind::SampleMass;
    const std::string gives =
        where(file, record.line) + massLabel(record) + " gives " + shownText(record.value) + massUnit(record);
    const std::string ask = ": give the sample mass with --mass GRAMS";
    double value = 0.0;
    if (parseCell(record.value, value) != CellValue::Number) {
      return fail(where(file, record.line) + massLabel(record) + " holds \"" + shownText(record.value) +
                  "\", not a number of" + (milligrams ? " milligrams" : " grams") + ask);
    }
    grams = milligrams ? value / 1000.0 : value;
    // The record's own number is shown beside the grams, so it too must stay
    // within single precision (1e40 mg is 1e37 g).
    if (!singleFinite(value)) return fail(gives + ask);
    switch (massFault(grams)) {
      case MassFault::NotAboveZero:
      case MassFault::BeyondSingle:
        return fail(gives + ask);
      case MassFault::BelowThreshold:
        return fail(gives + ", below " + massThresholdText() +
                    ": korvenal takes a control-file mass that small as \"look in the data files\"" + ask);
      case MassFault::None:
        break;
    }
    return true;
  }

  bool importFile(int index) {
    const std::string& name = options.files[static_cast<std::size_t>(index)];
    report.files.push_back({});
    report.files.back().name = name;
    RegularFileReader file(name.c_str(), system);
    if (!file.isOpen()) return fail(where(name, 0) + openProblem(file));
    LineReader lines(file);
    ExportHeader header;
    if (const std::optional<InputProblem> problem = readHeader(lines, header)) return failAt(name, *problem);
    if (!takeMass(name, header)) return false;
    settings.massGrams = report.mass.exactGrams;
    const PlanResult planned = planColumns(header.columns, options.columns);
    if (!planned.plan) return failAt(name, {header.columnsLine, planned.problem});
    noteColumns(report.files.back(), *planned.plan);
    const RowReader rows(*planned.plan, header.delimiter);
    group.clear();
    RowCounts counts;
    const GroupsRead read = readGroups(lines, rows, group, counts, [&] { return closeGroup(index); });
    FileSummary& summary = report.files.back();
    summary.rowsRead = counts.read;
    summary.measurements = counts.measurements;
    summary.notes = counts.notes;
    summary.fallbackRows = counts.fromFallback;
    if (read.end == GroupsEnd::Problem) return failAt(name, read.problem);
    return read.end == GroupsEnd::Read;
  }

  static void noteColumns(FileSummary& file, const ColumnPlan& plan) {
    file.temperatureColumn = plan.temperature.name;
    file.fieldColumn = plan.field.name;
    file.momentColumn = plan.moment.name;
    file.errorColumn = plan.error.name;
    file.fallbackColumn = plan.momentFallback.name;
    file.fallbackErrorColumn = plan.errorFallback.name;
  }

  bool closeGroup(int fileIndex) {
    if (group.empty()) return true;
    GroupResult result = examineGroup(group.takeRows(), group.median(), settings);
    group.clear();
    FileSummary& file = report.files[static_cast<std::size_t>(fileIndex)];
    switch (result.verdict) {
      case GroupVerdict::Settling:
        file.settling += result.settlingRows;
        return true;
      case GroupVerdict::Problem:
        return failAt(file.name, result.problem);
      case GroupVerdict::Isotherm:
        break;
    }
    file.settling += result.facts.drifting;
    return keepIsotherm(result, fileIndex);
  }

  using KeptAt = std::multimap<double, int>::iterator;

  // The kept isotherms closer than the tolerance to `nominal`, the one read first first.
  std::vector<KeptAt> repeatsOf(double nominal) {
    const double apart = std::max(options.tolerance - NominalSlack, 0.0);
    std::vector<KeptAt> repeats;
    for (auto at = kept.lower_bound(nominal - apart); at != kept.end() && at->first <= nominal + apart;
         ++at) {
      // One nominal temperature is one file name, however small the tolerance.
      if (std::fabs(at->first - nominal) < apart || at->first == nominal) repeats.push_back(at);
    }
    std::sort(repeats.begin(), repeats.end(),
              [](const KeptAt& a, const KeptAt& b) { return a->second < b->second; });
    return repeats;
  }

  std::string repeatText(const IsothermFacts& facts, const IsothermSummary& first) const {
    return "the isotherm at " + isothermName(facts) + " repeats the isotherm at " +
           isothermName(first.facts) + " of " +
           shownName(report.files[static_cast<std::size_t>(first.file)].name) +
           (facts.nominal == first.facts.nominal
                ? ": both round to the same hundredth of a kelvin, one data file name"
                : ": their temperatures lie closer than the tolerance, " + decimalText(options.tolerance) +
                      " K") +
           "; give --repeat first or --repeat last to keep one of them";
  }

  std::string tooManyText(double nominal) const {
    return "isotherm " + std::to_string(kept.size()) + " (at " + temperatureText(nominal) +
           " K) begins here: korvenal reads at most " + countText(MaxIsotherms) +
           " from one control file; --split writes DIR/part1, DIR/part2, ... of at most " +
           countText(MaxIsotherms) + " each, neighbouring parts sharing one isotherm";
  }

  void record(const IsothermSummary& isotherm, int fileIndex) {
    report.files[static_cast<std::size_t>(fileIndex)].isotherms.push_back(
        static_cast<int>(report.isotherms.size()));
    report.isotherms.push_back(isotherm);
  }

  // Another kept isotherm closer than the tolerance: an error, or --repeat decides.
  bool keepIsotherm(const GroupResult& result, int fileIndex) {
    const auto index = static_cast<int>(report.isotherms.size());
    IsothermSummary isotherm;
    isotherm.facts = result.facts;
    isotherm.file = fileIndex;
    const double nominal = isotherm.facts.nominal;
    const std::vector<KeptAt> repeats = repeatsOf(nominal);
    const std::string& fileName = report.files[static_cast<std::size_t>(fileIndex)].name;
    if (!repeats.empty()) {
      switch (options.repeat) {
        case Repeat::Refuse:
          return failAt(fileName,
                        {isotherm.facts.firstLine,
                         repeatText(isotherm.facts,
                                    report.isotherms[static_cast<std::size_t>(repeats.front()->second)])});
        case Repeat::First:
          isotherm.fate = Fate::NotKept;
          isotherm.other = repeats.front()->second;
          record(isotherm, fileIndex);
          return true;
        case Repeat::Last:
          for (const KeptAt& other : repeats) {
            report.isotherms[static_cast<std::size_t>(other->second)].fate = Fate::Replaced;
            report.isotherms[static_cast<std::size_t>(other->second)].other = index;
            kept.erase(other);
          }
          break;
      }
    }
    record(isotherm, fileIndex);
    kept.emplace(nominal, index);
    if (static_cast<int>(kept.size()) > MaxIsotherms && !options.split)
      return failAt(fileName, {isotherm.facts.firstLine, tooManyText(nominal)});
    if (const os::Status added = store.add(index, result.points); added != os::Status::Ok) {
      return fail(shownName(outFolder()) + ": cannot write into the folder beside it: " + statusText(added));
    }
    return true;
  }

  // 0.5 T and every whole tesla every kept branch reaches within 0.01 T, at most 20.
  bool chooseFields() {
    if (!options.fields.empty()) {
      for (const double field : options.fields) report.fields.push_back(static_cast<float>(field));
      report.fieldsGiven = true;
      return true;
    }
    const IsothermSummary* lowest = nullptr;
    for (const auto& [temperature, index] : kept) {
      const IsothermSummary& isotherm = report.isotherms[static_cast<std::size_t>(index)];
      if (lowest == nullptr || isotherm.facts.highestField < lowest->facts.highestField) lowest = &isotherm;
    }
    const double reach =
        static_cast<double>(lowest->facts.highestField) + static_cast<double>(FieldTolerance);
    for (float field = 0.5f; static_cast<double>(field) <= reach && report.fields.size() < MaxFields;
         field = field < 1.0f ? 1.0f : field + 1.0f) {
      report.fields.push_back(field);
    }
    if (report.fields.empty()) {
      return fail(where(report.files[static_cast<std::size_t>(lowest->file)].name, lowest->facts.firstLine) +
                  "no table field: the branch of the isotherm at " + isothermName(lowest->facts) +
                  " reaches only " + threeDecimals(static_cast<double>(lowest->facts.highestField)) +
                  " T, less than 0.5 T; give the fields with --fields");
    }
    return true;
  }

  // One sweep direction for the control file: with --segment K every K-th
  // segment must run the same way.
  bool chooseSweepSign() {
    const IsothermSummary& first = report.isotherms[static_cast<std::size_t>(kept.begin()->second)];
    report.sweepSign = first.facts.direction;
    for (const auto& [temperature, index] : kept) {
      const IsothermSummary& isotherm = report.isotherms[static_cast<std::size_t>(index)];
      if (isotherm.facts.direction == first.facts.direction) continue;
      const auto way = [](const IsothermSummary& s) { return s.facts.direction > 0 ? "rises" : "falls"; };
      return fail(
          where(report.files[static_cast<std::size_t>(isotherm.file)].name, isotherm.facts.firstLine) +
          "segment " + std::to_string(options.branch.segment) + " " + way(first) + " in the isotherm at " +
          isothermName(first.facts) + " but " + way(isotherm) + " in the isotherm at " +
          isothermName(isotherm.facts) +
          ": korvenal's control file has one sweep direction for all isotherms");
    }
    return true;
  }

  // The isotherms in ascending temperature, in parts of at most 100 when
  // split, neighbouring parts sharing one.
  void layOutParts() {
    for (const auto& [temperature, index] : kept) ordered.push_back(index);
    const int count = static_cast<int>(ordered.size());
    const int parts = options.split ? std::max(1, (count - 1 + MaxIsotherms - 2) / (MaxIsotherms - 1)) : 1;
    for (int part = 0; part < parts; ++part) {
      const int from = part * (MaxIsotherms - 1);
      const int to = std::min(from + MaxIsotherms - 1, count - 1);
      PartSummary summary;
      summary.folder = options.split ? joinPath(outFolder(), "part" + std::to_string(part + 1)) : outFolder();
      summary.isotherms = to - from + 1;
      summary.lowest =
          report.isotherms[static_cast<std::size_t>(ordered[static_cast<std::size_t>(from)])].facts.nominal;
      summary.highest =
          report.isotherms[static_cast<std::size_t>(ordered[static_cast<std::size_t>(to)])].facts.nominal;
      report.parts.push_back(summary);
      partRanges.emplace_back(from, to);
      for (int p = from; p <= to; ++p) {
        IsothermSummary& isotherm =
            report.isotherms[static_cast<std::size_t>(ordered[static_cast<std::size_t>(p)])];
        if (isotherm.partCount == 0) isotherm.firstPart = part + 1;
        ++isotherm.partCount;
      }
    }
  }

  std::string partFolder(int part) const {
    return options.split ? joinPath(staging.folder(), "part" + std::to_string(part)) : staging.folder();
  }

  std::string shownPath(int part, const std::string& name) const {
    return joinPath(report.parts[static_cast<std::size_t>(part - 1)].folder, name);
  }

  bool writeFile(int part, const std::string& name, const std::string& bytes) {
    const os::Status written = staging.writeFile(joinPath(partFolder(part), name), bytes);
    if (written == os::Status::Ok) return true;
    return fail(shownPath(part, name) + ": cannot be written: " + statusText(written));
  }

  // Thins a branch when it is longer than korvenal keeps and writes its data file.
  bool writeIsotherm(int index, const std::vector<BranchPoint>& points) {
    IsothermSummary& isotherm = report.isotherms[static_cast<std::size_t>(index)];
    std::vector<double> fields;
    fields.reserve(points.size());
    for (const BranchPoint& point : points) fields.push_back(static_cast<double>(tableField(point.field)));
    std::vector<double> tableFields;
    for (const float field : report.fields) tableFields.push_back(static_cast<double>(field));
    const std::vector<int> chosen = thinBranch(fields, tableFields, MaxPoints);
    isotherm.written = static_cast<int>(chosen.size());
    isotherm.largestGap = largestGap(fields, chosen);
    isotherm.firstField = static_cast<float>(fields[static_cast<std::size_t>(chosen.front())]);
    isotherm.lastField = static_cast<float>(fields[static_cast<std::size_t>(chosen.back())]);
    DataFileSource source;
    source.file = report.files[static_cast<std::size_t>(isotherm.file)].name;
    source.facts = &isotherm.facts;
    source.massMilligrams = report.mass.milligrams;
    source.demag = options.demag;
    source.withError =
        std::any_of(points.begin(), points.end(), [](const BranchPoint& p) { return p.hasError; });
    const std::string text = dataFileText(source, points, chosen);
    for (int part = isotherm.firstPart; part < isotherm.firstPart + isotherm.partCount; ++part) {
      if (!writeFile(part, dataFileName(isotherm.facts.nominal), text)) return false;
    }
    return true;
  }

  bool writeOutput() {
    if (kept.empty()) {
      std::string files = shownName(options.files.front());
      if (options.files.size() > 1) files = "korvenal-import";
      return fail(files + ": no isotherm found: no " + std::to_string(options.minPoints) +
                  " or more rows in a row within " + decimalText(options.tolerance) +
                  " K of one temperature whose field moves by more than " + reversalText());
    }
    if (!chooseFields() || !chooseSweepSign()) return false;
    layOutParts();
    if (options.split) {
      for (std::size_t part = 1; part <= report.parts.size(); ++part) {
        const std::string folder = partFolder(static_cast<int>(part));
        if (const os::Status made = staging.makeFolder(folder); made != os::Status::Ok) {
          return fail(shownName(report.parts[part - 1].folder) + ": cannot be made: " + statusText(made));
        }
      }
    }
    if (const os::Status rewound = store.rewind(); rewound != os::Status::Ok) {
      return fail(shownName(outFolder()) +
                  ": cannot read back what was written beside it: " + statusText(rewound));
    }
    std::int32_t index = 0;
    std::vector<BranchPoint> points;
    BranchStore::Read read = BranchStore::Read::Branch;
    while ((read = store.next(index, points)) == BranchStore::Read::Branch) {
      if (report.isotherms[static_cast<std::size_t>(index)].fate != Fate::Kept) continue;
      if (!writeIsotherm(index, points)) return false;
    }
    if (read == BranchStore::Read::Failed)
      return fail(shownName(outFolder()) + ": cannot read back what was written beside it");
    for (std::size_t part = 0; part < report.parts.size(); ++part) {
      std::vector<double> nominals;
      for (int p = partRanges[part].first; p <= partRanges[part].second; ++p) {
        nominals.push_back(
            report.isotherms[static_cast<std::size_t>(ordered[static_cast<std::size_t>(p)])].facts.nominal);
      }
      const std::string text = controlFileText(report.mass.grams, report.fields, report.sweepSign, nominals);
      if (!writeFile(static_cast<int>(part + 1), ControlFileName, text)) return false;
    }
    return true;
  }

  const ImportOptions& options;
  os::Os& system;
  Staging staging;
  BranchStore store;
  TemperatureGroup group;
  SweepSettings settings;
  ImportReport report;
  bool massKnown = false;
  std::multimap<double, int> kept;              // isotherms kept so far, by nominal temperature
  std::vector<int> ordered;                     // the kept ones by temperature
  std::vector<std::pair<int, int>> partRanges;  // each part's first and last place in `ordered`
  std::string failure;
};

}  // namespace

RunOutput runImport(const ImportOptions& options, os::Os& system) {
  auto importer = std::make_unique<Importer>(options, system);
  return importer->run();
}

}  // namespace korvenal::import
