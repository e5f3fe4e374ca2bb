// The command line's one rule that korvenal and korvenal-check share: what
// a lone argument asks for.
#pragma once

#include <string_view>

#include "runtime/os.h"

namespace korvenal {

// What a lone argument asks for. Any other command line is the run's, every
// argument a name.
enum class Request { Run, ShowUsage, ShowVersion, RefuseOption };

// "--help", "-h", "/?" -> ShowUsage; "--version" -> ShowVersion; any other
// lone word that begins with "-" -> RefuseOption; "a.dat", or two words ->
// Run.
inline Request requestOf(os::Os& system) {
  if (system.argumentCount() != 1) return Request::Run;
  const std::string_view word = system.argument(0);
  if (word == "--help" || word == "-h" || word == "/?") return Request::ShowUsage;
  if (word == "--version") return Request::ShowVersion;
  if (word.starts_with('-')) return Request::RefuseOption;
  return Request::Run;
}

}  // namespace korvenal
