// A failed system read while a data file's rows are read ends the run with
// F6500 for that file, wherever in a row it happens: inside a value, right
// after the seventh value or its separator, in the rest of the line that is
// passed over, in the rest of a faulty row's line, between rows. Never a
// table from the rows read so far with status 0. The whole run goes in a
// forked child through a system seam that delivers the data file's bytes up
// to a chosen offset, then fails one read, and then goes on as if nothing
// had happened: a failure that is passed over shows as a run that goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "support/child_run.h"
#include "support/delegating_os.h"

namespace korvenal::testing {
namespace {

using Files = std::map<std::string, std::string>;

// The data file's reads give its first `failAt` bytes, then one read fails;
// the reads after it give the rest.
class FailingDataFile final : public DelegatingOs {
 public:
  std::int64_t failAt = 0;

  os::Opened open(const char* name, os::AccessRequest access) override {
    const os::Opened opened = DelegatingOs::open(name, access);
    if (opened.status == os::Status::Ok && std::strcmp(name, "d.dat") == 0) dataFile_ = opened.handle;
    return opened;
  }
  os::Transfer read(os::Handle handle, unsigned char* into, std::int64_t capacity) override {
    if (handle != dataFile_ || failed_) return DelegatingOs::read(handle, into, capacity);
    if (delivered_ == failAt) {
      failed_ = true;
      return {0, os::Status::Other};
    }
    const os::Transfer got = DelegatingOs::read(handle, into, std::min(capacity, failAt - delivered_));
    delivered_ += got.count;
    return got;
  }

 private:
  os::Handle dataFile_ = os::InvalidHandle;
  std::int64_t delivered_ = 0;
  bool failed_ = false;
};

const std::string Control = "1\r\n1 1\r\n1.0\r\n300\r\nd.dat\r\n";

// Line 3 a row that is kept, line 4 a note whose first value is not a
// number, line 5 a row that is kept.
const std::string Data =
    "[Header]\r\n"
    "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),A,B,Moment (emu),C,D\r\n"
    ",1,300,10000,5,6,1,8,9\r\n"
    "note,1,2,3,4,5,6,7,8,9\r\n"
    ",1,300,20000,5,6,2,8,9\r\n";

// What the console shows up to the failure, and the run's last line end.
const std::string ShownBeforeTheRows =
    "Leyendo fichero: d.dat                                             \r\n"
    "Temperatura:      300.000000\r\n"
    "\r\n"
    "d.dat                                             \r\n"
    "=============\r\n"
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
    "\r\n"
    " masa(g):        1.000000\r\n";

TEST(RowReadFailure, EndsTheRunWithTheFailedReadWhereverItHappens) {
  struct Case {
    std::string what;
    std::string before;  // the data file's bytes delivered before the failing read
    int line;            // the line the report names
  };
  const std::string upToLine5 = Data.substr(0, Data.find(",1,300,20000"));
  // clang-format off
  const Case cases[] = {
      {"inside a value",                      upToLine5 + ",1,300,200",             5},
      {"right after the seventh value",       upToLine5 + ",1,300,20000,5,6,2",     5},
      {"after the seventh value's separator", upToLine5 + ",1,300,20000,5,6,2,",    5},
      {"in the rest of the line",             upToLine5 + ",1,300,20000,5,6,2,8,",  5},
      {"between the CR and the LF",           upToLine5 + ",1,300,20000,5,6,2,8,9\r", 5},
      {"in the rest of a faulty row's line",  Data.substr(0, Data.find("note")) + "note,1,2", 4},
      {"at the start of a row",               upToLine5,                            5},
      {"where the end of the file is read",   Data,                                 6},
  };
  // clang-format on
  const Files files = {{"KORVENAL.inp", Control}, {"d.dat", Data}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Data.starts_with(c.before));
    FailingDataFile failing;
    failing.failAt = static_cast<std::int64_t>(c.before.size());
    const ChildRun outcome = runInChild(files, failing);
    EXPECT_EQ(outcome.err, "\r\nrun-time error F6500: READ(d.dat)\r\n- system read failed (line " +
                               std::to_string(c.line) + ")\r\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, ShownBeforeTheRows);
    EXPECT_EQ(outcome.files, files);
  }
}

// The mass line's number is faulty, and the read of the rest of its line,
// which korvenal drops, fails: the failed read is what the run ends with.
TEST(RowReadFailure, AFailedReadWhileDroppingAFaultyMassLine) {
  const std::string massData =
      "INFO,HARMONICS,1\r\n"
      "INFO,MASS(mg),    1x.8000000,sample mass\r\n"
      "Comment,Time S\r\n"
      ",1,300,20000,5,6,2\r\n";
  const Files files = {{"KORVENAL.inp", "0\r\n1 1\r\n1.0\r\n300\r\nd.dat\r\n"}, {"d.dat", massData}};
  FailingDataFile failing;
  failing.failAt = static_cast<std::int64_t>(massData.find(",sample"));
  const ChildRun outcome = runInChild(files, failing);
  EXPECT_EQ(outcome.err, "\r\nrun-time error F6500: READ(d.dat)\r\n- system read failed (line 2)\r\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, ShownBeforeTheRows.substr(0, ShownBeforeTheRows.find(" masa(g)")));
  EXPECT_EQ(outcome.files, files);
}

}  // namespace
}  // namespace korvenal::testing
