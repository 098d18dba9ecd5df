// The signals that stop `marrowin serve`: SIGINT (Ctrl+C) and SIGTERM (a
// logout, a service manager). One thread takes them from a signal file
// instead of a handler, so that stopping may take locks and join threads.
// For that they must be blocked in every thread of the process, and a
// thread starts with the mask of the thread that starts it: they are
// blocked first, before any thread exists, and no thread can then be ended
// by a signal's default action.
//
//   block_stop_signals();  // first thing in the process
//   ...
//   auto waiter = TRY(StopSignalWaiter::start([&] { stop_everything(); }));
//   // destroying the waiter ends its thread, whether a signal came or not
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/base/result.h"
#include "core/base/unique_fd.h"

namespace marrowin {

// Blocks SIGINT and SIGTERM in the calling thread and so in every thread it
// starts later.
void block_stop_signals();

class StopSignalWaiter {
 public:
  // Runs `on_signal` once, on a thread of its own, when either signal
  // arrives; one that came earlier, while blocked, counts too. Fails with
  // why when the signals cannot be watched.
  static Result<std::unique_ptr<StopSignalWaiter>, std::string> start(
      std::function<void()> on_signal);
  // Ends the wait and joins the thread (after `on_signal`, if it runs).
  ~StopSignalWaiter();
  StopSignalWaiter(const StopSignalWaiter&) = delete;
  StopSignalWaiter& operator=(const StopSignalWaiter&) = delete;

 private:
  StopSignalWaiter(UniqueFd signals, UniqueFd wake, std::function<void()> on_signal);

  const UniqueFd signals_;  // readable once a stop signal is pending
  const UniqueFd wake_;     // readable once the waiter is destroyed
  std::thread thread_;
};

}  // namespace marrowin
