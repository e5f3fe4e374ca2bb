#include "check/run_check.h"

#include <memory>

#include "check/control_check.h"
#include "check/data_file_check.h"
#include "check/line_log.h"
#include "check/wording.h"
#include "driver/control_file_reader.h"
#include "driver/data_file_reader.h"
#include "runtime/units.h"

namespace korvenal::check {

namespace {

// A finding names at most this many isotherms, then says how many more.
constexpr int IsothermsNamed = 5;

class RunCheck {
 public:
  RunCheck(FileView& view, const std::vector<std::string>& commandArguments)
      : files(view), arguments(commandArguments) {}

  // The run's steps as korvenal takes them; each says what it finds.
  CheckReport run() {
    if (openControlFile() && readHeader()) {
      report.massKnown = true;
      readEntries();
      checkTableFields();
    }
    report.mass = {mass, massSource};
    return std::move(report);
  }

 private:
  void findAbout(const std::string& file, std::int64_t lineNumber, std::string message) {
    report.findings.push_back({file, lineNumber, std::move(message), 0});
  }

  bool openControlFile() {
    OpenedFile opened = files.openForReading(ControlFileName);
    switch (opened.type) {
      case os::NameType::Missing:
        findAbout(
            ControlFileName, 0,
            "the control file is missing: korvenal would create it empty, and its run would end at once "
            "with " +
                failureNamed(failure::EndOfFile));
        return false;
      case os::NameType::Folder:
        findAbout(
            ControlFileName, 0,
            "is a folder: korvenal's run would end at once with " + failureNamed(failure::AccessDenied));
        return false;
      case os::NameType::Fifo:
      case os::NameType::Device:
        findAbout(ControlFileName, 0, "is not a regular file (a FIFO or a device): not opened");
        return false;
      default:
        break;
    }
    if (opened.bytes == nullptr) {
      findAbout(ControlFileName, 0, "cannot be opened for reading");
      return false;
    }
    controlIdentity = opened.identity;
    controlIdentityKnown = opened.identityKnown;
    control = std::make_unique<LineLog>(std::move(opened.bytes));
    attachLineSource(line, control.get(), DeviceMode{});
    lines = std::make_unique<ControlLines>(*control, report.findings);
    return true;
  }

  bool readHeader() {
    const SettingsRead read = readRunSettings(line);
    settings = read.settings;
    mass = settings.mass;
    if (read.massLine != 0) massSource = "the control file (line " + std::to_string(read.massLine) + ")";
    return lines->checkHeader(read, currentLine(line));
  }

  void readEntries() {
    float previous = 0.0f;
    for (int i = 1;; ++i) {
      const EntryRead entry = readIsothermEntry(line);
      if (i == 1) {
        // The line after the fields is now read, or is left half read by a failure.
        if (!entry.outcome.isOk()) finishLine(line);
        lines->checkFieldsRunOn();
      }
      if (entry.listEnded) return;
      if (entry.temperatureLine == 0) {
        lines->readFailure(entry.outcome, entry.text);
        return;
      }
      if (!checkTemperature(i, entry, previous)) return;
      previous = entry.entry.nominalTemperature;
      if (!entry.outcome.isOk()) {
        lines->add(entry.outcome.line,
                   "the control file ends after a temperature: " + runEndsWith(entry.outcome) +
                       " after line " + std::to_string(entry.outcome.line));
        return;
      }
      checkEntry(i, entry);
    }
  }

  // The temperature line of entry i; false when korvenal reads no further.
  bool checkTemperature(int i, const EntryRead& entry, float previous) {
    const std::int64_t at = entry.temperatureLine;
    const float temperature = entry.entry.nominalTemperature;
    if (i > MaxIsotherms) {
      lines->add(at, "more than " + std::to_string(MaxIsotherms) + " entries: korvenal reads the first " +
                         std::to_string(MaxIsotherms) + " and ignores this line and the rest");
      return false;
    }
    lines->checkValueLine(at, 1, "the temperature");
    if (i > 1 && temperature == previous && settings.fieldCount > 0) {
      lines->add(at, "the temperature " + number(static_cast<double>(temperature)) +
                         " equals the previous entry's: korvenal's run will end with a division by zero (" +
                         failureNamed(fault::DivideByZero, 'M') + ", or " +
                         failureNamed(fault::Invalid, 'M') + ") at that row of the table");
    }
    return true;
  }

  // The entry's data file, read as korvenal reads it.
  void checkEntry(int i, const EntryRead& entry) {
    const std::int64_t nameLine = entry.temperatureLine + 1;
    IsothermFacts facts;
    facts.entry = i;
    facts.nominal = entry.entry.nominalTemperature;
    facts.file = dataFileName(entry.entry.dataFileName, nameLine);
    if (!facts.file.empty()) {
      OpenedFile opened = openDataFile(facts.file, nameLine);
      if (opened.bytes != nullptr) {
        const DataFileInput input{facts.file, i, facts.nominal, settings.sweepSign, mass, massSource};
        const DataFileResult result = checkDataFile(std::move(opened.bytes), input, report.findings);
        mass = result.mass;
        massSource = result.massSource;
        facts = result.facts;
        facts.entry = i;
      }
    }
    report.isotherms.push_back(facts);
  }

  // The prepared name of an entry, or of the argument a blank one takes;
  // empty when korvenal would ask for it on the console.
  std::string dataFileName(const char* field, std::int64_t nameLine) {
    if (const std::optional<LineFacts> facts = control->line(nameLine); facts && facts->valueAfterName) {
      lines->add(nameLine, "the name is longer than " + std::to_string(FileNameWidth) +
                               " characters: korvenal uses \"" +
                               shownText(std::string_view(field, FileNameWidth)) + "\"");
    }
    char prepared[MaxNameLength + 1];
    const char* argument = nextArgument < arguments.size() ? arguments[nextArgument].c_str() : nullptr;
    const NameChoice choice = chooseName(field, FileNameWidth, argument, prepared);
    if (choice.argumentUsed) ++nextArgument;
    if (choice.length > 0) return std::string(prepared, static_cast<std::size_t>(choice.length));
    if (!choice.argumentUsed) {
      lines->add(nameLine,
                 "the name is blank and no command-line argument is left for it: korvenal would ask for it "
                 "on the console");
    } else {
      lines->add(nameLine, "the name is blank, and so is argument " + std::to_string(nextArgument) +
                               " that korvenal takes for it: korvenal would ask for it on the console");
    }
    return {};
  }

  // The named data file opened for reading, when it is one korvenal can
  // read; otherwise says why not and hands back no bytes.
  OpenedFile openDataFile(const std::string& name, std::int64_t nameLine) {
    const std::string shown = "\"" + shownText(name) + "\"";
    if (reservedDevice(name).device != DeviceName::None) {
      lines->add(
          nameLine,
          shown + " is a reserved device name: korvenal would read the data from that device; not opened");
      return {};
    }
    OpenedFile opened = files.openForReading(name);
    switch (opened.type) {
      case os::NameType::Missing:
        lines->add(nameLine, "no file " + shown +
                                 ": korvenal would create it empty, and its run would end with " +
                                 failureNamed(failure::EndOfFile) + " at the first read of it");
        return {};
      case os::NameType::Folder:
        lines->add(nameLine, shown + " is a folder: korvenal's run will end here with " +
                                 failureNamed(failure::AccessDenied));
        return {};
      case os::NameType::Fifo:
      case os::NameType::Device:
        lines->add(nameLine, shown + " is not a regular file (a FIFO or a device): not opened");
        return {};
      default:
        break;
    }
    if (opened.bytes == nullptr) {
      lines->add(nameLine, shown + " cannot be opened for reading");
      return {};
    }
    if (controlIdentityKnown && opened.identityKnown && opened.identity == controlIdentity) {
      lines->add(nameLine, shown + " is the control file: korvenal's run will end here with " +
                               failureNamed(failure::ConnectedElsewhere));
      return {};
    }
    return opened;
  }

  // Table fields beyond an isotherm's highest kept field take the value there.
  void checkTableFields() {
    for (int f = 0; f < settings.fieldCount; ++f) {
      const double field = static_cast<double>(settings.fields[f]);
      std::string named;
      int count = 0;
      for (const IsothermFacts& facts : report.isotherms) {
        if (!facts.read || facts.branchPoints < 2) continue;
        if (field <= static_cast<double>(facts.highestField) + static_cast<double>(FieldTolerance)) continue;
        if (++count <= IsothermsNamed) {
          named += std::string(count > 1 ? ", " : "") + number(static_cast<double>(facts.nominal)) + " (" +
                   shownName(facts.file) + ", up to " + number(static_cast<double>(facts.highestField)) +
                   " T)";
        }
      }
      if (count == 0) continue;
      if (count > IsothermsNamed) named += " and " + std::to_string(count - IsothermsNamed) + " more";
      lines->add(lines->fieldsLine(), "table field " + number(field) + " T lies more than " +
                                          number(static_cast<double>(FieldTolerance)) +
                                          " T above the highest kept field of " + std::to_string(count) +
                                          " isotherm(s): " + named +
                                          "; korvenal takes their value at that highest field, nothing is "
                                          "extrapolated");
    }
  }

  FileView& files;
  const std::vector<std::string>& arguments;
  std::size_t nextArgument = 0;
  CheckReport report;

  std::unique_ptr<LineLog> control;
  LineSource line;
  std::unique_ptr<ControlLines> lines;
  os::FileIdentity controlIdentity;
  bool controlIdentityKnown = false;

  RunSettings settings;
  float mass = 0.0f;
  std::string massSource = "the control file";
};

}  // namespace

CheckReport checkRun(FileView& files, const std::vector<std::string>& arguments) {
  auto check = std::make_unique<RunCheck>(files, arguments);
  return check->run();
}

}  // namespace korvenal::check
