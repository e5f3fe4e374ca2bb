// A library preloaded into a companion by the stop-signal tests: at the
// program's N-th exclusive creation of a file (KORVENAL_TEST_STALL_AT), just
// before it, it makes the file KORVENAL_TEST_STALL_MARK and waits for a
// signal for ever. So the test knows the program is stopped in the middle of
// writing its temporaries, wherever the machine's load puts that moment.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

OpenFunction realOpen() {
  static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
  return real;
}

void stallAtCreation() {
  static int creations = 0;
  const char* at = std::getenv("KORVENAL_TEST_STALL_AT");
  const char* mark = std::getenv("KORVENAL_TEST_STALL_MARK");
  if (at == nullptr || mark == nullptr || ++creations != std::atoi(at)) return;
  const int marked = realOpen()(mark, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (marked >= 0) close(marked);
  for (;;) pause();
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  unsigned mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, unsigned);
    va_end(rest);
  }
  if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) stallAtCreation();
  return realOpen()(path, flags, mode);
}
