// The shell every program of the family shares: the command-line grammar
// (help, version, "--", unknown options), the exit statuses, the writer of
// standard output in blocks, how a name and a file that cannot be opened are
// worded, and the end of a program that runs out of memory.
//
// A companion's main is a few lines:
//
//   constexpr korvenal::OptionSpec Options[] = {{"--out", true}, {"--force", false}};
//   constexpr korvenal::ProgramInfo Program{"korvenal-x", "usage: korvenal-x FILE\n", HelpText, Options};
//   int main(int argc, char** argv) {
//     return korvenal::runProgram(Program, argc, argv,
//                                 [](const korvenal::CommandLine& line) { return work(line); });
//   }
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/failure.h"
#include "runtime/os.h"

namespace korvenal {

// The exit statuses every program ends with.
namespace exit_status {
inline constexpr int Success = 0;             // done; for the check: nothing found
inline constexpr int Failure = FailedStatus;  // findings, or a failure (a message says which)
inline constexpr int Usage = UsageStatus;     // the command line is not understood; nothing read or written
}  // namespace exit_status

// An option of a program besides -h, --help, /? and --version: its name as
// typed ("--out") and whether a value follows it ("--out DIR", "--out=DIR").
struct OptionSpec {
  std::string_view name;
  bool takesValue = false;
};

// What a program tells the shell about itself.
struct ProgramInfo {
  std::string_view name;   // "korvenal-report": the version line and every message begin with it
  std::string_view usage;  // written after a refused command line: "usage: korvenal-report [TABLE]\n"
  std::string_view help;   // what --help writes, the usage line first
  std::span<const OptionSpec> options = {};
  std::string_view lineEnd = "\n";  // "\r\n" for korvenal and its check
  // korvenal's own rule: only a lone argument can be an option; with two or
  // more, every argument is a name ("-x" given as "./-x" when alone).
  bool loneArgumentOptions = false;
};

// An option the program was given, with its value ("" for one without).
struct GivenOption {
  std::string name;
  std::string value;
};

// The command line once the shell has taken its part: the program's own
// options in the order given, and the operands (everything else, and all
// after "--").
struct CommandLine {
  std::vector<GivenOption> options;
  std::vector<std::string> operands;
};

// What the shell makes of the words after the program name: the help, the
// version, a refusal ("unknown option -x", "--out needs a value"), or the
// line for the program to work on.
enum class ShellRequest { Run, Help, Version, Refuse };
struct ParsedCommandLine {
  ShellRequest request = ShellRequest::Run;
  std::string refusal;  // for Refuse: what is wrong
  CommandLine line;     // for Run
};

// "-h", "--help" and "/?" ask for the help, "--version" for the version;
// "--" ends the options; an option of `program.options` is taken with its
// value ("--out DIR" or "--out=DIR"); any other word that begins with "-" is
// refused. The first of these in the line decides. With korvenal's rule
// (loneArgumentOptions) only a lone word is looked at.
ParsedCommandLine parseCommandLine(const ProgramInfo& program, const std::vector<std::string>& words);

// Either the process ends now with `exitStatus` (help or version written, or
// the line refused), or `line` is the program's to work on.
struct ShellOutcome {
  std::optional<int> exitStatus;
  CommandLine line;
};

// Parses the command line recorded by os::setCommandLine and answers it:
// the help on standard output (status 0, 1 when it cannot be written),
// "NAME VERSION" likewise, a refusal as "NAME: unknown option ARG" (the
// word shown as a failure report shows a value) and the usage on standard
// error (status 2). Nothing but the standard streams is touched.
ShellOutcome readCommandLine(const ProgramInfo& program, os::Os& system);

// A command line the program refuses after reading it: "NAME: MESSAGE" and
// the usage on standard error; returns exit_status::Usage.
int refuseUsage(const ProgramInfo& program, std::string_view message);

// "NAME: MESSAGE" on standard error; returns exit_status::Failure.
int failWith(const ProgramInfo& program, std::string_view message);

// The whole program: records the command line, has the shell read it,
// catches the stop signals (the temporary files registered with the output
// set are removed), runs `work` on the line and returns its status. Running
// out of memory ends it with "NAME: out of memory" and status 1.
int runProgram(const ProgramInfo& program, int argc, char** argv,
               const std::function<int(const CommandLine&)>& work);

// Ends `work` that runs out of memory with "NAME: out of memory" on standard
// error and status 1, written without taking memory; otherwise its status.
int endingOutOfMemory(std::string_view name, const std::function<int()>& work);

// Text for standard output gathered and written in blocks of 64 KiB as it is
// made, never held whole.
class StandardOutputBlocks {
 public:
  void add(std::string_view piece);
  // Writes what is left; true when every byte went out.
  bool finish();

 private:
  std::string block;
  bool written = true;
};

// A file or folder name as a message shows it: whole, so that it can be
// pasted, each byte outside printable ASCII as \xHH. "a\tb" -> "a\x09b".
std::string shownName(std::string_view name);

// Why a file the program reads cannot be opened, from what the name reached
// and the system's status; `expected` says what it should be ("a table"):
// "no such file", "is a folder, not a table", "is a FIFO, not a table", "is a
// device, not a table", "cannot be read (access denied)", "cannot be read".
std::string whyNotOpened(os::NameType reached, os::Status status, std::string_view expected);

}  // namespace korvenal
