// The gate that holds every connection of the loopback server: it waits for
// whole requests, writes answers and streams, and ends what takes too long.
#include "apps/desktop/src/front_doors/serve/request_gate.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// A gate on a free port, serving on a thread of its own while it lives.
class RunningGate {
 public:
  RunningGate(GateLimits limits, RequestGate::Arrived arrived) {
    auto listener = ListeningSocket::on_loopback(0);
    EXPECT_TRUE(listener.has_value());
    port_ = listener->port();
    auto gate = RequestGate::create(std::move(*listener), limits, std::move(arrived));
    EXPECT_TRUE(gate.has_value());
    gate_ = std::move(*gate);
    thread_ = std::thread([this] { EXPECT_TRUE(gate_->run().has_value()); });
  }
  ~RunningGate() {
    gate_->stop();
    thread_.join();
  }

  int port() const { return port_; }

 private:
  int port_ = 0;
  std::unique_ptr<RequestGate> gate_;
  std::thread thread_;
};

// The client's end of a connection to the gate.
class Peer {
 public:
  explicit Peer(int port, int receive_buffer = 0) {
    client_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receive_buffer > 0)
      ::setsockopt(client_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(client_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  ~Peer() { ::close(client_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  void send(const std::string& bytes) const {
    ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }

  // What arrives until `expected` bytes have, the gate ends the connection,
  // or nothing more comes for a while.
  std::string receive(std::size_t expected = SIZE_MAX) {
    std::string bytes;
    char chunk[65536];
    while (bytes.size() < expected) {
      pollfd ready{.fd = client_, .events = POLLIN};
      if (::poll(&ready, 1, 2000) != 1)
        break;
      const ssize_t got = ::recv(client_, chunk, sizeof chunk, 0);
      if (got <= 0) {
        ended_ = true;
        break;
      }
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
  }

  // Whether the gate ended the connection within a moment.
  bool closed_by_gate() {
    receive();
    return ended_;
  }

  bool still_open() const {
    pollfd ready{.fd = client_, .events = POLLIN};
    return ::poll(&ready, 1, 200) == 0;
  }

 private:
  int client_ = -1;
  bool ended_ = false;
};

// Collects what the gate hands on.
class Arrivals {
 public:
  void take(IncomingRequest request, Responder responder) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    responders_.push_back(std::move(responder));
    changed_.notify_all();
  }

  std::vector<IncomingRequest> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return requests_.size() >= count; });
    return requests_;
  }

  Responder responder(std::size_t index) {
    std::lock_guard lock(mutex_);
    return responders_.at(index);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<IncomingRequest> requests_;
  std::vector<Responder> responders_;
};

std::string post_head(std::size_t body_length) {
  return "POST /bridge/invoke HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
         std::to_string(body_length) + "\r\n\r\n";
}

OutgoingResponse answer_of(std::string body) {
  return OutgoingResponse{.status = 200, .headers = {}, .body = std::move(body), .stream = {}};
}

// Bodies still arriving hold memory; together they stay within the budget,
// the connection that has waited longest giving way, and the others still
// arrive whole.
TEST(RequestGate, WaitingConnectionsTogetherHoldNoMoreThanTheByteBudget) {
  Arrivals arrivals;
  RunningGate gate(GateLimits{.request = {.max_body_bytes = 1000}, .max_waiting_bytes = 2500},
                   [&](IncomingRequest request, Responder responder) {
                     arrivals.take(std::move(request), std::move(responder));
                   });
  const std::string part(900, 'x');

  Peer first(gate.port());
  first.send(post_head(1000) + part);
  ASSERT_TRUE(first.still_open());
  Peer second(gate.port());
  second.send(post_head(1000) + part);
  ASSERT_TRUE(second.still_open());
  EXPECT_TRUE(first.still_open());

  Peer third(gate.port());
  third.send(post_head(1000) + part);
  EXPECT_TRUE(first.closed_by_gate());
  EXPECT_TRUE(third.still_open());

  second.send(std::string(100, 'y'));
  third.send(std::string(100, 'z'));
  const auto requests = arrivals.wait_for(2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, part + std::string(100, 'y'));
  EXPECT_EQ(requests[1].body, part + std::string(100, 'z'));
}

// Requests sent together are answered one after the other on their
// connection; only a request's first answer counts, a HEAD gets the head
// alone, and "Connection: close" ends the connection after its answer.
TEST(RequestGate, AnswersTheRequestsOfAConnectionInTurn) {
  RunningGate gate(GateLimits{}, [](IncomingRequest request, Responder responder) {
    responder.answer(answer_of(request.target));
    responder.answer(answer_of("a second answer"));
  });
  Peer peer(gate.port());
  peer.send(
      "GET /one HTTP/1.1\r\nHost: a\r\n\r\n"
      "HEAD /two HTTP/1.1\r\nHost: a\r\n\r\n"
      "GET /three HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(peer.receive(),
            "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n/one"
            "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n"
            "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\n/three");
  EXPECT_TRUE(peer.closed_by_gate());
}

TEST(RequestGate, RefusesBytesThatMakeNoRequestAndCloses) {
  RunningGate gate(GateLimits{}, [](IncomingRequest, Responder) { ADD_FAILURE(); });
  Peer peer(gate.port());
  peer.send("GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n");
  EXPECT_EQ(peer.receive(),
            "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(peer.closed_by_gate());
}

// A streamed body leaves a chunk at a time as its producer pushes it; a peer
// that leaves closes it for the producer, and a producer that ends it ends
// the connection.
TEST(RequestGate, StreamsABodyForAsLongAsBothSidesStay) {
  Arrivals arrivals;
  RunningGate gate(GateLimits{}, [&](IncomingRequest request, Responder responder) {
    arrivals.take(std::move(request), std::move(responder));
  });
  constexpr std::string_view head =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";

  auto leaving = std::make_shared<StreamedBody>();
  auto ending = std::make_shared<StreamedBody>();
  {
    Peer peer(gate.port());
    peer.send("GET /events HTTP/1.1\r\nHost: a\r\n\r\n");
    arrivals.wait_for(1);
    ASSERT_TRUE(leaving->push("early "));
    arrivals.responder(0).answer(
        OutgoingResponse{.status = 200, .headers = {}, .body = {}, .stream = leaving});
    EXPECT_EQ(peer.receive(head.size() + 11), std::string(head) + "6\r\nearly \r\n");
    ASSERT_TRUE(leaving->push("event"));
    EXPECT_EQ(peer.receive(10), "5\r\nevent\r\n");
  }
  for (int i = 0; i < 100 && leaving->is_open(); ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(leaving->push("nobody listens"));

  Peer peer(gate.port());
  peer.send("GET /events HTTP/1.1\r\nHost: a\r\n\r\n");
  arrivals.wait_for(2);
  arrivals.responder(1).answer(
      OutgoingResponse{.status = 200, .headers = {}, .body = {}, .stream = ending});
  EXPECT_EQ(peer.receive(head.size()), head);
  ending->close();
  EXPECT_EQ(peer.receive(), "0\r\n\r\n");
  EXPECT_TRUE(peer.closed_by_gate());
}

// A request that does not arrive in time, and an answer that its peer does
// not take, end their connections.
TEST(RequestGate, EndsConnectionsThatKeepTheGateWaiting) {
  const std::string large(32 * 1024 * 1024, 'x');
  RunningGate gate(
      GateLimits{.request_deadline = 200ms, .write_stall_limit = 200ms},
      [&](IncomingRequest, Responder responder) { responder.answer(answer_of(large)); });
  Peer idle(gate.port());
  idle.send("GET / HTTP/1.1\r\n");
  Peer not_reading(gate.port(), 4096);
  not_reading.send("GET / HTTP/1.1\r\nHost: a\r\n\r\n");
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(idle.closed_by_gate());
  EXPECT_LT(not_reading.receive().size(), large.size());
}

TEST(RequestGate, ASwitchedOffGateReturnsAtOnce) {
  auto listener = ListeningSocket::on_loopback(0);
  ASSERT_TRUE(listener.has_value());
  auto gate =
      RequestGate::create(std::move(*listener), GateLimits{}, [](IncomingRequest, Responder) {});
  ASSERT_TRUE(gate.has_value());
  (*gate)->stop();
  EXPECT_TRUE((*gate)->run().has_value());
}

}  // namespace
}  // namespace marrowin
