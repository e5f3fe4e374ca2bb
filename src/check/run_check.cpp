/*
 * Works out, without running korvenal, what its run in one folder would do and what would go
 * wrong. RunCheck::run opens the control file and reads its header through one LineSource. It then
 * reads the entries in order, opening and checking each entry's data file, and carries the mass
 * and its source from one file to the next. After the entries come passes over the whole run:
 * start findings, branch gaps, table fields, whether the table can be written, and merging
 * findings repeated across shared data files. run moves its report out, so each RunCheck serves
 * one call.
 */
#include "check/run_check.h"

#include <algorithm>
#include <map>
#include <memory>

#include "check/branch_gaps.h"
#include "check/control_check.h"
#include "check/data_file_check.h"
#include "check/line_log.h"
#include "check/shared_start.h"
#include "check/wording.h"
#include "driver/control_file_reader.h"
#include "driver/data_file_reader.h"
#include "records/layout_limits.h"
#include "runtime/name_suggestions.h"
#include "runtime/units.h"

namespace korvenal::check {

namespace {

// Why korvenal cannot read the name opened as `opened`, worded after
// `subject` (empty for the file the finding is about, else the shown name and
// a blank), with `runEnds` for when its run ends ("will end here"). Empty
// when korvenal can read it. A missing file is worded by the caller.
std::string refusalOf(const OpenedFile& opened, const std::string& subject, std::string_view runEnds) {
  // A folder ends the run with access denied, and a FIFO or device is only said not to be read.
  // Every other type falls through to the byte check below.
  switch (opened.type) {
    case os::NameType::Folder:
      return subject + "is a folder: korvenal's run " + std::string(runEnds) + " with " +
             failureNamed(failure::AccessDenied);
    case os::NameType::Fifo:
    case os::NameType::Device:
      return subject + whyNotOpened(opened.type, os::Status::Ok, "a regular file") + ": not read";
    default:
      break;
  }
  // A name that still gave no bytes is worded from its type alone. An empty result means the file
  // can be read, and callers take that as leave to go on.
  if (opened.bytes == nullptr)
    return subject + whyNotOpened(opened.type, os::Status::Other, "") + ", so korvenal's run " +
           std::string(runEnds);
  return {};
}

// Holds what the steps share: the control file's line log and read position, the settings, the
// mass carried between data files, each entry's branch, and which command-line argument the next
// blank name takes.
class RunCheck {
 public:
  RunCheck(FileView& view, const std::vector<std::string>& commandArguments)
      : files(view), arguments(commandArguments) {}

  // The run's steps as korvenal takes them; each says what it finds.
  CheckReport run() {
    // Only a control file that opened and a header that passed lead on to the entries; otherwise
    // the report holds just those findings and massKnown is never set.
    if (openControlFile() && readHeader()) {
      report.massKnown = true;
      readEntries();
      settleTheStarts();
      checkTableFields();
      for (Finding& gap : gapsTheNeighboursFill(branches)) report.findings.push_back(std::move(gap));
      checkTableCanBeWritten();
      // Runs last because it rebuilds report.findings as a whole, so it sees the findings of every
      // earlier step.
      nameTheEntriesOfSharedFiles();
    }
    // Also reached when the header was never read: the mass is then the initial 0 with the default
    // source.
    report.mass = {mass, massSource};
    return std::move(report);
  }

 private:
  // Entry 0 marks a finding tied to no entry, which nameTheEntriesOfSharedFiles passes through
  // unchanged.
  void findAbout(const std::string& file, std::int64_t lineNumber, std::string message) {
    report.findings.push_back({file, lineNumber, std::move(message), 0});
  }

  bool openControlFile() {
    OpenedFile opened = files.openForReading(ControlFileName);
    // refusalOf leaves a missing file to its caller, so it is worded here.
    if (opened.type == os::NameType::Missing) {
      findAbout(ControlFileName, 0,
                "the control file is missing: korvenal would create it empty, and its run would end at once "
                "with " +
                    failureNamed(failure::EndOfFile));
      return false;
    }
    if (std::string refused = refusalOf(opened, "", "would end at once"); !refused.empty()) {
      findAbout(ControlFileName, 0, std::move(refused));
      return false;
    }
    // Kept so openDataFile can tell when an entry names the control file itself.
    controlIdentity = opened.identity;
    controlIdentityKnown = opened.identityKnown;
    control = std::make_unique<LineLog>(std::move(opened.bytes));
    attachLineSource(line, control.get(), DeviceMode{});
    // ControlLines adds its findings straight into report.findings.
    lines = std::make_unique<ControlLines>(*control, report.findings);
    return true;
  }

  bool readHeader() {
    const SettingsRead read = readRunSettings(line);
    settings = read.settings;
    mass = settings.mass;
    // The source names a line only when the header gave one for the mass.
    if (read.massLine != 0) massSource = "the control file (line " + std::to_string(read.massLine) + ")";
    // A false result stops run before any entry is read.
    return lines->checkHeader(read, currentLine(line));
  }

  void readEntries() {
    float previous = 0.0f;
    // At most MaxIsotherms entries are read, whatever the file holds beyond them.
    for (int i = 1; i <= MaxIsotherms; ++i) {
      const EntryRead entry = readIsothermEntry(line);
      // The first entry's read also ends the fields line, so its run-on is checked only once that
      // line is finished.
      if (i == 1) {
        // The line after the fields is now read, or is left half read by a failure.
        if (!entry.outcome.isOk()) finishLine(line);
        lines->checkFieldsRunOn();
      }
      if (entry.listEnded) return;
      // A temperature line of 0 means no temperature was read, so the read failure is reported and
      // the list stops.
      if (entry.temperatureLine == 0) {
        lines->readFailure(entry.outcome, entry.text);
        return;
      }
      checkTemperature(i, entry, previous);
      previous = entry.entry.nominalTemperature;
      // The temperature was read but the name line after it failed.
      if (!entry.outcome.isOk()) {
        lines->add(entry.outcome.line,
                   "the control file ends after a temperature: " + runEndsWith(entry.outcome) +
                       " after line " + std::to_string(entry.outcome.line));
        return;
      }
      checkEntry(i, entry);
      if (i == MaxIsotherms) checkLinesAfterTheLastEntry(entry.temperatureLine + 2);
    }
  }

  // korvenal reads no line after its last entry's name; one that holds
  // something there is an entry it ignores.
  void checkLinesAfterTheLastEntry(std::int64_t from) {
    const std::int64_t at = control->readOnToNonBlankFrom(from);
    // 0 means only blank lines, or none, follow.
    if (at == 0) return;
    lines->add(at, "more than " + std::to_string(MaxIsotherms) + " entries: korvenal reads the first " +
                       std::to_string(MaxIsotherms) + " and ignores this line and the rest");
  }

  // The temperature line of entry i.
  void checkTemperature(int i, const EntryRead& entry, float previous) {
    const std::int64_t at = entry.temperatureLine;
    const float temperature = entry.entry.nominalTemperature;
    lines->checkValueLine(at, 1, "the temperature");
    // Made only when settings list table fields; with none, equal temperatures give no finding.
    if (i > 1 && temperature == previous && settings.fieldCount > 0) {
      lines->add(at, "the temperature " + number(static_cast<double>(temperature)) +
                         " equals the previous entry's: korvenal's run will end with a division by zero (" +
                         failureNamed(fault::DivideByZero, 'M') + ", or " +
                         failureNamed(fault::Invalid, 'M') + ") at that row of the table");
    }
  }

  // The entry's data file, read as korvenal reads it.
  void checkEntry(int i, const EntryRead& entry) {
    // The name line is always the line after the temperature.
    const std::int64_t nameLine = entry.temperatureLine + 1;
    IsothermFacts facts;
    facts.entry = i;
    facts.nominal = entry.entry.nominalTemperature;
    // May use up a command-line argument. An empty name skips opening, but the entry is still
    // recorded below.
    facts.file = dataFileName(entry.entry.dataFileName, nameLine);
    EntryBranch branch{i, facts.nominal, facts.file, {}, {}, {}};
    if (!facts.file.empty()) {
      OpenedFile opened = openDataFile(facts.file, nameLine);
      if (opened.bytes != nullptr) {
        // The current mass and its source go in, and the result hands back the ones the next data
        // file starts from.
        const DataFileInput input{facts.file, i, facts.nominal, settings.sweepSign, mass, massSource};
        DataFileResult result = checkDataFile(std::move(opened.bytes), input, report.findings);
        if (result.empty) findEmpty(facts.file, nameLine);
        mass = result.mass;
        massSource = result.massSource;
        facts = result.facts;
        // Set again so the facts keep entry i whatever result.facts holds.
        facts.entry = i;
        branch.isotherm = result.isotherm;
        branch.pointLines = std::move(result.pointLines);
        branch.holes = std::move(result.holes);
      }
    }
    // Every entry is pushed in order, read or not, so report.isotherms[i - 1] is entry i, which
    // temperatureOf relies on.
    report.isotherms.push_back(facts);
    branches.push_back(std::move(branch));
  }

  // "; did you mean a.dat?" for the closest names of the folder's other
  // regular files, or nothing.
  std::string suggestions(const std::string& name) {
    // The folder is listed once, at the first suggestion, leaving out the control file, the table
    // file and names that are not regular files.
    if (!folderListed) {
      for (std::string& listed : files.names()) {
        if (listed == ControlFileName || listed == TableFileName) continue;
        if (files.typeOf(listed) == os::NameType::RegularFile) folderNames.push_back(std::move(listed));
      }
      folderListed = true;
    }
    const std::string text = didYouMean(closestNames(name, folderNames));
    // The "; " goes in only when there is a suggestion.
    return text.empty() ? text : "; " + text;
  }

  void findEmpty(const std::string& name, std::int64_t nameLine) {
    lines->add(nameLine, "\"" + shownText(name) +
                             "\" is empty, and korvenal's run would end at its first read with " +
                             failureNamed(failure::EndOfFile) +
                             "; an empty file is what a run leaves behind for a name it does not find" +
                             suggestions(name));
  }

  // The prepared name of an entry, or of the argument a blank one takes;
  // empty when korvenal would ask for it on the console.
  std::string dataFileName(const char* field, std::int64_t nameLine) {
    // valueAfterName marks a name that runs past its field, and the finding shows the first
    // FileNameWidth characters korvenal keeps.
    if (const LineFacts* facts = control->line(nameLine); facts != nullptr && facts->valueAfterName) {
      lines->add(nameLine, "the name is longer than " + std::to_string(FileNameWidth) +
                               " characters: korvenal uses \"" +
                               shownText(std::string_view(field, FileNameWidth)) + "\"");
    }
    char prepared[MaxNameLength + 1];
    // Arguments go to blank names in order; nullptr once they run out.
    const char* argument = nextArgument < arguments.size() ? arguments[nextArgument].c_str() : nullptr;
    const NameChoice choice = chooseName(field, FileNameWidth, argument, prepared);
    // An argument counts as used even when it is blank itself, so the next blank name takes the
    // one after it.
    if (choice.argumentUsed) ++nextArgument;
    if (choice.length > 0) return std::string(prepared, static_cast<std::size_t>(choice.length));
    if (!choice.argumentUsed) {
      lines->add(nameLine,
                 "the name is blank and no command-line argument is left for it: korvenal would ask for it "
                 "on the console");
    } else {
      // nextArgument was just raised, so it gives the argument's 1-based number: the first
      // argument leaves it at 1, and the message reads "argument 1".
      lines->add(nameLine, "the name is blank, and so is argument " + std::to_string(nextArgument) +
                               " that korvenal takes for it: korvenal would ask for it on the console");
    }
    return {};
  }

  // The named data file opened for reading, when it is one korvenal can
  // read; otherwise says why not and hands back no bytes.
  OpenedFile openDataFile(const std::string& name, std::int64_t nameLine) {
    const std::string shown = "\"" + shownText(name) + "\"";
    // Checked before opening, so a device name is never opened.
    if (reservedDevice(name).device != DeviceName::None) {
      lines->add(
          nameLine,
          shown + " is a reserved device name: korvenal would read the data from that device; not opened");
      return {};
    }
    OpenedFile opened = files.openForReading(name);
    if (opened.type == os::NameType::Missing) {
      lines->add(nameLine,
                 "no file " + shown + ": korvenal would create it empty, and its run would end with " +
                     failureNamed(failure::EndOfFile) + " at the first read of it" + suggestions(name));
      return {};
    }
    if (std::string refused = refusalOf(opened, shown + " ", "will end here"); !refused.empty()) {
      lines->add(nameLine, std::move(refused));
      return {};
    }
    // Compared only when both identities are known; otherwise the check cannot tell, and the file
    // is opened.
    if (controlIdentityKnown && opened.identityKnown && opened.identity == controlIdentity) {
      lines->add(nameLine, shown + " is the control file: korvenal's run will end here with " +
                               failureNamed(failure::ConnectedElsewhere));
      return {};
    }
    return opened;
  }

  // A start away from zero that every branch shares is the run's own:
  // said once in the summary instead of once per file.
  void settleTheStarts() {
    report.sharedStart = sharedStart(branches);
    settleStartFindings(branches, report.sharedStart, report.findings);
  }

  // Table fields beyond an isotherm's highest kept field take the value there.
  void checkTableFields() {
    // For each table field, counts the isotherms that were read with at least two branch points
    // whose highest field's reach lies below it.
    for (int f = 0; f < settings.fieldCount; ++f) {
      const double field = static_cast<double>(settings.fields[f]);
      std::string named;
      int count = 0;
      for (const IsothermFacts& facts : report.isotherms) {
        if (!facts.read || facts.branchPoints < 2) continue;
        if (field <= fieldReach(facts.highestField)) continue;
        // Names at most IsothermsNamed; with 7 such isotherms, 5 are named and " and 2 more"
        // follows.
        if (++count <= IsothermsNamed) {
          named += std::string(count > 1 ? ", " : "") + number(static_cast<double>(facts.nominal)) + " (" +
                   shownName(facts.file) + ", up to " + number(static_cast<double>(facts.lastField)) + " T)";
        }
      }
      if (count == 0) continue;
      if (count > IsothermsNamed) named += " and " + std::to_string(count - IsothermsNamed) + " more";
      // The finding goes on the control file's fields line.
      lines->add(lines->fieldsLine(), "table field " + number(field) + " T lies more than " +
                                          number(static_cast<double>(FieldTolerance)) +
                                          " T above the highest kept field of " + std::to_string(count) +
                                          " isotherm(s): " + named +
                                          "; korvenal takes their value at that highest field, nothing is "
                                          "extrapolated");
    }
  }

  // korvenal writes its table at the very end, after every pause: a table
  // it cannot write is found only then. Asked of the system, never tried.
  void checkTableCanBeWritten() {
    const auto cannot = [&](const std::string& why, int failureNumber) {
      findAbout(TableFileName, 0,
                why + ": korvenal would go through every pause and only then, at the table, end with " +
                    failureNamed(failureNumber));
    };
    // A missing table needs a writable folder and an existing one a writable file. A folder there
    // is refused, and any other type gives no finding.
    switch (files.typeOf(TableFileName)) {
      case os::NameType::Missing:
        if (!files.mayWrite("."))
          cannot("this folder is not writable for you, so no table can be made in it", failure::AccessDenied);
        return;
      case os::NameType::RegularFile:
        if (!files.mayWrite(TableFileName))
          cannot("the table there is not writable for you", failure::WriteRefused);
        return;
      case os::NameType::Folder:
        cannot("is a folder", failure::AccessDenied);
        return;
      default:
        return;
    }
  }

  // A data file that several entries name (a whole-campaign file) gives its
  // findings once, naming the entries' temperatures.
  void nameTheEntriesOfSharedFiles() {
    // Maps each data file name to the entries that name it, in entry order.
    std::map<std::string, std::vector<int>> entriesOf;
    for (const IsothermFacts& facts : report.isotherms) {
      if (!facts.file.empty()) entriesOf[facts.file].push_back(facts.entry);
    }
    std::vector<Finding> merged;
    std::vector<std::vector<int>> mergedEntries;
    // Keeps the order of the findings. Findings with entry 0, or about a file fewer than two
    // entries name, pass through with an empty entry list, so they get no suffix.
    for (Finding& finding : report.findings) {
      const auto shared = entriesOf.find(finding.file);
      if (finding.entry == 0 || shared == entriesOf.end() || shared->second.size() < 2) {
        merged.push_back(std::move(finding));
        mergedEntries.emplace_back();
        continue;
      }
      // An earlier entry finding with the same file, line and message is a repeat, and this entry
      // is added to it instead.
      const auto same = std::find_if(merged.begin(), merged.end(), [&](const Finding& earlier) {
        return earlier.entry != 0 && earlier.file == finding.file && earlier.line == finding.line &&
               earlier.message == finding.message;
      });
      if (same != merged.end()) {
        // mergedEntries is pushed with every merged finding, so the two share indices.
        mergedEntries[static_cast<std::size_t>(same - merged.begin())].push_back(finding.entry);
        continue;
      }
      merged.push_back(std::move(finding));
      mergedEntries.push_back({merged.back().entry});
    }
    for (std::size_t f = 0; f < merged.size(); ++f) {
      if (mergedEntries[f].empty()) continue;
      merged[f].message += " (" + entriesNamed(mergedEntries[f], entriesOf[merged[f].file].size()) + ")";
    }
    report.findings = std::move(merged);
  }

  // "entry at 300", "entries at 300, 302 and 304", "all 21 entries that name
  // this file", or the first five and how many more.
  std::string entriesNamed(const std::vector<int>& entries, std::size_t naming) const {
    // One entry is named by its temperature. All of the entries, when there are more than
    // IsothermsNamed, become "all N entries". Otherwise at most five are listed, with " and "
    // before the last only when all fit: 7 of 9 gives five names and " and 2 more".
    if (entries.size() == 1) return "entry at " + temperatureOf(entries[0]);
    if (entries.size() == naming && naming > static_cast<std::size_t>(IsothermsNamed)) {
      return "all " + std::to_string(naming) + " entries that name this file";
    }
    std::string text = "entries at ";
    const std::size_t listed = std::min(entries.size(), static_cast<std::size_t>(IsothermsNamed));
    for (std::size_t e = 0; e < listed; ++e) {
      if (e > 0) text += e + 1 == listed && entries.size() == listed ? " and " : ", ";
      text += temperatureOf(entries[e]);
    }
    if (entries.size() > listed) text += " and " + std::to_string(entries.size() - listed) + " more";
    return text;
  }

  // Entries are 1-based.
  std::string temperatureOf(int entry) const {
    return number(static_cast<double>(report.isotherms[static_cast<std::size_t>(entry) - 1].nominal));
  }

  // Both references are held, not owned, so the view and the arguments must outlive the check.
  FileView& files;
  const std::vector<std::string>& arguments;
  std::vector<EntryBranch> branches;
  bool folderListed = false;
  std::vector<std::string> folderNames;  // the folder's regular files, for suggestions
  std::size_t nextArgument = 0;
  CheckReport report;

  std::unique_ptr<LineLog> control;
  LineSource line;
  std::unique_ptr<ControlLines> lines;
  os::FileIdentity controlIdentity;
  bool controlIdentityKnown = false;

  RunSettings settings;
  // Starts at 0 and is replaced by the header's mass, then by each data file's result in turn.
  float mass = 0.0f;
  std::string massSource = "the control file";
};

}  // namespace

CheckReport checkRun(FileView& files, const std::vector<std::string>& arguments) {
  auto check = std::make_unique<RunCheck>(files, arguments);
  return check->run();
}

}  // namespace korvenal::check
