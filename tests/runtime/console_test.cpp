// The console: interactivity, the reply reader on a terminal and on a
// redirected input, and failed writes of console records.
#include "runtime/console.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/run_end.h"
#include "runtime/units.h"
#include "support.h"

namespace korvenal {
namespace {

using testing::report;
using testing::runInChild;

// Writes each reply read with `capacity` as "[reply]" to standard output.
void echoReplies(int count, std::int32_t capacity) {
  char reply[300];
  for (int i = 0; i < count; ++i) {
    const std::int32_t length = readConsoleLine(testing::testRun(), reply, capacity, Statement::Write, "CON");
    const std::string shown = "[" + std::string(reply, static_cast<std::size_t>(length)) + "]";
    ::write(1, shown.data(), shown.size());
  }
}

// On a terminal each read is one typed line: whichever line end it returned
// goes, a read that fills the buffer loses its last two bytes and leaves the
// rest of the line for the next read, and a read of nothing is an empty line.
TEST(ConsoleReply, TypedLines) {
  struct Case {
    std::vector<std::string> expected;
    std::int32_t capacity;
    std::vector<std::string> typed;
  };
  const Case cases[] = {
      {{"abc", "de"}, 128, {"abc\n", "de\r\n"}},
      {{"", "", ""}, 128, {"\n", "\r\n"}},  // the third read gets 0 bytes
      {{"a\rb"}, 128, {"a\rb\n"}},
      {{"abc"}, 128, {"abc"}},  // a line ended by the end-of-input key
      {{"01234567", "ABC"}, 10, {"0123456789ABC\n"}},
      {{"012345678", ""}, 10, {"012345678\n", "\n"}},
      {{"01234567", ""}, 10, {"01234567\r\n", "\n"}},
      {{"01234567", ""}, 10, {"012345678\r\n"}},  // the lone LF left over
  };
  for (const Case& c : cases) {
    testing::ScriptedConsoleOs fake;
    fake.typed = c.typed;
    testing::Installed installed(fake);
    for (const std::string& expected : c.expected) {
      char reply[128];
      const std::int32_t length =
          readConsoleLine(testing::testRun(), reply, c.capacity, Statement::Write, "CON");
      EXPECT_EQ(std::string(reply, static_cast<std::size_t>(length)), expected) << c.typed[0];
    }
  }
}

// The same on a real pseudo-terminal; the end-of-input key at the start of a
// line gives an empty reply and the run goes on.
TEST(ConsoleReply, OnAPseudoTerminal) {
  testing::Terminal terminal;
  if (!testing::openTerminal(terminal)) GTEST_SKIP() << "no pseudo-terminal available";
  const std::string typed =
      "hello\nx y\r\n\x04"
      "0123456789ABC\n";
  ASSERT_EQ(::write(terminal.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  const testing::ChildRun run = runInChild(
      [] {
        ::write(2, inputIsInteractive(testing::testRun()) ? "i" : "r", 1);
        echoReplies(3, 128);
        echoReplies(2, 10);
        exitRun(testing::testRun(), 0);
      },
      {terminal.slave, -1});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "i");
  EXPECT_EQ(run.out, "[hello][x y][][01234567][ABC]");
}

// Standard input from a file or a pipe: characters up to CR or LF, at most
// the capacity kept and the rest of the line dropped, a CR taking the next
// byte along, a last line without a line end complete; then the end of the
// input ends the run with the end-of-file report for the console.
TEST(ConsoleReply, RedirectedInput) {
  for (bool asPipe : {false, true}) {
    const testing::ChildRun run = runInChild(
        [] {
          ::write(2, inputIsInteractive(testing::testRun()) ? "i" : "r", 1);
          echoReplies(8, 5);
        },
        {testing::inputOf("one\r\ntwo\n\nthree-long\na\rXb\nlast", asPipe), -1});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "[one][two][][three][a][b][last]");
    EXPECT_EQ(run.err, "r" + report('F', "6501", ": WRITE(", "CON", "end of file"));
  }
}

// A redirected input that has ended ends the run at the next reply.
TEST(ConsoleReply, RedirectedInputAtItsEnd) {
  const testing::ChildRun run = runInChild([] { echoReplies(1, 128); }, {testing::inputOf("", true), -1});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, report('F', "6501", ": WRITE(", "CON", "end of file"));
}

// The null device is a character device: interactive, every read is empty,
// and a reply read from it lets the run go on.
TEST(ConsoleReply, NullDeviceIsInteractive) {
  const testing::ChildRun run = runInChild([] {
    ::write(2, inputIsInteractive(testing::testRun()) ? "i" : "r", 1);
    echoReplies(2, 128);
  });
  EXPECT_EQ(run.status, testing::ReturnedStatus);
  EXPECT_EQ(run.err, "i");
  EXPECT_EQ(run.out, "[][]");
  const testing::ChildRun file =
      runInChild([] { ::write(2, inputIsInteractive(testing::testRun()) ? "i" : "r", 1); },
                 {testing::inputOf("x\n", false), -1});
  EXPECT_EQ(file.err, "r");
}

// A console record that standard output refuses or finds full ends the run;
// any other short write goes unreported. On a terminal the write itself
// meets the failure; elsewhere the flush of the gathered output does.
TEST(ConsoleOutput, FailedWrites) {
  struct Case {
    std::string expected;
    int status;
    os::Status cause;
  };
  const Case cases[] = {
      {report('F', "6422", ": WRITE(", "CON", "no space left on the device"), 1, os::Status::NoSpace},
      {report('F', "6421", ": WRITE(", "CON", "write refused: no write access or file locked"), 1,
       os::Status::AccessDenied},
      {"", testing::ReturnedStatus, os::Status::Other},
  };
  for (const bool terminal : {true, false}) {
    for (const Case& c : cases) {
      const testing::ChildRun run = runInChild([&] {
        struct Refusing : DelegatingOs {
          os::Status cause = os::Status::Ok;
          bool terminal = false;
          os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
            if (handle == standardHandle(os::StandardStream::Output)) return {1, cause};
            return DelegatingOs::write(handle, from, count);
          }
          bool isTerminal(os::Handle) override { return terminal; }
        } fake;
        fake.cause = c.cause;
        fake.terminal = terminal;
        testing::Installed installed(fake);
        const unsigned char record[] = " hello";
        if (!console(testing::testRun()).out->writeBytes(record, 6)) _exit(50);
        flushConsole(testing::testRun());
      });
      EXPECT_EQ(run.status, c.status) << terminal;
      EXPECT_EQ(run.err, c.expected) << terminal;
    }
  }
}

// Standard output that takes `limit` bytes in all and then refuses the rest
// with `cause`; a write across the limit delivers its first part.
struct LimitedOutput : DelegatingOs {
  std::int64_t limit = 0;
  std::int64_t taken = 0;
  os::Status cause = os::Status::Ok;
  bool terminal = false;
  os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
    if (handle != standardHandle(os::StandardStream::Output)) return DelegatingOs::write(handle, from, count);
    const std::int64_t room = std::max<std::int64_t>(0, limit - taken);
    const std::int64_t take = std::min(count, room);
    DelegatingOs::write(handle, from, take);
    taken += take;
    return take == count ? os::Transfer{count, os::Status::Ok} : os::Transfer{take, cause};
  }
  bool isTerminal(os::Handle) override { return terminal; }
};

// Messages, line ends, an empty line, a prompt and the end of the run, with
// nothing that would write them out before the end.
void consoleSession() {
  ConsoleWriter& out = console(testing::testRun());
  for (float t : {300.0f, 302.0f}) {
    beginMessage(out);
    addText(out, "Temperatura: ");
    addReal(out, t);
    endMessage(out);
  }
  beginMessage(out);
  endMessage(out);
  endPendingLine(out);
  writePrompt(testing::testRun(), "Pause\r\n");
  writePrompt(testing::testRun(), "UNIT 12? ");
  beginMessage(out);
  addText(out, " masa(g): ");
  addReal(out, 0.0123f);
  endMessage(out);
  exitRun(testing::testRun(), 0);
}

// Gathered output meets a full or refusing device, or another failure, at
// every byte of the session, and must leave exactly what writing each piece
// at once leaves: the same bytes on standard output, the same report, the
// same status.
TEST(ConsoleOutput, GatheredFailuresMatchImmediateWrites) {
  const std::string session =
      "Temperatura:      300.000000\r\nTemperatura:      302.000000\r\n\r\nPause\r\n"
      "UNIT 12? \r\n masa(g):    1.230000E-02\r\n";
  for (const os::Status cause : {os::Status::NoSpace, os::Status::AccessDenied, os::Status::Other}) {
    for (std::int64_t limit = 0; limit <= static_cast<std::int64_t>(session.size()); ++limit) {
      testing::ChildRun runs[2];
      for (const bool terminal : {true, false}) {
        runs[terminal ? 0 : 1] = runInChild([&] {
          static LimitedOutput fake;
          fake.limit = limit;
          fake.cause = cause;
          fake.terminal = terminal;
          testing::Installed installed(fake);
          consoleSession();
        });
      }
      const std::string where =
          "limit " + std::to_string(limit) + " cause " + std::to_string(static_cast<int>(cause));
      EXPECT_EQ(runs[1].out, runs[0].out) << where;
      EXPECT_EQ(runs[1].err, runs[0].err) << where;
      EXPECT_EQ(runs[1].status, runs[0].status) << where;
      if (limit == static_cast<std::int64_t>(session.size())) {
        EXPECT_EQ(runs[1].out, session);
        EXPECT_EQ(runs[1].status, 0);
      }
    }
  }
  // A full device in the middle of the second message: the bytes up to it,
  // then the report.
  const testing::ChildRun full = runInChild([] {
    static LimitedOutput fake;
    fake.limit = 40;
    fake.cause = os::Status::NoSpace;
    testing::Installed installed(fake);
    consoleSession();
  });
  EXPECT_EQ(full.out, session.substr(0, 40));
  EXPECT_EQ(full.err, report('F', "6422", ": WRITE(", "CON", "no space left on the device"));
  EXPECT_EQ(full.status, 1);
}

// A whole text goes out, or the write says it did not: a short write, a
// full device, a refusal.
TEST(StandardStreams, WriteSaysWhetherTheWholeTextWentOut) {
  struct Case {
    std::int64_t limit;
    os::Status cause;
    const char* text;
    bool written;
    const char* out;
  };
  const Case cases[] = {
      {5, os::Status::Ok, "hello", true, "hello"},
      {9, os::Status::Ok, "", true, ""},
      {3, os::Status::Ok, "hello", false, "hel"},
      {0, os::Status::NoSpace, "hello", false, ""},
      {4, os::Status::AccessDenied, "hello", false, "hell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::to_string(c.limit));
    const testing::ChildRun run = runInChild([&] {
      static LimitedOutput fake;
      fake.limit = c.limit;
      fake.cause = c.cause;
      testing::Installed installed(fake);
      _exit(writeStandard(os::StandardStream::Output, c.text) ? 0 : 1);
    });
    EXPECT_EQ(run.status, c.written ? 0 : 1);
    EXPECT_EQ(run.out, c.out);
  }
}

// With the broken-pipe signal ignored at start-up, a closed standard output
// is an ordinary failed console write and the run ends normally.
TEST(ConsoleOutput, ClosedStandardOutputIsAFailedWrite) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ::close(ends[0]);
  const testing::ChildRun run = runInChild(
      [] {
        static char program[] = "korvenal";
        static char* argv[] = {program, nullptr};
        os::setCommandLine(1, argv);
        writePrompt(testing::testRun(), "prompt\r\n");
        exitRun(testing::testRun(), 0);
      },
      {-1, ends[1]});
  ::close(ends[1]);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace korvenal
