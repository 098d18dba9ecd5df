// Sleeps that a stop request cuts short, and stop sources that follow the
// application's.
#include "core/run/stop.h"

#include <gtest/gtest.h>

#include <thread>

namespace marrowin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(Stop, ASleepEndsWhenStopIsRequestedAndSaysSo) {
  std::stop_source stop;
  EXPECT_TRUE(sleep_unless_stopped(1ms, stop.get_token()));

  const auto started = Clock::now();
  std::jthread stopper([&] {
    std::this_thread::sleep_for(50ms);
    stop.request_stop();
  });
  EXPECT_FALSE(sleep_unless_stopped(60s, stop.get_token()));
  EXPECT_LT(Clock::now() - started, 10s);
  // Already stopped: no sleep at all.
  EXPECT_FALSE(sleep_unless_stopped(60s, stop.get_token()));
}

TEST(Stop, ALinkedSourceStopsWithItsParentOrAlone) {
  std::stop_source app;
  LinkedStopSource alone(app.get_token());
  alone.request_stop();
  EXPECT_TRUE(alone.get_token().stop_requested());
  EXPECT_FALSE(app.stop_requested());

  LinkedStopSource with_app(app.get_token());
  EXPECT_FALSE(with_app.stop_requested());
  app.request_stop();
  EXPECT_TRUE(with_app.get_token().stop_requested());
  // Made after the parent stopped: stopped from the start.
  EXPECT_TRUE(LinkedStopSource(app.get_token()).stop_requested());
}

}  // namespace
}  // namespace marrowin
