#include "apps/desktop/src/front_doors/serve/calls_in_flight.h"

#include <utility>

namespace marrowin {

void CallsInFlight::enter() {
  std::lock_guard lock(mutex_);
  ++count_;
}

void CallsInFlight::leave() {
  std::function<void()> then;
  {
    std::lock_guard lock(mutex_);
    if (--count_ > 0 || !then_)
      return;
    then = std::exchange(then_, nullptr);
  }
  // Outside the lock and touching nothing of this object afterwards: what
  // runs may end serving, and with it this object.
  then();
}

void CallsInFlight::when_none(std::function<void()> then) {
  {
    std::lock_guard lock(mutex_);
    if (count_ > 0) {
      then_ = std::move(then);
      return;
    }
  }
  then();
}

}  // namespace marrowin
