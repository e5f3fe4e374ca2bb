// The words of a failure: its code, a value as a message shows it, a
// system status in words.
#include "runtime/failure.h"

#include <algorithm>
#include <cstddef>

#include "records/integer_text.h"

namespace korvenal {
namespace {

// Appends `piece` to the message being made in `into`.
void append(char* into, std::int32_t& length, std::string_view piece) {
  for (const char c : piece) into[length++] = c;
}

// The four digits of a report's number: 42 -> "0042". Below 10000 in
// magnitude, the number after a leading 1 has exactly four digits.
IntegerText fourDigits(int number) {
  int rest = number % 10000;
  if (rest < 0) rest = -rest;
  return integerText(10000 + rest);
}

}  // namespace

FailureCode failureCode(char letter, int number) {
  FailureCode code;
  code.text[0] = letter;
  const IntegerText digits = fourDigits(number);
  const std::string_view lastFour = digits.view().substr(1);
  std::copy(lastFour.begin(), lastFour.end(), code.text + 1);
  return code;
}

std::int32_t showValueText(std::string_view text, bool longer, char* into) {
  constexpr char Hex[] = "0123456789ABCDEF";
  std::int32_t length = 0;
  const std::size_t shown = text.size() < FaultyText::Capacity ? text.size() : FaultyText::Capacity;
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      into[length++] = static_cast<char>(byte);
      continue;
    }
    into[length++] = '\\';
    into[length++] = 'x';
    into[length++] = Hex[byte >> 4];
    into[length++] = Hex[byte & 0x0F];
  }
  if (longer || text.size() > shown) append(into, length, "...");
  return length;
}

std::string shownValue(std::string_view text, bool longer) {
  char shown[ShownTextCapacity];
  return std::string(shown, static_cast<std::size_t>(showValueText(text, longer, shown)));
}

std::string_view statusText(os::Status status) {
  switch (status) {
    case os::Status::Ok:
      return "done";
    case os::Status::NotFound:
      return "no such file or folder";
    case os::Status::AccessDenied:
      return "access denied";
    case os::Status::Exists:
      return "the name is taken";
    case os::Status::TooManyOpenFiles:
      return "too many open files";
    case os::Status::NoSpace:
      return "no space left on the device";
    case os::Status::InvalidArgument:
      return "the system does not accept the name";
    case os::Status::Other:
      break;
  }
  return "the system refused";
}

}  // namespace korvenal
