// korvenal-check's whole run on a directory made from the fuzzer's bytes.
// The first four bytes choose what a.dat, b.dat and c.dat are (a file with
// its part of the input, an empty file, no file, a FIFO nobody writes to, a
// folder, or a link to the control file), how many command-line arguments
// the check gets, and whether the directory and an existing KORVENAL.dat may
// be written. The rest holds the control file and the three data files,
// separated by "~~~~".
//
// The check runs in this process through the real system seam, with the
// directory's path put before every plain name (a name with a folder part
// reaches nothing), so each input runs in well under a millisecond.
//
// Properties: the check ends (it never waits on the FIFO and never crashes),
// leaves the directory exactly as it was, and its text is well formed: one
// line per finding, each "FILE:LINE: message" or "FILE: message", the facts,
// the mass, then the count of findings; every fact it gathered is a finite
// number. The check's library is built here with its assertions on, so a
// number its text would show as nan or inf stops the run (see `number`).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/file_view.h"
#include "check/line_text.h"
#include "check/report_text.h"
#include "check/run_check.h"
#include "fuzz_support.h"
#include "runtime/os.h"
#include "support/delegating_os.h"

namespace korvenal::fuzz {
namespace {

namespace fs = std::filesystem;

const char* const DataFiles[] = {"a.dat", "b.dat", "c.dat"};

std::string runDirectory;
bool folderWritable = true;
bool tableWritable = true;

// The real system, confined to the run's directory: a plain name is looked
// for there, any other reaches nothing. Whether the folder and the table
// may be written is the input's choice.
class ConfinedOs final : public DelegatingOs {
 public:
  explicit ConfinedOs(os::Os& system) : DelegatingOs(system) {}

  os::OpenedForReading openRegularForReading(const char* name) override {
    std::string path;
    if (!place(name, path)) return {os::InvalidHandle, os::Status::NotFound, os::NameType::Missing};
    return real.openRegularForReading(path.c_str());
  }
  os::NameType typeOfName(const char* name) override {
    std::string path;
    return place(name, path) ? real.typeOfName(path.c_str()) : os::NameType::Missing;
  }
  bool mayWrite(const char* name) override {
    if (std::strcmp(name, ".") == 0) return folderWritable;
    std::string path;
    return place(name, path) && real.typeOfName(path.c_str()) != os::NameType::Missing && tableWritable;
  }
  bool listFolder(const char* name, std::vector<std::string>& into) override {
    return std::strcmp(name, ".") == 0 && real.listFolder(runDirectory.c_str(), into);
  }

 private:
  static bool place(const char* name, std::string& path) {
    if (name[0] == '\0' || std::strchr(name, '/') != nullptr) return false;
    path = runDirectory + "/" + name;
    return true;
  }
};

ConfinedOs* confined = nullptr;

enum class Kind { Written, Empty, Missing, Fifo, Folder, LinkToControl };

Kind kindOf(std::uint8_t choice) {
  switch (choice % 8) {
    case 1:
      return Kind::Empty;
    case 2:
      return Kind::Missing;
    case 3:
      return Kind::Fifo;
    case 4:
      return Kind::Folder;
    case 5:
      return Kind::LinkToControl;
    default:
      return Kind::Written;
  }
}

void make(const char* name, Kind kind, std::string_view bytes) {
  const std::string path = runDirectory + "/" + name;
  switch (kind) {
    case Kind::Written:
      return writeFile(path, bytes);
    case Kind::Empty:
      return writeFile(path, {});
    case Kind::Missing:
      return;
    case Kind::Fifo:
      require(::mkfifo(path.c_str(), 0644) == 0, "a FIFO could not be made");
      return;
    case Kind::Folder:
      require(::mkdir(path.c_str(), 0755) == 0, "a folder could not be made");
      return;
    case Kind::LinkToControl:
      require(::symlink("KORVENAL.inp", path.c_str()) == 0, "a link could not be made");
      return;
  }
}

// Every entry of the run's directory: its name, type and (for a regular
// file) its content.
std::vector<std::string> snapshot() {
  std::vector<std::string> entries;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(runDirectory, ignored)) {
    const fs::file_status status = fs::symlink_status(entry.path(), ignored);
    std::string described =
        entry.path().filename().string() + "|" + std::to_string(static_cast<int>(status.type()));
    if (status.type() == fs::file_type::regular) {
      const int file = ::open(entry.path().c_str(), O_RDONLY);
      require(file >= 0, "a file of the directory could not be read back");
      char block[4096];
      for (ssize_t got; (got = ::read(file, block, sizeof block)) > 0;) {
        described.append(block, static_cast<std::size_t>(got));
      }
      ::close(file);
    }
    entries.push_back(std::move(described));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::vector<std::string> linesOf(const std::string& text) {
  require(text.ends_with("\r\n"), "the check's text does not end with a line end");
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  return lines;
}

bool finite(float value) { return std::isfinite(value); }

void requireWellFormed(const std::string& text, const check::CheckReport& report) {
  const std::vector<std::string> lines = linesOf(text);
  const std::size_t count = report.findings.size();
  require(lines.size() >= count + 1, "fewer lines than findings");
  for (std::size_t i = 0; i < count; ++i) {
    const std::string head = check::shownName(report.findings[i].file) + ":";
    require(lines[i].starts_with(head), "a finding's line does not begin with its file");
    require(!report.findings[i].message.empty(), "a finding without a message");
  }
  const std::string last = count == 0   ? std::string("no findings")
                           : count == 1 ? std::string("1 finding")
                                        : std::to_string(count) + " findings";
  require(lines.back() == last, "the last line does not count the findings");
  for (const check::IsothermFacts& facts : report.isotherms) {
    require(finite(facts.nominal) && std::isfinite(facts.largestDeviation) && finite(facts.lowestField) &&
                finite(facts.highestField),
            "a fact that is not a finite number");
  }
  require(finite(report.mass.grams), "a mass that is not a finite number");
}

}  // namespace
}  // namespace korvenal::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace korvenal::fuzz;
  runDirectory = freshRunFolder("korvenal-fuzz-check");
  confined = new ConfinedOs(korvenal::os::system());
  korvenal::os::replaceSystem(confined);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvenal::fuzz;
  Settings settings(data, size);
  const Kind kinds[] = {kindOf(settings.byte()), kindOf(settings.byte()), kindOf(settings.byte())};
  const std::uint8_t choices = settings.byte();
  const std::vector<std::string_view> parts = partsOf(settings.rest());

  clearFolder(runDirectory);
  writeFile(runDirectory + "/KORVENAL.inp", parts[0]);
  for (std::size_t i = 0; i < 3; ++i) {
    make(DataFiles[i], kinds[i], i + 1 < parts.size() ? parts[i + 1] : std::string_view());
  }
  if ((choices & 0x10) != 0) writeFile(runDirectory + "/KORVENAL.dat", "old table\r\n");
  folderWritable = (choices & 0x20) == 0;
  tableWritable = (choices & 0x40) == 0;
  const std::vector<std::string> offered = {"a.dat", " ", "b.dat"};
  const std::vector<std::string> arguments(offered.begin(), offered.begin() + (choices & 0x3));

  const std::vector<std::string> before = snapshot();
  const korvenal::check::CheckReport report =
      korvenal::check::checkRun(*korvenal::check::systemFiles(), arguments);
  const std::string text = korvenal::check::reportText(report);
  require(snapshot() == before, "the check changed the directory");
  requireWellFormed(text, report);
  return 0;
}
