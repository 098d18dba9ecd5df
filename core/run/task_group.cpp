#include "core/run/task_group.h"

#include <utility>

namespace marrowin {

TaskGroup::TaskGroup(ThreadPool& pool) : pool_(pool), tasks_(std::make_shared<Tasks>()) {}

bool TaskGroup::Tasks::run_one() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex);
    if (waiting.empty())
      return false;
    task = std::move(waiting.front());
    waiting.pop_front();
  }
  task();
  // What the task captured goes before its owner may return.
  task = nullptr;
  std::lock_guard lock(mutex);
  if (--unfinished == 0)
    finished.notify_all();
  return true;
}

void TaskGroup::post(std::function<void()> task) {
  {
    std::lock_guard lock(tasks_->mutex);
    tasks_->waiting.push_back(std::move(task));
    ++tasks_->unfinished;
  }
  // Each turn runs whichever of the group's tasks waits longest, or nothing
  // when the owner has run them all while waiting.
  try {
    pool_.post([tasks = tasks_] { tasks->run_one(); });
  } catch (...) {
    // The pool throws only when it has no thread, so none took the task:
    // it is still the newest waiting.
    std::lock_guard lock(tasks_->mutex);
    tasks_->waiting.pop_back();
    --tasks_->unfinished;
    throw;
  }
}

void TaskGroup::wait() {
  while (tasks_->run_one()) {
  }
  std::unique_lock lock(tasks_->mutex);
  tasks_->finished.wait(lock, [this] { return tasks_->unfinished == 0; });
}

}  // namespace marrowin
