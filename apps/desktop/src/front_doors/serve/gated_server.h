// The loopback HTTP server of `marrowin serve`: a RequestGate holds every
// connection, and a few worker threads answer the requests it hands on. No
// connection holds a worker while it waits for its request, takes its
// answer or listens to events, and an answer leaves through its Responder
// whenever it is ready, so a handful of workers serve any number of them.
//
//   GatedServer server(GateLimits{}, 8);
//   const int port = TRY(server.listen(0, token));
//   TRY(server.run([&](IncomingRequest request, Responder responder) { ... }));  // until stop()
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "apps/desktop/src/front_doors/serve/request_gate.h"
#include "core/base/result.h"
#include "core/run/thread_pool.h"

namespace marrowin {

// What a peer is told when answering its request failed inside: nothing of
// what went wrong, which the log keeps.
OutgoingResponse failure_answer();

class GatedServer {
 public:
  // Runs on a worker; answers through the responder, then or later. One
  // that throws is logged and, unless it answered first, answered 500.
  using Handler = std::function<void(IncomingRequest, Responder)>;

  GatedServer(GateLimits limits, std::size_t workers);
  ~GatedServer();
  GatedServer(const GatedServer&) = delete;
  GatedServer& operator=(const GatedServer&) = delete;

  // Listens on 127.0.0.1 (`port` 0: any free port) and answers the port.
  // Requests that carry the session's `token`, to this server's host and
  // from its origin, are the ones the gate never lets others push out.
  [[nodiscard]] Result<int, std::string> listen(int port, std::string token);

  // Answers requests with `handler` until stop(), then closes every
  // connection and waits for the workers.
  [[nodiscard]] Result<void, std::string> run(Handler handler);

  // From any thread, at any time, also before listen() or run(): run()
  // returns soon, or at once. The requests already begun are answered
  // first: those the workers have been handed, and those whose head has
  // arrived, once their bodies are in (RequestGate::finish()). No other
  // request is taken.
  void stop();

 private:
  void hand_on(IncomingRequest request, Responder responder);
  void answer_guarded(IncomingRequest request, const Responder& responder);

  const GateLimits limits_;
  const std::size_t worker_count_;
  std::mutex mutex_;
  bool stopped_ = false;
  std::unique_ptr<RequestGate> gate_;
  // Set for the time of run().
  Handler handler_;
  std::unique_ptr<ThreadPool> workers_;
};

}  // namespace marrowin
