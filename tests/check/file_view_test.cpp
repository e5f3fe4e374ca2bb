// The check opens every name without waiting and reads only what it finds
// to be a regular file: a FIFO, a device or a reserved device name is
// reported and never read. A fake folder records every open.
#include "check/file_view.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "check/run_check.h"
#include "text_source.h"

namespace korvenal::check {
namespace {

// An in-memory folder: each name maps to a type and contents. Only RegularFile entries are given
// bytes and added to `read`, so a test can show that other types are never read.
class FakeFiles final : public FileView {
 public:
  std::map<std::string, std::pair<os::NameType, std::string>> entries;
  std::set<std::string> read;  // names handed out as bytes

  OpenedFile openForReading(const std::string& name) override {
    OpenedFile file;
    const auto found = entries.find(name);
    // A name not in `entries` gets a default-built OpenedFile that carries no bytes.
    if (found == entries.end()) return file;
    file.type = found->second.first;
    // A FIFO or device reports its type but gets no bytes and stays out of `read`.
    if (file.type != os::NameType::RegularFile) return file;
    read.insert(name);
    file.bytes = std::make_unique<TextSource>(found->second.second);
    // The identity pairs 1 with the entry's place in the map's name order, so each name gets a
    // distinct identity.
    file.identity = {1, static_cast<std::uint64_t>(std::distance(entries.begin(), found))};
    file.identityKnown = true;
    return file;
  }
  os::NameType typeOf(const std::string& name) override {
    const auto found = entries.find(name);
    return found == entries.end() ? os::NameType::Missing : found->second.first;
  }
  bool mayWrite(const std::string&) override { return true; }
  std::vector<std::string> names() override {
    std::vector<std::string> listed;
    for (const auto& [name, entry] : entries) listed.push_back(name);
    return listed;
  }
};

TEST(CheckFileTypes, FifosAndDevicesAreReportedNotRead) {
  FakeFiles files;
  files.entries["KORVENAL.inp"] = {os::NameType::RegularFile,
                                   "0.01\r\n1 1\r\n1\r\n300\r\npipe.dat\r\n302\r\nCON\r\n304\r\ntty.dat\r\n"};
  files.entries["pipe.dat"] = {os::NameType::Fifo, ""};
  files.entries["tty.dat"] = {os::NameType::Device, ""};
  const CheckReport report = checkRun(files, {});
  EXPECT_EQ(files.read, std::set<std::string>{"KORVENAL.inp"});
  ASSERT_EQ(report.findings.size(), 3u);
  EXPECT_EQ(report.findings[0].line, 5);
  EXPECT_EQ(report.findings[1].line, 7);
  EXPECT_EQ(report.findings[2].line, 9);
  for (const Finding& finding : report.findings) EXPECT_EQ(finding.file, "KORVENAL.inp");
}

TEST(CheckFileTypes, AControlFileThatIsAFifoIsNotRead) {
  FakeFiles files;
  files.entries["KORVENAL.inp"] = {os::NameType::Fifo, ""};
  const CheckReport report = checkRun(files, {});
  EXPECT_TRUE(files.read.empty());
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].file, "KORVENAL.inp");
  EXPECT_EQ(report.findings[0].line, 0);
}

}  // namespace
}  // namespace korvenal::check
