// The loopback HTTP server of `marrowin serve`: cpp-httplib's routing and
// answers, with connections held by a RequestGate until their request has
// fully arrived, so that slow or idle connections hold no worker thread.
//
//   GatedServer server(GateLimits{}, 32);
//   server.Post("/bridge/invoke", handler);
//   server.bind_to_any_port("127.0.0.1");
//   server.listen_after_bind();  // until stop(); then the workers are joined
#pragma once

#include <httplib.h>

#include <cstddef>
#include <memory>

#include "apps/desktop/src/front_doors/serve/request_gate.h"

namespace marrowin {

class GatedServer : public httplib::Server {
 public:
  // `workers` threads answer arrived requests; event streams hold one each
  // for as long as a page listens.
  GatedServer(GateLimits limits, std::size_t workers);
  ~GatedServer() override;

  // Bind as httplib does, then listen with a backlog of SOMAXCONN instead of
  // its 5: otherwise a burst of connections waits seconds for the clients'
  // connection retries before the gate ever sees it.
  bool bind_to_port(const std::string& host, int port);
  int bind_to_any_port(const std::string& host);

 private:
  // httplib's listening loop hands every accepted connection here.
  bool process_and_close_socket(socket_t socket) override;
  // On a worker: answers one request, then gives a kept-alive connection
  // back to the gate.
  void answer(ArrivedRequest request);
  // Closes what waits and joins the workers; run when listening ends.
  void shut_down();
  void widen_backlog();

  std::unique_ptr<httplib::ThreadPool> workers_;
  std::unique_ptr<RequestGate> gate_;
};

}  // namespace marrowin
