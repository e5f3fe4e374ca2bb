// The pause: the run stops until the user presses Enter or types a command
// line, which the command interpreter runs before the run goes on.
#pragma once

#include <string_view>

namespace korvenal {

struct RunState;

// The pause of `run`: the prompt on its console, then the reply.
void pausePrompt(RunState& run);

// Runs `commandLine` through the command interpreter and waits for it, after
// what `run`'s console gathered. Failures to start are ignored.
void runCommandLine(RunState& run, std::string_view commandLine);

}  // namespace korvenal
