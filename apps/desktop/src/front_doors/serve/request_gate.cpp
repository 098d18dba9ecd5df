#include "apps/desktop/src/front_doors/serve/request_gate.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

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

// The bytes queued for one connection, sent in order as the socket takes
// them, without joining them into one buffer first.
class Outgoing {
 public:
  void push(std::string bytes) {
    if (!bytes.empty())
      pieces_.push_back(std::move(bytes));
  }
  bool empty() const { return pieces_.empty(); }

  struct Sent {
    bool failed = false;      // the peer has gone
    bool progressed = false;  // some bytes left
  };
  Sent send_to(int socket) {
    Sent sent;
    while (!pieces_.empty()) {
      std::array<iovec, 16> parts{};
      std::size_t count = 0;
      for (auto piece = pieces_.begin(); piece != pieces_.end() && count < parts.size(); ++piece) {
        const std::size_t skip = count == 0 ? front_sent_ : 0;
        parts[count++] = iovec{piece->data() + skip, piece->size() - skip};
      }
      msghdr message{};
      message.msg_iov = parts.data();
      message.msg_iovlen = count;
      const ssize_t written = ::sendmsg(socket, &message, MSG_NOSIGNAL);
      if (written < 0 && errno == EINTR)
        continue;
      if (written < 0) {
        sent.failed = errno != EAGAIN && errno != EWOULDBLOCK;
        return sent;
      }
      sent.progressed = true;
      consume(static_cast<std::size_t>(written));
    }
    return sent;
  }

 private:
  void consume(std::size_t count) {
    while (count > 0) {
      const std::size_t left = pieces_.front().size() - front_sent_;
      if (count < left) {
        front_sent_ += count;
        return;
      }
      count -= left;
      pieces_.pop_front();
      front_sent_ = 0;
    }
  }

  std::deque<std::string> pieces_;
  std::size_t front_sent_ = 0;
};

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
  std::uint64_t exchange = 0;  // the number of the request last handed on
  bool head_only = false;      // that request was HEAD
  bool keep_alive = true;      // and allows another after it
  bool closes_after = false;   // the connection ends once its bytes have left
  Outgoing outgoing;
  std::shared_ptr<StreamedBody> stream;
  // Reading: for the whole request. Writing: for the peer to take more.
  Clock::time_point deadline = kNever;
  std::uint32_t interest = 0;  // what epoll watches for now
};

std::uint32_t interest_in(const Connection& connection) {
  const std::uint32_t output = connection.outgoing.empty() ? 0u : std::uint32_t{EPOLLOUT};
  switch (connection.phase) {
    case Phase::Reading:
      return EPOLLIN | EPOLLRDHUP;
    case Phase::Handling:
      return 0;  // errors and hang-ups are reported all the same
    case Phase::Writing:
      return output;
    case Phase::Streaming:
      return EPOLLIN | EPOLLRDHUP | output;
  }
  return 0;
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

  struct Mail {
    std::vector<PostedAnswer> answers;
    std::vector<std::uint64_t> ready_streams;
    bool stopped = false;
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
};

void Responder::answer(OutgoingResponse response) const {
  outbox_->post_answer(PostedAnswer{connection_, exchange_, std::move(response)});
}

class RequestGate::Loop {
 public:
  Loop(ListeningSocket listener, GateLimits limits, Arrived arrived, UniqueFd epoll,
       std::shared_ptr<GateOutbox> outbox)
      : listener_(std::move(listener)),
        limits_(limits),
        arrived_(std::move(arrived)),
        epoll_(std::move(epoll)),
        outbox_(std::move(outbox)) {}

  ~Loop() { close_all(); }

  Result<void, std::string> run() {
    auto outcome = serve();
    close_all();
    return outcome;
  }

  void stop() { outbox_->stop(); }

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
        if (key == kListenerKey)
          TRY(accept_connections());
        else if (key != kWakeKey)
          on_connection_event(key, events[i].events);
      }
      if (deliver_mail() == Continue::Stop)
        return {};
      TRY(expire());
    }
  }

  Connection* find(std::uint64_t key) {
    const auto found = connections_.find(key);
    return found == connections_.end() ? nullptr : &found->second;
  }

  Result<void, std::string> accept_connections() {
    for (;;) {
      UniqueFd socket(::accept4(listener_.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!socket) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
          return {};
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
          return rest_listener();
        if (fails_one_connection(errno))
          continue;
        return Err{system_error_text("accept4")};
      }
      // Events leave in small writes; without this each would wait for the
      // peer's acknowledgement of the one before, some 40 ms.
      const int on = 1;
      if (::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        continue;
      const std::uint64_t key = next_key_++;
      if (!set_interest(epoll_.get(), EPOLL_CTL_ADD, socket.get(), key, EPOLLIN | EPOLLRDHUP))
        continue;
      auto [added, _] = connections_.try_emplace(key, std::move(socket), limits_.request);
      added->second.interest = EPOLLIN | EPOLLRDHUP;
      start_waiting(key, added->second);
    }
  }

  Result<void, std::string> rest_listener() {
    TRY(set_interest(epoll_.get(), EPOLL_CTL_MOD, listener_.fd(), kListenerKey, 0));
    listener_rests_until_ = Clock::now() + kListenerRest;
    return {};
  }

  void on_connection_event(std::uint64_t key, std::uint32_t events) {
    if (!find(key))
      return;
    if ((events & (EPOLLERR | EPOLLHUP)) != 0)
      return drop(key);
    if ((events & EPOLLOUT) != 0)
      send_outgoing(key);
    if ((events & (EPOLLIN | EPOLLRDHUP)) != 0)
      read_from(key);
  }

  // A connection waits for its (next) request, within the deadline.
  void start_waiting(std::uint64_t key, Connection& connection) {
    connection.phase = Phase::Reading;
    connection.deadline = Clock::now() + limits_.request_deadline;
    if (!watch(key, connection))
      return;
    while (count_waiting() > limits_.max_waiting)
      drop(oldest_waiting());
    // Bytes sent after the previous request may already be a whole one.
    if (find(key))
      take_request(key);
  }

  // Reads what the peer has sent. A waiting connection gathers it into its
  // request. The peer of a streamed answer has nothing more to say, so what
  // it sends is dropped, and its leaving ends the stream.
  void read_from(std::uint64_t key) {
    const auto listens = [](const Connection* connection) {
      return connection &&
             (connection->phase == Phase::Reading || connection->phase == Phase::Streaming);
    };
    char chunk[16384];
    for (Connection* connection = find(key); listens(connection); connection = find(key)) {
      const ssize_t got = ::recv(connection->socket.get(), chunk, sizeof chunk, 0);
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
      if (got <= 0)
        return drop(key);
      if (connection->phase == Phase::Streaming)
        continue;
      connection->reader.append(std::string_view(chunk, static_cast<std::size_t>(got)));
      take_request(key);
      keep_within_byte_budget();
    }
  }

  // Hands a whole request on, or refuses bytes that make none.
  void take_request(std::uint64_t key) {
    Connection& connection = *find(key);
    auto next = connection.reader.take_request();
    if (!next)
      return refuse(key, connection, next.error());
    if (!*next)
      return;
    IncomingRequest request = std::move(**next);
    connection.phase = Phase::Handling;
    connection.deadline = kNever;
    connection.head_only = request.method == "HEAD";
    connection.keep_alive = request.keep_alive;
    ++connection.exchange;
    if (!watch(key, connection))
      return;
    arrived_(std::move(request), Responder(outbox_, key, connection.exchange));
  }

  void refuse(std::uint64_t key, Connection& connection, RequestFault fault) {
    const OutgoingResponse refusal{.status = static_cast<int>(fault)};
    connection.outgoing.push(response_head(refusal, BodyFraming::Length, AfterAnswer::Close));
    connection.phase = Phase::Writing;
    connection.closes_after = true;
    send_outgoing(key);
  }

  enum class Continue { Run, Stop };

  Continue deliver_mail() {
    GateOutbox::Mail mail = outbox_->take();
    // Answers posted before a stop still leave, as far as their peers take
    // them at once: a call that the stop ended is told so.
    for (PostedAnswer& posted : mail.answers)
      start_answer(std::move(posted));
    if (mail.stopped)
      return Continue::Stop;
    for (const std::uint64_t key : mail.ready_streams) {
      if (Connection* connection = find(key); connection && connection->phase == Phase::Streaming) {
        queue_stream_bytes(*connection);
        send_outgoing(key);
      }
    }
    return Continue::Run;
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
    if (response.stream) {
      // A stream ends only when the server stops, and the connection with it.
      connection->outgoing.push(response_head(response, BodyFraming::Chunked, AfterAnswer::Close));
      connection->phase = Phase::Streaming;
      connection->stream = response.stream;
      connection->stream->notify_with([outbox = std::weak_ptr(outbox_), key = posted.connection] {
        if (const auto alive = outbox.lock())
          alive->post_ready(key);
      });
      queue_stream_bytes(*connection);
    } else {
      const AfterAnswer after = connection->keep_alive ? AfterAnswer::KeepOpen : AfterAnswer::Close;
      connection->outgoing.push(response_head(response, BodyFraming::Length, after));
      if (!connection->head_only)
        connection->outgoing.push(std::move(response.body));
      connection->phase = Phase::Writing;
      connection->closes_after = after == AfterAnswer::Close;
    }
    send_outgoing(posted.connection);
  }

  void queue_stream_bytes(Connection& connection) {
    StreamedBody::Taken taken = connection.stream->take();
    if (!taken.bytes.empty())
      connection.outgoing.push(body_chunk(taken.bytes));
    if (!taken.closed)
      return;
    connection.outgoing.push(body_chunk({}));
    connection.phase = Phase::Writing;
    connection.closes_after = true;
    connection.stream.reset();
  }

  void send_outgoing(std::uint64_t key) {
    Connection* connection = find(key);
    if (!connection)
      return;
    const Outgoing::Sent sent = connection->outgoing.send_to(connection->socket.get());
    if (sent.failed)
      return drop(key);
    if (!connection->outgoing.empty()) {
      if (sent.progressed || connection->deadline == kNever)
        connection->deadline = Clock::now() + limits_.write_stall_limit;
      watch(key, *connection);
      return;
    }
    connection->deadline = kNever;
    if (connection->phase == Phase::Streaming) {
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

  void drop(std::uint64_t key) {
    const auto found = connections_.find(key);
    if (found == connections_.end())
      return;
    if (found->second.stream)
      found->second.stream->close();
    // Ends the connection for the peer even where another process holds a
    // copy of the descriptor; closing it also takes it out of epoll. It
    // fails only for a connection the peer has already ended.
    (void)::shutdown(found->second.socket.get(), SHUT_RDWR);
    connections_.erase(found);
  }

  void close_all() {
    while (!connections_.empty())
      drop(connections_.begin()->first);
  }

  std::size_t count_waiting() const {
    return std::ranges::count_if(
        connections_, [](const auto& entry) { return entry.second.phase == Phase::Reading; });
  }

  std::size_t waiting_bytes() const {
    std::size_t total = 0;
    for (const auto& [key, connection] : connections_) {
      if (connection.phase == Phase::Reading)
        total += connection.reader.buffered();
    }
    return total;
  }

  // The waiting connection whose deadline comes first: all waits are
  // equally long, so it is the one that has waited longest.
  std::uint64_t oldest_waiting() const {
    std::uint64_t oldest = 0;
    Clock::time_point earliest = kNever;
    for (const auto& [key, connection] : connections_) {
      if (connection.phase == Phase::Reading && connection.deadline <= earliest) {
        oldest = key;
        earliest = connection.deadline;
      }
    }
    return oldest;
  }

  // Drops the connections that have waited longest until what the others
  // hold fits the budget again.
  void keep_within_byte_budget() {
    while (waiting_bytes() > limits_.max_waiting_bytes)
      drop(oldest_waiting());
  }

  Result<void, std::string> expire() {
    const auto now = Clock::now();
    std::vector<std::uint64_t> late;
    for (const auto& [key, connection] : connections_) {
      if (connection.deadline <= now)
        late.push_back(key);
    }
    for (const std::uint64_t key : late)
      drop(key);
    if (listener_rests_until_ <= now) {
      TRY(set_interest(epoll_.get(), EPOLL_CTL_MOD, listener_.fd(), kListenerKey, EPOLLIN));
      listener_rests_until_ = kNever;
    }
    return {};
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
  const Arrived arrived_;
  const UniqueFd epoll_;
  const std::shared_ptr<GateOutbox> outbox_;
  std::unordered_map<std::uint64_t, Connection> connections_;
  std::uint64_t next_key_ = kFirstConnectionKey;
  Clock::time_point listener_rests_until_ = kNever;
};

Result<std::unique_ptr<RequestGate>, std::string> RequestGate::create(ListeningSocket listener,
                                                                      GateLimits limits,
                                                                      Arrived arrived) {
  UniqueFd epoll(::epoll_create1(EPOLL_CLOEXEC));
  if (!epoll)
    return Err{system_error_text("epoll_create1")};
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake)
    return Err{system_error_text("eventfd")};
  TRY(set_interest(epoll.get(), EPOLL_CTL_ADD, wake.get(), kWakeKey, EPOLLIN));
  TRY(set_interest(epoll.get(), EPOLL_CTL_ADD, listener.fd(), kListenerKey, EPOLLIN));
  auto outbox = std::make_shared<GateOutbox>(std::move(wake));
  return std::unique_ptr<RequestGate>(new RequestGate(std::make_unique<Loop>(
      std::move(listener), limits, std::move(arrived), std::move(epoll), std::move(outbox))));
}

RequestGate::RequestGate(std::unique_ptr<Loop> loop) : loop_(std::move(loop)) {}

RequestGate::~RequestGate() = default;

Result<void, std::string> RequestGate::run() {
  return loop_->run();
}

void RequestGate::stop() {
  loop_->stop();
}

}  // namespace marrowin
