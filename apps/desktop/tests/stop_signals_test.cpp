// The stop signals as a process meets them, each case in a child process of
// its own: the first starts the stop, a second one during it ends the
// process as killed by that signal, and a signal the process was started to
// ignore stays ignored.
#include "apps/desktop/src/lib/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// Sends `first`, then `second` once the stop has begun, and then hangs as a
// stop that waits on something stuck would. Ends with status 0 only if no
// signal ended it.
[[noreturn]] void stop_that_hangs(int first, int second) {
  block_stop_signals();
  std::promise<void> stopping;
  auto waiter = StopSignalWaiter::start([&](int) { stopping.set_value(); });
  if (!waiter)
    ::_exit(2);
  ::kill(::getpid(), first);
  stopping.get_future().wait();
  ::kill(::getpid(), second);
  std::this_thread::sleep_for(60s);
  ::_exit(0);
}

// Ignores `ignored` as a parent would have it ignored, sends it and then
// `stop`, and ends with status 0 when the stop came from `stop`.
[[noreturn]] void stop_after_an_ignored_signal(int ignored, int stop) {
  ::signal(ignored, SIG_IGN);
  block_stop_signals();
  std::promise<int> stopped_by;
  auto waiter = StopSignalWaiter::start([&](int signal) { stopped_by.set_value(signal); });
  if (!waiter)
    ::_exit(2);
  ::kill(::getpid(), ignored);
  ::kill(::getpid(), stop);
  ::_exit(stopped_by.get_future().get() == stop ? 0 : 1);
}

TEST(StopSignals, ASecondSignalDuringTheStopEndsTheProcessAsKilledByIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    int first;
    int second;
  } cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGHUP}, {SIGHUP, SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(sigabbrev_np(c.first) + std::string(" then ") + sigabbrev_np(c.second));
    EXPECT_EXIT(stop_that_hangs(c.first, c.second), testing::KilledBySignal(c.second), "");
  }
}

// As under nohup, or in a script's background job. Signal files report the
// lowest pending signal first, and both ignored ones come before SIGTERM.
TEST(StopSignals, ASignalTheProcessWasStartedToIgnoreDoesNotStopIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int ignored : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(sigabbrev_np(ignored));
    EXPECT_EXIT(stop_after_an_ignored_signal(ignored, SIGTERM), testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace marrowin
