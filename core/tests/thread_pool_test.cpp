// The one kind of thread the program runs: pools that start threads only
// for work, run everything posted before they go, and groups of tasks that
// their owner always waits for.
#include "core/run/thread_pool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <system_error>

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

// Caps the address space at what the process maps now and a little more,
// so that no new thread's stack fits; lifted with the object.
class NoRoomForThreads {
 public:
  NoRoomForThreads() {
    ::getrlimit(RLIMIT_AS, &saved_);
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit tight = saved_;
    tight.rlim_cur = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + (2u << 20);
    ::setrlimit(RLIMIT_AS, &tight);
  }
  ~NoRoomForThreads() { ::setrlimit(RLIMIT_AS, &saved_); }

 private:
  rlimit saved_{};
};

// A post that cannot start the thread it needs either leaves its task to a
// thread the pool has, or, with none, throws and leaves nothing queued.
TEST(ThreadPoolDeathTest, AThreadThatCannotStartLeavesNoTaskWithoutAThread) {
#ifdef MARROWIN_SANITIZED
  GTEST_SKIP() << "the sanitizers' own mappings need the address space this test takes away";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    int faults = 0;
    {
      ThreadPool empty(2);
      std::atomic<bool> refused_ran = false;
      bool threw = false;
      {
        NoRoomForThreads cap;
        try {
          empty.post([&] { refused_ran = true; });
        } catch (const std::system_error&) {
          threw = true;
        }
      }
      run_on(empty, [] {});  // a thread that can start, and runs what is queued
      faults |= threw ? 0 : 1;
      faults |= refused_ran ? 2 : 0;
    }
    {
      ThreadPool busy(2);
      std::latch release(1);
      busy.post([&] { release.wait(); });
      std::promise<void> ran;
      try {
        NoRoomForThreads cap;
        busy.post([&] { ran.set_value(); });
      } catch (const std::system_error&) {
        faults |= 4;
      }
      release.count_down();
      if (ran.get_future().wait_for(10s) != std::future_status::ready)
        faults |= 8;
    }
    std::_Exit(faults);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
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

// Groups that wait on threads of their own pool, as many as it has: each
// runs the tasks of its group that no thread has taken.
TEST(TaskGroup, WaitingOnEveryThreadOfItsOwnPoolStillEnds) {
  constexpr int kThreads = 2;
  auto pool = std::make_unique<ThreadPool>(kThreads);
  std::latch all_waiting(kThreads);
  std::atomic<int> inner_ran{0};
  std::vector<std::future<void>> outer;
  for (int i = 0; i < kThreads; ++i) {
    auto done = std::make_shared<std::promise<void>>();
    outer.push_back(done->get_future());
    pool->post([&, done] {
      TaskGroup group(*pool);
      all_waiting.arrive_and_wait();  // every thread of the pool is now an owner
      for (int j = 0; j < 3; ++j)
        group.post([&] { ++inner_ran; });
      group.wait();
      done->set_value();
    });
  }
  for (auto& finished : outer) {
    if (finished.wait_for(10s) != std::future_status::ready) {
      // Its threads wait for ever: left to the end of the process.
      (void)pool.release();
      FAIL() << "a group waiting on its own pool's threads never ended";
    }
  }
  EXPECT_EQ(inner_ran.load(), kThreads * 3);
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
