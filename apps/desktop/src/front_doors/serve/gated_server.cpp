#include "apps/desktop/src/front_doors/serve/gated_server.h"

#include <utility>

namespace marrowin {

GatedServer::GatedServer(GateLimits limits, std::size_t workers)
    : limits_(limits), worker_count_(workers) {}

GatedServer::~GatedServer() {
  stop();
}

Result<int, std::string> GatedServer::listen(int port) {
  auto listener = TRY(ListeningSocket::on_loopback(port));
  const int bound = listener.port();
  auto gate = TRY(RequestGate::create(
      std::move(listener), limits_, [this](IncomingRequest request, Responder responder) {
        workers_->post([this, request = std::move(request), responder]() mutable {
          handler_(std::move(request), responder);
        });
      }));
  std::lock_guard lock(mutex_);
  if (stopped_)
    gate->stop();
  gate_ = std::move(gate);
  return bound;
}

Result<void, std::string> GatedServer::run(Handler handler) {
  if (!gate_)
    return Err{std::string("the server is not listening")};
  handler_ = std::move(handler);
  workers_ = std::make_unique<ThreadPool>(worker_count_);
  auto outcome = gate_->run();
  // Requests already handed on are answered into a gate that has stopped,
  // which drops the answers; the pool's end waits for them.
  workers_.reset();
  return outcome;
}

void GatedServer::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  if (gate_)
    gate_->stop();
}

}  // namespace marrowin
