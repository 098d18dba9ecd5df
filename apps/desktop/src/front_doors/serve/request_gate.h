// Connections wait here, without a thread of their own, until a whole HTTP
// request has arrived; only then does a worker take them.
//
// A server with one thread per connection can be stopped by a few dozen
// local connections that send their headers a line at a time, or send
// nothing: each holds a thread for as long as bytes trickle in. The gate
// reads every waiting connection from one thread as bytes arrive, gives
// each request a deadline, and holds a bounded number of connections and of
// bytes, dropping the connection that has waited longest when more arrive.
//
//   RequestGate gate(limits, [&](ArrivedRequest request) { workers.enqueue(...); });
//   gate.admit(accepted_socket);                     // from the listening thread
//   gate.admit(socket, std::move(pipelined_bytes));  // after a kept-alive answer
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace marrowin {

// A connection whose request head and body have fully arrived, with the
// bytes read so far (the request and anything sent after it).
struct ArrivedRequest {
  int socket;
  std::string bytes;
};

struct GateLimits {
  // From the moment a connection starts waiting (accepted, or done with its
  // previous request) until its whole request has arrived.
  std::chrono::milliseconds request_deadline{10'000};
  std::size_t max_waiting = 256;
  std::size_t max_head_bytes = 64 * 1024;
  std::size_t max_body_bytes = 16 * 1024 * 1024;
  // What all waiting connections may hold together: a few requests of the
  // largest size, so that many of them cannot take the machine's memory.
  std::size_t max_waiting_bytes = 64 * 1024 * 1024;
};

class RequestGate {
 public:
  // `arrived` runs on the gate's thread and must hand the connection on at
  // once; it owns the socket from then on.
  RequestGate(GateLimits limits, std::function<void(ArrivedRequest)> arrived);
  ~RequestGate();
  RequestGate(const RequestGate&) = delete;
  RequestGate& operator=(const RequestGate&) = delete;

  // Takes the socket (and bytes already read from it) into the gate. Safe
  // from any thread; after stop() the socket is closed at once.
  void admit(int socket, std::string buffered = {});

  // Closes every waiting connection and ends the gate's thread.
  void stop();

 private:
  class Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace marrowin
