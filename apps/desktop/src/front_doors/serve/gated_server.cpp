#include "apps/desktop/src/front_doors/serve/gated_server.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

#include "apps/desktop/src/front_doors/serve/request_guard.h"

namespace marrowin {

OutgoingResponse failure_answer() {
  OutgoingResponse response{.status = 500};
  response.set_header("Content-Type", "text/plain; charset=utf-8");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("Cache-Control", "no-store");
  response.body = "The server could not answer this request.";
  return response;
}

GatedServer::GatedServer(GateLimits limits, std::size_t workers)
    : limits_(limits), worker_count_(workers) {}

GatedServer::~GatedServer() {
  stop();
}

Result<int, std::string> GatedServer::listen(int port, std::string token) {
  auto listener = TRY(ListeningSocket::on_loopback(port));
  const int bound = listener.port();
  auto judge = [site = LoopbackSite{bound}, token = std::move(token)](const IncomingRequest& head) {
    return check_request(facts_of(head), site, token);
  };
  auto gate = TRY(RequestGate::create(
      std::move(listener), limits_,
      [this](IncomingRequest request, Responder responder) {
        hand_on(std::move(request), std::move(responder));
      },
      std::move(judge)));
  std::lock_guard lock(mutex_);
  gate_ = std::move(gate);
  if (stopped_)
    gate_->finish();
  return bound;
}

Result<void, std::string> GatedServer::run(Handler handler) {
  if (!gate_)
    return Err{std::string("the server is not listening")};
  handler_ = std::move(handler);
  workers_ = std::make_unique<ThreadPool>(worker_count_);
  auto outcome = gate_->run();
  // A gate that finished has seen every request it handed on answered; one
  // that failed drops the answers still to come. The pool's end waits for
  // the handlers either way.
  workers_.reset();
  return outcome;
}

// Also once the stop has begun: the gate hands on only requests that had
// begun by then, and those are answered, by a handler that knows the server
// is stopping.
void GatedServer::hand_on(IncomingRequest request, Responder responder) {
  workers_->post([this, request = std::move(request), responder]() mutable {
    answer_guarded(std::move(request), responder);
  });
}

// An exception that left a worker's task would end the program, and with it
// every other request; the one request that met it is answered instead, if
// nothing answered it before the throw.
void GatedServer::answer_guarded(IncomingRequest request, const Responder& responder) {
  const std::string what = request.method + " " + std::string(request.path());
  try {
    handler_(std::move(request), responder);
    return;
  } catch (const std::exception& e) {
    spdlog::error("answering {} threw: {}", what, e.what());
  } catch (...) {
    spdlog::error("answering {} threw an object that is not an exception", what);
  }
  responder.answer(failure_answer());
}

// The gate finishes rather than stops: it keeps running until the requests
// it has handed on, and those whose head has arrived, are answered, so that
// a request that arrived just before the stop is answered, say by a server
// that is stopping, instead of finding its connection closed.
void GatedServer::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  if (gate_)
    gate_->finish();
}

}  // namespace marrowin
