// Running outside tools from the report's tests (an XML checker, a browser,
// python3), and deciding what a missing tool means: a visible skip on a
// developer's machine, a failure in CI.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvenal::testing {

// The first of `candidates` that can be run, or "".
inline std::string findProgram(std::initializer_list<const char*> candidates) {
  for (const char* candidate : candidates) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return "";
}

inline bool runningInCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

// The exit status of a shell command line, or -1 when it did not end normally.
inline int shellStatus(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string quotedPath(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace korvenal::testing

// Skips the test visibly when a tool is missing, or fails it in CI, where
// .ci/run installs the tool.
#define KORVENAL_REQUIRE_TOOL(found, what)                                             \
  do {                                                                                 \
    if (!(found)) {                                                                    \
      if (::korvenal::testing::runningInCi()) FAIL() << (what) << " is missing in CI"; \
      GTEST_SKIP() << (what) << " is not installed here; the test needs it";           \
    }                                                                                  \
  } while (false)
