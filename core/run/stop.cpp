#include "core/run/stop.h"

#include <condition_variable>
#include <mutex>

namespace marrowin {

bool sleep_unless_stopped(std::chrono::nanoseconds duration, const std::stop_token& stop) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  // Nothing but the stop request or the time wakes it.
  (void)woken.wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

}  // namespace marrowin
