// The text-line read and the fixed-column reader on arbitrary bytes: random
// sequences of text lines (random widths and variable lengths) and
// fixed-column records (text and number fields of random widths and implied
// decimals), every outcome handed back (AllHandled). Properties: the reads
// end, never touch a byte outside a variable (each variable is its own heap
// block, so AddressSanitizer sees any overrun), fill variables with exactly
// the line's bytes and blanks, keep the end-of-file mark, and give the same
// results whatever the block size of the file.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "fuzz_support.h"
#include "records/fixed_field_reader.h"
#include "records/value_reader.h"

namespace korvenal::fuzz {
namespace {

constexpr int MaxReads = 150;
constexpr std::uint32_t Untouched = 0x7fa5a5a5;

// The errors a text-line or fixed-column read can end with.
constexpr std::initializer_list<int> FixedReadErrors = {6102, 6103, 6104, 6500};

// A text variable's bytes never hold a line end: the field stops before it.
void checkText(const char* variable, std::int32_t length) {
  for (std::int32_t i = 0; i < length; ++i) {
    require(variable[i] != '\n' && variable[i] != '\r', "a line end inside a text field");
  }
  // Comparing with itself blank-extended, and assigning it back, change nothing.
  require(sameText(variable, length, variable, length), "a text differs from itself");
}

// One text-line read of a random length and width; logs the text it stored.
ReadOutcome readLine(LineSource& line, Choices& choices, Log& log) {
  const std::int32_t length = choices.below(61);
  const std::int32_t width = choices.below(3) == 0 ? length : choices.below(61);
  auto variable = std::make_unique<char[]>(static_cast<std::size_t>(length));
  const ReadOutcome outcome = readTextLine(line, variable.get(), length, width);
  if (outcome.isOk()) {
    checkText(variable.get(), length);
    log.addText(variable.get(), length);
  }
  return outcome;
}

// One fixed-column record of up to four text and number fields of random
// widths; logs each text and each number's bits.
ReadOutcome readRecord(LineSource& line, Choices& choices, Log& log) {
  ReadOutcome outcome;
  FixedRead read;
  beginFixedRead(read, line);
  const int fields = choices.below(5);
  for (int f = 0; f < fields && outcome.isOk(); ++f) {
    if (choices.below(2) == 0) {
      const std::int32_t length = choices.below(30);
      const std::int32_t width = choices.below(30);
      auto variable = std::make_unique<char[]>(static_cast<std::size_t>(length));
      outcome = readTextField(read, variable.get(), length, width);
      if (outcome.isOk()) {
        checkText(variable.get(), length);
        log.addText(variable.get(), length);
      }
    } else {
      float target;
      std::memcpy(&target, &Untouched, sizeof target);
      outcome = readNumberField(read, target, choices.below(40), choices.below(12));
      std::uint32_t bits;
      std::memcpy(&bits, &target, sizeof bits);
      log.addBits(bits);
    }
  }
  if (outcome.isOk()) outcome = endFixedRead(read);
  return outcome;
}

ReadOutcome readLineOrRecord(LineSource& line, Choices& choices, Log& log) {
  return choices.below(2) == 0 ? readLine(line, choices, log) : readRecord(line, choices, log);
}

Log readFixed(const SessionInput& input, std::uint32_t seed) {
  return readAll(input, seed, MaxReads, FixedReadErrors, readLineOrRecord);
}

}  // namespace
}  // namespace korvenal::fuzz

// Settings: block size (2 bytes), read seed (4), failing read (1); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvenal;
  using namespace korvenal::fuzz;
  Settings settings(data, size);
  const std::int32_t blockSize = 1 + settings.word() % FileBlockSize;
  const std::uint32_t seed = settings.quad();
  const std::uint8_t failing = settings.byte();
  const std::string_view file = settings.rest();
  if (failing % 8 == 7) {  // a system read that fails part-way
    readFixed({.file = file, .blockSize = blockSize, .failingRead = 1 + failing / 8 % 8}, seed);
    return 0;
  }
  const Log fuzzed = readFixed({.file = file, .blockSize = blockSize}, seed);
  const Log whole = readFixed({.file = file}, seed);
  require(fuzzed.entries == whole.entries, "the outcome depends on the block size");
  return 0;
}
