// The system seam's calls for programs that only read what they are handed
// and write their files beside the final name: what each does on the real
// file system, including the names that must never block or be written
// through (a FIFO, a folder, a link).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/os.h"
#include "runtime/support.h"

namespace korvenal::testing {
namespace {

namespace fs = std::filesystem;

// Each test opens relative names such as "table.dat" and checks them under dir, so it relies on
// InTempDir running it inside that folder.
class OsFiles : public InTempDir {};

// Reads until a zero count or a status other than Ok, and returns whatever was gathered by then.
// The 7-byte block takes the 5-byte table in one read, and the next read gives zero.
std::string readAll(os::Handle handle) {
  std::string bytes;
  unsigned char block[7];
  for (;;) {
    const os::Transfer got = os::system().read(handle, block, sizeof block);
    if (got.status != os::Status::Ok || got.count == 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(got.count));
  }
}

TEST_F(OsFiles, OpensOnlyRegularFilesForReadingAndNeverWaitsOnAFifo) {
  writeFile(dir / "table.dat", "a\r\nbc");
  fs::create_directory(dir / "folder");
  // A FIFO with no writer is the case where a plain open for reading would wait, so the refusal
  // below must come back at once.
  ASSERT_EQ(0, ::mkfifo((dir / "pipe").c_str(), 0600));
  // The link's target is relative, so it resolves beside the link to table.dat.
  fs::create_symlink("table.dat", dir / "link.dat");

  const os::OpenedForReading file = os::system().openRegularForReading("table.dat");
  ASSERT_EQ(os::Status::Ok, file.status);
  EXPECT_EQ(os::NameType::RegularFile, file.type);
  // CR LF comes back byte for byte, with no line-end translation on reading.
  EXPECT_EQ("a\r\nbc", readAll(file.handle));
  os::system().close(file.handle);

  const os::OpenedForReading linked = os::system().openRegularForReading("link.dat");
  ASSERT_EQ(os::Status::Ok, linked.status);
  EXPECT_EQ("a\r\nbc", readAll(linked.handle));
  os::system().close(linked.handle);

  struct Refused {
    const char* name;
    os::NameType type;
  };
  // Each refusal must name the kind of thing reached, give a status other than Ok, and hand back
  // no usable handle. /dev/null is a character device.
  for (const Refused refused : {Refused{"missing.dat", os::NameType::Missing},  //
                                Refused{"folder", os::NameType::Folder},        //
                                Refused{"pipe", os::NameType::Fifo},            //
                                Refused{"/dev/null", os::NameType::Device}}) {
    const os::OpenedForReading opened = os::system().openRegularForReading(refused.name);
    EXPECT_NE(os::Status::Ok, opened.status) << refused.name;
    EXPECT_EQ(refused.type, opened.type) << refused.name;
    EXPECT_EQ(os::InvalidHandle, opened.handle) << refused.name;
  }
}

TEST_F(OsFiles, RenameReplacesTheLinkItselfNeverItsTarget) {
  writeFile(dir / "target.txt", "kept");
  // out.svg is a link to target.txt, so the rename must replace the link entry, not write through
  // it.
  fs::create_symlink("target.txt", dir / "out.svg");
  writeFile(dir / "out.svg.tmp", "new");

  EXPECT_EQ(os::Status::Ok, os::system().rename("out.svg.tmp", "out.svg"));
  EXPECT_FALSE(fs::is_symlink(dir / "out.svg"));
  EXPECT_EQ("new", readFile(dir / "out.svg"));
  EXPECT_EQ("kept", readFile(dir / "target.txt"));
  EXPECT_FALSE(fs::exists(dir / "out.svg.tmp"));
}

TEST_F(OsFiles, ExclusiveCreationRefusesALinkEvenOneThatLeadsNowhere) {
  fs::create_symlink("nowhere.txt", dir / "dangling.svg");
  // The link is dangling, so a create that followed it would make nowhere.txt. Instead it must
  // report Exists.
  const os::Opened opened = os::system().createExclusive("dangling.svg", os::AccessRequest::WriteOnly);
  EXPECT_EQ(os::Status::Exists, opened.status);
  EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));
}

TEST_F(OsFiles, FoldersAreMadeListedAndRemoved) {
  EXPECT_EQ(os::Status::Ok, os::system().makeFolder("out"));
  EXPECT_EQ(os::Status::Exists, os::system().makeFolder("out"));
  writeFile(dir / "out" / "b.dat", "");
  writeFile(dir / "out" / "a.dat", "");

  std::vector<std::string> names;
  ASSERT_TRUE(os::system().listFolder("out", names));
  // Sorted so the check does not depend on the order the listing gives.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"a.dat", "b.dat"}), names);

  EXPECT_NE(os::Status::Ok, os::system().removeFolder("out"));  // not empty
  EXPECT_EQ(os::Status::Ok, os::system().removeFile("out/a.dat"));
  EXPECT_EQ(os::Status::Ok, os::system().removeFile("out/b.dat"));
  // A second removal of the same file reports NotFound, not Ok.
  EXPECT_EQ(os::Status::NotFound, os::system().removeFile("out/b.dat"));
  EXPECT_EQ(os::Status::Ok, os::system().removeFolder("out"));
  EXPECT_FALSE(fs::exists(dir / "out"));

  std::vector<std::string> none;
  // Listing a folder that no longer exists returns false.
  EXPECT_FALSE(os::system().listFolder("out", none));
}

TEST_F(OsFiles, MayWriteAsksThePermissionsWithoutWriting) {
  writeFile(dir / "table.dat", "x");
  EXPECT_TRUE(os::system().mayWrite("table.dat"));
  // A folder is asked the same way as a file; the working folder is writable here.
  EXPECT_TRUE(os::system().mayWrite("."));
  EXPECT_FALSE(os::system().mayWrite("missing.dat"));
  EXPECT_EQ("x", readFile(dir / "table.dat"));
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file; the refusal needs another user";
  // Leaves only the owner's read bit, so no one but root may write the file.
  fs::permissions(dir / "table.dat", fs::perms::owner_read);
  EXPECT_FALSE(os::system().mayWrite("table.dat"));
}

TEST_F(OsFiles, ProcessIdIsThisProcesssOwn) {
  // getpid's value is widened to 64 bits to match processId's type.
  EXPECT_EQ(static_cast<std::int64_t>(::getpid()), os::system().processId());
}

}  // namespace
}  // namespace korvenal::testing
