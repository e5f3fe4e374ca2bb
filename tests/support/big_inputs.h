// What the hostile-input tests share: big input files, written piece by
// piece into a scratch folder of the test and linked into the run's
// directory, so that this process stays small and nothing big is committed;
// and the bound on a run's peak memory, measured on the children this test
// process has waited for (the programs never hold a file whole).
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>

#include "support/run_harness.h"

namespace korvenal::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr long PeakMemoryBound = 512L << 20;  // the sanitizers' own shadow and quarantine
#else
inline constexpr long PeakMemoryBound = 64L << 20;
#endif
inline constexpr std::size_t HundredMegabytes = 100u << 20;

// The largest resident size of any child this test process has waited for.
inline long peakChildMemory() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss * 1024L;
}

// The run of `setup`, checked to have stayed under the bound on its peak memory.
inline RunResult runWithinMemoryBound(const RunSetup& setup) {
  RunResult result = runTool(setup);
  EXPECT_LT(peakChildMemory(), PeakMemoryBound) << "the run's peak memory";
  return result;
}

// A test with big inputs in a scratch folder of its own.
class BigInputTest : public ::testing::Test {
 protected:
  // Writes `head`, then `filler` until the file holds `size` bytes (the last
  // copy cut short where it must), then `tail`, and links `name` in the run's
  // directory to it, in place of a file of that name in `setup`.
  void linkBigFile(RunSetup& setup, const std::string& name, const std::string& head,
                   const std::string& filler, std::size_t size, const std::string& tail = "") {
    const std::string path = scratch.path() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    while (block.size() < (1u << 20)) block += filler;
    std::size_t written = head.size();
    while (written < size) {
      const std::size_t piece = std::min(block.size(), size - written);
      out.write(block.data(), static_cast<std::streamsize>(piece));
      written += piece;
    }
    out << tail;
    setup.files.erase(name);
    setup.symlinks.emplace_back(name, path);
  }

  ScratchDirectory scratch;
};

}  // namespace korvenal::testing
