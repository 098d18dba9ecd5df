// The signals that stop the program the orderly way, whichever front door
// runs: SIGINT (Ctrl+C), SIGTERM (a logout, a service manager, a timer's
// stop) and SIGHUP (the terminal closed). One thread takes them from a
// signal file instead of a handler, so that stopping may take locks and join
// threads. For that they must be blocked in every thread of the process, and
// a thread starts with the mask of the thread that starts it: they are
// blocked first, before any thread exists, and no thread can then be ended
// by a signal's default action.
//
// The first signal starts the orderly stop. A second one, while that stop
// is under way, ends the process at once, as killed by that signal: the way
// out when something the stop waits for hangs.
//
// A signal the program was started to ignore (SIGHUP under nohup, SIGINT in
// a script's background job) stays ignored.
//
//   block_stop_signals();  // first thing in the process
//   ...
//   auto waiter = TRY(StopSignalWaiter::start([&](int) { stop_everything(); }));
//   // the log reads "stopping on a signal (SIGTERM)"
//   // destroying the waiter ends its thread, whether a signal came or not
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/base/result.h"
#include "core/base/unique_fd.h"

namespace marrowin {

// Blocks the stop signals in the calling thread and so in every thread it
// starts later.
void block_stop_signals();

// Unblocks them in the calling thread, where they then act as they would
// without this file: for a thread that is left with nothing to stop.
void unblock_stop_signals();

class StopSignalWaiter {
 public:
  // Logs the first stop signal and runs `on_stop` with its number, on the
  // waiter's own thread; one that came earlier, while blocked, counts too.
  // `on_stop` must return soon, for the thread then watches for the second
  // signal. Fails with why when the signals cannot be watched.
  static Result<std::unique_ptr<StopSignalWaiter>, std::string> start(
      std::function<void(int signal)> on_stop);
  // Ends the wait and joins the thread (after `on_stop`, if it runs).
  ~StopSignalWaiter();
  StopSignalWaiter(const StopSignalWaiter&) = delete;
  StopSignalWaiter& operator=(const StopSignalWaiter&) = delete;

 private:
  StopSignalWaiter(UniqueFd signals, UniqueFd wake, std::function<void(int)> on_stop);

  const UniqueFd signals_;  // readable while a stop signal is pending
  const UniqueFd wake_;     // readable once the waiter is destroyed
  std::thread thread_;
};

}  // namespace marrowin
