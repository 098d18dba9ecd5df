#include "bench/in_turn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace marrowin::bench {
namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

double milliseconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

InTurn time_in_turn(int pairs, const std::function<double()>& a, const std::function<double()>& b) {
  std::vector<double> as;
  std::vector<double> bs;
  std::vector<double> ratios;
  for (int i = 0; i < pairs; ++i) {
    as.push_back(a());
    bs.push_back(b());
    ratios.push_back(as.back() / bs.back());
  }
  return InTurn{median(as), median(bs), median(ratios)};
}

double process_milliseconds(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int status = 0;
  const double elapsed = milliseconds_of([&] {
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
      pid = -1;
      return;
    }
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  });
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return elapsed;
}

void report_in_turn(benchmark::State& state, const InTurn& times, std::string_view a_name,
                    std::string_view b_name) {
  state.counters[std::string(a_name) + "_ms"] = times.a_ms;
  state.counters[std::string(b_name) + "_ms"] = times.b_ms;
  state.counters["ratio"] = times.ratio;
}

}  // namespace marrowin::bench
