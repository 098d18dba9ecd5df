#include "core/run/thread_pool.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace marrowin {

ThreadPool::ThreadPool(std::size_t most_threads)
    : most_threads_(std::max<std::size_t>(1, most_threads)) {}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  // A task still running may post another, which may start a thread: join
  // until none is left.
  while (true) {
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(mutex_);
      joining.swap(threads_);
    }
    if (joining.empty())
      return;
    for (std::thread& thread : joining)
      thread.join();
  }
}

bool ThreadPool::queue_unless_thread_wanted(std::function<void()>& task) {
  std::lock_guard lock(mutex_);
  // A thread already waiting takes the task; otherwise one more is wanted
  // while the pool is below its most.
  if (idle_ <= queue_.size() && threads_.size() < most_threads_)
    return false;
  queue_.push_back(std::move(task));
  work_ready_.notify_one();
  return true;
}

void ThreadPool::post(std::function<void()> task) {
  if (queue_unless_thread_wanted(task))
    return;
  // Starting a thread takes a while: the running threads go on meanwhile,
  // and another start waits its turn, then decides afresh.
  std::lock_guard start_one_at_a_time(starting_);
  if (queue_unless_thread_wanted(task))
    return;
  std::optional<std::thread> started;
  try {
    started.emplace([this] { work(); });
  } catch (const std::system_error&) {
    std::lock_guard lock(mutex_);
    if (threads_.empty())
      throw;
  }
  std::lock_guard lock(mutex_);
  if (started)
    threads_.push_back(std::move(*started));
  queue_.push_back(std::move(task));
  work_ready_.notify_one();
}

std::size_t ThreadPool::started_threads() {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void ThreadPool::work() noexcept {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    // Stopping still drains the queue: every posted task runs.
    if (queue_.empty())
      return;
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace marrowin
