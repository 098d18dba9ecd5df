// Every connection of the loopback server, on one thread: the gate accepts
// them, waits for each whole request, hands it on, and writes the answers
// and event streams as the peers take them.
//
// A server with a thread per connection can be stopped by a few dozen local
// connections that send their headers a line at a time, or send nothing,
// or listen to events for as long as their page is open: each holds a
// thread. The gate reads every waiting connection as bytes arrive, a
// bounded amount at a time, and gives each request a deadline. It holds a
// bounded number of connections, and every byte they make it hold, reading
// or writing, counts against one budget, so that no peer, with or without
// the session's token, can make it grow. Under pressure, connections
// without the token give way; a request that carries it never gives way to
// them, and the gate judges each request by its head, before its body.
// Answers come back from any thread through the request's Responder; a
// streamed body is written whenever its producer pushes more.
//
//   auto listener = TRY(ListeningSocket::on_loopback(0));
//   auto gate = TRY(RequestGate::create(std::move(listener), limits,
//       [&](IncomingRequest request, Responder responder) { workers.post(...); },
//       [&](const IncomingRequest& head) { return check_request(facts_of(head), site, token); }));
//   TRY(gate->run());  // until gate->stop() from another thread
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "apps/desktop/src/front_doors/serve/incoming_request.h"
#include "apps/desktop/src/front_doors/serve/listening_socket.h"
#include "apps/desktop/src/front_doors/serve/outgoing_response.h"
#include "apps/desktop/src/front_doors/serve/request_guard.h"
#include "core/base/result.h"

namespace marrowin {

struct GateLimits {
  RequestLimits request;
  // From the moment a connection starts waiting (accepted, or done with its
  // previous request) until its whole request has arrived.
  std::chrono::milliseconds request_deadline{10'000};
  // A peer that takes none of an answer's bytes for this long is dropped.
  std::chrono::milliseconds write_stall_limit{10'000};
  // Connections waiting for a request: past this many, the tokenless one
  // that has waited longest is dropped, after reading what it has sent.
  // Whether it has sent part of a request or nothing does not count, so a
  // connection just accepted never gives way to older fragments.
  std::size_t max_waiting = 256;
  // Every connection, event streams included. At this many, a connection
  // that comes pushes out the tokenless one that has spent longest on what
  // it does: waiting for its request, or taking its answer, the slowest to
  // drain. With none such, the gate accepts no more until one ends. It also
  // stays below the number of descriptors the process may open.
  std::size_t max_connections = 1024;
  // Every byte the connections hold, by capacity: requests arriving,
  // requests being answered, answers leaving. A request that needs room
  // pushes out tokenless connections that hold request bytes (part of a
  // request, or requests sent ahead behind an answer), the one that has
  // waited longest first; a request with the token also pushes out
  // answers that tokenless peers have not taken. Without such room the
  // request waits, until its peer leaves; a request with the token that
  // waits is let in first once room is freed, pushing out tokenless bytes
  // taken meanwhile. A few requests of the largest size.
  std::size_t max_held_bytes = 64 * 1024 * 1024;
};

class GateOutbox;

// Answers one request, from any thread. Copies answer the same request:
// the first answer counts and later ones are dropped, as is an answer that
// comes after the peer left or the gate stopped.
class Responder {
 public:
  void answer(OutgoingResponse response) const;

 private:
  friend class RequestGate;
  Responder(std::shared_ptr<GateOutbox> outbox, std::uint64_t connection, std::uint64_t exchange)
      : outbox_(std::move(outbox)), connection_(connection), exchange_(exchange) {}

  std::shared_ptr<GateOutbox> outbox_;
  std::uint64_t connection_;
  std::uint64_t exchange_;  // which of the connection's requests
};

class RequestGate {
 public:
  // Runs on the gate's thread and must hand the request on at once.
  using Arrived = std::function<void(IncomingRequest, Responder)>;
  // Runs on the gate's thread once per request, as soon as its head has
  // arrived: whether it carries the session's token (Refusal::None), or
  // why not. A client that waits to be told before it sends its body is
  // refused then, rather than invited to send a body for nothing.
  using JudgeHead = std::function<Refusal(const IncomingRequest& head)>;

  [[nodiscard]] static Result<std::unique_ptr<RequestGate>, std::string> create(
      ListeningSocket listener, GateLimits limits, Arrived arrived, JudgeHead judge);
  ~RequestGate();
  RequestGate(const RequestGate&) = delete;
  RequestGate& operator=(const RequestGate&) = delete;

  // Serves on the calling thread until stop(); then every connection is
  // closed. Fails only when the system refuses to wait for the sockets.
  [[nodiscard]] Result<void, std::string> run();

  // From any thread, at any time: run() returns soon, or at once if it has
  // not started yet. Answers posted before still leave, as far as their
  // peers take them at once.
  void stop();

  // From any thread, at any time: a stop that lets the requests already
  // begun end first, so that a client whose request was under way is
  // answered rather than finding its connection closed. The gate takes no
  // connection or request from then on and closes the connections that
  // wait for one, but a request whose head has arrived is still read whole,
  // within its deadline, and handed on. run() returns once each request
  // handed on has been answered and no other is arriving; the rest then
  // end as after stop().
  void finish();

  // What the connections hold now, as the budget counts it; from any thread.
  std::size_t held_bytes() const;

 private:
  class Loop;
  explicit RequestGate(std::unique_ptr<Loop> loop);
  std::unique_ptr<Loop> loop_;
};

}  // namespace marrowin
