// The bridge calls that serve has taken and not yet answered. A stop asks
// every command to end, and the server closes once each call in flight has
// answered: the page, or the script, that made a call which the stop ended
// is told so (a scan, for one, says which boards it finished) instead of
// finding the connection gone. Once the stop has begun no call is taken in,
// so that calls arriving without pause cannot hold the server open, and no
// call can start after the server has closed and answer into a session that
// is gone.
//
//   if (!calls.enter())
//     return refuse();  // the stop has begun
//   bridge.invoke(call, [&](CommandAnswer answer) {
//     const CallsInFlight::Leaving leaving(calls);
//     respond(answer);
//   });
//   ...
//   calls.close([&] { server.stop(); });  // now, or when the last call leaves
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace marrowin {

class CallsInFlight {
 public:
  // Takes a call in; false once close() has begun, and the call must then
  // not run.
  [[nodiscard]] bool enter();
  // Runs what close() left, on this thread, when this call was the last.
  void leave();
  // Leaves when it goes out of scope, however the scope is left: a call
  // whose answer throws as it is sent is over all the same, and the stop,
  // which waits for it, must not wait forever.
  class Leaving {
   public:
    explicit Leaving(CallsInFlight& calls) : calls_(calls) {}
    ~Leaving() { calls_.leave(); }
    Leaving(const Leaving&) = delete;
    Leaving& operator=(const Leaving&) = delete;

   private:
    CallsInFlight& calls_;
  };
  // Takes no call in from now on and runs `then` once no call is in flight:
  // at once, or when the last one leaves. A later `then` replaces one still
  // waiting.
  void close(std::function<void()> then);
  // Closes, if close() has not, and waits until every call taken in has
  // left.
  void close_and_wait();

 private:
  std::mutex mutex_;
  std::condition_variable none_left_;
  std::size_t count_ = 0;
  bool closed_ = false;
  std::function<void()> then_;
};

}  // namespace marrowin
