#include "apps/desktop/src/front_doors/serve/calls_in_flight.h"

#include <utility>

namespace marrowin {

bool CallsInFlight::enter() {
  std::lock_guard lock(mutex_);
  if (closed_)
    return false;
  ++count_;
  return true;
}

void CallsInFlight::leave() {
  std::function<void()> then;
  {
    std::lock_guard lock(mutex_);
    if (--count_ > 0)
      return;
    // Under the lock: a waiter may destroy this object as soon as it holds
    // the lock again.
    none_left_.notify_all();
    if (!then_)
      return;
    then = std::exchange(then_, nullptr);
  }
  // Outside the lock and touching nothing of this object afterwards: what
  // runs may end serving, and with it this object.
  then();
}

void CallsInFlight::close(std::function<void()> then) {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    if (count_ > 0) {
      then_ = std::move(then);
      return;
    }
  }
  then();
}

void CallsInFlight::close_and_wait() {
  std::unique_lock lock(mutex_);
  closed_ = true;
  none_left_.wait(lock, [this] { return count_ == 0; });
}

}  // namespace marrowin
