// The shell the four programs share: one table of command lines run against
// every built executable. Help, version and refused lines touch no file:
// the folder's files stay as they were and none appears.
#include "runtime/program.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/number_text.h"
#include "support/delegating_os.h"
#include "support/run_harness.h"

namespace korvenal::testing {
namespace {

struct Program {
  std::string executable;
  std::string name;
  std::string lineEnd;
  std::string usageLine;  // the help's first line
  bool loneArgumentOptions = false;
};

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {toolExecutable(), "korvenal", "\r\n", "Usage: korvenal [NAME...]\r\n", true},
      {companionExecutable(KORVENAL_CHECK_EXE), "korvenal-check", "\r\n",
       "Usage: korvenal-check [NAME...]\r\n"},
      {companionExecutable(KORVENAL_REPORT_EXE), "korvenal-report", "\n",
       "usage: korvenal-report [options] [TABLE | TABLE... --out DIR]\n"},
      {companionExecutable(KORVENAL_IMPORT_EXE), "korvenal-import", "\n",
       "usage: korvenal-import [options] FILE... --out DIR\n"},
  };
  return all;
}

const std::map<std::string, std::string> FolderFiles = {
    {"KORVENAL.dat", "old table\r\n"}, {"KORVENAL.inp", "0.01\r\n1 1\r\n1\r\n300\r\na.dat\r\n"}};

RunResult runShellCase(const Program& program, const std::vector<std::string>& arguments,
                       OutputTo output = OutputTo::File) {
  RunSetup setup;
  setup.program = program.executable;
  setup.files = FolderFiles;
  setup.arguments = arguments;
  setup.output = output;
  RunResult result = runTool(setup);
  EXPECT_EQ(result.files, FolderFiles);
  EXPECT_TRUE(result.folders.empty());
  return result;
}

// The help: the same text for every form, beginning with the usage line.
TEST(ProgramShell, HelpFormsAndVersion) {
  for (const Program& program : programs()) {
    SCOPED_TRACE(program.name);
    const RunResult help = runShellCase(program, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with(program.usageLine)) << help.out;
    for (const char* form : {"-h", "/?"}) {
      const RunResult other = runShellCase(program, {form});
      EXPECT_EQ(other.status, 0) << form;
      EXPECT_EQ(other.out, help.out) << form;
    }
    const RunResult version = runShellCase(program, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, program.name + " " + KORVENAL_VERSION + program.lineEnd);
    EXPECT_EQ(version.err, "");
  }
}

// An unknown option: "PROGRAM: unknown option ARG" and the usage (korvenal:
// its whole help) on standard error, status 2. The word is shown as a
// failure report shows a value: bytes outside printable ASCII as \xHH, cut
// at 40 bytes.
TEST(ProgramShell, UnknownOptionsAreRefused) {
  struct Case {
    std::string shown;
    std::vector<std::string> arguments;
    bool companionsOnly = false;  // korvenal takes two words or more as names
  };
  // clang-format off
  const Case cases[] = {
      {"-x",                             {"-x"}},
      {"-",                              {"-"}},
      {"--hepl",                         {"--hepl"}},
      {"--version=2",                    {"--version=2"}},
      {"-\\x1B[2J\\x07",                 {"-\x1b[2J\x07"}},
      {"-\\xFF\\x01z",                   {"-\xff\x01z"}},
      {"--" + std::string(38, 'x') + "...", {"--" + std::string(60, 'x')}},
      {"-x",                             {"a.dat", "-x"},          true},
      {"-x",                             {"-x", "--help"},         true},
  };
  // clang-format on
  for (const Program& program : programs()) {
    for (const Case& c : cases) {
      if (c.companionsOnly && program.loneArgumentOptions) continue;
      SCOPED_TRACE(program.name + " " + c.shown);
      const RunResult refused = runShellCase(program, c.arguments);
      const std::string usage =
          program.loneArgumentOptions ? runShellCase(program, {"-h"}).out : program.usageLine;
      EXPECT_EQ(refused.status, 2);
      EXPECT_EQ(refused.out, "");
      EXPECT_EQ(refused.err, program.name + ": unknown option " + c.shown + program.lineEnd + usage);
    }
  }
}

// For the companions the first of help, version and an unknown option
// decides, and "--" ends the options: after it "-h" is a name, never the
// help.
TEST(ProgramShell, FirstWordDecidesAndDoubleDashEndsOptions) {
  for (const Program& program : programs()) {
    if (program.loneArgumentOptions) continue;
    SCOPED_TRACE(program.name);
    const std::string version = program.name + " " + KORVENAL_VERSION + program.lineEnd;
    EXPECT_EQ(runShellCase(program, {"--version", "--help"}).out, version);
    EXPECT_EQ(runShellCase(program, {"--version", "-x"}).status, 0);
    const RunResult named = runShellCase(program, {"--", "-h"});
    EXPECT_FALSE(named.out.starts_with(program.usageLine)) << named.out;
    EXPECT_EQ(named.err.find("unknown option"), std::string::npos) << named.err;
  }
}

// A companion's help or version that cannot be written is a failure, not a
// success a script would believe; korvenal's status stays as it always was.
TEST(ProgramShell, HelpToAFullDeviceFails) {
  for (const Program& program : programs()) {
    SCOPED_TRACE(program.name);
    const int expected = program.loneArgumentOptions ? 0 : 1;
    EXPECT_EQ(runShellCase(program, {"--help"}, OutputTo::FullDevice).status, expected);
    EXPECT_EQ(runShellCase(program, {"--version"}, OutputTo::FullDevice).status, expected);
  }
}

// korvenal's rule: with two words or more every word is a name, so "-x"
// among them is no option (the run goes on, and fails on its own terms).
TEST(ProgramShell, KorvenalTakesWordsAfterTheFirstAsNames) {
  const korvenal::ProgramInfo korvenal{"korvenal", "u\r\n", "h\r\n", {}, "\r\n", true};
  const ParsedCommandLine parsed = parseCommandLine(korvenal, {"a.dat", "-x", "--"});
  EXPECT_EQ(parsed.request, ShellRequest::Run);
  EXPECT_EQ(parsed.line.operands, (std::vector<std::string>{"a.dat", "-x", "--"}));
  EXPECT_EQ(parseCommandLine(korvenal, {"--"}).request, ShellRequest::Refuse);
}

// A program's options with their values, in the order given; operands
// around them; "--out" at the end without its value is refused.
TEST(ProgramShell, OptionsWithValues) {
  constexpr OptionSpec options[] = {{"--out", true}, {"--force", false}};
  const korvenal::ProgramInfo program{"korvenal-x", "usage: korvenal-x\n", "help\n", options};
  const ParsedCommandLine parsed =
      parseCommandLine(program, {"a", "--out", "-d", "--force", "--out=x=y", "--", "--force", "/?"});
  ASSERT_EQ(parsed.request, ShellRequest::Run) << parsed.refusal;
  ASSERT_EQ(parsed.line.options.size(), 3u);
  EXPECT_EQ(parsed.line.options[0].name, "--out");
  EXPECT_EQ(parsed.line.options[0].value, "-d");
  EXPECT_EQ(parsed.line.options[1].name, "--force");
  EXPECT_EQ(parsed.line.options[1].value, "");
  EXPECT_EQ(parsed.line.options[2].value, "x=y");
  EXPECT_EQ(parsed.line.operands, (std::vector<std::string>{"a", "--force", "/?"}));
  const ParsedCommandLine missing = parseCommandLine(program, {"a", "--out"});
  EXPECT_EQ(missing.request, ShellRequest::Refuse);
  EXPECT_EQ(missing.refusal, "--out needs a value");
  EXPECT_EQ(parseCommandLine(program, {"--force=1"}).refusal, "unknown option --force=1");
}

// Standard error kept in memory.
class ErrorCapture final : public DelegatingOs {
 public:
  std::string err;
  os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
    if (handle != real.standardHandle(os::StandardStream::Error)) return real.write(handle, from, count);
    err.append(reinterpret_cast<const char*>(from), static_cast<std::size_t>(count));
    return {count};
  }
};

// Out of memory ends a companion with one line and status 1, never an abort.
TEST(ProgramShell, OutOfMemoryEndsWithOneLine) {
  ErrorCapture capture;
  os::Os* const previous = os::replaceSystem(&capture);
  const int status = endingOutOfMemory("korvenal-x", []() -> int { throw std::bad_alloc(); });
  const int finished = endingOutOfMemory("korvenal-x", [] { return 7; });
  os::replaceSystem(previous);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(finished, 7);
  EXPECT_EQ(capture.err, "korvenal-x: out of memory\n");
}

// How a name and a file that cannot be opened are worded.
TEST(ProgramShell, Wordings) {
  EXPECT_EQ(shownName(std::string(45, 'n') + "\t\xff"), std::string(45, 'n') + "\\x09\\xFF");
  EXPECT_EQ(shownName(""), "");
  using os::NameType;
  using os::Status;
  const struct {
    std::string expected;
    NameType reached;
    Status status;
  } cases[] = {
      {"no such file", NameType::Missing, Status::NotFound},
      {"is a folder, not a table", NameType::Folder, Status::AccessDenied},
      {"is a FIFO, not a table", NameType::Fifo, Status::AccessDenied},
      {"is a device, not a table", NameType::Device, Status::AccessDenied},
      {"cannot be read (access denied)", NameType::RegularFile, Status::AccessDenied},
      {"cannot be read (too many open files)", NameType::Other, Status::TooManyOpenFiles},
      {"cannot be read", NameType::Other, Status::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(whyNotOpened(c.reached, c.status, "a table"), c.expected);
}

// Number text in messages is never cut, whatever the size: 1e34 T once
// showed as a 31-digit number a thousand times too small. The digits of a
// large double are its exact binary value.
TEST(NumberText, FixedTextIsNeverCut) {
  const struct {
    std::string expected;
    double value;
    int decimals;
  } cases[] = {
      {"9999999999999999455752309870428160.000", 1e34, 3},
      {"100000000000000000000.00", 1e20, 2},
      {"17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817"
       "1"
       "54045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850"
       "8"
       "45513394230458323690322294816580855933212334827479782620414472316873817718091929988125040402618412485"
       "8"
       "368",
       0x1.fffffffffffffp+1023, 0},
      {"0.000", -0.0001, 3},
      {"-0.001", -0.0005000001, 3},
      {"292.50", 292.5, 2},
      {"", std::numeric_limits<double>::infinity(), 3},
  };
  for (const auto& c : cases) EXPECT_EQ(fixedText(c.value, c.decimals), c.expected) << c.expected;
}

}  // namespace
}  // namespace korvenal::testing
