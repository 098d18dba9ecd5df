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
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

#include "core/run/thread_pool.h"

namespace marrowin {

class TaskGroup {
 public:
  explicit TaskGroup(ThreadPool& pool) : pool_(pool) {}
  ~TaskGroup() { wait(); }
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;

  // The task must not throw (see ThreadPool).
  void post(std::function<void()> task);

  // Returns when every task posted so far has finished.
  void wait();

 private:
  ThreadPool& pool_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::size_t running_ = 0;
};

}  // namespace marrowin
