// Failures of the system while the import writes, through a fake seam: a
// full disk at one data file, a folder that cannot be put in DIR's place, a
// branch store that cannot be read back. Each ends with status 1, its
// message, and nothing left: neither DIR nor the folder written beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "import/import_run.h"
#include "support/delegating_os.h"
#include "support/run_harness.h"

namespace korvenal::import {
namespace {

using testing::ScratchDirectory;

// Fails the writes into files whose name ends with `failingName`, the rename
// into `failingTarget`, or every read after `readsAllowed` reads of the
// branch store.
class FailingOs final : public DelegatingOs {
 public:
  os::Opened createExclusive(const char* name, os::AccessRequest access) override {
    const os::Opened opened = DelegatingOs::createExclusive(name, access);
    if (opened.status == os::Status::Ok) names[opened.handle] = name;
    return opened;
  }
  os::OpenedForReading openRegularForReading(const char* name) override {
    const os::OpenedForReading opened = DelegatingOs::openRegularForReading(name);
    if (opened.status == os::Status::Ok) names[opened.handle] = name;
    return opened;
  }
  os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
    if (!failingName.empty() && names[handle].ends_with(failingName)) return {0, os::Status::NoSpace};
    return DelegatingOs::write(handle, from, count);
  }
  os::Transfer read(os::Handle handle, unsigned char* into, std::int64_t capacity) override {
    if (names[handle].ends_with("branches.tmp") && readsAllowed-- <= 0) return {0, os::Status::Other};
    return DelegatingOs::read(handle, into, capacity);
  }
  os::Status rename(const char* from, const char* to) override {
    if (!failingTarget.empty() && std::string(to).ends_with(failingTarget)) return os::Status::AccessDenied;
    if (renames++ == failingRename) return os::Status::AccessDenied;
    return DelegatingOs::rename(from, to);
  }

  std::string failingName;
  std::string failingTarget;
  int readsAllowed = 1000;
  int failingRename = -1;  // the rename of this number (from 0) is refused
  int renames = 0;

 private:
  std::map<os::Handle, std::string> names;
};

const std::string Export =
    "[Header]\r\nINFO,19.8,SAMPLE_MASS\r\n[Data]\r\nComment,Temperature (K),Magnetic Field (Oe),Moment "
    "(emu)\r\n"
    ",300,0,0\r\n,300,10000,1\r\n,300,20000,2\r\n,300,10000,1.1\r\n,300,0,0.1\r\n"
    ",302,0,0\r\n,302,10000,1\r\n,302,20000,2\r\n,302,10000,1.1\r\n,302,0,0.1\r\n";

struct Outcome {
  RunOutput output;
  testing::DirectoryContents left;  // what the directory holds afterwards
};

Outcome importWith(FailingOs& system) {
  const ScratchDirectory directory;
  ImportOptions options;
  options.files = {directory.path() + "/run.dat"};
  options.out = directory.path() + "/out";
  testing::writeFile(directory.path() + "/run.dat", Export);
  Outcome outcome;
  outcome.output = runImport(options, system);
  outcome.left = testing::contentsOf(directory.path());
  outcome.output.err.replace(0, directory.path().size() + 1, "");
  return outcome;
}

TEST(ImportFailures, NothingIsLeftBehind) {
  const struct {
    const char* what;
    std::string failingName;
    std::string failingTarget;
    int readsAllowed;
    const char* message;
  } cases[] = {
      {"a full disk at a data file", "T302.00K.dat", "", 1000,
       "out/T302.00K.dat: cannot be written: no space left on the device\n"},
      {"a full disk at the control file", "KORVENAL.inp", "", 1000,
       "out/KORVENAL.inp: cannot be written: no space left on the device\n"},
      {"the store of branches cannot be read back", "", "", 0,
       "out: cannot read back what was written beside it\n"},
      {"the folder cannot be put in place", "", "/out", 1000, ""},
  };
  for (const auto& c : cases) {
    FailingOs system;
    system.failingName = c.failingName;
    system.failingTarget = c.failingTarget;
    system.readsAllowed = c.readsAllowed;
    const Outcome outcome = importWith(system);
    EXPECT_EQ(outcome.output.status, 1) << c.what;
    if (*c.message != '\0') {
      EXPECT_EQ(outcome.output.err, c.message) << c.what;
    } else {
      EXPECT_TRUE(outcome.output.err.starts_with("out: the folder written as ")) << outcome.output.err;
      EXPECT_TRUE(outcome.output.err.ends_with(" cannot be put in its place: access denied\n"))
          << outcome.output.err;
    }
    EXPECT_EQ(outcome.left.files, (std::map<std::string, std::string>{{"run.dat", Export}})) << c.what;
    EXPECT_TRUE(outcome.left.folders.empty()) << c.what;
  }
}

// --force into a folder that holds files (with --split, into a part folder
// that is there already), the k-th rename of the move refused, for every
// k: DIR holds its old files, byte for byte, and nothing else; once k lies
// past the last rename, the new files beside the ones the import does not
// write.
TEST(ImportFailures, ForceMovesAllFilesOrNone) {
  for (const bool split : {false, true}) {
    const std::string part = split ? "out/part1/" : "out/";
    const std::map<std::string, std::string> before = {{"run.dat", Export},
                                                       {"out/notes.txt", "mine\n"},
                                                       {part + "KORVENAL.inp", "old control\r\n"},
                                                       {part + "T300.00K.dat", "old data\r\n"}};
    bool written = false;
    for (int k = 0; !written; ++k) {
      SCOPED_TRACE("rename " + std::to_string(k) + (split ? " with --split" : ""));
      ASSERT_LT(k, 20);
      const ScratchDirectory directory;
      testing::writeFile(directory.path() + "/run.dat", Export);
      for (const auto& [name, bytes] : before) {
        std::filesystem::create_directories(
            std::filesystem::path(directory.path() + "/" + name).parent_path());
        testing::writeFile(directory.path() + "/" + name, bytes);
      }
      ImportOptions options;
      options.files = {directory.path() + "/run.dat"};
      options.out = directory.path() + "/out";
      options.force = true;
      options.split = split;
      FailingOs system;
      system.failingRename = k;
      const RunOutput output = runImport(options, system);
      const testing::DirectoryContents left = testing::contentsOf(directory.path());
      written = output.status == 0;
      if (written) {
        // Three files, each moved in after its old one is moved aside.
        EXPECT_EQ(k, 6);
        EXPECT_EQ(left.files.at("out/notes.txt"), "mine\n");
        EXPECT_NE(left.files.at(part + "KORVENAL.inp"), "old control\r\n");
        EXPECT_EQ(left.files.count(part + "T302.00K.dat"), 1u);
        EXPECT_EQ(left.files.size(), 5u);
        continue;
      }
      EXPECT_EQ(output.status, 1);
      EXPECT_TRUE(
          output.err.ends_with(": cannot be put in place: access denied; the folder is left as it was\n"))
          << output.err;
      EXPECT_EQ(left.files, before);
      EXPECT_EQ(left.folders,
                split ? (std::set<std::string>{"out", "out/part1"}) : std::set<std::string>{"out"});
    }
  }
}

}  // namespace
}  // namespace korvenal::import
