#include "core/run/task_group.h"

#include <utility>

namespace marrowin {

void TaskGroup::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  pool_.post([this, task = std::move(task)]() mutable {
    task();
    // What the task captured goes before its owner may return.
    task = nullptr;
    // The owner may return as soon as the count reaches zero: nothing of the
    // group is touched once this lock is released.
    std::lock_guard lock(mutex_);
    if (--running_ == 0)
      finished_.notify_all();
  });
}

void TaskGroup::wait() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace marrowin
