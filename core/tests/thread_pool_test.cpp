// The one kind of thread the program runs: pools that start threads only
// for work, run everything posted before they go, and groups of tasks that
// their owner always waits for.
#include "core/run/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "core/run/run_on.h"
#include "core/run/task_group.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;

TEST(ThreadPool, StartsThreadsOnlyForWorkUpToItsMostAndRunsAllBeforeItGoes) {
  std::atomic<int> ran{0};
  std::atomic<int> running{0}, most{0};
  {
    ThreadPool pool(3);
    EXPECT_EQ(pool.started_threads(), 0u);
    for (int i = 0; i < 40; ++i) {
      pool.post([&] {
        most = std::max(most.load(), ++running);
        std::this_thread::sleep_for(1ms);
        --running;
        ++ran;
      });
    }
    EXPECT_LE(pool.started_threads(), 3u);
  }
  EXPECT_EQ(ran.load(), 40);
  EXPECT_LE(most.load(), 3);
  EXPECT_GE(most.load(), 2);
}

TEST(TaskGroup, LeavingTheScopeWaitsForEveryTaskStillRunning) {
  ThreadPool pool(4);
  std::atomic<int> finished{0};
  {
    TaskGroup group(pool);
    for (int i = 0; i < 4; ++i) {
      group.post([&] {
        std::this_thread::sleep_for(50ms);
        ++finished;
      });
    }
  }
  EXPECT_EQ(finished.load(), 4);
}

TEST(RunOn, AnswersFromThePoolsThreadAndPassesAnExceptionBack) {
  ThreadPool one_thread(1);
  const auto caller = std::this_thread::get_id();
  EXPECT_NE(run_on(one_thread, [] { return std::this_thread::get_id(); }), caller);
  EXPECT_EQ(run_on(one_thread, [] { return 6 * 7; }), 42);
  EXPECT_THROW(run_on(one_thread, []() -> int { throw std::runtime_error("broken"); }),
               std::runtime_error);
  EXPECT_EQ(one_thread.started_threads(), 1u);
}

}  // namespace
}  // namespace marrowin
