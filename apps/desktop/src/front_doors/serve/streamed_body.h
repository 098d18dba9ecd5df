// The body of an answer that has no end of its own, such as a page's stream
// of events. The code that produces it and the server that writes it share
// it: the producer pushes bytes from any thread, and the server takes them
// whenever it is told that some are ready, until either side closes it (the
// producer when it has no more, the server when the peer has gone).
//
//   auto body = std::make_shared<StreamedBody>();
//   response.stream = body;                          // the server writes it
//   if (!body->push("event: ...\n\n")) forget(body);  // the page has gone
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace marrowin {

class StreamedBody {
 public:
  // Queues bytes for the server; false once the body is closed.
  bool push(std::string_view bytes);
  // Ends the body, from either side.
  void close();
  bool is_open() const;

  // The server's side: `ready` runs after every push and at the close, on
  // the thread that pushed or closed, so it must only wake the server.
  void notify_with(std::function<void()> ready);

  struct Taken {
    std::string bytes;  // everything pushed since the last take
    bool closed;
  };
  Taken take();

 private:
  void notify();

  mutable std::mutex mutex_;
  std::string pending_;
  bool closed_ = false;
  std::function<void()> ready_;
};

}  // namespace marrowin
