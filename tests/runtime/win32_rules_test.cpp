// The Windows system's rules that the Windows seam relies on, tested on every
// platform: splitting the command line, the child's command line, and what
// the system's error codes mean.
#include "runtime/win32_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvenal::win32 {
namespace {

using Words = std::vector<std::string>;

// The C runtime's splitting rules: blanks and tabs separate, quotes group,
// backslashes count only before a quote, "" inside quotes is a quote, and the
// program name knows no escapes.
TEST(CommandLine, SplitByTheRuntimeRules) {
  struct Case {
    Words expected;
    std::string line;
  };
  const Case cases[] = {
      {{"prog"}, "prog"},
      {{"prog"}, "prog   \t "},
      {{"prog", "a", "b"}, "prog a b"},
      {{"prog", "a", "b"}, "prog\ta\t\t b"},
      {{"prog", "a b c", "d", "e"}, "prog \"a b c\" d e"},
      {{"prog", "ab\"c", "\\", "d"}, "prog \"ab\\\"c\" \"\\\\\" d"},
      {{"prog", "a\\\\\\b", "de fg", "h"}, "prog a\\\\\\b d\"e f\"g h"},
      {{"prog", "a\\\"b", "c", "d"}, "prog a\\\\\\\"b c d"},
      {{"prog", "a\\\\b c", "d", "e"}, "prog a\\\\\\\\\"b c\" d e"},
      {{"prog", "ab\" c d"}, "prog a\"b\"\" c d"},
      {{"prog", "", "x"}, "prog \"\" x"},
      {{"prog", "a\tb"}, "prog \"a\tb\""},
      {{"prog", "open"}, "prog \"open"},
      {{"prog", "tail\\\\"}, "prog tail\\\\"},
      {{"C:\\Program Files\\k.exe", "x.dat"}, "\"C:\\Program Files\\k.exe\" x.dat"},
      {{"C:\\dir\\k.exe", "y"}, "C:\\dir\\k.exe y"},
      {{"a\\b c", "z"}, "\"a\\b c\" z"},
      {{"k\\x \\y"}, "k\\\"x \\\"y"},
      {{""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.expected) << c.line;
}

// The interpreter, " /c " and the reply, unquoted, whatever they hold.
TEST(CommandLine, ChildLineIsTheWordsJoinedUnquoted) {
  const char* const words[] = {"C:\\Program Files\\cmd.exe", "/c", "  dir \"a b\"", nullptr};
  char line[64];
  ASSERT_TRUE(joinCommandLine(words, line, sizeof line));
  EXPECT_STREQ(line, "C:\\Program Files\\cmd.exe /c   dir \"a b\"");

  const char* const three[] = {"abc", "/c", "d", nullptr};  // "abc /c d": 8 characters and the NUL
  char exact[9];
  EXPECT_TRUE(joinCommandLine(three, exact, sizeof exact));
  EXPECT_STREQ(exact, "abc /c d");
  char short_[8];
  EXPECT_FALSE(joinCommandLine(three, short_, sizeof short_));
}

// Error codes as the connection rules see them.
TEST(SystemErrors, MeaningForTheConnectionRules) {
  using os::Status;
  // Only "not found" and "path not found" say that a name does not exist;
  // the null device and links to devices fail the attribute query otherwise.
  EXPECT_FALSE(existsAfterAttributeError(error::FileNotFound));
  EXPECT_FALSE(existsAfterAttributeError(error::PathNotFound));
  EXPECT_TRUE(existsAfterAttributeError(error::InvalidParameter));
  EXPECT_TRUE(existsAfterAttributeError(error::AccessDenied));

  struct Case {
    Status expected;
    std::uint32_t code;
  };
  const Case opens[] = {
      {Status::NotFound, 2},         {Status::NotFound, 3},          {Status::AccessDenied, 5},
      {Status::AccessDenied, 32},    {Status::AccessDenied, 33},     {Status::Exists, 80},
      {Status::Exists, 183},         {Status::TooManyOpenFiles, 4},  {Status::InvalidArgument, 123},
      {Status::InvalidArgument, 87}, {Status::InvalidArgument, 206}, {Status::NoSpace, 112},
      {Status::Other, 1117},
  };
  for (const Case& c : opens) EXPECT_EQ(openStatus(c.code), c.expected) << c.code;

  // A write through a handle opened read-only is refused with 5.
  const Case writes[] = {
      {Status::NoSpace, 112},     {Status::NoSpace, 39}, {Status::AccessDenied, 5},
      {Status::AccessDenied, 33}, {Status::Other, 109},  {Status::Other, 6},
  };
  for (const Case& c : writes) EXPECT_EQ(writeStatus(c.code), c.expected) << c.code;

  EXPECT_EQ(spawnStatus(2), os::SpawnStatus::NotFound);
  EXPECT_EQ(spawnStatus(3), os::SpawnStatus::NotFound);
  EXPECT_EQ(spawnStatus(5), os::SpawnStatus::AccessDenied);
  EXPECT_EQ(spawnStatus(193), os::SpawnStatus::Failed);  // not a program
}

// A read that fails because the writing end of a pipe is gone is the end of
// the input, like a read of 0 bytes; other failures are failed reads.
TEST(SystemErrors, BrokenPipeIsTheEndOfInput) {
  const os::Transfer ended = failedRead(error::BrokenPipe);
  EXPECT_EQ(ended.count, 0);
  EXPECT_EQ(ended.status, os::Status::Ok);
  EXPECT_EQ(failedRead(error::HandleEndOfFile).status, os::Status::Ok);
  EXPECT_EQ(failedRead(error::InvalidHandle).status, os::Status::Other);
  EXPECT_EQ(failedRead(error::AccessDenied).status, os::Status::Other);
}

}  // namespace
}  // namespace korvenal::win32
