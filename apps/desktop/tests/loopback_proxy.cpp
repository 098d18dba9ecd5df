#include "apps/desktop/tests/loopback_proxy.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace marrowin::testing {
namespace {

constexpr std::string_view kEndOfHead = "\r\n\r\n";
constexpr std::string_view kTunnelOpen = "HTTP/1.1 200 Connection established\r\n\r\n";
constexpr std::string_view kNotForwarded =
    "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kTunnelPrefix = "CONNECT 127.0.0.1:";

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Sends without SIGPIPE, which would end the test, when the peer has gone.
bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Waits until one of `fds` can be read: its index, or none once the proxy
// shuts down.
template <std::size_t N>
std::optional<std::size_t> wait_readable(const std::array<int, N>& fds, int shutting_down) {
  std::array<pollfd, N + 1> polled{};
  for (std::size_t index = 0; index < N; ++index)
    polled[index] = {fds[index], POLLIN, 0};
  polled[N] = {shutting_down, POLLIN, 0};
  while (::poll(polled.data(), polled.size(), -1) < 0) {
    if (errno != EINTR)
      return std::nullopt;
  }
  for (std::size_t index = 0; index < N; ++index) {
    if (polled[N].revents == 0 && polled[index].revents != 0)
      return index;
  }
  return std::nullopt;
}

// The head of the request on `client`, or none when it ends first.
std::optional<std::string> read_head(int client, int shutting_down) {
  std::string received;
  std::array<char, 4096> buffer;
  while (received.find(kEndOfHead) == std::string::npos) {
    if (!wait_readable(std::array{client}, shutting_down))
      return std::nullopt;
    const ssize_t got = ::recv(client, buffer.data(), buffer.size(), 0);
    if (got <= 0)
      return std::nullopt;
    received.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return received.substr(0, received.find(kEndOfHead) + kEndOfHead.size());
}

// The loopback port that a CONNECT head asks for.
std::optional<std::uint16_t> tunnel_port(std::string_view head) {
  if (!head.starts_with(kTunnelPrefix))
    return std::nullopt;
  head.remove_prefix(kTunnelPrefix.size());
  std::uint16_t port = 0;
  const char* const head_end = head.data() + head.size();
  const auto [port_end, error] = std::from_chars(head.data(), head_end, port);
  if (error != std::errc() || port_end == head_end || *port_end != ' ')
    return std::nullopt;
  return port;
}

UniqueFd connect_to_loopback(std::uint16_t port) {
  UniqueFd server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_in address = loopback(port);
  if (server &&
      ::connect(server.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    server.reset();
  return server;
}

// Copies bytes both ways until either side ends or the proxy shuts down.
void relay(int client, int server, int shutting_down) {
  const std::array ends{client, server};
  std::array<char, 16384> buffer;
  while (const auto readable = wait_readable(ends, shutting_down)) {
    const ssize_t got = ::recv(ends[*readable], buffer.data(), buffer.size(), 0);
    if (got <= 0 ||
        !send_all(ends[1 - *readable], {buffer.data(), static_cast<std::size_t>(got)})) {
      return;
    }
  }
}

}  // namespace

LoopbackProxy::LoopbackProxy()
    : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
      shutting_down_(::eventfd(0, EFD_CLOEXEC)) {
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (!listener_ || !shutting_down_ ||
      ::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_.get(), 16) != 0 ||
      ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("the loopback proxy cannot listen");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread(&LoopbackProxy::accept_connections, this);
}

LoopbackProxy::~LoopbackProxy() {
  (void)::eventfd_write(shutting_down_.get(), 1);
  acceptor_.join();
  // The acceptor has ended, so no connection is added meanwhile.
  for (std::thread& connection : connections_)
    connection.join();
}

std::string LoopbackProxy::url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackProxy::heads() const {
  std::lock_guard lock(mutex_);
  return heads_;
}

void LoopbackProxy::accept_connections() {
  while (wait_readable(std::array{listener_.get()}, shutting_down_.get())) {
    UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client)
      continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back(&LoopbackProxy::serve, this, std::move(client));
  }
}

void LoopbackProxy::serve(UniqueFd client) {
  const auto head = read_head(client.get(), shutting_down_.get());
  if (!head)
    return;
  {
    std::lock_guard lock(mutex_);
    heads_.push_back(*head);
  }
  const auto port = tunnel_port(*head);
  const UniqueFd server = port ? connect_to_loopback(*port) : UniqueFd();
  if (!server) {
    (void)send_all(client.get(), kNotForwarded);
    return;
  }
  if (send_all(client.get(), kTunnelOpen))
    relay(client.get(), server.get(), shutting_down_.get());
}

}  // namespace marrowin::testing
