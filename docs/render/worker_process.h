// A child process spoken to through its standard input and output, with a
// deadline on every exchange. The child's standard error goes to /dev/null:
// whatever it has to say travels over the protocol.
//
//   auto child = TRY(WorkerProcess::spawn({"node", "/path/worker.mjs"}));
//   TRY(child.write_all(request, deadline));
//   std::string header = TRY(child.read_line(deadline));
//   std::string bytes = TRY(child.read_exact(size, deadline));
//
// Writes never raise SIGPIPE: a child that is gone reads as Closed. The
// destructor kills the child and reaps it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace marrowin {

using Deadline = std::chrono::steady_clock::time_point;

enum class PipeFailure {
  TimedOut,  // the deadline passed first
  Closed,    // the child closed its end or exited
};

class WorkerProcess {
 public:
  // Starts the program (searched on PATH) with the given arguments; the
  // error is the system's text.
  static Result<WorkerProcess, std::string> spawn(const std::vector<std::string>& argv);

  WorkerProcess(WorkerProcess&& other) noexcept;
  WorkerProcess& operator=(WorkerProcess&& other) noexcept;
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;
  ~WorkerProcess();

  pid_t pid() const { return pid_; }
  // Whether the child has exited (it is reaped then).
  bool has_exited();

  Result<void, PipeFailure> write_all(std::string_view bytes, Deadline deadline);
  // One line without its line feed.
  Result<std::string, PipeFailure> read_line(Deadline deadline);
  Result<std::string, PipeFailure> read_exact(std::size_t size, Deadline deadline);

 private:
  WorkerProcess(pid_t pid, int to_child, int from_child)
      : pid_(pid), to_child_(to_child), from_child_(from_child) {}
  Result<void, PipeFailure> wait_until_ready(int fd, short events, Deadline deadline);
  Result<void, PipeFailure> fill(Deadline deadline);
  void stop();

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  bool reaped_ = false;
  std::string received_;  // bytes read but not yet taken
};

}  // namespace marrowin
