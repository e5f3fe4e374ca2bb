// The output set through a fake seam: the k-th rename of a commit refused,
// for every k, leaves the folder as it was (old files back under their
// names, new files gone, no temporary left); a folder under an output's
// name is refused before anything moves; a stop during a commit waits for
// its end; the stop handler's list removes newest first.
#include "runtime/output_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/stop_removal.h"
#include "support/delegating_os.h"
#include "support/run_harness.h"

namespace korvenal::testing {
namespace {

namespace fs = std::filesystem;

class RefusingRename final : public DelegatingOs {
 public:
  int refused = -1;  // the rename of this number (from 0) is refused
  int renames = 0;
  os::Status rename(const char* from, const char* to) override {
    if (renames++ == refused) return os::Status::AccessDenied;
    return DelegatingOs::rename(from, to);
  }
};

std::map<std::string, std::string> setFilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Three outputs: a.txt over an old one, b.txt new, and c.txt made by the
// caller and handed over, over an old one.
TEST(OutputSet, EveryRefusedRenameLeavesTheOldSet) {
  const std::map<std::string, std::string> before = {{"a.txt", "old a"}, {"c.txt", "old c"}, {"x.txt", "x"}};
  const std::map<std::string, std::string> after = {
      {"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}, {"x.txt", "x"}};
  bool committed = false;
  for (int k = 0; !committed; ++k) {
    SCOPED_TRACE("rename " + std::to_string(k));
    ASSERT_LT(k, 10);
    const ScratchDirectory scratch;
    const fs::path folder(scratch.path());
    for (const auto& [name, bytes] : before) writeFile((folder / name).string(), bytes);
    fs::create_directory(folder / "made");
    writeFile((folder / "made" / "c").string(), "new c");
    RefusingRename fake;
    fake.refused = k;
    std::string failed;
    {
      OutputSet outputs("korvenal-x", fake);
      ASSERT_TRUE(outputs.write((folder / "a.txt").string(), "new a"));
      ASSERT_TRUE(outputs.write((folder / "b.txt").string(), "new b"));
      outputs.place((folder / "made" / "c").string(), (folder / "c.txt").string());
      committed = outputs.commit();
      if (!committed) {
        EXPECT_EQ(outputs.failure(), os::Status::AccessDenied);
        failed = fs::path(outputs.failedPath()).filename().string();
      }
    }
    std::map<std::string, std::string> left = setFilesIn(folder);
    if (committed) {
      EXPECT_EQ(k, 6);
      EXPECT_EQ(left, after);
      continue;
    }
    EXPECT_EQ(failed, std::string(1, static_cast<char>('a' + k / 2)) + ".txt");
    // The handed-over file is back under its own name, the caller's to remove.
    EXPECT_EQ(left["made/c"], "new c");
    left.erase("made/c");
    EXPECT_EQ(left, before);
  }
}

TEST(OutputSet, AFolderUnderAnOutputsNameIsRefusedFirst) {
  const ScratchDirectory scratch;
  const fs::path folder(scratch.path());
  writeFile((folder / "a.txt").string(), "old a");
  fs::create_directory(folder / "b.txt");
  OutputSet outputs("korvenal-x");
  ASSERT_TRUE(outputs.write((folder / "a.txt").string(), "new a"));
  ASSERT_TRUE(outputs.write((folder / "b.txt").string(), "new b"));
  EXPECT_FALSE(outputs.commit());
  EXPECT_EQ(outputs.failedPath(), (folder / "b.txt").string());
  EXPECT_EQ(setFilesIn(folder), (std::map<std::string, std::string>{{"a.txt", "old a"}}));
  EXPECT_TRUE(fs::is_directory(folder / "b.txt"));
}

std::vector<std::string> removedNow;
int stoppedWith = 0;
void noteFile(const char* name) { removedNow.push_back(std::string("file ") + name); }
void noteFolder(const char* name) { removedNow.push_back(std::string("folder ") + name); }
void noteStop(int signal) { stoppedWith = signal; }

TEST(OutputSet, StopsWaitForTheCommitAndRemoveNewestFirst) {
  removedNow.clear();
  {
    const StopRemoval folder("tmp", true);
    const StopRemoval first("tmp/a");
    {
      const StopRemoval second("tmp/b");
      removeRegisteredNow(noteFile, noteFolder);
      EXPECT_EQ(removedNow, (std::vector<std::string>{"file tmp/b", "file tmp/a", "folder tmp"}));
    }
    removedNow.clear();
    removeRegisteredNow(noteFile, noteFolder);
    EXPECT_EQ(removedNow, (std::vector<std::string>{"file tmp/a", "folder tmp"}));
  }
  removedNow.clear();
  removeRegisteredNow(noteFile, noteFolder);
  EXPECT_TRUE(removedNow.empty());

  // No hold: the handler goes on at once. A hold: the stop is noted and
  // carried out when the hold ends, once.
  EXPECT_FALSE(holdStop(15));
  setStopNow(noteStop);
  stoppedWith = 0;
  {
    const StopHold hold;
    EXPECT_TRUE(holdStop(2));
    EXPECT_EQ(stoppedWith, 0);
  }
  EXPECT_EQ(stoppedWith, 2);
  stoppedWith = 0;
  { const StopHold again; }
  EXPECT_EQ(stoppedWith, 0);
  setStopNow(nullptr);
}

}  // namespace
}  // namespace korvenal::testing
