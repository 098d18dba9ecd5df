#include "apps/desktop/src/front_doors/serve/request_gate.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/base/ascii.h"

namespace marrowin {
namespace {

using Clock = std::chrono::steady_clock;

// What the bytes of one connection amount to so far.
enum class Progress {
  Incomplete,
  Complete,
  BadRequest,
  LengthRequired,
  BodyTooLarge,
  HeadTooLarge,
};

std::string_view answer_for(Progress refusal) {
  switch (refusal) {
    case Progress::BadRequest:
      return "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    case Progress::LengthRequired:
      return "HTTP/1.1 411 Length Required\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    case Progress::BodyTooLarge:
      return "HTTP/1.1 413 Payload Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    case Progress::HeadTooLarge:
      return "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n"
             "Content-Length: 0\r\n\r\n";
    case Progress::Incomplete:
    case Progress::Complete:
      break;
  }
  return "";
}

// Ends the connection for the peer too, even where another process holds a
// copy of the descriptor.
void end_connection(int socket) {
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Where the head ends (after its empty line), or none while it has not.
// Lines may end in CRLF or, as the server also accepts, in LF alone.
std::optional<std::size_t> head_end(std::string_view bytes) {
  for (std::size_t start = 0;;) {
    const std::size_t line_end = bytes.find('\n', start);
    if (line_end == std::string_view::npos)
      return std::nullopt;
    const std::string_view line = bytes.substr(start, line_end - start);
    if (start > 0 && (line.empty() || line == "\r"))
      return line_end + 1;
    start = line_end + 1;
  }
}

// The declared body length; a second, different length or a transfer
// coding makes the request one the gate cannot measure.
Progress body_length(std::string_view head, const GateLimits& limits, std::size_t& length) {
  std::optional<std::size_t> declared;
  std::size_t start = head.find('\n') + 1;  // past the request line
  while (start < head.size()) {
    const std::size_t line_end = std::min(head.find('\n', start), head.size());
    const std::string_view line = head.substr(start, line_end - start);
    start = line_end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
      continue;
    const std::string_view name = trim_blanks(line.substr(0, colon));
    const std::string_view value = trim_blanks(line.substr(colon + 1));
    if (equals_ignoring_ascii_case(name, "transfer-encoding"))
      return Progress::LengthRequired;
    if (!equals_ignoring_ascii_case(name, "content-length"))
      continue;
    std::size_t parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (value.empty() || end != value.data() + value.size()) {
      return error == std::errc::result_out_of_range ? Progress::BodyTooLarge
                                                     : Progress::BadRequest;
    }
    if (declared && *declared != parsed)
      return Progress::BadRequest;
    declared = parsed;
  }
  length = declared.value_or(0);
  return length > limits.max_body_bytes ? Progress::BodyTooLarge : Progress::Complete;
}

Progress request_progress(std::string_view bytes, const GateLimits& limits) {
  const auto end = head_end(bytes.substr(0, limits.max_head_bytes));
  if (!end) {
    return bytes.size() >= limits.max_head_bytes ? Progress::HeadTooLarge : Progress::Incomplete;
  }
  std::size_t length = 0;
  if (const Progress shape = body_length(bytes.substr(0, *end), limits, length);
      shape != Progress::Complete) {
    return shape;
  }
  return bytes.size() - *end >= length ? Progress::Complete : Progress::Incomplete;
}

}  // namespace

class RequestGate::Loop {
 public:
  Loop(GateLimits limits, std::function<void(ArrivedRequest)> arrived)
      : limits_(limits),
        arrived_(std::move(arrived)),
        epoll_(::epoll_create1(EPOLL_CLOEXEC)),
        wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    epoll_event event{.events = EPOLLIN, .data = {.fd = wake_}};
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    thread_ = std::thread([this] { run(); });
  }

  ~Loop() {
    stop();
    ::close(wake_);
    ::close(epoll_);
  }

  void admit(int socket, std::string buffered) {
    {
      std::lock_guard lock(mutex_);
      if (!stopping_) {
        admitted_.push_back(ArrivedRequest{socket, std::move(buffered)});
        wake();
        return;
      }
    }
    end_connection(socket);
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopping_)
        return;
      stopping_ = true;
      wake();
    }
    thread_.join();
  }

 private:
  struct Waiting {
    std::string bytes;
    Clock::time_point deadline;
  };

  void wake() {
    const std::uint64_t one = 1;
    (void)::write(wake_, &one, sizeof one);
  }

  void run() {
    std::vector<epoll_event> events(64);
    for (;;) {
      const int ready = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                                     milliseconds_to_next_deadline());
      if (take_admitted() == Continue::Stop)
        break;
      for (int i = 0; i < ready; ++i) {
        if (events[i].data.fd != wake_)
          read_from(events[i].data.fd);
      }
      expire();
    }
    for (auto& [socket, waiting] : waiting_)
      end_connection(socket);
    waiting_.clear();
    waiting_bytes_ = 0;
  }

  enum class Continue { Run, Stop };

  Continue take_admitted() {
    std::uint64_t count = 0;
    (void)::read(wake_, &count, sizeof count);
    std::vector<ArrivedRequest> admitted;
    {
      std::lock_guard lock(mutex_);
      admitted.swap(admitted_);
      if (stopping_) {
        for (const ArrivedRequest& request : admitted)
          end_connection(request.socket);
        return Continue::Stop;
      }
    }
    for (ArrivedRequest& request : admitted)
      start_waiting(request.socket, std::move(request.bytes));
    return Continue::Run;
  }

  void start_waiting(int socket, std::string bytes) {
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    // Bytes sent after the previous request may already be a whole one.
    if (const auto progress = request_progress(bytes, limits_); progress != Progress::Incomplete)
      return conclude(socket, std::move(bytes), progress);
    while (waiting_.size() >= limits_.max_waiting)
      drop(oldest());
    epoll_event event{.events = EPOLLIN | EPOLLRDHUP, .data = {.fd = socket}};
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event) != 0) {
      end_connection(socket);
      return;
    }
    waiting_bytes_ += bytes.size();
    waiting_.emplace(socket, Waiting{std::move(bytes), Clock::now() + limits_.request_deadline});
    keep_within_byte_budget();
  }

  // Drops the connections that have waited longest until what the others
  // hold fits the budget again.
  void keep_within_byte_budget() {
    while (waiting_bytes_ > limits_.max_waiting_bytes)
      drop(oldest());
  }

  void read_from(int socket) {
    const auto found = waiting_.find(socket);
    if (found == waiting_.end())
      return;
    std::string& bytes = found->second.bytes;
    char chunk[16384];
    for (;;) {
      const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
      if (got <= 0)
        return drop(socket);
      bytes.append(chunk, static_cast<std::size_t>(got));
      waiting_bytes_ += static_cast<std::size_t>(got);
      const Progress progress = request_progress(bytes, limits_);
      if (progress == Progress::Incomplete) {
        keep_within_byte_budget();
        if (!waiting_.contains(socket))
          return;
        continue;
      }
      std::string arrived = std::move(bytes);
      ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
      forget(found);
      return conclude(socket, std::move(arrived), progress);
    }
  }

  void forget(std::unordered_map<int, Waiting>::iterator waiting) {
    waiting_bytes_ -= waiting->second.bytes.size();
    waiting_.erase(waiting);
  }

  // Hands a whole request on, or answers a refused one and closes.
  void conclude(int socket, std::string bytes, Progress progress) {
    if (progress == Progress::Complete)
      return arrived_(ArrivedRequest{socket, std::move(bytes)});
    const std::string_view answer = answer_for(progress);
    (void)::send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    end_connection(socket);
  }

  int oldest() const {
    return std::min_element(
               waiting_.begin(), waiting_.end(),
               [](const auto& a, const auto& b) { return a.second.deadline < b.second.deadline; })
        ->first;
  }

  void drop(int socket) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
    if (const auto found = waiting_.find(socket); found != waiting_.end())
      forget(found);
    end_connection(socket);
  }

  void expire() {
    const auto now = Clock::now();
    std::vector<int> late;
    for (const auto& [socket, waiting] : waiting_) {
      if (waiting.deadline <= now)
        late.push_back(socket);
    }
    for (const int socket : late)
      drop(socket);
  }

  int milliseconds_to_next_deadline() const {
    if (waiting_.empty())
      return -1;
    const auto next = waiting_.at(oldest()).deadline;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
  }

  const GateLimits limits_;
  const std::function<void(ArrivedRequest)> arrived_;
  const int epoll_;
  const int wake_;
  std::mutex mutex_;
  std::vector<ArrivedRequest> admitted_;
  bool stopping_ = false;
  std::unordered_map<int, Waiting> waiting_;  // the loop's thread only
  std::size_t waiting_bytes_ = 0;             // held by waiting_, together
  std::thread thread_;
};

RequestGate::RequestGate(GateLimits limits, std::function<void(ArrivedRequest)> arrived)
    : loop_(std::make_unique<Loop>(limits, std::move(arrived))) {}

RequestGate::~RequestGate() = default;

void RequestGate::admit(int socket, std::string buffered) {
  loop_->admit(socket, std::move(buffered));
}

void RequestGate::stop() {
  loop_->stop();
}

}  // namespace marrowin
