#include "apps/desktop/src/front_doors/serve/gated_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace marrowin {
namespace {

// A request's answer is written within this, and a request the gate passed
// on reads whatever more it needs within it.
constexpr int kIoTimeoutMs = 5000;

bool wait_for(int socket, short events, int timeout_ms) {
  pollfd watched{.fd = socket, .events = events, .revents = 0};
  for (;;) {
    const int ready = ::poll(&watched, 1, timeout_ms);
    if (ready < 0 && errno == EINTR)
      continue;
    return ready > 0 && (watched.revents & (events | POLLHUP | POLLERR)) != 0;
  }
}

void address_of(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// The connection as httplib reads and writes it: first the bytes the gate
// already read, then the socket, each wait bounded.
class GatedStream final : public httplib::Stream {
 public:
  GatedStream(int socket, std::string buffered) : socket_(socket), buffered_(std::move(buffered)) {}

  // What the client sent after the request that was answered.
  std::string leftover() && { return buffered_.substr(consumed_); }

  bool is_readable() const override {
    return consumed_ < buffered_.size() || wait_for(socket_, POLLIN, kIoTimeoutMs);
  }

  // Writable, and not closed by the peer.
  bool is_writable() const override {
    if (!wait_for(socket_, POLLOUT, kIoTimeoutMs))
      return false;
    char byte = 0;
    const ssize_t peeked = ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
  }

  ssize_t read(char* out, size_t size) override {
    if (consumed_ < buffered_.size()) {
      const std::size_t count = std::min(size, buffered_.size() - consumed_);
      std::memcpy(out, buffered_.data() + consumed_, count);
      consumed_ += count;
      return static_cast<ssize_t>(count);
    }
    for (;;) {
      if (!wait_for(socket_, POLLIN, kIoTimeoutMs))
        return -1;
      const ssize_t got = ::recv(socket_, out, size, 0);
      if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return got;
    }
  }

  ssize_t write(const char* bytes, size_t size) override {
    for (;;) {
      if (!wait_for(socket_, POLLOUT, kIoTimeoutMs))
        return -1;
      const ssize_t sent = ::send(socket_, bytes, size, MSG_NOSIGNAL);
      if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return sent;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      address_of(address, ip, port);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      address_of(address, ip, port);
  }

  socket_t socket() const override { return socket_; }

 private:
  int socket_;
  std::string buffered_;
  std::size_t consumed_ = 0;
};

// Runs each task at once on the thread that enqueues it: httplib's
// listening loop then only hands its connections to the gate.
class HandOver final : public httplib::TaskQueue {
 public:
  explicit HandOver(std::function<void()> on_shutdown) : on_shutdown_(std::move(on_shutdown)) {}
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override { on_shutdown_(); }

 private:
  std::function<void()> on_shutdown_;
};

}  // namespace

GatedServer::GatedServer(GateLimits limits, std::size_t workers)
    : workers_(std::make_unique<httplib::ThreadPool>(workers)),
      gate_(std::make_unique<RequestGate>(limits, [this](ArrivedRequest request) {
        workers_->enqueue(
            [this, request = std::move(request)]() mutable { answer(std::move(request)); });
      })) {
  new_task_queue = [this] { return new HandOver([this] { shut_down(); }); };
}

GatedServer::~GatedServer() {
  shut_down();
}

bool GatedServer::bind_to_port(const std::string& host, int port) {
  if (!httplib::Server::bind_to_port(host, port))
    return false;
  widen_backlog();
  return true;
}

int GatedServer::bind_to_any_port(const std::string& host) {
  const int port = httplib::Server::bind_to_any_port(host);
  if (port > 0)
    widen_backlog();
  return port;
}

void GatedServer::widen_backlog() {
  // Listening again on a listening socket only changes its backlog.
  (void)::listen(svr_sock_, SOMAXCONN);
}

bool GatedServer::process_and_close_socket(socket_t socket) {
  // An answer leaves in two writes (head, then body); without this the
  // second waits for the peer's delayed acknowledgement of the first, some
  // 40 ms on every request of a kept-alive connection.
  const int on = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  gate_->admit(socket);
  return true;
}

void GatedServer::answer(ArrivedRequest request) {
  GatedStream stream(request.socket, std::move(request.bytes));
  bool connection_closed = false;
  const bool answered =
      process_request(stream, /*close_connection=*/false, connection_closed, nullptr);
  if (answered && !connection_closed && is_running()) {
    gate_->admit(request.socket, std::move(stream).leftover());
    return;
  }
  ::shutdown(request.socket, SHUT_RDWR);
  ::close(request.socket);
}

void GatedServer::shut_down() {
  if (!workers_)
    return;
  gate_->stop();
  workers_->shutdown();
  workers_.reset();
}

}  // namespace marrowin
