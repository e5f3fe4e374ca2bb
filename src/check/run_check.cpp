#include "check/run_check.h"

#include <cmath>
#include <limits>

#include "check/data_file_check.h"
#include "check/line_text.h"
#include "check/wording.h"
#include "driver/data_file_reader.h"
#include "records/value_reader.h"
#include "runtime/units.h"

namespace korvenal::check {

namespace {

constexpr char ControlFileName[] = "KORVENAL.inp";

// True when the line cannot be a line of numbers: it holds a character no
// number has, as a file name does ("iso_274.dat").
bool isNameLine(std::string_view text) {
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    const bool numeric = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',' || c == '/' ||
                         c == 'e' || c == 'E' || c == 'd' || c == 'D';
    if (!numeric) return true;
  }
  return false;
}

std::string readWhole(BlockSource& source) {
  std::string bytes;
  unsigned char block[LargeBlockSize];
  for (;;) {
    const BlockRead got = source.readBlock(block, LargeBlockSize);
    if (got.failed || got.count <= 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(got.count));
  }
}

class RunCheck {
 public:
  RunCheck(FileView& view, const std::vector<std::string>& commandArguments)
      : files(view), arguments(commandArguments) {}

  CheckReport run() {
    if (openControlFile() && readSettings()) {
      report.massKnown = true;
      readEntries();
      checkTableFields();
    }
    report.mass = {mass, massSource};
    return report;
  }

 private:
  void find(int lineNumber, std::string message) {
    report.findings.push_back({ControlFileName, lineNumber, std::move(message)});
  }

  int lineNow() const { return static_cast<int>(currentLine(line)); }

  std::string_view lineText(int number) const {
    if (number < 1 || static_cast<std::size_t>(number) > lines.size()) return {};
    return lines[static_cast<std::size_t>(number) - 1];
  }

  bool openControlFile() {
    switch (files.typeOf(ControlFileName)) {
      case os::NameType::Missing:
        report.findings.push_back(
            {ControlFileName, 0,
             "the control file is missing: korvenal would create it empty, and its run would "
             "end at once with " +
                 failureNamed(failure::EndOfFile)});
        return false;
      case os::NameType::Folder:
        report.findings.push_back(
            {ControlFileName, 0,
             "is a folder: korvenal's run would end at once with " + failureNamed(failure::AccessDenied)});
        return false;
      case os::NameType::RegularFile:
        break;
      default:
        report.findings.push_back(
            {ControlFileName, 0, "is not a regular file (a FIFO or a device): not opened"});
        return false;
    }
    const std::unique_ptr<BlockSource> file = files.openForReading(ControlFileName);
    if (file == nullptr) {
      report.findings.push_back({ControlFileName, 0, "cannot be opened for reading"});
      return false;
    }
    bytes = readWhole(*file);
    lines = lineContents(bytes);
    source = std::make_unique<TextSource>(bytes);
    attachLineSource(line, source.get(), DeviceMode{});
    return true;
  }

  // A read of the control file that korvenal cannot get past.
  void findReadFailure(const ReadOutcome& outcome, const FaultyText& faulty) {
    const auto at = static_cast<int>(outcome.line);
    if (outcome.kind == ReadOutcome::Kind::EndOfFile) {
      find(at, runEndsWith(outcome) + " after line " + std::to_string(at) + ", the end of the file");
      return;
    }
    find(at, runEndsWith(outcome, faulty));
  }

  // A line read for `asked` values: a decimal comma, or values beyond those read.
  void checkValueLine(int number, int asked, std::string_view what) {
    const std::string_view text = lineText(number);
    if (looksLikeDecimalComma(text, asked)) {
      find(number, "a comma stands between two digits in \"" + shownText(text) +
                       "\": korvenal separates values at commas (the decimal mark is a point), so " +
                       std::string(what) + " is not what this line means");
      return;
    }
    const int held = countValues(text);
    if (held > asked) {
      find(number, "this line holds " + std::to_string(held) + " values, but korvenal reads " +
                       std::to_string(asked) + " here (" + std::string(what) + "); the rest is ignored");
    }
  }

  bool readSettings() { return readMass() && readCountAndSign() && readFields(); }

  bool readMass() {
    ValueRead read;
    beginRead(read, line);
    ReadOutcome outcome = readReal(read, mass);
    if (outcome.isOk()) outcome = endRead(read);
    if (!outcome.isOk()) {
      findReadFailure(outcome, read.faultyText);
      return false;
    }
    const int massLine = lineNow() - 1;
    massSource = "the control file (line " + std::to_string(massLine) + ")";
    checkValueLine(massLine, 1, "the mass");
    if (mass != 0.0f && std::fabs(mass) < MassThreshold) {
      find(massLine,
           "the mass " + number(static_cast<double>(mass)) +
               " g is below 0.1 mg: korvenal takes the mass from the first data file's mass line instead");
    }
    return true;
  }

  // Line 2 with one number: the sweep direction comes from the next line.
  void findOneNumberOnLine(int start) {
    find(start,
         "this line holds one number, but korvenal reads two here (the number of fields and the sweep "
         "direction): the second is taken from the next line");
  }

  bool readCountAndSign() {
    const int start = lineNow();
    ValueRead read;
    beginRead(read, line);
    ReadOutcome outcome = readInteger(read, fieldCount);
    if (outcome.isOk()) outcome = readInteger(read, sweepSign);
    if (outcome.isOk()) outcome = endRead(read);
    if (!outcome.isOk()) {
      const auto at = static_cast<int>(outcome.line);
      if (outcome.kind == ReadOutcome::Kind::Error && at > start && countValues(lineText(start)) == 1) {
        findOneNumberOnLine(start);
      }
      findReadFailure(outcome, read.faultyText);
      return false;
    }
    countLine = lineNow() - 1;
    if (countLine > start && countValues(lineText(start)) == 1) findOneNumberOnLine(start);
    if (fieldCount > MaxFields) {
      find(countLine, "korvenal's run will end here with " + failureNamed(failure::IntegerOverflow) +
                          ": at most " + std::to_string(MaxFields) + " fields are allowed");
      return false;
    }
    if (sweepSign == 0) {
      find(countLine,
           "the sweep direction is 0: korvenal keeps no point of any isotherm, and every table value is 0");
    }
    return true;
  }

  bool readFields() {
    const int start = lineNow();
    ValueRead read;
    beginRead(read, line);
    ReadOutcome outcome = ReadOutcome::ok();
    for (int f = 0; f < fieldCount && outcome.isOk(); ++f) outcome = readReal(read, fields[f]);
    if (outcome.isOk()) outcome = endRead(read);
    const std::string asks = "line " + std::to_string(countLine) + " asks for " + std::to_string(fieldCount) +
                             " fields, but line " + std::to_string(start) + " holds " +
                             std::to_string(countValues(lineText(start)));
    if (!outcome.isOk()) {
      if (lineNow() > start + 1) find(start, asks + ": korvenal reads the fields on into the next lines");
      findReadFailure(outcome, read.faultyText);
      return false;
    }
    fieldsLine = lineNow() - 1;
    if (fieldsLine > start && isNameLine(lineText(fieldsLine + 1))) {
      find(start, asks + ": korvenal reads the fields on through line " + std::to_string(fieldsLine) +
                      ", so a temperature is read as a field");
    }
    checkFieldValues(start);
    return true;
  }

  void checkFieldValues(int start) {
    const int asked = fieldCount > 0 ? fieldCount : 0;
    if (fieldsLine == start) {
      checkValueLine(fieldsLine, asked, "the table fields");
    } else {
      int held = 0;
      for (int n = start; n <= fieldsLine; ++n) held += countValues(lineText(n));
      if (held > asked) {
        find(fieldsLine, "the field lines hold " + std::to_string(held) + " values, but korvenal reads " +
                             std::to_string(asked) + "; the rest is ignored");
      }
    }
    for (int f = 0; f < fieldCount; ++f) {
      if (fields[f] > 0.0f) continue;
      find(fieldsLine, "table field " + std::to_string(f + 1) + " is " +
                           number(static_cast<double>(fields[f])) +
                           " T: the table's fields must lie above 0");
    }
  }

  void readEntries() {
    float previous = 0.0f;
    for (int i = 1;; ++i) {
      float temperature = 0.0f;
      ValueRead read;
      beginRead(read, line);
      ReadOutcome outcome = readReal(read, temperature);
      if (outcome.isOk()) outcome = endRead(read);
      if (outcome.kind == ReadOutcome::Kind::EndOfFile) return;  // the end of the list
      if (!outcome.isOk()) {
        findReadFailure(outcome, read.faultyText);
        return;
      }
      const int temperatureLine = lineNow() - 1;
      if (i > MaxIsotherms) {
        find(temperatureLine,
             "more than 100 entries: korvenal reads the first 100 and ignores this line and the rest");
        return;
      }
      checkValueLine(temperatureLine, 1, "the temperature");
      if (i > 1 && temperature == previous && fieldCount > 0) {
        find(temperatureLine,
             "the temperature " + number(static_cast<double>(temperature)) +
                 " equals the previous entry's: korvenal's run will end with a division by zero "
                 "(" +
                 failureNamed(fault::DivideByZero, 'M') + ", or " + failureNamed(fault::Invalid, 'M') +
                 ") at that row of the table");
      }
      previous = temperature;
      if (!readEntry(i, temperature)) return;
    }
  }

  // The entry's name line and its data file. False when the control file
  // cannot be read past it.
  bool readEntry(int i, float temperature) {
    const int nameLine = lineNow();
    char field[FileNameWidth];
    const ReadOutcome outcome = readTextLine(line, field, FileNameWidth, FileNameWidth);
    if (!outcome.isOk()) {
      const auto last = static_cast<int>(outcome.line);
      find(last, "the control file ends after a temperature: " + runEndsWith(outcome) + " after line " +
                     std::to_string(last));
      return false;
    }
    IsothermFacts facts;
    facts.entry = i;
    facts.nominal = temperature;
    const std::string name = dataFileName(field, nameLine);
    facts.file = name;
    if (!name.empty() && dataFileReadable(name, nameLine)) {
      const DataFileResult result = checkDataFile(
          files.openForReading(name), {name, temperature, sweepSign, mass, massSource}, report.findings);
      mass = result.mass;
      massSource = result.massSource;
      facts = result.facts;
      facts.entry = i;
    }
    report.isotherms.push_back(facts);
    return true;
  }

  // The prepared name of an entry, or of the argument a blank one takes;
  // empty when korvenal would ask for it on the console.
  std::string dataFileName(const char* field, int nameLine) {
    const std::string_view text = lineText(nameLine);
    if (text.size() > FileNameWidth && countValues(text.substr(FileNameWidth)) > 0) {
      find(nameLine, "the name is longer than 50 characters: korvenal uses \"" +
                         shownText(std::string_view(field, FileNameWidth)) + "\"");
    }
    char prepared[MaxNameLength + 1];
    std::int32_t length = prepareName(field, FileNameWidth, prepared);
    if (length > 0) return std::string(prepared, static_cast<std::size_t>(length));
    if (nextArgument >= arguments.size()) {
      find(nameLine,
           "the name is blank and no command-line argument is left for it: korvenal would ask for it "
           "on the console");
      return {};
    }
    const std::string& argument = arguments[nextArgument++];
    length = prepareName(argument.c_str(), std::numeric_limits<std::int32_t>::max(), prepared);
    if (length > 0) return std::string(prepared, static_cast<std::size_t>(length));
    find(nameLine, "the name is blank, and so is argument " + std::to_string(nextArgument) +
                       " that korvenal takes for it: korvenal would ask for it on the console");
    return {};
  }

  // Whether the named data file can be read as a file; says why not.
  bool dataFileReadable(const std::string& name, int nameLine) {
    const std::string shown = "\"" + shownText(name) + "\"";
    if (reservedDevice(name).device != DeviceName::None) {
      find(nameLine,
           shown + " is a reserved device name: korvenal would read the data from that device; not opened");
      return false;
    }
    switch (files.typeOf(name)) {
      case os::NameType::Missing:
        find(nameLine, "no file " + shown + ": korvenal would create it empty, and its run would end with " +
                           failureNamed(failure::EndOfFile) + " at the first read of it");
        return false;
      case os::NameType::Folder:
        find(nameLine, shown + " is a folder: korvenal's run will end here with " +
                           failureNamed(failure::AccessDenied));
        return false;
      case os::NameType::RegularFile:
        break;
      default:
        find(nameLine, shown + " is not a regular file (a FIFO or a device): not opened");
        return false;
    }
    if (files.sameFile(name, ControlFileName)) {
      find(nameLine, shown + " is the control file: korvenal's run will end here with " +
                         failureNamed(failure::ConnectedElsewhere));
      return false;
    }
    return true;
  }

  // Table fields beyond an isotherm's highest kept field take the value there.
  void checkTableFields() {
    for (int f = 0; f < fieldCount; ++f) {
      const double field = static_cast<double>(fields[f]);
      std::string named;
      int count = 0;
      for (const IsothermFacts& facts : report.isotherms) {
        if (!facts.read || facts.branchPoints < 2) continue;
        if (field <= static_cast<double>(facts.highestField) + static_cast<double>(FieldTolerance)) continue;
        if (++count <= 5) {
          named += std::string(count > 1 ? ", " : "") + number(static_cast<double>(facts.nominal)) + " (" +
                   facts.file + ", up to " + number(static_cast<double>(facts.highestField)) + " T)";
        }
      }
      if (count == 0) continue;
      if (count > 5) named += " and " + std::to_string(count - 5) + " more";
      find(fieldsLine, "table field " + number(field) +
                           " T lies more than 0.01 T above the highest kept field of " +
                           std::to_string(count) + " isotherm(s): " + named +
                           "; korvenal takes their value at that highest field, nothing is extrapolated");
    }
  }

  FileView& files;
  const std::vector<std::string>& arguments;
  std::size_t nextArgument = 0;
  CheckReport report;
  std::string bytes;
  std::vector<std::string_view> lines;
  std::unique_ptr<TextSource> source;
  LineSource line;

  float mass = 0.0f;
  std::string massSource = "the control file";
  std::int32_t fieldCount = 0;
  std::int32_t sweepSign = 0;
  float fields[MaxFields] = {};
  int countLine = 0;
  int fieldsLine = 0;
};

}  // namespace

CheckReport checkRun(FileView& files, const std::vector<std::string>& arguments) {
  auto check = std::make_unique<RunCheck>(files, arguments);
  return check->run();
}

}  // namespace korvenal::check
