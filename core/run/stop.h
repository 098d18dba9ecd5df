// Stopping work that waits. The application holds one std::stop_source and
// requests it when it closes; work that waits (a pacing pause, an HTTP
// transfer, a reminder's sleep) watches a std::stop_token and ends early.
//
//   if (!sleep_unless_stopped(wait, stop))
//     return Err{SourceError::stopped()};
//
//   LinkedStopSource scan_stop(app_stop);  // stops with the application,
//   scan_stop.request_stop();              // or on its own
#pragma once

#include <chrono>
#include <stop_token>

namespace marrowin {

// Sleeps for `duration`, or less when stop is requested meanwhile; false
// then (also when it was requested before the call).
bool sleep_unless_stopped(std::chrono::nanoseconds duration, const std::stop_token& stop);

// A stop source that is also requested when another is: work that one
// failure may stop alone still stops with everything else.
class LinkedStopSource {
 public:
  explicit LinkedStopSource(std::stop_token parent)
      : follow_parent_(std::move(parent), RequestStop{source_}) {}
  LinkedStopSource(const LinkedStopSource&) = delete;
  LinkedStopSource& operator=(const LinkedStopSource&) = delete;

  std::stop_token get_token() const noexcept { return source_.get_token(); }
  bool stop_requested() const noexcept { return source_.stop_requested(); }
  void request_stop() noexcept { source_.request_stop(); }

 private:
  struct RequestStop {
    std::stop_source& source;
    void operator()() const noexcept { source.request_stop(); }
  };

  // Before the callback, which may run at once when the parent has stopped.
  std::stop_source source_;
  std::stop_callback<RequestStop> follow_parent_;
};

}  // namespace marrowin
