#include "core/run/thread_pool.h"

#include <algorithm>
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

void ThreadPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
    // A thread already waiting takes the task; otherwise one more starts
    // while the pool is below its most.
    if (idle_ < queue_.size() && threads_.size() < most_threads_)
      threads_.emplace_back([this] { work(); });
  }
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
