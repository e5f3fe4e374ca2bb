// korvenal-report's files go through the system seam: here a fake seam makes
// a write, a creation, a rename or a read fail, and every failure must leave
// the folder as it was (no output, no temporary file), say which file failed
// on standard error and print nothing else.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "report/report_run.h"
#include "report/table_text.h"
#include "runtime/output_set.h"
#include "support/delegating_os.h"
#include "support/run_harness.h"
#include "tool_run.h"

namespace korvenal::report {
namespace {

namespace fs = std::filesystem;

// Standard output and error kept in memory; the n-th file created (from 0)
// made to fail as asked.
class FailingOs final : public DelegatingOs {
 public:
  int failCreation = -1;   // createExclusive of this file fails: access denied
  int failWrite = -1;      // writes to this file fail: the device is full
  int failRename = -1;     // the rename of this file fails
  int failReadAfter = -1;  // reads fail after this many
  std::string out;
  std::string err;

  os::Opened createExclusive(const char* name, os::AccessRequest access) override {
    const int file = created++;
    if (file == failCreation) return {os::InvalidHandle, os::Status::AccessDenied};
    const os::Opened opened = real.createExclusive(name, access);
    if (opened.status == os::Status::Ok) files[opened.handle] = file;
    return opened;
  }
  os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
    const std::string bytes(reinterpret_cast<const char*>(from), static_cast<std::size_t>(count));
    if (handle == real.standardHandle(os::StandardStream::Output)) return out += bytes, os::Transfer{count};
    if (handle == real.standardHandle(os::StandardStream::Error)) return err += bytes, os::Transfer{count};
    if (files.count(handle) && files[handle] == failWrite) return {0, os::Status::NoSpace};
    return real.write(handle, from, count);
  }
  os::Status rename(const char* from, const char* to) override {
    if (renamed++ == failRename) return os::Status::AccessDenied;
    return real.rename(from, to);
  }
  os::Transfer read(os::Handle handle, unsigned char* into, std::int64_t capacity) override {
    if (failReadAfter >= 0 && reads++ >= failReadAfter) return {0, os::Status::Other};
    return real.read(handle, into, capacity);
  }
  std::int64_t processId() override { return 4242; }

 private:
  int created = 0;
  int renamed = 0;
  int reads = 0;
  std::map<os::Handle, int> files;
};

class FakeSystem {
 public:
  explicit FakeSystem(os::Os& fake) : previous(os::replaceSystem(&fake)) {}
  ~FakeSystem() { os::replaceSystem(previous); }

 private:
  os::Os* previous;
};

const std::string Table = testing::tableText(
    {"1.00", "2.00"},
    {{"290.000", {".000", ".000"}}, {"300.000", {"5.000", "10.000"}}, {"320.000", {".000", ".000"}}});

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each output in its turn fails to be created or written: the report ends
// with status 1, names that output, and leaves the table alone in its folder.
TEST(OutputFiles, AFailedCreationOrWriteLeavesNothing) {
  const char* outputs[] = {"t.svg",           "t.csv",   "t-figures.csv", "t-n.svg",
                           "t-universal.svg", "t-n.csv", "t-order.csv"};
  for (int file = 0; file < 7; ++file) {
    for (const bool creation : {true, false}) {
      const testing::ScratchDirectory scratch;
      const fs::path folder(scratch.path());
      writeBytes(folder / "t.dat", Table);
      FailingOs fake;
      (creation ? fake.failCreation : fake.failWrite) = file;
      int status = 0;
      {
        FakeSystem installed(fake);
        status = runReport(folder / "t.dat");
      }
      EXPECT_EQ(1, status);
      EXPECT_EQ("", fake.out);
      EXPECT_EQ("korvenal-report: " + (folder / outputs[file]).string() + ": cannot be written " +
                    (creation ? "(access denied)" : "(no space left on the device)") + "\n",
                fake.err);
      EXPECT_EQ(std::set<std::string>{"t.dat"}, namesIn(folder)) << outputs[file];
    }
  }
}

const char* const ReportOutputs[] = {"t.svg",           "t.csv",   "t-figures.csv", "t-n.svg",
                                     "t-universal.svg", "t-n.csv", "t-order.csv"};

std::map<std::string, std::string> filesInFolder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The k-th rename of the commit refused, for every k: the folder holds the
// old set (or none, when there was none) with the table, and no temporary
// file; once k lies past the commit's last rename, the new set. Each
// output moves its old file aside and then the new one in: two renames each.
TEST(OutputFiles, ARefusedRenameLeavesTheOldSetWhole) {
  for (const bool oldSet : {true, false}) {
    std::map<std::string, std::string> before = {{"t.dat", Table}};
    if (oldSet) {
      for (const char* name : ReportOutputs) before[name] = std::string("old ") + name;
    }
    bool committed = false;
    for (int k = 0; !committed; ++k) {
      SCOPED_TRACE("rename " + std::to_string(k) + (oldSet ? " over the old set" : ""));
      ASSERT_LT(k, 20);
      const testing::ScratchDirectory scratch;
      const fs::path folder(scratch.path());
      for (const auto& [name, bytes] : before) writeBytes(folder / name, bytes);
      FailingOs fake;
      fake.failRename = k;
      int status = 0;
      {
        FakeSystem installed(fake);
        status = runReport(folder / "t.dat");
      }
      const std::map<std::string, std::string> after = filesInFolder(folder);
      committed = status == 0;
      if (committed) {
        EXPECT_EQ(2 * 7, k);
        EXPECT_EQ(8u, after.size());
        EXPECT_EQ("", fake.err);
        for (const char* name : ReportOutputs) EXPECT_NE(std::string("old ") + name, after.at(name)) << name;
        continue;
      }
      EXPECT_EQ(1, status);
      EXPECT_EQ("", fake.out);
      EXPECT_EQ("korvenal-report: " + (folder / ReportOutputs[k / 2]).string() +
                    ": cannot be written (access denied)\n",
                fake.err);
      EXPECT_EQ(before, after);
    }
  }
}

// For real: a shared folder with the sticky bit (mode 1777, root's), where
// user nobody owns the table and the old outputs but root owns the old
// t-order.csv; the report runs as nobody. The system refuses to move root's
// file, and the folder keeps its old set, byte for byte.
TEST(OutputFiles, AFolderWhereOneOldFileIsAnotherUsersKeepsTheOldSet) {
  testing::RunSetup setup;
  if (const auto skip = testing::asUnprivileged(setup)) GTEST_SKIP() << *skip;
  if (setup.runAsUser.empty()) GTEST_SKIP() << "needs root to give the old files two owners";
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const testing::ScratchDirectory scratch;
  const fs::path folder = fs::path(scratch.path()) / "shared";
  fs::create_directory(folder);
  chmod(scratch.path().c_str(), 0755);
  chmod(folder.c_str(), 01777);
  std::map<std::string, std::string> before = {{"t.dat", Table}};
  for (const char* name : ReportOutputs) before[name] = std::string("old ") + name;
  for (const auto& [name, bytes] : before) {
    writeBytes(folder / name, bytes);
    if (name != "t-order.csv") {
      ASSERT_EQ(chown((folder / name).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
  }
  setup.program = KORVENAL_REPORT_EXE;
  setup.arguments = {(folder / "t.dat").string()};
  const testing::RunResult result = testing::runTool(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "korvenal-report: " + (folder / "t-order.csv").string() +
                            ": cannot be written (access denied)\n");
  EXPECT_EQ(filesInFolder(folder), before);
}

// A temporary name already taken (left by a run that was killed, say) is
// passed by, and stays as it is.
TEST(OutputFiles, TakenTemporaryNamesArePassedBy) {
  const testing::ScratchDirectory scratch;
  const fs::path folder(scratch.path());
  writeBytes(folder / "t.dat", Table);
  writeBytes(folder / temporaryName("", "korvenal-report", 4242, 0, ".tmp"), "stale");
  EXPECT_EQ(".korvenal-report-4242-0.tmp", temporaryName("", "korvenal-report", 4242, 0, ".tmp"));
  FailingOs fake;
  {
    FakeSystem installed(fake);
    EXPECT_EQ(0, runReport(folder / "t.dat"));
  }
  EXPECT_EQ("", fake.err);
  EXPECT_EQ((std::set<std::string>{".korvenal-report-4242-0.tmp", "t-figures.csv", "t-n.csv", "t-n.svg",
                                   "t-order.csv", "t-universal.svg", "t.csv", "t.dat", "t.svg"}),
            namesIn(folder));
  std::ifstream stale(folder / ".korvenal-report-4242-0.tmp");
  EXPECT_EQ("stale", std::string(std::istreambuf_iterator<char>(stale), {}));
}

// A read that fails in the middle of the table names its line; nothing is
// written. The table is read in 64 KiB blocks, and the second read fails.
TEST(OutputFiles, AFailedReadNamesItsLineAndWritesNothing) {
  const testing::ScratchDirectory scratch;
  const fs::path folder(scratch.path());
  std::string table = " T/B     1.00\r\n";
  for (int row = 0; row < 10000; ++row) table += " 300.000  1.000\r\n";  // 17 bytes each
  writeBytes(folder / "t.dat", table);
  FailingOs fake;
  fake.failReadAfter = 1;
  {
    FakeSystem installed(fake);
    EXPECT_EQ(1, runReport(folder / "t.dat"));
  }
  // 65536 bytes: the header's 15 and 3854 whole rows, then part of line 3856.
  EXPECT_EQ("korvenal-report: " + (folder / "t.dat").string() + ":3856: the system's read failed\n",
            fake.err);
  EXPECT_EQ(std::set<std::string>{"t.dat"}, namesIn(folder));
}

}  // namespace
}  // namespace korvenal::report
