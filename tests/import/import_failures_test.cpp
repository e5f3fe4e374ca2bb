// Failures of the system while the import writes, through a fake seam: a
// full disk at one data file, a folder that cannot be put in DIR's place, a
// branch store that cannot be read back. Each ends with status 1, its
// message, and nothing left: neither DIR nor the folder written beside it.
#include <gtest/gtest.h>

#include <map>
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
    return DelegatingOs::rename(from, to);
  }

  std::string failingName;
  std::string failingTarget;
  int readsAllowed = 1000;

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

}  // namespace
}  // namespace korvenal::import
