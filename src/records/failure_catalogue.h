// Every failure the tool can report: its number, the name the code uses for
// it, and its one-line message. Code names a failure by its constant here;
// no other file writes a failure number. A report shows a letter before the
// number: F for a failed input or output statement ("run-time error F6501"),
// M for an arithmetic fault ("run-time error M6103"). The M numbers repeat
// F numbers with other meanings, so each letter has its own list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/integer_text.h"

namespace korvenal {

namespace failure {
// Reading values.
inline constexpr int IntegerOverflow = 6100;    // an integer or repeat count beyond the 32-bit range
inline constexpr int InvalidInteger = 6101;     // an integer or repeat count that is not an integer
inline constexpr int RealBeyondDouble = 6102;   // a real beyond the double-precision range
inline constexpr int InvalidReal = 6103;        // a real that is not a number
inline constexpr int RealBeyondSingle = 6104;   // a real beyond the single-precision range
inline constexpr int SecondHash = 6302;         // an integer in base notation with a second "#"
inline constexpr int BadBase = 6303;            // the base of an integer outside 2 to 36
inline constexpr int EndAlreadyReached = 6405;  // a read after the end of the file was already met
inline constexpr int TypedLineTooLong = 6407;   // a typed line longer than the console buffer
// Connections.
inline constexpr int InvalidArgument = 6412;     // a name or request the system rejected
inline constexpr int ConnectedElsewhere = 6413;  // the file is already connected to another unit
inline constexpr int AccessDenied = 6414;        // protection, a folder, a lock
inline constexpr int FileExists = 6415;          // the file appeared while it was being created
inline constexpr int FileNotFound = 6416;        // the file or a folder of its path does not exist
inline constexpr int TooManyOpenFiles = 6417;    // no file handle left
inline constexpr int OpenFailed = 6418;          // the connection failed for any other cause
// Writes.
inline constexpr int WriteRefused = 6421;  // no write access, or the file is locked
inline constexpr int DiskFull = 6422;      // the device is full
inline constexpr int WriteFailed = 6423;   // any other failed or short write to a file
// Reading bytes and values.
inline constexpr int SystemReadFailed = 6500;  // the system's read failed
inline constexpr int EndOfFile = 6501;         // the end of the file
inline constexpr int RepeatBelowOne = 6502;    // a repeat count below 1
inline constexpr int RepeatOnRepeat = 6503;    // a repeat count given to a value that already has one
inline constexpr int QuotedNumber = 6504;      // a quoted or parenthesised value where a number belongs
}  // namespace failure

// Arithmetic faults, reported with the letter M.
namespace fault {
inline constexpr int Invalid = 6101;       // 0 / 0, or an operation without a result
inline constexpr int DivideByZero = 6103;  // a nonzero value divided by zero
inline constexpr int Overflow = 6104;      // a result beyond the single-precision range
}  // namespace fault

struct CatalogueEntry {
  int number = 0;
  std::string_view message;
};

inline constexpr CatalogueEntry FailureMessages[] = {
    {failure::IntegerOverflow, "integer value out of range"},
    {failure::InvalidInteger, "invalid integer value"},
    {failure::RealBeyondDouble, "real value out of double-precision range"},
    {failure::InvalidReal, "invalid real value"},
    {failure::RealBeyondSingle, "real value out of single-precision range"},
    {failure::SecondHash, "second # in an integer in base notation"},
    {failure::BadBase, "base of an integer not in 2 to 36"},
    {failure::EndAlreadyReached, "read past the end of the file"},
    {failure::TypedLineTooLong, "typed line too long"},
    {failure::InvalidArgument, "file name or request not accepted by the system"},
    {failure::ConnectedElsewhere, "file already connected to another unit"},
    {failure::AccessDenied, "access to the file denied"},
    {failure::FileExists, "file already exists"},
    {failure::FileNotFound, "file or folder not found"},
    {failure::TooManyOpenFiles, "too many open files"},
    {failure::OpenFailed, "file could not be opened"},
    {failure::WriteRefused, "write refused: no write access or file locked"},
    {failure::DiskFull, "no space left on the device"},
    {failure::WriteFailed, "write failed or incomplete"},
    {failure::SystemReadFailed, "system read failed"},
    {failure::EndOfFile, "end of file"},
    {failure::RepeatBelowOne, "repeat count below 1"},
    {failure::RepeatOnRepeat, "repeat count given twice"},
    {failure::QuotedNumber, "quoted or parenthesised value given for a number"},
};

// The name of each arithmetic fault; its report's message is
// "floating-point error: " followed by it.
inline constexpr CatalogueEntry FaultNames[] = {
    {fault::Invalid, "invalid"},
    {fault::DivideByZero, "divide by zero"},
    {fault::Overflow, "overflow"},
};

// The message of a number that is in no list.
inline constexpr std::string_view UnknownFailureMessage = "input or output failure";

// The entry of `number` in `list`; its message is empty when it has none.
template <std::size_t Size>
constexpr std::string_view messageIn(const CatalogueEntry (&list)[Size], int number) {
  for (const CatalogueEntry& entry : list) {
    if (entry.number == number) return entry.message;
  }
  return {};
}

// The one-line message of the F failure `number`.
constexpr std::string_view failureMessage(int number) {
  const std::string_view message = messageIn(FailureMessages, number);
  return message.empty() ? UnknownFailureMessage : message;
}

// The length of the longest message in `list`.
template <std::size_t Size>
constexpr std::size_t longestMessageIn(const CatalogueEntry (&list)[Size]) {
  std::size_t longest = 0;
  for (const CatalogueEntry& entry : list)
    longest = entry.message.size() > longest ? entry.message.size() : longest;
  return longest;
}

// The length of the longest message failureMessage gives.
constexpr std::size_t longestFailureMessage() {
  const std::size_t listed = longestMessageIn(FailureMessages);
  return listed > UnknownFailureMessage.size() ? listed : UnknownFailureMessage.size();
}

// A message made of fixed words and a number, in fixed room.
struct MessageText {
  static constexpr std::int32_t Capacity = 64;
  std::int32_t length = 0;
  char bytes[Capacity] = {};

  constexpr void add(std::string_view piece) {
    for (const char c : piece) bytes[length++] = c;
  }
  constexpr std::string_view view() const { return {bytes, static_cast<std::size_t>(length)}; }
};

// The control file asks for more table fields than the table's `limit`
// (reported as IntegerOverflow on the control file):
//   20 -> "at most 20 fields are allowed"
constexpr MessageText tooManyFieldsMessage(std::int64_t limit) {
  MessageText text;
  text.add("at most ");
  text.add(integerText(limit).view());
  text.add(" fields are allowed");
  return text;
}

// The name of the arithmetic fault `number`.
constexpr std::string_view faultName(int number) {
  const std::string_view name = messageIn(FaultNames, number);
  return name.empty() ? messageIn(FaultNames, fault::Invalid) : name;
}

// No number twice in a list, so that each failure has one message.
template <std::size_t Size>
constexpr bool numbersAreUnique(const CatalogueEntry (&list)[Size]) {
  for (std::size_t i = 0; i < Size; ++i) {
    for (std::size_t j = i + 1; j < Size; ++j) {
      if (list[i].number == list[j].number) return false;
    }
  }
  return true;
}
static_assert(numbersAreUnique(FailureMessages) && numbersAreUnique(FaultNames));

}  // namespace korvenal
