// ThreadPool: a fixed most of threads that run posted tasks in the order
// they were posted.
//
// Threads start when work arrives, one more each time a task finds every
// running thread busy, up to the most; a program that posts nothing starts
// none. Destroying the pool runs every task already posted, then joins its
// threads, so nothing it started outlives it.
//
//   ThreadPool commands(4);
//   commands.post([&] { answer(run(command)); });
//
// A task must not throw: an exception escaping a task ends the program.
// Callers that may meet one catch it inside the task (the dispatcher turns
// it into an answer; run_on hands it to the waiting caller).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace marrowin {

class ThreadPool {
 public:
  explicit ThreadPool(std::size_t most_threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // When the thread the task needs cannot be started (the system is out of
  // threads or memory), the task waits for one the pool has; a pool that
  // has none throws std::system_error and keeps nothing of the task.
  void post(std::function<void()> task);

  // How many threads have started so far; for tests.
  std::size_t started_threads();

 private:
  // Queues the task and answers true, unless it would find no thread to
  // take it while the pool may still grow.
  bool queue_unless_thread_wanted(std::function<void()>& task);
  void work() noexcept;

  const std::size_t most_threads_;
  // Held while a thread starts, so that one start at a time decides on the
  // most; never held with `mutex_`, which the threads take for every task.
  std::mutex starting_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::deque<std::function<void()>> queue_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace marrowin
