// What korvenal-import's whole-run tests share: running the program under
// test (the native build, or its Windows build under the runner; see
// companionExecutable) with the shared harness, and the words its summary
// uses for the system's null device and for a folder joined with a name.
#pragma once

#include <string>

#include "support/run_harness.h"

namespace korvenal::testing {

// True when the program under test is the Windows build.
inline bool testingWindowsImport() { return companionExecutable(KORVENAL_IMPORT_EXE).ends_with(".exe"); }

// What the summary names as the null device, and joins a folder and a name with.
inline std::string nullDevice() { return testingWindowsImport() ? "NUL" : "/dev/null"; }
inline std::string joined(const std::string& folder, const std::string& name) {
  return folder + (testingWindowsImport() ? "\\" : "/") + name;
}

// korvenal-import run with `setup`'s files, folders and arguments.
inline RunResult runImportTool(RunSetup setup) {
  setup.program = KORVENAL_IMPORT_EXE;
  return runTool(setup);
}

// A native program of the project (korvenal, korvenal-check) run in
// `directory` on what the import wrote there.
inline RunResult runNativeIn(const std::string& directory, const std::string& program) {
  RunSetup setup;
  setup.program = program;
  setup.native = true;
  setup.directory = directory;
  return runTool(setup);
}

}  // namespace korvenal::testing
