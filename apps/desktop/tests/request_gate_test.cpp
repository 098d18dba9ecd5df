// The gate that holds connections until their whole request has arrived.
#include "apps/desktop/src/front_doors/serve/request_gate.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// The client's end of a connection whose server end the gate holds.
class Peer {
 public:
  explicit Peer(RequestGate& gate) {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    client_ = ends[0];
    gate.admit(ends[1]);
  }
  ~Peer() { ::close(client_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  void send(const std::string& bytes) const {
    ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }

  // Whether the gate ended the connection within a moment.
  bool closed_by_gate() const {
    pollfd ready{.fd = client_, .events = POLLIN};
    if (::poll(&ready, 1, 2000) != 1)
      return false;
    char byte;
    return ::recv(client_, &byte, 1, MSG_DONTWAIT) == 0;
  }

  bool still_open() const {
    pollfd ready{.fd = client_, .events = POLLIN};
    return ::poll(&ready, 1, 200) == 0;
  }

 private:
  int client_ = -1;
};

// Collects what the gate hands on.
class Arrivals {
 public:
  void take(ArrivedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request.bytes));
    ::close(request.socket);
    changed_.notify_all();
  }

  std::vector<std::string> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return requests_.size() >= count; });
    return requests_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> requests_;
};

std::string post_head(std::size_t body_length) {
  return "POST /bridge/invoke HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
         std::to_string(body_length) + "\r\n\r\n";
}

// Bodies still arriving hold memory; together they stay within the budget,
// the connection that has waited longest giving way, and the others still
// arrive whole.
TEST(RequestGate, WaitingConnectionsTogetherHoldNoMoreThanTheByteBudget) {
  Arrivals arrivals;
  RequestGate gate(GateLimits{.max_body_bytes = 1000, .max_waiting_bytes = 2500},
                   [&](ArrivedRequest request) { arrivals.take(std::move(request)); });
  const std::string part(900, 'x');

  Peer first(gate);
  first.send(post_head(1000) + part);
  ASSERT_TRUE(first.still_open());
  Peer second(gate);
  second.send(post_head(1000) + part);
  ASSERT_TRUE(second.still_open());
  EXPECT_TRUE(first.still_open());

  Peer third(gate);
  third.send(post_head(1000) + part);
  EXPECT_TRUE(first.closed_by_gate());
  EXPECT_TRUE(third.still_open());

  second.send(std::string(100, 'y'));
  third.send(std::string(100, 'z'));
  const auto requests = arrivals.wait_for(2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], post_head(1000) + part + std::string(100, 'y'));
  EXPECT_EQ(requests[1], post_head(1000) + part + std::string(100, 'z'));
}

}  // namespace
}  // namespace marrowin
