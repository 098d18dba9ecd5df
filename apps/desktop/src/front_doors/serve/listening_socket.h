// A TCP socket listening on 127.0.0.1 only, non-blocking, closed with the
// object.
//
//   auto listener = TRY(ListeningSocket::on_loopback(0));  // any free port
//   std::printf("http://127.0.0.1:%d/\n", listener.port());
#pragma once

#include <string>

#include "core/base/result.h"
#include "core/base/unique_fd.h"

namespace marrowin {

class ListeningSocket {
 public:
  // `port` 0 takes any free port.
  [[nodiscard]] static Result<ListeningSocket, std::string> on_loopback(int port);

  int fd() const { return fd_.get(); }
  int port() const { return port_; }

 private:
  ListeningSocket(UniqueFd fd, int port) : fd_(std::move(fd)), port_(port) {}

  UniqueFd fd_;
  int port_;
};

}  // namespace marrowin
