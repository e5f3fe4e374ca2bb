// The check looks at a name's type before opening it: a FIFO, a device or a
// reserved device name is reported and never opened. A fake folder records
// every open.
#include "check/file_view.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "check/run_check.h"

namespace korvenal::check {
namespace {

class FakeFiles final : public FileView {
 public:
  std::map<std::string, std::pair<os::NameType, std::string>> entries;
  std::set<std::string> opened;

  os::NameType typeOf(const std::string& name) override {
    const auto found = entries.find(name);
    return found == entries.end() ? os::NameType::Missing : found->second.first;
  }
  bool sameFile(const std::string& a, const std::string& b) override { return a == b; }
  std::unique_ptr<BlockSource> openForReading(const std::string& name) override {
    opened.insert(name);
    const auto found = entries.find(name);
    if (found == entries.end()) return nullptr;
    return std::make_unique<TextSource>(found->second.second);
  }
};

TEST(CheckFileTypes, FifosAndDevicesAreReportedNotOpened) {
  FakeFiles files;
  files.entries["KORVENAL.inp"] = {os::NameType::RegularFile,
                                   "0.01\r\n1 1\r\n1\r\n300\r\npipe.dat\r\n302\r\nCON\r\n304\r\ntty.dat\r\n"};
  files.entries["pipe.dat"] = {os::NameType::Fifo, ""};
  files.entries["tty.dat"] = {os::NameType::Device, ""};
  const CheckReport report = checkRun(files, {});
  EXPECT_EQ(files.opened, std::set<std::string>{"KORVENAL.inp"});
  ASSERT_EQ(report.findings.size(), 3u);
  EXPECT_EQ(report.findings[0].line, 5);
  EXPECT_EQ(report.findings[1].line, 7);
  EXPECT_EQ(report.findings[2].line, 9);
  for (const Finding& finding : report.findings) EXPECT_EQ(finding.file, "KORVENAL.inp");
}

TEST(CheckFileTypes, AControlFileThatIsAFifoIsNotOpened) {
  FakeFiles files;
  files.entries["KORVENAL.inp"] = {os::NameType::Fifo, ""};
  const CheckReport report = checkRun(files, {});
  EXPECT_TRUE(files.opened.empty());
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].file, "KORVENAL.inp");
  EXPECT_EQ(report.findings[0].line, 0);
}

}  // namespace
}  // namespace korvenal::check
