#include "docs/render/worker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace marrowin {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// A connected pair of stream sockets: unlike a pipe, our end can be written
// with MSG_NOSIGNAL, so a child that died never raises SIGPIPE in the program.
Result<std::pair<int, int>, std::string> socket_pair() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    return Err{std::string(std::strerror(errno))};
  }
  return std::pair{fds[0], fds[1]};
}

void close_fd(int& fd) {
  if (fd >= 0)
    close(fd);
  fd = -1;
}

}  // namespace

Result<WorkerProcess, std::string> WorkerProcess::spawn(const std::vector<std::string>& argv) {
  auto [to_child, child_stdin] = TRY(socket_pair());
  auto output = socket_pair();
  if (!output) {
    close(to_child);
    close(child_stdin);
    return Err{output.error()};
  }
  auto [from_child, child_stdout] = *output;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, child_stdin, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, child_stdout, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Nothing else of the program crosses into the worker: a descriptor it
  // inherited (a client's connection in serve mode, say) would stay open for
  // as long as the worker lives, whatever the program does with its own.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  const int status = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(child_stdin);
  close(child_stdout);
  if (status != 0) {
    close(to_child);
    close(from_child);
    return Err{argv[0] + ": " + std::strerror(status)};
  }
  fcntl(to_child, F_SETFL, fcntl(to_child, F_GETFL) | O_NONBLOCK);
  fcntl(from_child, F_SETFL, fcntl(from_child, F_GETFL) | O_NONBLOCK);
  return WorkerProcess(pid, to_child, from_child);
}

WorkerProcess::WorkerProcess(WorkerProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      to_child_(std::exchange(other.to_child_, -1)),
      from_child_(std::exchange(other.from_child_, -1)),
      reaped_(std::exchange(other.reaped_, true)),
      received_(std::move(other.received_)) {}

WorkerProcess& WorkerProcess::operator=(WorkerProcess&& other) noexcept {
  if (this != &other) {
    stop();
    pid_ = std::exchange(other.pid_, -1);
    to_child_ = std::exchange(other.to_child_, -1);
    from_child_ = std::exchange(other.from_child_, -1);
    reaped_ = std::exchange(other.reaped_, true);
    received_ = std::move(other.received_);
  }
  return *this;
}

WorkerProcess::~WorkerProcess() {
  stop();
}

void WorkerProcess::stop() {
  close_fd(to_child_);
  close_fd(from_child_);
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  reaped_ = true;
}

bool WorkerProcess::has_exited() {
  if (reaped_)
    return true;
  if (waitpid(pid_, nullptr, WNOHANG) == pid_)
    reaped_ = true;
  return reaped_;
}

Result<void, PipeFailure> WorkerProcess::wait_until_ready(int fd, short events, Deadline deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return Err{PipeFailure::TimedOut};
    pollfd entry{.fd = fd, .events = events, .revents = 0};
    const int ready = poll(&entry, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready < 0)
      return Err{PipeFailure::Closed};
    if (ready == 0)
      return Err{PipeFailure::TimedOut};
    // Readable data is taken even when the child has hung up behind it.
    if (entry.revents & events)
      return {};
    return Err{PipeFailure::Closed};
  }
}

Result<void, PipeFailure> WorkerProcess::write_all(std::string_view bytes, Deadline deadline) {
  while (!bytes.empty()) {
    TRY(wait_until_ready(to_child_, POLLOUT, deadline));
    const ssize_t written = send(to_child_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written < 0 && (errno == EAGAIN || errno == EINTR))
      continue;
    if (written <= 0)
      return Err{PipeFailure::Closed};
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Result<void, PipeFailure> WorkerProcess::fill(Deadline deadline) {
  for (;;) {
    TRY(wait_until_ready(from_child_, POLLIN, deadline));
    char chunk[kReadChunk];
    const ssize_t got = recv(from_child_, chunk, sizeof chunk, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
      continue;
    if (got <= 0)
      return Err{PipeFailure::Closed};
    received_.append(chunk, static_cast<std::size_t>(got));
    return {};
  }
}

Result<std::string, PipeFailure> WorkerProcess::read_line(Deadline deadline) {
  std::size_t searched = 0;
  for (;;) {
    const std::size_t end = received_.find('\n', searched);
    if (end != std::string::npos) {
      std::string line = received_.substr(0, end);
      received_.erase(0, end + 1);
      return line;
    }
    searched = received_.size();
    TRY(fill(deadline));
  }
}

Result<std::string, PipeFailure> WorkerProcess::read_exact(std::size_t size, Deadline deadline) {
  while (received_.size() < size)
    TRY(fill(deadline));
  std::string bytes = received_.substr(0, size);
  received_.erase(0, size);
  return bytes;
}

}  // namespace marrowin
