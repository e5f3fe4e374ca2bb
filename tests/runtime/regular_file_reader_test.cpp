// The reader the companions open their inputs with: only a regular file is
// kept open, it is read in blocks through the seam it was given, and its
// handle is closed exactly once, by whoever owns the reader last.
#include "runtime/regular_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runtime/support.h"

namespace korvenal::testing {
namespace {

// The real system, with every close recorded and reads that may be made to fail.
class CloseCountingOs final : public DelegatingOs {
 public:
  os::Transfer read(os::Handle handle, unsigned char* into, std::int64_t capacity) override {
    if (readsFail) return {0, os::Status::Other};
    return DelegatingOs::read(handle, into, capacity);
  }
  void close(os::Handle handle) override {
    closed.push_back(handle);
    DelegatingOs::close(handle);
  }
  bool readsFail = false;
  std::vector<os::Handle> closed;
};

// Every byte left, read `capacity` bytes at a time.
std::string bytesLeft(RegularFileReader& reader, std::int32_t capacity) {
  std::string bytes;
  unsigned char block[16];
  for (;;) {
    const BlockRead got = reader.readBlock(block, capacity);
    EXPECT_FALSE(got.failed);
    if (got.failed || got.count == 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(got.count));
  }
}

class RegularFileReading : public InTempDir {};

TEST_F(RegularFileReading, ReadsARegularFileInBlocksAndClosesItOnce) {
  writeFile(dir / "table.dat", "a\r\nbcdefg");
  std::filesystem::create_symlink("table.dat", dir / "link.dat");
  CloseCountingOs system;
  {
    RegularFileReader reader("table.dat", system);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(os::NameType::RegularFile, reader.type());
    EXPECT_EQ(os::Status::Ok, reader.status());
    EXPECT_EQ("a\r\nbcdefg", bytesLeft(reader, 3));
    const RegularFileReader linked("link.dat", system);
    os::FileIdentity direct;
    os::FileIdentity throughLink;
    ASSERT_TRUE(reader.identity(direct));
    ASSERT_TRUE(linked.identity(throughLink));
    EXPECT_EQ(direct, throughLink);
  }
  EXPECT_EQ(2u, system.closed.size());
}

// Moving hands the handle over: the one left behind closes nothing, a
// reader assigned over another closes the one it held first.
TEST_F(RegularFileReading, TheLastOwnerCloses) {
  writeFile(dir / "a.dat", "first");
  writeFile(dir / "b.dat", "second");
  CloseCountingOs system;
  RegularFileReader first("a.dat", system);
  RegularFileReader second("b.dat", system);
  {
    RegularFileReader moved(std::move(first));
    EXPECT_FALSE(first.isOpen());  // the moved-from reader holds nothing
    EXPECT_EQ("first", bytesLeft(moved, 16));
    EXPECT_TRUE(system.closed.empty());
    second = std::move(moved);
    EXPECT_EQ(1u, system.closed.size());  // b.dat's handle
  }
  EXPECT_EQ(1u, system.closed.size());
  EXPECT_TRUE(second.isOpen());
  EXPECT_EQ("", bytesLeft(second, 16));  // a.dat's, read to its end above
}

// What is no regular file (here a FIFO nobody writes to: the open must not
// wait) is refused and told by its type, as the seam tells it; nothing is
// left open, and a read of the refused reader fails.
TEST_F(RegularFileReading, RefusesWhatIsNoRegularFile) {
  ASSERT_EQ(0, ::mkfifo((dir / "pipe").c_str(), 0600));
  CloseCountingOs system;
  RegularFileReader reader("pipe", system);
  EXPECT_FALSE(reader.isOpen());
  EXPECT_EQ(os::NameType::Fifo, reader.type());
  EXPECT_NE(os::Status::Ok, reader.status());
  unsigned char block[4];
  const BlockRead got = reader.readBlock(block, sizeof block);
  EXPECT_TRUE(got.failed);
  EXPECT_EQ(0, got.count);
  EXPECT_TRUE(system.closed.empty());
}

TEST_F(RegularFileReading, AFailedSystemReadIsAFailedBlock) {
  writeFile(dir / "table.dat", "bytes");
  CloseCountingOs system;
  RegularFileReader reader("table.dat", system);
  system.readsFail = true;
  unsigned char block[8];
  const BlockRead got = reader.readBlock(block, sizeof block);
  EXPECT_TRUE(got.failed);
  EXPECT_EQ(0, got.count);
}

}  // namespace
}  // namespace korvenal::testing
