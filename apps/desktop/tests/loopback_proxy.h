// A loopback HTTP proxy for tests that show which requests go through the
// proxy the environment names, and what such a proxy gets to read.
//
// It listens on 127.0.0.1 at a free port and records the head of every
// request that reaches it. A CONNECT to a loopback port is tunnelled there,
// as a proxy tunnels to the host it is asked for; any other request is
// answered 502 without being forwarded.
//
//   LoopbackProxy proxy;
//   runner.set_env("https_proxy", proxy.url());
//   ... run a request ...
//   proxy.heads()  // {"CONNECT 127.0.0.1:40313 HTTP/1.1\r\nHost: ..."}
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/unique_fd.h"

namespace marrowin::testing {

class LoopbackProxy {
 public:
  LoopbackProxy();
  // Ends every connection, tunnels included.
  ~LoopbackProxy();
  LoopbackProxy(const LoopbackProxy&) = delete;
  LoopbackProxy& operator=(const LoopbackProxy&) = delete;

  // "http://127.0.0.1:{port}"
  std::string url() const;
  // The heads of the requests that reached it, request line first, in the
  // order they arrived.
  std::vector<std::string> heads() const;

 private:
  void accept_connections();
  void serve(UniqueFd client);

  UniqueFd listener_;
  // Readable once the proxy shuts down: every thread waits on it too.
  UniqueFd shutting_down_;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> heads_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace marrowin::testing
