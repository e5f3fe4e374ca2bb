/*
 * Turns the command line into a request (help, version, refusal or a run) and runs the program's
 * work under a guard that reports exhausted memory. runProgram records argc and argv, reads the
 * words through the os seam, answers help, version and usage errors itself with their exit
 * statuses, and catches stop signals only just before it calls the work for a run. The other
 * functions build error lines on standard error, gather standard output into large blocks, and
 * word the reason a file could not be opened.
 */
#include "runtime/program.h"

#include <new>

#include "runtime/console.h"

namespace korvenal {

namespace {

// Output is written once the gathered text reaches this size, so a block can run past it by up to
// one piece; finish writes whatever is left.
constexpr std::size_t OutputBlock = 64 * 1024;

bool isHelpWord(std::string_view word) { return word == "-h" || word == "--help" || word == "/?"; }

// The help or the version on standard output: 0, or 1 when it cannot be
// written, so that a script never takes a lost text for a shown one.
int answer(std::string_view text) {
  return writeStandard(os::StandardStream::Output, text) ? exit_status::Success : exit_status::Failure;
}

const OptionSpec* optionNamed(const ProgramInfo& program, std::string_view name) {
  for (const OptionSpec& option : program.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A result with no options or operands; the refusal text matters only for Refuse.
ParsedCommandLine asking(ShellRequest request, std::string refusal = {}) {
  return {request, std::move(refusal), {}};
}

// "-v" -> "unknown option -v", the word cut at 40 bytes as a failure report
// shows a value, so that no terminal control gets through.
ParsedCommandLine unknownOption(std::string_view word) {
  return asking(ShellRequest::Refuse, "unknown option " + shownValue(word));
}

// korvenal's rule: a lone argument may ask for the help or the version;
// with more, every argument is a name.
ParsedCommandLine parseLoneArgument(const std::vector<std::string>& words) {
  // Only a single word is checked: among two or more, even "--help" is an operand, and a lone word
  // such as "-x" or "-" is refused.
  if (words.size() == 1) {
    const std::string& word = words.front();
    if (isHelpWord(word)) return asking(ShellRequest::Help);
    if (word == "--version") return asking(ShellRequest::Version);
    if (word.starts_with('-')) return unknownOption(word);
  }
  ParsedCommandLine parsed;
  parsed.line.operands = words;
  return parsed;
}

}  // namespace

int refuseUsage(const ProgramInfo& program, std::string_view message) {
  writeStandard(os::StandardStream::Error, std::string(program.name) + ": " + std::string(message) +
                                               std::string(program.lineEnd) + std::string(program.usage));
  return exit_status::Usage;
}

int failWith(const ProgramInfo& program, std::string_view message) {
  writeStandard(os::StandardStream::Error,
                std::string(program.name) + ": " + std::string(message) + std::string(program.lineEnd));
  return exit_status::Failure;
}

ParsedCommandLine parseCommandLine(const ProgramInfo& program, const std::vector<std::string>& words) {
  if (program.loneArgumentOptions) return parseLoneArgument(words);
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A word that neither starts with '-' nor is "/?" is an operand, and after "--" every word is,
    // even "-x".
    if (optionsEnded || !(word.starts_with('-') || word == "/?")) {
      line.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (isHelpWord(word)) return asking(ShellRequest::Help);
    if (word == "--version") return asking(ShellRequest::Version);
    // "--out=DIR" is "--out DIR"; only an option that takes a value has one.
    const std::size_t equals = word.find('=');
    const OptionSpec* option = optionNamed(program, std::string_view(word).substr(0, equals));
    if (option == nullptr || (equals != std::string::npos && !option->takesValue)) return unknownOption(word);
    GivenOption given{std::string(option->name), {}};
    if (equals != std::string::npos) {
      given.value = word.substr(equals + 1);
    } else if (option->takesValue) {
      // The option is the last word, so there is nothing left to take as its value.
      if (i + 1 == words.size()) return asking(ShellRequest::Refuse, given.name + " needs a value");
      // The next word is taken as it stands, even when it starts with '-': "--out --help" gives
      // the value "--help".
      given.value = words[++i];
    }
    line.options.push_back(std::move(given));
  }
  return parsed;
}

ShellOutcome readCommandLine(const ProgramInfo& program, os::Os& system) {
  std::vector<std::string> words;
  for (int i = 0; i < system.argumentCount(); ++i) words.emplace_back(system.argument(i));
  ParsedCommandLine parsed = parseCommandLine(program, words);
  switch (parsed.request) {
    case ShellRequest::Help:
      return {answer(program.help), {}};
    case ShellRequest::Version:
      return {answer(std::string(program.name) + " " + KORVENAL_VERSION + std::string(program.lineEnd)), {}};
    case ShellRequest::Refuse:
      return {refuseUsage(program, parsed.refusal), {}};
    case ShellRequest::Run:
      break;
  }
  // No exit status tells runProgram to go on to the work with these options and operands.
  return {std::nullopt, std::move(parsed.line)};
}

int endingOutOfMemory(std::string_view name, const std::function<int()>& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    // Two writes of text at hand: building one string could fail again.
    constexpr std::string_view Words = ": out of memory\n";
    writeStandard(os::StandardStream::Error, name);
    writeStandard(os::StandardStream::Error, Words);
    return exit_status::Failure;
  }
}

int runProgram(const ProgramInfo& program, int argc, char** argv,
               const std::function<int(const CommandLine&)>& work) {
  os::setCommandLine(argc, argv);
  // Parsing and the work both run inside the guard, so a bad_alloc from either ends with the
  // message and exit_status::Failure.
  return endingOutOfMemory(program.name, [&] {
    os::Os& system = os::system();
    const ShellOutcome outcome = readCommandLine(program, system);
    if (outcome.exitStatus) return *outcome.exitStatus;
    system.catchStopSignals();
    return work(outcome.line);
  });
}

void StandardOutputBlocks::add(std::string_view piece) {
  block += piece;
  if (block.size() < OutputBlock) return;
  // writeStandard comes before && so every block is still written after a failed one, while
  // `written` stays false once any write has failed.
  written = writeStandard(os::StandardStream::Output, block) && written;
  block.clear();
}

bool StandardOutputBlocks::finish() {
  // Called even when nothing is left, then with an empty block.
  written = writeStandard(os::StandardStream::Output, block) && written;
  block.clear();
  return written;
}

// Shown a piece at a time, each piece short enough to come back whole.
std::string shownName(std::string_view name) {
  std::string shown;
  // A name of twice Capacity plus one bytes goes through in three pieces, the last one byte long,
  // so no piece is cut short.
  for (std::size_t at = 0; at < name.size(); at += FaultyText::Capacity) {
    shown += shownValue(name.substr(at, FaultyText::Capacity));
  }
  return shown;
}

std::string whyNotOpened(os::NameType reached, os::Status status, std::string_view expected) {
  switch (reached) {
    case os::NameType::Missing:
      return "no such file";
    case os::NameType::Folder:
      return "is a folder, not " + std::string(expected);
    case os::NameType::Fifo:
      return "is a FIFO, not " + std::string(expected);
    case os::NameType::Device:
      return "is a device, not " + std::string(expected);
    case os::NameType::RegularFile:
    case os::NameType::Other:
      break;
  }
  // Ok and Other give no reason worth showing, so only the plain text is returned.
  if (status == os::Status::Ok || status == os::Status::Other) return "cannot be read";
  return "cannot be read (" + std::string(statusText(status)) + ")";
}

}  // namespace korvenal
