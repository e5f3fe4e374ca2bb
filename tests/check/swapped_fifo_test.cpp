// A FIFO swapped in under a name after the check has looked at it must not
// make the check wait: every name is opened without waiting and kept only
// when, seen through its handle, it is a regular file. The seam here makes
// every look at a name see a regular file, while the name is a real FIFO
// that nobody writes to; the check runs in a child process that is given up
// after ten seconds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "check/file_view.h"
#include "check/report_text.h"
#include "check/run_check.h"
#include "support/child_run.h"
#include "support/delegating_os.h"
#include "support/run_harness.h"

namespace korvenal::check {
namespace {

class LookSeesARegularFile final : public DelegatingOs {
 public:
  os::NameType typeOfName(const char* name) override {
    const os::NameType type = real.typeOfName(name);
    return type == os::NameType::Fifo ? os::NameType::RegularFile : type;
  }
};

// The check's report in `folder`, or nullopt when it did not end in time.
std::optional<std::string> checkInChild(const std::string& folder) {
  LookSeesARegularFile seam;
  const testing::ChildRun run = testing::runInChildIn(
      folder,
      [&seam]() -> int {
        os::replaceSystem(&seam);
        const std::string text = reportText(checkRun(*systemFiles(), {}));
        return write(1, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 4;
      },
      10);
  if (run.status != 0) return std::nullopt;
  return run.out;
}

class SwappedFifo : public ::testing::Test {
 protected:
  const testing::ScratchDirectory scratch;
  const std::string folder = scratch.path();
};

TEST_F(SwappedFifo, ADataFileThatIsAFifoIsNotRead) {
  testing::writeFile(folder + "/KORVENAL.inp", "0.01\r\n1 1\r\n1\r\n300\r\npipe.dat\r\n");
  ASSERT_EQ(mkfifo((folder + "/pipe.dat").c_str(), 0666), 0);
  EXPECT_EQ(checkInChild(folder),
            "KORVENAL.inp:5: \"pipe.dat\" is a FIFO, not a regular file: not read\r\n"
            "isotherm 1 at 300 (pipe.dat): not read\r\n"
            "mass 0.01 g, from the control file (line 1)\r\n"
            "1 finding\r\n");
}

TEST_F(SwappedFifo, AControlFileThatIsAFifoIsNotRead) {
  ASSERT_EQ(mkfifo((folder + "/KORVENAL.inp").c_str(), 0666), 0);
  EXPECT_EQ(checkInChild(folder),
            "KORVENAL.inp: is a FIFO, not a regular file: not read\r\n"
            "1 finding\r\n");
}

}  // namespace
}  // namespace korvenal::check
