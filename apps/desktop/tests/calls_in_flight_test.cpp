// What serve's stop waits for: the server closes once, and only once, the
// last call in flight has answered, whichever thread answers it.
#include "apps/desktop/src/front_doors/serve/calls_in_flight.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace marrowin {
namespace {

TEST(CallsInFlight, TheStopRunsAtOnceWhenNoCallIsInFlightElseWhenTheLastLeaves) {
  CallsInFlight calls;
  int stops = 0;
  calls.when_none([&] { ++stops; });
  EXPECT_EQ(stops, 1);

  calls.enter();
  calls.enter();
  calls.when_none([&] { ++stops; });
  calls.leave();
  EXPECT_EQ(stops, 1);
  calls.leave();
  EXPECT_EQ(stops, 2);
  // Calls after the stop ran do not run it again.
  calls.enter();
  calls.leave();
  EXPECT_EQ(stops, 2);
}

// Calls entering and leaving on many threads while the stop is set: the
// count touches zero again and again, and the stop still runs once.
TEST(CallsInFlight, CallsAnsweredOnManyThreadsRunTheStopOnce) {
  constexpr int kThreads = 8;
  constexpr int kCallsEach = 500;
  CallsInFlight calls;
  std::atomic<int> stops{0};
  calls.enter();
  std::vector<std::jthread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kCallsEach; ++i) {
        calls.enter();
        calls.leave();
      }
    });
  }
  calls.when_none([&] { stops.fetch_add(1); });
  calls.leave();
  threads.clear();
  EXPECT_EQ(stops.load(), 1);
}

}  // namespace
}  // namespace marrowin
