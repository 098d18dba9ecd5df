#include "apps/desktop/src/lib/stop_signals.h"

#include <poll.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace marrowin {
namespace {

bool is_ignored(int signal) {
  struct sigaction action {};
  return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// Those the process was not started to ignore. Linux keeps a blocked signal
// pending even when its action is to ignore it, so an ignored one must stay
// out of the set, or the signal file would report it.
sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (!is_ignored(signal))
      sigaddset(&signals, signal);
  }
  return signals;
}

std::string cannot_watch(int error) {
  return std::string("Couldn't watch for the stop signals: ") + std::strerror(error);
}

// Waits until one of the descriptors is readable; true for the first.
bool first_becomes_readable(int first, int second) {
  pollfd waited[] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
  while (::poll(waited, 2, -1) < 0 && errno == EINTR) {
  }
  return (waited[0].revents & POLLIN) != 0;
}

// The next stop signal from the signal file, or none when the waiter is
// being destroyed first.
int next_signal(int signals, int wake) {
  for (;;) {
    if (!first_becomes_readable(signals, wake))
      return 0;
    signalfd_siginfo received{};
    if (::read(signals, &received, sizeof received) == sizeof received)
      return static_cast<int>(received.ssi_signo);
  }
}

// Ends the process as the signal's default action does, so that its parent
// sees which signal ended it: the signal, unblocked in this thread alone
// and raised here, is delivered here.
[[noreturn]] void end_process_by(int signal) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(signal, &default_action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal);
  pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // not reached: the default action of each ends the process
}

}  // namespace

void block_stop_signals() {
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void unblock_stop_signals() {
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

Result<std::unique_ptr<StopSignalWaiter>, std::string> StopSignalWaiter::start(
    std::function<void(int)> on_stop) {
  const sigset_t signals = stop_signals();
  UniqueFd signal_file(::signalfd(-1, &signals, SFD_CLOEXEC));
  if (!signal_file)
    return Err{cannot_watch(errno)};
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC));
  if (!wake)
    return Err{cannot_watch(errno)};
  return std::unique_ptr<StopSignalWaiter>(
      new StopSignalWaiter(std::move(signal_file), std::move(wake), std::move(on_stop)));
}

StopSignalWaiter::StopSignalWaiter(UniqueFd signals, UniqueFd wake,
                                   std::function<void(int)> on_stop)
    : signals_(std::move(signals)), wake_(std::move(wake)) {
  thread_ = std::thread([this, on_stop = std::move(on_stop)] {
    const int first = next_signal(signals_.get(), wake_.get());
    if (first == 0)
      return;
    spdlog::info("stopping on a signal (SIG{})", sigabbrev_np(first));
    on_stop(first);
    const int second = next_signal(signals_.get(), wake_.get());
    if (second == 0)
      return;
    spdlog::warn("ending at once on a second signal (SIG{})", sigabbrev_np(second));
    end_process_by(second);
  });
}

StopSignalWaiter::~StopSignalWaiter() {
  const std::uint64_t one = 1;
  (void)::write(wake_.get(), &one, sizeof one);
  thread_.join();
}

}  // namespace marrowin
