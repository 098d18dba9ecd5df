#include "apps/desktop/src/front_doors/serve/request_gate.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "apps/desktop/src/front_doors/serve/byte_budget.h"
#include "apps/desktop/src/front_doors/serve/outgoing_queue.h"
#include "core/base/system_error.h"
#include "core/base/unique_fd.h"

namespace marrowin {
namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::time_point kNever = Clock::time_point::max();

// What epoll reports, by key: the wake-up, the listener, and connections
// numbered from the third key on, never reused, so that a late answer can
// never reach a later connection that got the same descriptor.
constexpr std::uint64_t kWakeKey = 0;
constexpr std::uint64_t kListenerKey = 1;
constexpr std::uint64_t kFirstConnectionKey = 2;

// When the system has no descriptor or memory left for another connection,
// the listener rests this long; the connection waits in the backlog.
constexpr auto kListenerRest = std::chrono::milliseconds(100);

// What the gate reads from one connection at a time, so that a peer that
// sends without pause keeps no other waiting.
constexpr std::size_t kReadAtOnce = 64 * 1024;

// What the system buffers of an answer for one peer, before the peer takes
// it; the system doubles it for its bookkeeping.
constexpr int kSendBuffer = 128 * 1024;

// Connections accepted at a time: between batches the gate reads and
// answers those it has, however fast others connect.
constexpr int kAcceptAtOnce = 16;

// Descriptors left to the rest of the program: the database, the log, the
// connections to job boards and the AI provider, the typesetting worker.
constexpr rlim_t kDescriptorsKept = 128;

// Failures of accept4 that belong to one connection, which the peer may have
// ended before it was taken, rather than to the listener.
bool fails_one_connection(int error) {
  switch (error) {
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case EPERM:
    case ENETDOWN:
    case ENETUNREACH:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENONET:
    case EOPNOTSUPP:
      return true;
    default:
      return false;
  }
}

Result<void, std::string> set_interest(int epoll, int op, int fd, std::uint64_t key,
                                       std::uint32_t events) {
  epoll_event event{.events = events, .data = {.u64 = key}};
  if (::epoll_ctl(epoll, op, fd, &event) != 0)
    return Err{system_error_text("epoll_ctl")};
  return {};
}

enum class Phase {
  Reading,    // waiting for a whole request
  Handling,   // a worker has the request
  Writing,    // the answer is leaving
  Streaming,  // the answer's head has left; its body goes on
};

struct Connection {
  Connection(UniqueFd fd, RequestLimits limits) : socket(std::move(fd)), reader(limits) {}

  UniqueFd socket;
  RequestReader reader;
  Phase phase = Phase::Reading;
  // When it began what it does now: waiting for a request, or sending an
  // answer. Under pressure, the tokenless connection that began earliest
  // gives way first.
  Clock::time_point since;
  // Once the head of the request being read, or last handed on, has
  // arrived: whether it carries the session's token, or why not.
  std::optional<Refusal> standing;
  // Reading: the budget has no room for what it sends, so it is not read.
  bool starved = false;
  std::uint64_t exchange = 0;                 // the number of the request last handed on
  bool head_only = false;                     // that request was HEAD
  bool keep_alive = true;                     // and allows another after it
  HttpVersion version = HttpVersion::Http11;  // and was sent in this one
  bool closes_after = false;                  // the connection ends once its bytes have left
  OutgoingQueue outgoing;
  std::shared_ptr<StreamedBody> stream;
  // Handling: what the request handed on takes up, until its answer comes.
  std::size_t handed_on = 0;
  // What the budget counts for the connection.
  std::size_t counted = 0;
  // Reading: for the whole request. Writing: for the peer to take more.
  Clock::time_point deadline = kNever;
  std::uint32_t interest = 0;  // what epoll watches for now

  std::size_t held_bytes() const { return reader.held_bytes() + outgoing.held_bytes() + handed_on; }
  bool authorized() const { return standing == Refusal::None; }
};

// Whether the connection gives way under pressure: only one without the
// token, and only while it waits for a request or takes an answer. A
// request in a worker's hands is never dropped, and an event stream
// carries the token.
bool gives_way(const Connection& connection) {
  return !connection.authorized() &&
         (connection.phase == Phase::Reading || connection.phase == Phase::Writing);
}

bool any_connection(const Connection&) {
  return true;
}

bool holds_request_bytes(const Connection& connection) {
  return connection.reader.held_bytes() > 0;
}

// An answer that tells why a request is refused, after which the connection
// ends.
OutgoingResponse refusal_answer(Refusal refusal) {
  OutgoingResponse response{.status = 403};
  response.set_header("Content-Type", "text/plain; charset=utf-8");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.body = refusal_text(refusal);
  return response;
}

std::uint32_t interest_in(const Connection& connection) {
  const std::uint32_t output = connection.outgoing.empty() ? 0u : std::uint32_t{EPOLLOUT};
  // A starved connection is not read, but its peer's leaving is still heard.
  const std::uint32_t input =
      connection.starved ? std::uint32_t{EPOLLRDHUP} : std::uint32_t{EPOLLIN | EPOLLRDHUP};
  switch (connection.phase) {
    case Phase::Reading:
    case Phase::Streaming:
      return input | output;
    case Phase::Handling:  // errors and hang-ups are reported all the same
    case Phase::Writing:
      return output;
  }
  return 0;
}

// How many bytes wait in the socket, as far as the gate reads at once.
std::size_t bytes_waiting(int socket) {
  int count = 0;
  if (::ioctl(socket, FIONREAD, &count) != 0 || count < 0)
    return 0;
  return std::min(static_cast<std::size_t>(count), kReadAtOnce);
}

// With no bytes waiting, whether the peer has ended its side or the
// connection has failed.
bool peer_has_left(int socket) {
  char byte = 0;
  const ssize_t got = ::recv(socket, &byte, 1, MSG_PEEK);
  return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// How many connections the process may open beside what the rest of the
// program keeps.
std::size_t connections_the_process_may_open() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return SIZE_MAX;
  return limit.rlim_cur > kDescriptorsKept ? limit.rlim_cur - kDescriptorsKept : 1;
}

}  // namespace

struct PostedAnswer {
  std::uint64_t connection;
  std::uint64_t exchange;
  OutgoingResponse response;
};

// What other threads hand the gate's loop, with the eventfd that wakes it.
// Responders and streamed bodies share it, so it outlives the loop.
class GateOutbox {
 public:
  explicit GateOutbox(UniqueFd wake) : wake_(std::move(wake)) {}

  int wake_fd() const { return wake_.get(); }

  void post_answer(PostedAnswer posted) {
    std::shared_ptr<StreamedBody> stream = posted.response.stream;
    {
      std::lock_guard lock(mutex_);
      if (!stopped_) {
        answers_.push_back(std::move(posted));
        wake();
        return;
      }
    }
    if (stream)
      stream->close();
  }

  void post_ready(std::uint64_t connection) {
    std::lock_guard lock(mutex_);
    if (stopped_)
      return;
    ready_.push_back(connection);
    wake();
  }

  void stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    wake();
  }

  void finish() {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    wake();
  }

  struct Mail {
    std::vector<PostedAnswer> answers;
    std::vector<std::uint64_t> ready_streams;
    bool stopped = false;
    bool finishing = false;
  };
  Mail take() {
    std::uint64_t count = 0;
    // Nothing to read means nothing was posted since the last take.
    (void)::read(wake_.get(), &count, sizeof count);
    Mail mail;
    std::lock_guard lock(mutex_);
    mail.answers.swap(answers_);
    mail.ready_streams.swap(ready_);
    mail.stopped = stopped_;
    mail.finishing = finishing_;
    return mail;
  }

 private:
  void wake() {
    const std::uint64_t one = 1;
    // Fails only when the counter is full, and then the loop is woken anyway.
    (void)::write(wake_.get(), &one, sizeof one);
  }

  UniqueFd wake_;
  std::mutex mutex_;
  std::vector<PostedAnswer> answers_;
  std::vector<std::uint64_t> ready_;
  bool stopped_ = false;
  bool finishing_ = false;
};

void Responder::answer(OutgoingResponse response) const {
  outbox_->post_answer(PostedAnswer{connection_, exchange_, std::move(response)});
}

class RequestGate::Loop {
 public:
  Loop(ListeningSocket listener, GateLimits limits, Arrived arrived, JudgeHead judge,
       UniqueFd epoll, std::shared_ptr<GateOutbox> outbox)
      : listener_(std::move(listener)),
        limits_(limits),
        max_connections_(std::min(limits.max_connections, connections_the_process_may_open())),
        arrived_(std::move(arrived)),
        judge_(std::move(judge)),
        epoll_(std::move(epoll)),
        outbox_(std::move(outbox)),
        budget_(limits.max_held_bytes) {}

  ~Loop() { close_all(); }

  Result<void, std::string> run() {
    auto outcome = serve();
    close_all();
    return outcome;
  }

  void stop() { outbox_->stop(); }
  void finish() { outbox_->finish(); }

  std::size_t held_bytes() const { return budget_.held(); }

 private:
  Result<void, std::string> serve() {
    std::array<epoll_event, 64> events{};
    for (;;) {
      const int ready = ::epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()),
                                     milliseconds_to_next_deadline());
      if (ready < 0 && errno != EINTR)
        return Err{system_error_text("epoll_wait")};
      for (int i = 0; i < ready; ++i) {
        const std::uint64_t key = events[i].data.u64;
        const std::uint32_t happened = events[i].events;
        if (key == kListenerKey)
          TRY(accept_connections());
        else if (key != kWakeKey)
          guarded(key, [&] { on_connection_event(key, happened); });
      }
      if (deliver_mail() == Continue::Stop)
        return {};
      expire();
      resume_starved();
      if (finishing_ && finish_begun_requests() == Continue::Stop)
        return {};
      TRY(watch_listener());
    }
  }

  // Memory that runs out while the gate serves one connection ends that
  // connection, not the server.
  template <class Step>
  void guarded(std::uint64_t key, Step step) {
    try {
      step();
    } catch (const std::bad_alloc&) {
      drop(key);
    }
  }

  Connection* find(std::uint64_t key) {
    const auto found = connections_.find(key);
    return found == connections_.end() ? nullptr : &found->second;
  }

  Result<void, std::string> accept_connections() {
    for (int batch = 0; batch < kAcceptAtOnce && may_accept(); ++batch) {
      UniqueFd socket(::accept4(listener_.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!socket) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
          return {};
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          listener_rests_until_ = Clock::now() + kListenerRest;
          return {};
        }
        if (fails_one_connection(errno))
          continue;
        return Err{system_error_text("accept4")};
      }
      // Events leave in small writes; without this each would wait for the
      // peer's acknowledgement of the one before, some 40 ms.
      const int on = 1;
      if (::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        continue;
      // The system would let the send buffer of a peer that does not read
      // grow to megabytes, which takes as long to fill as it holds; the
      // rest of an answer waits here instead, where the budget counts it.
      if (::setsockopt(socket.get(), SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer) != 0)
        continue;
      make_way_for_a_connection();
      const std::uint64_t key = next_key_++;
      guarded(key, [&] { add_connection(key, std::move(socket)); });
    }
    return {};
  }

  void add_connection(std::uint64_t key, UniqueFd socket) {
    if (!set_interest(epoll_.get(), EPOLL_CTL_ADD, socket.get(), key, EPOLLIN | EPOLLRDHUP))
      return;
    auto [added, _] = connections_.try_emplace(key, std::move(socket), limits_.request);
    added->second.interest = EPOLLIN | EPOLLRDHUP;
    ++waiting_;
    start_waiting(key, added->second);
  }

  // Whether another connection may come in: below the cap or with a
  // connection that gives way to it, and with room left in the budget or
  // request bytes that its own can push out.
  bool may_accept() const {
    return !finishing_ && listener_rests_until_ == kNever &&
           (connections_.size() < max_connections_ || first_to_give_way(any_connection)) &&
           (budget_.has_room(1) || first_to_give_way(holds_request_bytes));
  }

  // At the cap, a connection that comes is not kept waiting by peers that
  // hold theirs open: the tokenless connection that has spent longest on
  // what it does, such as the slowest to take a page file, makes way.
  void make_way_for_a_connection() {
    if (connections_.size() < max_connections_)
      return;
    if (const auto victim = first_to_give_way(any_connection))
      drop(*victim);
  }

  // The listener is watched while the gate may take another connection;
  // those that come meanwhile wait in the backlog.
  Result<void, std::string> watch_listener() {
    const bool wanted = may_accept();
    if (wanted == listening_)
      return {};
    TRY(set_interest(epoll_.get(), EPOLL_CTL_MOD, listener_.fd(), kListenerKey,
                     wanted ? std::uint32_t{EPOLLIN} : 0u));
    listening_ = wanted;
    return {};
  }

  void on_connection_event(std::uint64_t key, std::uint32_t events) {
    const Connection* connection = find(key);
    if (!connection)
      return;
    if ((events & (EPOLLERR | EPOLLHUP)) != 0)
      return drop(key);
    // A peer that ends its side while its request waits for room is taken
    // for gone: what it sent cannot be read before there is room, and a
    // call with the token waits for room without a deadline, so its bytes
    // would otherwise stay counted for good.
    if ((events & EPOLLRDHUP) != 0 && connection->starved)
      return drop(key);
    if ((events & EPOLLOUT) != 0)
      send_outgoing(key);
    if ((events & (EPOLLIN | EPOLLRDHUP)) != 0)
      read_from(key);
  }

  // A connection waits for its (next) request, within the deadline. What
  // it has sent is read at once, so that a whole request that has arrived
  // is never taken for silence when waiting connections are too many.
  void start_waiting(std::uint64_t key, Connection& connection) {
    set_phase(connection, Phase::Reading);
    connection.since = Clock::now();
    connection.deadline = connection.since + limits_.request_deadline;
    connection.standing.reset();
    if (!watch(key, connection))
      return;
    // Bytes sent after the previous request may already be a whole one.
    take_request(key);
    read_from(key);
    keep_waiting_within_limit();
  }

  // Reads what the peer has sent, up to kReadAtOnce; epoll reports the
  // connection again while more waits. A waiting connection gathers it into
  // its request, as far as the budget has room. The peer of a streamed
  // answer has nothing more to say, so what it sends is dropped, and its
  // leaving ends the stream.
  void read_from(std::uint64_t key) {
    Connection* connection = find(key);
    if (!connection || connection->starved)
      return;
    const int socket = connection->socket.get();
    if (connection->phase == Phase::Streaming) {
      const ssize_t got = ::recv(socket, scratch_.data(), scratch_.size(), 0);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        drop(key);
      return;
    }
    if (connection->phase != Phase::Reading)
      return;
    const std::size_t waiting = bytes_waiting(socket);
    if (waiting == 0) {
      if (peer_has_left(socket))
        drop(key);
      return;
    }
    if (!make_room(connection->reader.growth_to_take(waiting), key))
      return starve(key, *connection);
    const ssize_t got = ::recv(socket, scratch_.data(), waiting, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
      return;
    if (got <= 0)
      return drop(key);
    connection->reader.append(std::string_view(scratch_.data(), static_cast<std::size_t>(got)));
    recount(*connection);
    take_request(key);
  }

  // Hands a whole request on, refuses bytes that make none, or tells a
  // client that waits for it to send its body. A request is judged once,
  // as soon as its head has arrived, so that the body of one with the
  // token never gives way to tokenless bytes, and one that waits to send
  // its body is refused before it does, rather than invited to send it
  // for nothing.
  void take_request(std::uint64_t key) {
    Connection& connection = *find(key);
    auto next = connection.reader.take_request();
    if (!next)
      return refuse(key, connection, next.error());
    const IncomingRequest* head = *next ? &**next : connection.reader.pending_head();
    if (head && !connection.standing)
      connection.standing = judge_(*head);
    if (!*next) {
      recount(connection);
      if (!connection.reader.take_continue_expected())
        return;
      if (!connection.authorized())
        return close_with(key, connection, refusal_answer(*connection.standing));
      connection.outgoing.push_lasting(kContinueAnswer);
      send_outgoing(key);
      return;
    }
    IncomingRequest request = std::move(**next);
    set_phase(connection, Phase::Handling);
    connection.deadline = kNever;
    connection.head_only = request.method == "HEAD";
    connection.keep_alive = request.keep_alive;
    connection.version = request.version;
    connection.handed_on = request.held_bytes();
    ++connection.exchange;
    recount(connection);
    if (!watch(key, connection))
      return;
    arrived_(std::move(request), Responder(outbox_, key, connection.exchange));
  }

  void refuse(std::uint64_t key, Connection& connection, RequestFault fault) {
    close_with(key, connection, OutgoingResponse{.status = static_cast<int>(fault)});
  }

  // Answers the connection in the gate's own name and ends it.
  void close_with(std::uint64_t key, Connection& connection, OutgoingResponse answer) {
    connection.outgoing.push(
        response_head(answer, BodyFraming::Length, AfterAnswer::Close, HttpVersion::Http11));
    connection.outgoing.push(std::move(answer.body));
    set_phase(connection, Phase::Writing);
    connection.since = Clock::now();
    connection.closes_after = true;
    send_outgoing(key);
  }

  enum class Continue { Run, Stop };

  Continue deliver_mail() {
    GateOutbox::Mail mail = outbox_->take();
    // Answers posted before a stop still leave, as far as their peers take
    // them at once: a call that the stop ended is told so.
    for (PostedAnswer& posted : mail.answers) {
      const std::uint64_t key = posted.connection;
      guarded(key, [&] { start_answer(std::move(posted)); });
    }
    if (mail.stopped)
      return Continue::Stop;
    finishing_ = finishing_ || mail.finishing;
    for (const std::uint64_t key : mail.ready_streams) {
      guarded(key, [&] {
        if (Connection* connection = find(key);
            connection && connection->phase == Phase::Streaming) {
          queue_stream_bytes(*connection);
          send_outgoing(key);
        }
      });
    }
    return Continue::Run;
  }

  // Once finishing, a connection that waits for a request whose head has
  // not arrived is closed, after what it has sent is read, so that a head
  // already in its socket counts; the rest run until their requests are
  // whole and answered. Event streams and answers still leaving hold
  // nothing up: they end with the gate, as after stop().
  Continue finish_begun_requests() {
    const auto waits_for_a_head = [](const Connection& connection) {
      return connection.phase == Phase::Reading && !connection.standing;
    };
    std::vector<std::uint64_t> idle;
    for (const auto& [key, connection] : connections_) {
      if (waits_for_a_head(connection))
        idle.push_back(key);
    }
    for (const std::uint64_t key : idle) {
      read_from(key);
      if (const Connection* connection = find(key); connection && waits_for_a_head(*connection))
        drop(key);
    }
    const bool begun = std::ranges::any_of(connections_, [](const auto& entry) {
      return entry.second.phase == Phase::Reading || entry.second.phase == Phase::Handling;
    });
    return begun ? Continue::Run : Continue::Stop;
  }

  void start_answer(PostedAnswer posted) {
    OutgoingResponse& response = posted.response;
    Connection* connection = find(posted.connection);
    if (!connection || connection->phase != Phase::Handling ||
        connection->exchange != posted.exchange) {
      if (response.stream)
        response.stream->close();
      return;
    }
    connection->handed_on = 0;
    connection->since = Clock::now();
    if (response.stream) {
      // A stream ends only when the server stops, and the connection with
      // it; an HTTP/1.0 client knows no chunks, so for it the close alone
      // ends the body.
      const BodyFraming framing = connection->version == HttpVersion::Http10
                                      ? BodyFraming::UntilClose
                                      : BodyFraming::Chunked;
      connection->outgoing.push(
          response_head(response, framing, AfterAnswer::Close, connection->version));
      set_phase(*connection, Phase::Streaming);
      connection->stream = response.stream;
      connection->stream->notify_with([outbox = std::weak_ptr(outbox_), key = posted.connection] {
        if (const auto alive = outbox.lock())
          alive->post_ready(key);
      });
      queue_stream_bytes(*connection);
    } else {
      const AfterAnswer after = connection->keep_alive ? AfterAnswer::KeepOpen : AfterAnswer::Close;
      connection->outgoing.push(
          response_head(response, BodyFraming::Length, after, connection->version));
      if (!connection->head_only) {
        if (response.lasting_body.empty())
          connection->outgoing.push(std::move(response.body));
        else
          connection->outgoing.push_lasting(response.lasting_body);
      }
      set_phase(*connection, Phase::Writing);
      connection->closes_after = after == AfterAnswer::Close;
    }
    send_outgoing(posted.connection);
  }

  void queue_stream_bytes(Connection& connection) {
    StreamedBody::Taken taken = connection.stream->take();
    const bool chunked = connection.version == HttpVersion::Http11;
    if (!taken.bytes.empty())
      connection.outgoing.push(chunked ? body_chunk(taken.bytes) : std::move(taken.bytes));
    if (!taken.closed)
      return;
    if (chunked)
      connection.outgoing.push(body_chunk({}));
    set_phase(connection, Phase::Writing);
    connection.closes_after = true;
    connection.stream.reset();
  }

  void send_outgoing(std::uint64_t key) {
    Connection* connection = find(key);
    if (!connection)
      return;
    const OutgoingQueue::Sent sent = connection->outgoing.send_to(connection->socket.get());
    if (sent.failed)
      return drop(key);
    recount(*connection);
    const bool answering =
        connection->phase == Phase::Writing || connection->phase == Phase::Streaming;
    if (!connection->outgoing.empty()) {
      // An interim answer still leaving keeps the request's own deadline.
      if (answering && (sent.progressed || connection->deadline == kNever))
        connection->deadline = Clock::now() + limits_.write_stall_limit;
      watch(key, *connection);
      return;
    }
    if (answering)
      connection->deadline = kNever;
    if (connection->phase != Phase::Writing) {
      watch(key, *connection);
      return;
    }
    if (connection->closes_after)
      return drop(key);
    start_waiting(key, *connection);
  }

  // Asks epoll for what the connection's phase needs; a connection that
  // cannot be watched is dropped.
  bool watch(std::uint64_t key, Connection& connection) {
    const std::uint32_t wanted = interest_in(connection);
    if (wanted == connection.interest)
      return true;
    if (!set_interest(epoll_.get(), EPOLL_CTL_MOD, connection.socket.get(), key, wanted)) {
      drop(key);
      return false;
    }
    connection.interest = wanted;
    return true;
  }

  void set_phase(Connection& connection, Phase phase) {
    if (connection.phase == Phase::Reading)
      --waiting_;
    if (phase == Phase::Reading)
      ++waiting_;
    connection.phase = phase;
  }

  void recount(Connection& connection) {
    budget_.recount(connection.counted, connection.held_bytes());
  }

  void drop(std::uint64_t key) {
    const auto found = connections_.find(key);
    if (found == connections_.end())
      return;
    Connection& connection = found->second;
    if (connection.stream)
      connection.stream->close();
    if (connection.phase == Phase::Reading)
      --waiting_;
    budget_.recount(connection.counted, 0);
    // Ends the connection for the peer even where another process holds a
    // copy of the descriptor; closing it also takes it out of epoll. It
    // fails only for a connection the peer has already ended.
    (void)::shutdown(connection.socket.get(), SHUT_RDWR);
    connections_.erase(found);
  }

  void close_all() {
    while (!connections_.empty())
      drop(connections_.begin()->first);
  }

  // Past the limit, drops the tokenless waiting connections that have
  // waited longest, each after reading what it has sent.
  void keep_waiting_within_limit() {
    while (waiting_ > limits_.max_waiting) {
      const auto victim = first_to_give_way(
          [](const Connection& connection) { return connection.phase == Phase::Reading; });
      if (!victim)
        return;
      read_from(*victim);
      const Connection* connection = find(*victim);
      if (!connection || connection->phase != Phase::Reading || connection->authorized())
        continue;  // its request has come, it was refused, or it carries the token
      drop(*victim);
    }
  }

  // Drops connections until `needed` more bytes fit the budget; false, with
  // none dropped, when what holds the rest may not be dropped. Tokenless
  // request bytes (part of a request, or requests sent ahead that wait
  // behind an answer) give way to any request; answers that tokenless peers
  // have not taken give way to a request with the token alone, so that a
  // page file is not cut off for another peer's fragments. Nothing is
  // dropped for room that would still fall short, since a request that
  // waits tries again whenever the loop comes round.
  bool make_room(std::size_t needed, std::uint64_t requester) {
    const Connection* asking = find(requester);
    const bool authorized = asking->authorized();
    const auto pushed_out = [&](const Connection& connection) {
      return &connection != asking &&
             (authorized ? connection.counted > 0 : holds_request_bytes(connection));
    };
    if (!budget_.has_room(needed, bytes_given_back_by(pushed_out)))
      return false;
    while (!budget_.has_room(needed)) {
      const auto victim = first_to_give_way(pushed_out);
      if (!victim)
        return false;
      drop(*victim);
    }
    return true;
  }

  // What dropping every connection that gives way and `also` allows would
  // give back to the budget.
  template <class Also>
  std::size_t bytes_given_back_by(Also also) const {
    std::size_t bytes = 0;
    for (const auto& [key, connection] : connections_) {
      if (gives_way(connection) && also(connection))
        bytes += connection.counted;
    }
    return bytes;
  }

  // Of the connections that give way and `also` allows, the one that began
  // what it does now earliest: the one that has waited longest for its
  // request, or whose answer has been leaving longest, the slowest to
  // drain. A connection just accepted began last, so a flood of fragments
  // never ranks it below theirs.
  template <class Also>
  std::optional<std::uint64_t> first_to_give_way(Also also) const {
    std::optional<std::uint64_t> first;
    Clock::time_point earliest = kNever;
    for (const auto& [key, connection] : connections_) {
      if (gives_way(connection) && connection.since <= earliest && also(connection)) {
        first = key;
        earliest = connection.since;
      }
    }
    return first;
  }

  // A connection whose bytes find no room is not read until they do; it
  // keeps its deadline meanwhile, unless its request carries the token.
  // What holds the room such a request waits for is requests in workers'
  // hands and others with the token, since everything tokenless gives way
  // to it: those end by themselves, so it waits for them without a
  // deadline, and has its whole time again once it goes on.
  void starve(std::uint64_t key, Connection& connection) {
    connection.starved = true;
    if (connection.authorized())
      connection.deadline = kNever;
    starved_.push_back(key);
    watch(key, connection);
  }

  // Watches starved connections again once the budget has room for what
  // each has sent; epoll then reports them. Calls with the token come
  // first and push out tokenless bytes as a call just arrived would, so
  // that room freed for them never goes to tokenless peers that keep
  // sending in the meantime.
  void resume_starved() {
    for (const bool authorized_pass : {true, false}) {
      std::erase_if(starved_, [&](std::uint64_t key) {
        Connection* connection = find(key);
        if (!connection || !connection->starved)
          return true;
        if (connection->authorized() != authorized_pass)
          return false;
        const std::size_t needed =
            connection->reader.growth_to_take(bytes_waiting(connection->socket.get()));
        const bool has_room = authorized_pass ? make_room(needed, key) : budget_.has_room(needed);
        if (!has_room)
          return false;
        connection->starved = false;
        if (connection->deadline == kNever)
          connection->deadline = Clock::now() + limits_.request_deadline;
        watch(key, *connection);
        return true;
      });
    }
  }

  void expire() {
    const auto now = Clock::now();
    std::vector<std::uint64_t> late;
    for (const auto& [key, connection] : connections_) {
      if (connection.deadline <= now)
        late.push_back(key);
    }
    for (const std::uint64_t key : late)
      drop(key);
    if (listener_rests_until_ <= now)
      listener_rests_until_ = kNever;
  }

  int milliseconds_to_next_deadline() const {
    Clock::time_point next = listener_rests_until_;
    for (const auto& [key, connection] : connections_)
      next = std::min(next, connection.deadline);
    if (next == kNever)
      return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 60'000));
  }

  const ListeningSocket listener_;
  const GateLimits limits_;
  const std::size_t max_connections_;
  const Arrived arrived_;
  const JudgeHead judge_;
  const UniqueFd epoll_;
  const std::shared_ptr<GateOutbox> outbox_;
  std::unordered_map<std::uint64_t, Connection> connections_;
  std::uint64_t next_key_ = kFirstConnectionKey;
  std::size_t waiting_ = 0;  // connections in Phase::Reading
  std::vector<std::uint64_t> starved_;
  ByteBudget budget_;
  bool listening_ = true;
  // Set by finish(): no connection or request is taken any more.
  bool finishing_ = false;
  Clock::time_point listener_rests_until_ = kNever;
  std::vector<char> scratch_ = std::vector<char>(kReadAtOnce);
};

Result<std::unique_ptr<RequestGate>, std::string> RequestGate::create(ListeningSocket listener,
                                                                      GateLimits limits,
                                                                      Arrived arrived,
                                                                      JudgeHead judge) {
  UniqueFd epoll(::epoll_create1(EPOLL_CLOEXEC));
  if (!epoll)
    return Err{system_error_text("epoll_create1")};
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake)
    return Err{system_error_text("eventfd")};
  TRY(set_interest(epoll.get(), EPOLL_CTL_ADD, wake.get(), kWakeKey, EPOLLIN));
  TRY(set_interest(epoll.get(), EPOLL_CTL_ADD, listener.fd(), kListenerKey, EPOLLIN));
  auto outbox = std::make_shared<GateOutbox>(std::move(wake));
  return std::unique_ptr<RequestGate>(new RequestGate(
      std::make_unique<Loop>(std::move(listener), limits, std::move(arrived), std::move(judge),
                             std::move(epoll), std::move(outbox))));
}

RequestGate::RequestGate(std::unique_ptr<Loop> loop) : loop_(std::move(loop)) {}

RequestGate::~RequestGate() = default;

Result<void, std::string> RequestGate::run() {
  return loop_->run();
}

void RequestGate::stop() {
  loop_->stop();
}

void RequestGate::finish() {
  loop_->finish();
}

std::size_t RequestGate::held_bytes() const {
  return loop_->held_bytes();
}

}  // namespace marrowin
