// The bridge calls that serve has taken and not yet answered. A stop asks
// every command to end, and the server closes once each call in flight has
// answered: the page, or the script, that made a call which the stop ended
// is told so (a scan, for one, says which boards it finished) instead of
// finding the connection gone.
//
//   calls.enter();
//   bridge.invoke(call, [&](CommandAnswer answer) { respond(answer); calls.leave(); });
//   ...
//   calls.when_none([&] { server.stop(); });  // now, or when the last call leaves
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>

namespace marrowin {

class CallsInFlight {
 public:
  void enter();
  // Runs what when_none() left, on this thread, when this call was the last.
  void leave();
  // Runs `then` once: at once when no call is in flight, or when the last
  // one leaves. A later `then` replaces one still waiting.
  void when_none(std::function<void()> then);

 private:
  std::mutex mutex_;
  std::size_t count_ = 0;
  std::function<void()> then_;
};

}  // namespace marrowin
