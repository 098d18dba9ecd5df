// What serve's stop waits for: the server closes once, and only once, the
// last call in flight has answered, whichever thread answers it; and no call
// is taken in once the stop has begun, so none can start after the server
// has closed.
#include "apps/desktop/src/front_doors/serve/calls_in_flight.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace marrowin {
namespace {

TEST(CallsInFlight, TheStopRunsAtOnceWhenNoCallIsInFlightElseWhenTheLastLeaves) {
  {
    CallsInFlight calls;
    int stops = 0;
    calls.close([&] { ++stops; });
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(calls.enter());
    EXPECT_EQ(stops, 1);
  }
  CallsInFlight calls;
  int stops = 0;
  ASSERT_TRUE(calls.enter());
  ASSERT_TRUE(calls.enter());
  calls.close([&] { ++stops; });
  EXPECT_FALSE(calls.enter());
  calls.leave();
  EXPECT_EQ(stops, 0);
  calls.leave();
  EXPECT_EQ(stops, 1);
}

// Calls entering and leaving on many threads while the stop begins: the
// stop runs once, and no call enters after it ran (had one entered, it
// would answer into a server that has gone).
TEST(CallsInFlight, CallsOnManyThreadsRunTheStopOnceAndNoneEntersAfterIt) {
  constexpr int kThreads = 8;
  constexpr int kCallsEach = 500;
  CallsInFlight calls;
  std::atomic<int> stops{0};
  std::atomic<int> entered_after_stop{0};
  ASSERT_TRUE(calls.enter());
  std::vector<std::jthread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kCallsEach; ++i) {
        if (!calls.enter())
          continue;
        if (stops.load() > 0)
          entered_after_stop.fetch_add(1);
        calls.leave();
      }
    });
  }
  calls.close([&] { stops.fetch_add(1); });
  calls.leave();
  threads.clear();
  EXPECT_EQ(stops.load(), 1);
  EXPECT_EQ(entered_after_stop.load(), 0);
}

// A call whose answer throws as it is sent, as a responder that runs out of
// memory does, still gives its place back: the stop waiting for it comes.
TEST(CallsInFlight, ACallWhoseAnswerThrowsStillLetsTheStopCome) {
  CallsInFlight calls;
  ASSERT_TRUE(calls.enter());
  int stops = 0;
  calls.close([&] { ++stops; });
  const auto respond = [] { throw std::runtime_error("the answer could not be sent"); };
  EXPECT_THROW(
      {
        const CallsInFlight::Leaving leaving(calls);
        respond();
      },
      std::runtime_error);
  EXPECT_EQ(stops, 1);
}

// What the session does before it goes: it waits for the answers of the
// calls it took in, which run on other threads and use it.
TEST(CallsInFlight, CloseAndWaitReturnsOnceTheLastCallHasLeft) {
  CallsInFlight calls;
  ASSERT_TRUE(calls.enter());
  std::atomic<bool> left{false};
  std::jthread answering([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    left = true;
    calls.leave();
  });
  calls.close_and_wait();
  EXPECT_TRUE(left.load());
  EXPECT_FALSE(calls.enter());
}

}  // namespace
}  // namespace marrowin
