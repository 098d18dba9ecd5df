// The gate that holds every connection of the loopback server: it waits for
// whole requests, writes answers and streams, and ends what takes too long.
#include "apps/desktop/src/front_doors/serve/request_gate.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// The tests' session credential: a request carries the token when it has
// this field.
constexpr std::string_view kTokenField = "Authorization: Bearer the-token\r\n";

Refusal judge_by_token_field(const IncomingRequest& head) {
  return head.header("Authorization") == "Bearer the-token" ? Refusal::None : Refusal::MissingToken;
}

// A gate on a free port, serving on a thread of its own while it lives.
class RunningGate {
 public:
  RunningGate(GateLimits limits, RequestGate::Arrived arrived) {
    auto listener = ListeningSocket::on_loopback(0);
    EXPECT_TRUE(listener.has_value());
    port_ = listener->port();
    auto gate =
        RequestGate::create(std::move(*listener), limits, std::move(arrived), judge_by_token_field);
    EXPECT_TRUE(gate.has_value());
    gate_ = std::move(*gate);
    thread_ = std::thread([this] {
      EXPECT_TRUE(gate_->run().has_value());
      returned_ = true;
    });
  }
  ~RunningGate() {
    gate_->stop();
    thread_.join();
  }

  int port() const { return port_; }
  void finish() { gate_->finish(); }

  // Whether run() returns within a few seconds.
  bool comes_to_return() const {
    for (int i = 0; i < 500 && !returned_; ++i)
      std::this_thread::sleep_for(10ms);
    return returned_;
  }

  // Whether what the connections hold, as the gate counts it, comes to meet
  // `wanted` within a few seconds.
  bool comes_to_hold(const std::function<bool(std::size_t)>& wanted) const {
    for (int i = 0; i < 500; ++i) {
      if (wanted(gate_->held_bytes()))
        return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  std::size_t held_bytes() const { return gate_->held_bytes(); }

 private:
  int port_ = 0;
  std::unique_ptr<RequestGate> gate_;
  std::atomic<bool> returned_ = false;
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

  void send(const std::string& bytes) const { ASSERT_TRUE(offer(bytes)); }

  // Whether the bytes went out, which they no longer do once the gate has
  // ended the connection.
  bool offer(std::string_view bytes) const {
    return ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }

  // What arrives until `expected` bytes have, the gate ends the connection,
  // or nothing more comes for a while. An answer of a known size may wait
  // its turn for room behind others, which on a loaded machine can take
  // seconds, so it is waited for far longer than the quiet that ends a read
  // to the close.
  std::string receive(std::size_t expected = SIZE_MAX) {
    const int quiet_ms = expected == SIZE_MAX ? 2'000 : 30'000;
    std::string bytes;
    char chunk[65536];
    while (bytes.size() < expected) {
      pollfd ready{.fd = client_, .events = POLLIN};
      if (::poll(&ready, 1, quiet_ms) != 1)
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

  // What has arrived after a moment in which more could have.
  std::vector<IncomingRequest> after_a_moment() {
    std::this_thread::sleep_for(300ms);
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<IncomingRequest> requests_;
  std::vector<Responder> responders_;
};

std::string post_head(std::size_t body_length, std::string_view fields = "") {
  return "POST /bridge/invoke HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(fields) +
         "Content-Length: " + std::to_string(body_length) + "\r\n\r\n";
}

OutgoingResponse lasting_answer(std::string_view body) {
  return OutgoingResponse{.status = 200, .lasting_body = body};
}

OutgoingResponse answer_of(std::string body) {
  return OutgoingResponse{.status = 200, .headers = {}, .body = std::move(body), .stream = {}};
}

// Bodies still arriving hold memory; together they stay within the budget,
// the connection that has waited longest giving way, and the others still
// arrive whole.
TEST(RequestGate, WaitingConnectionsTogetherHoldNoMoreThanTheByteBudget) {
  Arrivals arrivals;
  RunningGate gate(GateLimits{.request = {.max_body_bytes = 1000}, .max_held_bytes = 2500},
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

// Every byte that a connection makes the gate keep counts, however large:
// a request in a worker's hands and an answer that its peer has not taken,
// but not a body that lives as long as the program. Once they have left, a
// kept-alive connection holds nothing.
TEST(RequestGate, CountsWhatAConnectionHoldsUntilItHasLeft) {
  static const std::string kLastingBody(2 << 20, 'l');
  const std::string request_body(1 << 20, 'r');
  Arrivals arrivals;
  RunningGate gate(GateLimits{}, [&](IncomingRequest request, Responder responder) {
    arrivals.take(std::move(request), std::move(responder));
  });
  struct Case {
    const char* name;
    OutgoingResponse answer;
    std::size_t held_at_least;
    std::size_t held_at_most;
  };
  const Case cases[] = {
      {"an answer of its own", answer_of(std::string(2 << 20, 'o')), 1 << 20, SIZE_MAX},
      {"a body that lives as long as the program",
       OutgoingResponse{.status = 200, .lasting_body = kLastingBody}, 0, 4096},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    Peer peer(gate.port(), 4096);
    peer.send(post_head(request_body.size()) + request_body);
    ASSERT_EQ(arrivals.wait_for(i + 1).size(), i + 1);
    EXPECT_TRUE(gate.comes_to_hold([&](std::size_t held) { return held >= request_body.size(); }));

    arrivals.responder(i).answer(c.answer);
    EXPECT_TRUE(gate.comes_to_hold([&](std::size_t held) {
      return held >= c.held_at_least && held <= c.held_at_most;
    })) << gate.held_bytes();
    const std::size_t head_size =
        response_head(c.answer, BodyFraming::Length, AfterAnswer::KeepOpen, HttpVersion::Http11)
            .size();
    EXPECT_EQ(peer.receive(head_size + (2 << 20)).size(), head_size + (2 << 20));
    EXPECT_TRUE(gate.comes_to_hold([](std::size_t held) { return held == 0; }))
        << gate.held_bytes();
  }
}

// Past the budget, what would take more waits instead of growing it: the
// gate reads no more of a request that finds no room, and takes no new
// connections while nothing is left, until a request in hand has been
// answered or an answer has left. A request that fits goes on meanwhile.
TEST(RequestGate, WhatFindsNoRoomInTheBudgetWaitsUntilThereIsSome) {
  constexpr std::size_t kBudget = 48 * 1024;
  const std::string body(30 * 1024, 'b');
  struct Case {
    const char* name;
    std::size_t answer_size;  // 0: the first request stays in hand
    bool small_request_goes_on;
  };
  const Case cases[] = {
      {"a request in hand", 0, true},
      {"an answer its peer does not take", 1 << 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arrivals arrivals;
    RunningGate gate(GateLimits{.request = {.max_body_bytes = kBudget}, .max_held_bytes = kBudget},
                     [&](IncomingRequest request, Responder responder) {
                       arrivals.take(std::move(request), std::move(responder));
                     });
    Peer first(gate.port(), 4096);
    first.send(post_head(body.size()) + body);
    ASSERT_EQ(arrivals.wait_for(1).size(), 1u);
    if (c.answer_size > 0) {
      arrivals.responder(0).answer(answer_of(std::string(c.answer_size, 'a')));
      ASSERT_TRUE(gate.comes_to_hold([](std::size_t held) { return held > kBudget; }));
    }
    const std::size_t held_before = gate.held_bytes();

    Peer second(gate.port());
    second.send(post_head(body.size()) + body);
    Peer small(gate.port());
    small.send("GET /small HTTP/1.1\r\nHost: a\r\n\r\n");
    const auto meanwhile = arrivals.after_a_moment();
    ASSERT_EQ(meanwhile.size(), c.small_request_goes_on ? 2u : 1u);
    if (c.small_request_goes_on) {
      EXPECT_EQ(meanwhile[1].target, "/small");
    }
    EXPECT_LE(gate.held_bytes(), std::max(kBudget, held_before));

    if (c.answer_size > 0) {
      const auto answer = answer_of(std::string(c.answer_size, 'a'));
      const std::size_t whole =
          response_head(answer, BodyFraming::Length, AfterAnswer::KeepOpen, HttpVersion::Http11)
              .size() +
          c.answer_size;
      EXPECT_EQ(first.receive(whole).size(), whole);
    } else {
      arrivals.responder(0).answer(answer_of("done"));
    }
    const auto later = arrivals.wait_for(3);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(std::ranges::count(later, body, &IncomingRequest::body), 2);
  }
}

// Too many waiting connections: the tokenless one that has waited longest
// gives way, whether it has sent part of a request or nothing, so that a
// connection just accepted, as a browser opens one ahead of its request,
// outlasts a flood of fragments. One whose whole request has arrived is
// answered rather than dropped, and one whose head carries the token stays.
TEST(RequestGate, TooManyWaitingDropsTheTokenlessThatHaveWaitedLongest) {
  RunningGate gate(GateLimits{.max_waiting = 4}, [](IncomingRequest request, Responder responder) {
    responder.answer(answer_of(request.target + request.body));
  });
  Peer with_token(gate.port());
  with_token.send(post_head(4, kTokenField) + "bo");
  ASSERT_TRUE(gate.comes_to_hold([](std::size_t held) { return held > 0; }));
  std::vector<std::unique_ptr<Peer>> fragments;
  const auto send_fragment = [&] {
    fragments.push_back(std::make_unique<Peer>(gate.port()));
    fragments.back()->send("GET /fragment HTTP/1.1\r\nHo");
    ASSERT_TRUE(fragments.back()->still_open());
  };
  for (int i = 0; i < 4; ++i)
    send_fragment();
  Peer whole(gate.port());
  whole.send("GET /whole HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
  Peer fresh(gate.port());
  ASSERT_TRUE(fresh.still_open());
  for (int i = 0; i < 2; ++i)
    send_fragment();

  EXPECT_EQ(whole.receive(),
            "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\n/whole");
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(fragments[i]->closed_by_gate()) << i;
  for (int i = 4; i < 6; ++i)
    EXPECT_TRUE(fragments[i]->still_open()) << i;
  const std::string fresh_answer = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n/fresh";
  fresh.send("GET /fresh HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_EQ(fresh.receive(fresh_answer.size()), fresh_answer);
  const std::string token_answer =
      "HTTP/1.1 200 OK\r\nContent-Length: 18\r\n\r\n/bridge/invokebody";
  with_token.send("dy");
  EXPECT_EQ(with_token.receive(token_answer.size()), token_answer);
}

// At the cap, a connection that comes pushes out the tokenless one that has
// been taking its answer longest, the slowest to drain: peers that keep
// their connections by reading slowly hold up neither a page load nor a
// call. A connection with the token is never pushed out.
TEST(RequestGate, AtTheCapTokenlessSlowReadersMakeWay) {
  static const std::string kPageFile(1 << 20, 'p');
  RunningGate gate(GateLimits{.max_connections = 4}, [](IncomingRequest, Responder responder) {
    responder.answer(lasting_answer(kPageFile));
  });
  const std::string answer_head = response_head(lasting_answer(kPageFile), BodyFraming::Length,
                                                AfterAnswer::KeepOpen, HttpVersion::Http11);
  const std::size_t whole = answer_head.size() + kPageFile.size();
  const std::string get = "GET /assets/page.js HTTP/1.1\r\nHost: a\r\n";

  Peer slow_with_token(gate.port(), 4096);
  slow_with_token.send(get + std::string(kTokenField) + "\r\n");
  std::string taken_with_token = slow_with_token.receive(answer_head.size());
  ASSERT_FALSE(taken_with_token.empty());
  std::vector<std::unique_ptr<Peer>> slow;
  for (int i = 0; i < 3; ++i) {
    slow.push_back(std::make_unique<Peer>(gate.port(), 4096));
    slow.back()->send(get + "\r\n");
    ASSERT_FALSE(slow.back()->receive(answer_head.size()).empty()) << i;
  }

  std::vector<std::unique_ptr<Peer>> fresh;
  for (const std::string_view fields : {std::string_view(), kTokenField}) {
    SCOPED_TRACE(fields.empty() ? "without the token" : "with the token");
    fresh.push_back(std::make_unique<Peer>(gate.port()));
    fresh.back()->send(get + std::string(fields) + "\r\n");
    EXPECT_EQ(fresh.back()->receive(whole).size(), whole);
  }
  EXPECT_TRUE(slow[0]->closed_by_gate());
  EXPECT_TRUE(slow[1]->closed_by_gate());
  taken_with_token += slow_with_token.receive(whole - taken_with_token.size());
  EXPECT_EQ(taken_with_token.size(), whole);
}

// Requests sent ahead on connections whose answers wait hold their bytes as
// long as the answers do. They give way to a request with the token, and a
// request with the token never gives way to tokenless bytes. The call's head
// is read before the budget fills: until then nothing tells the gate that it
// carries the token, and a call whose first bytes find the budget full of
// requests still in workers' hands waits as tokenless ones do.
TEST(RequestGate, ARequestWithTheTokenNeverGivesWayToTokenlessBytes) {
  constexpr std::size_t kBudget = 512 * 1024;
  constexpr std::size_t kBody = 256 * 1024;
  static const std::string kPageFile(1 << 20, 'p');
  Arrivals arrivals;
  RunningGate gate(GateLimits{.request = {.max_body_bytes = kBody}, .max_held_bytes = kBudget},
                   [&](IncomingRequest request, Responder responder) {
                     if (request.method == "GET")
                       return responder.answer(lasting_answer(kPageFile));
                     arrivals.take(std::move(request), std::move(responder));
                   });
  const std::string sent_ahead =
      "GET / HTTP/1.1\r\nHost: a\r\n\r\nGET /next HTTP/1.1\r\nHost: a\r\n" +
      std::string(60 * 1024, 'x') + ": y\r\n\r\n";
  std::vector<std::unique_ptr<Peer>> ahead;
  const auto send_ahead = [&](int count) {
    for (int i = 0; i < count; ++i) {
      ahead.push_back(std::make_unique<Peer>(gate.port(), 4096));
      ahead.back()->send(sent_ahead);
    }
  };
  Peer with_token(gate.port());
  with_token.send(post_head(kBody, kTokenField));
  ASSERT_TRUE(gate.comes_to_hold([](std::size_t held) { return held > 0; }));
  send_ahead(10);
  ASSERT_TRUE(gate.comes_to_hold([](std::size_t held) { return held > kBudget - kBody; }));

  const std::string body(kBody, 'b');
  with_token.send(body.substr(0, kBody / 2));
  ASSERT_TRUE(with_token.still_open());
  send_ahead(4);
  ASSERT_TRUE(with_token.still_open());
  with_token.send(body.substr(kBody / 2));
  const auto requests = arrivals.wait_for(1);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, body);
  EXPECT_LE(gate.held_bytes(), kBudget);
}

// Requests with the token that together need more than the budget take
// turns: one that finds no room waits for the others' answers, never
// pushing them out, and every one is answered.
TEST(RequestGate, RequestsWithTheTokenBeyondTheBudgetTakeTurns) {
  constexpr std::size_t kBody = 400 * 1024;
  RunningGate gate(GateLimits{.request = {.max_body_bytes = kBody}, .max_held_bytes = 1 << 20},
                   [](IncomingRequest request, Responder responder) {
                     responder.answer(answer_of(std::to_string(request.body.size())));
                   });
  const std::string request = post_head(kBody, kTokenField) + std::string(kBody, 'b');
  const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n409600";
  std::vector<std::string> answers(8);
  std::vector<std::thread> uploads;
  for (std::string& received : answers) {
    uploads.emplace_back([&] {
      Peer peer(gate.port());
      peer.send(request);
      received = peer.receive(answer.size());
    });
  }
  for (std::thread& upload : uploads)
    upload.join();
  for (const std::string& received : answers)
    EXPECT_EQ(received, answer);
}

// A budget that a call with the token in a worker's hands leaves too small
// for a larger call with the token, which waits for room. The deadline is
// long enough that no connection ends by it while a test runs.
constexpr std::size_t kHeldCall = 150 * 1024;
constexpr std::size_t kLargeCall = 400 * 1024;
constexpr GateLimits kTightBudget{.request = {.max_body_bytes = kLargeCall},
                                  .request_deadline = 60s,
                                  .max_held_bytes = 512 * 1024};

// Keeps calls of kHeldCall bytes in `held`, unanswered, and answers any
// other request with the size of its body.
RequestGate::Arrived keeping_held_calls(Arrivals& held) {
  return [&held](IncomingRequest request, Responder responder) {
    if (request.body.size() == kHeldCall)
      return held.take(std::move(request), std::move(responder));
    responder.answer(answer_of(std::to_string(request.body.size())));
  };
}

std::string call_with_token(std::size_t body_size) {
  return post_head(body_size, kTokenField) + std::string(body_size, 'b');
}

std::string size_answer(std::size_t body_size) {
  const std::string size = std::to_string(body_size);
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size.size()) + "\r\n\r\n" + size;
}

// Room freed while a call with the token waits goes to that call first:
// a tokenless peer that took room meanwhile and keeps its request going,
// a fragment at a time and well within its deadline, is pushed out.
TEST(RequestGate, ACallWaitingForRoomGoesAheadOfTokenlessFragments) {
  constexpr std::size_t kTokenlessBody = 200 * 1024;
  Arrivals held;
  // Declared before the gate, so that a gate that never reads the upload
  // ends it by stopping rather than leaving it blocked.
  std::optional<Peer> large;
  std::jthread large_upload;
  RunningGate gate(kTightBudget, keeping_held_calls(held));
  Peer holder(gate.port());
  holder.send(call_with_token(kHeldCall));
  ASSERT_EQ(held.wait_for(1).size(), 1u);
  const std::size_t held_by_the_call_in_hand = gate.held_bytes();
  large.emplace(gate.port());
  large_upload = std::jthread([&] { large->send(call_with_token(kLargeCall)); });
  ASSERT_TRUE(
      gate.comes_to_hold([&](std::size_t bytes) { return bytes > held_by_the_call_in_hand; }));
  const std::size_t held_before_the_tokenless_peer = gate.held_bytes();

  Peer tokenless(gate.port());
  tokenless.send(post_head(kTokenlessBody) + "t");
  const std::jthread fragments([&](const std::stop_token& stop) {
    while (!stop.stop_requested() && tokenless.offer("t"))
      std::this_thread::sleep_for(100ms);
  });
  ASSERT_TRUE(gate.comes_to_hold(
      [&](std::size_t bytes) { return bytes > held_before_the_tokenless_peer + kTokenlessBody; }));
  ASSERT_TRUE(tokenless.still_open());

  held.responder(0).answer(answer_of("held"));
  EXPECT_EQ(large->receive(size_answer(kLargeCall).size()), size_answer(kLargeCall));
  EXPECT_TRUE(tokenless.closed_by_gate());
}

// A client with the token that leaves while its call waits for room is
// noticed at once, though such a call waits without a deadline: what it
// held goes back to the budget, and a call that needs it goes on.
TEST(RequestGate, ACallThatLeavesWhileWaitingForRoomGivesItBack) {
  constexpr std::size_t kLaterCall = 300 * 1024;
  Arrivals held;
  RunningGate gate(kTightBudget, keeping_held_calls(held));
  Peer holder(gate.port());
  holder.send(call_with_token(kHeldCall));
  ASSERT_EQ(held.wait_for(1).size(), 1u);
  const std::size_t held_by_the_call_in_hand = gate.held_bytes();
  {
    Peer leaving(gate.port());
    leaving.send(post_head(kLargeCall, kTokenField) + std::string(64 * 1024, 'b'));
    ASSERT_TRUE(
        gate.comes_to_hold([&](std::size_t bytes) { return bytes > held_by_the_call_in_hand; }));
  }
  ASSERT_TRUE(gate.comes_to_hold([&](std::size_t bytes) {
    return bytes == held_by_the_call_in_hand;
  })) << gate.held_bytes();

  Peer later(gate.port());
  later.send(call_with_token(kLaterCall));
  EXPECT_EQ(later.receive(size_answer(kLaterCall).size()), size_answer(kLaterCall));
}

std::string refusal(int status, std::string_view reason) {
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Each client gets the form it reads: an HTTP/1.0 client that keeps its
// connection is told so, and gets an event stream that the close ends
// rather than chunks, which it does not know. A head that cannot be
// answered is refused at once, never waited on.
TEST(RequestGate, AnswersEachClientInTheFormItReads) {
  RunningGate gate(GateLimits{.request = {.max_body_bytes = 10}},
                   [](IncomingRequest request, Responder responder) {
                     if (request.target != "/events")
                       return responder.answer(answer_of(request.target));
                     auto stream = std::make_shared<StreamedBody>();
                     stream->push("data: 1\n\n");
                     stream->close();
                     responder.answer(OutgoingResponse{.status = 200, .stream = stream});
                   });
  struct Case {
    const char* name;
    std::string request;
    std::string answer;
  };
  const Case cases[] = {
      {"an HTTP/1.0 client that keeps its connection",
       "GET /a HTTP/1.0\r\nConnection: keep-alive\r\n\r\nGET /b HTTP/1.0\r\n\r\n",
       "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\n/a"
       "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n/b"},
      {"an HTTP/1.0 event stream", "GET /events HTTP/1.0\r\n\r\n",
       "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\ndata: 1\n\n"},
      {"a line ended by a CR alone", "GET / HTTP/1.1\rHost: a\r\r", refusal(400, "Bad Request")},
      {"no Host in HTTP/1.1", "GET / HTTP/1.1\r\n\r\n", refusal(400, "Bad Request")},
      {"an expectation other than to continue",
       "POST / HTTP/1.1\r\nHost: a\r\nExpect: 200-ok\r\nContent-Length: 1\r\n\r\n",
       refusal(417, "Expectation Failed")},
      {"a body too large for a client that waits to send it",
       "POST / HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: 11\r\n\r\n",
       refusal(413, "Payload Too Large")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Peer peer(gate.port());
    peer.send(c.request);
    EXPECT_EQ(peer.receive(c.answer.size()), c.answer);
    EXPECT_TRUE(peer.closed_by_gate());
  }
}

// A client that waits to be told before it sends its body is told at once
// when its head carries the token, and refused before it sends the body
// when it does not; an HTTP/1.0 client, which knows no such exchange, is
// not told.
TEST(RequestGate, TellsOnlyAClientWithTheTokenToSendItsBody) {
  RunningGate gate(GateLimits{}, [](IncomingRequest request, Responder responder) {
    responder.answer(answer_of(request.body));
  });
  const std::string_view why = refusal_text(Refusal::MissingToken);
  const std::string refused =
      "HTTP/1.1 403 Forbidden\r\nContent-Type: text/plain; charset=utf-8\r\n"
      "X-Content-Type-Options: nosniff\r\nContent-Length: " +
      std::to_string(why.size()) + "\r\nConnection: close\r\n\r\n" + std::string(why);
  struct Case {
    const char* name;
    const char* version;
    std::string_view fields;
    std::string_view interim;  // what comes before the body is sent
    std::string answer;        // empty: the body is not sent
  };
  const Case cases[] = {
      {"HTTP/1.1 with the token", "HTTP/1.1", kTokenField, kContinueAnswer,
       "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody"},
      {"HTTP/1.0 with the token", "HTTP/1.0", kTokenField, "",
       "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbody"},
      {"HTTP/1.1 without the token", "HTTP/1.1", "", refused, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Peer peer(gate.port());
    peer.send(std::string("POST / ") + c.version + "\r\nHost: a\r\n" + std::string(c.fields) +
              "Expect: 100-continue\r\nContent-Length: 4\r\n\r\n");
    if (c.interim.empty())
      EXPECT_TRUE(peer.still_open());
    else
      EXPECT_EQ(peer.receive(c.interim.size()), c.interim);
    if (c.answer.empty()) {
      EXPECT_TRUE(peer.closed_by_gate());
      continue;
    }
    peer.send("body");
    EXPECT_EQ(peer.receive(c.answer.size()), c.answer);
  }
}

TEST(RequestGate, ASwitchedOffGateReturnsAtOnce) {
  auto listener = ListeningSocket::on_loopback(0);
  ASSERT_TRUE(listener.has_value());
  auto gate = RequestGate::create(
      std::move(*listener), GateLimits{}, [](IncomingRequest, Responder) {}, judge_by_token_field);
  ASSERT_TRUE(gate.has_value());
  (*gate)->stop();
  EXPECT_TRUE((*gate)->run().has_value());
}

// Finishing, the gate takes no new request: a connection that waits for
// one, with nothing or part of a head sent, is closed, and a request whose
// head has arrived is read whole, handed on and answered before run()
// returns. Each peer has had a request answered first, so the gate has
// taken its connection before it finishes.
TEST(RequestGate, FinishingAnswersTheRequestsWhoseHeadHasArrivedThenReturns) {
  RunningGate gate(GateLimits{}, [](IncomingRequest request, Responder responder) {
    responder.answer(answer_of(request.body));
  });
  const std::string first_answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
  Peer idle(gate.port());
  Peer fragment(gate.port());
  Peer posting(gate.port());
  for (Peer* peer : {&idle, &fragment, &posting}) {
    peer->send("GET /first HTTP/1.1\r\nHost: a\r\n\r\n");
    ASSERT_EQ(peer->receive(first_answer.size()), first_answer);
  }
  fragment.send("GET /second HTTP/1.1\r\n");
  posting.send(post_head(4, std::string(kTokenField) + "Expect: 100-continue\r\n"));
  ASSERT_EQ(posting.receive(kContinueAnswer.size()), kContinueAnswer);
  posting.send("bo");

  gate.finish();
  EXPECT_TRUE(idle.closed_by_gate());
  EXPECT_TRUE(fragment.closed_by_gate());
  posting.send("dy");
  const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody";
  EXPECT_EQ(posting.receive(answer.size()), answer);
  EXPECT_TRUE(posting.closed_by_gate());
  EXPECT_TRUE(gate.comes_to_return());
}

}  // namespace
}  // namespace marrowin
