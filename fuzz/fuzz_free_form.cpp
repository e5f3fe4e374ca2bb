// The free-form reader on arbitrary bytes: random lists of real and integer
// targets read until the end of the file, every outcome handed back
// (AllHandled), so no input can end the process. Properties: the reads end,
// stay in bounds, give only the reader's outcomes, keep the end-of-file mark,
// and give the same outcomes and values whatever the block size of the file
// (a file's behaviour may not depend on its blocks). A device (the console's
// typed lines) and a failing system read are exercised too, without the
// comparison.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "fuzz_support.h"
#include "records/value_reader.h"

namespace korvenal::fuzz {
namespace {

constexpr int MaxReads = 200;
constexpr int MaxTargets = 12;
constexpr std::uint32_t Untouched = 0x7fa5a5a5;  // a NaN no conversion makes

// The errors a free-form read can end with.
constexpr std::initializer_list<int> FreeFormErrors = {6100, 6101, 6102, 6103, 6104, 6302,
                                                       6303, 6407, 6500, 6502, 6503, 6504};

// One read statement of up to MaxTargets real and integer targets; logs the
// bits of every target it reached.
ReadOutcome readList(LineSource& line, Choices& choices, Log& log) {
  const int count = choices.below(MaxTargets + 1);
  std::uint32_t bits[MaxTargets];
  ValueRead read;
  beginRead(read, line);
  ReadOutcome outcome;
  int given = 0;
  for (; given < count; ++given) {
    bits[given] = Untouched;
    if (choices.below(2) == 0) {
      float target;
      std::memcpy(&target, &bits[given], sizeof target);
      outcome = readReal(read, target);
      std::memcpy(&bits[given], &target, sizeof target);
    } else {
      std::int32_t target = static_cast<std::int32_t>(Untouched);
      outcome = readInteger(read, target);
      bits[given] = static_cast<std::uint32_t>(target);
    }
    if (!outcome.isOk()) break;
  }
  if (outcome.isOk()) outcome = endRead(read);
  for (int t = 0; t < given + (outcome.isOk() ? 0 : 1) && t < count; ++t) log.addBits(bits[t]);
  return outcome;
}

Log readFreeForm(const SessionInput& input, std::uint32_t seed) {
  return readAll(input, seed, MaxReads, FreeFormErrors, readList);
}

}  // namespace
}  // namespace korvenal::fuzz

// Settings: block size (2 bytes), target-list seed (4), mode (1); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvenal;
  using namespace korvenal::fuzz;
  Settings settings(data, size);
  const std::int32_t blockSize = 1 + settings.word() % FileBlockSize;
  const std::uint32_t seed = settings.quad();
  const std::uint8_t mode = settings.byte();
  const std::string_view file = settings.rest();

  switch (mode % 4) {
    case 0: {
      const Log fuzzed = readFreeForm({.file = file, .blockSize = blockSize}, seed);
      const Log whole = readFreeForm({.file = file}, seed);
      require(fuzzed.entries == whole.entries, "the outcome depends on the block size");
      break;
    }
    case 1:  // a system read that fails part-way
      readFreeForm({.file = file, .blockSize = blockSize, .failingRead = 1 + (mode >> 2) % 8}, seed);
      break;
    case 2:  // a console fed from a file or pipe
      readFreeForm({.file = file, .blockSize = blockSize, .mode = {true, false, false}}, seed);
      break;
    case 3:  // an interactive console: one typed line per fill
      readFreeForm({.file = file,
                    .blockSize = DeviceBlockSize,
                    .mode = {true, true, (mode & 4) != 0},
                    .typedLines = true},
                   seed);
      break;
  }
  return 0;
}
