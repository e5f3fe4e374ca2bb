// Times a program started directly, without a shell:
//
//   run_timer RUNS DIR OUT PROGRAM [ARGUMENT...]
//
// Runs PROGRAM (a path, not looked up on PATH) with exactly the arguments
// given, in directory DIR, with standard input from /dev/null, standard
// output to the regular file OUT (created or emptied before every run) and
// standard error to /dev/null. One untimed run first brings the files into
// the page cache; then RUNS timed runs. The wall time of a run is taken
// around starting the process and waiting for it. Prints one line:
//   median-ms min-ms max-ms failed-runs
// A run that does not exit with status 0 counts as failed. (Peak memory is
// left to /usr/bin/time: a process started this way shares the timer's
// memory until it runs the program, which would blur the figure.)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

extern char** environ;

namespace {

struct Timed {
  double milliseconds = 0.0;
  bool ok = false;
};

double now() {
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  return static_cast<double>(at.tv_sec) * 1e3 + static_cast<double>(at.tv_nsec) / 1e6;
}

Timed runOnce(const char* dir, const char* out, char** arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir);
  Timed timed;
  const double start = now();
  pid_t child = 0;
  if (posix_spawn(&child, arguments[0], &actions, nullptr, arguments, environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return timed;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  timed.milliseconds = now() - start;
  posix_spawn_file_actions_destroy(&actions);
  timed.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return timed;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: run_timer RUNS DIR OUT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  if (runs < 1) {
    std::fprintf(stderr, "run_timer: RUNS must be at least 1\n");
    return 2;
  }
  const char* dir = argv[2];
  const char* out = argv[3];
  char** arguments = argv + 4;
  runOnce(dir, out, arguments);  // warm-up, not kept
  std::vector<double> times;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    const Timed timed = runOnce(dir, out, arguments);
    if (!timed.ok) ++failed;
    times.push_back(timed.milliseconds);
  }
  std::printf("%.3f %.3f %.3f %d\n", median(times), *std::min_element(times.begin(), times.end()),
              *std::max_element(times.begin(), times.end()), failed);
  return failed == 0 ? 0 : 1;
}
