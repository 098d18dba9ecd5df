// TaskGroup: tasks posted to a pool as one group that its owner waits for.
//
// The group's destructor waits for every task posted through it, so code
// that leaves early (an error returned with TRY, an exception) still does
// not return while one of its tasks runs: what the tasks reference stays
// alive for as long as they do.
//
//   TaskGroup fetches(pool);
//   for (const BoardRow& board : boards)
//     fetches.post([&, board] { mailbox.put(fetch(board)); });
//   ... take results; any return waits for the rest ...
//
// Waiting runs the group's tasks that no thread has taken yet on the
// waiting thread itself, so an owner that runs on a thread of the same
// pool never waits for a thread that only it could free.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/run/thread_pool.h"

namespace marrowin {

class TaskGroup {
 public:
  explicit TaskGroup(ThreadPool& pool);
  ~TaskGroup() { wait(); }
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;

  // The task must not throw (see ThreadPool). Throws what the pool's post
  // throws, and then keeps nothing of the task.
  void post(std::function<void()> task);

  // Returns when every task posted so far has finished.
  void wait();

 private:
  // Shared with the pool's queue, where a turn of the group may still wait
  // after the group is gone.
  struct Tasks {
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::function<void()>> waiting;  // posted, not yet taken
    std::size_t unfinished = 0;                 // waiting or running

    // Runs the oldest waiting task; false when none waits.
    bool run_one();
  };

  ThreadPool& pool_;
  std::shared_ptr<Tasks> tasks_;
};

}  // namespace marrowin
