// Runs the built korvenal executable on a pseudo-terminal: standard input
// and standard output are the terminal (a character device, so the run is
// interactive), typed lines arrive one per read, and the output is taken
// exactly as written (no output processing on the terminal).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace korvenal::testing {

struct TerminalRun {
  std::string screen;  // every byte the run wrote to the terminal
  int status = -1;
  std::size_t answered = 0;
  std::map<std::string, std::string> files;
};

// `typed` is what the user types, all of it in advance (line-buffered by the
// terminal, so each console read gets one typed line).
TerminalRun runOnTerminal(const std::map<std::string, std::string>& files, const std::string& typed);

// The same, but each of `replies` is typed only once the screen ends with
// `prompt`, as a user who reads the question first would. `answered` in the
// result counts the replies typed; a run that waits without showing the
// prompt is killed after a few seconds.
TerminalRun runOnTerminalAnswering(const std::map<std::string, std::string>& files, const std::string& prompt,
                                   const std::vector<std::string>& replies);

}  // namespace korvenal::testing
