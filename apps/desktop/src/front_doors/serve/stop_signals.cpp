#include "apps/desktop/src/front_doors/serve/stop_signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace marrowin {
namespace {

sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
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

}  // namespace

void block_stop_signals() {
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

Result<std::unique_ptr<StopSignalWaiter>, std::string> StopSignalWaiter::start(
    std::function<void()> on_signal) {
  const sigset_t signals = stop_signals();
  UniqueFd signal_file(::signalfd(-1, &signals, SFD_CLOEXEC));
  if (!signal_file)
    return Err{cannot_watch(errno)};
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC));
  if (!wake)
    return Err{cannot_watch(errno)};
  return std::unique_ptr<StopSignalWaiter>(
      new StopSignalWaiter(std::move(signal_file), std::move(wake), std::move(on_signal)));
}

StopSignalWaiter::StopSignalWaiter(UniqueFd signals, UniqueFd wake, std::function<void()> on_signal)
    : signals_(std::move(signals)), wake_(std::move(wake)) {
  thread_ = std::thread([this, on_signal = std::move(on_signal)] {
    if (!first_becomes_readable(signals_.get(), wake_.get()))
      return;
    signalfd_siginfo received{};
    (void)::read(signals_.get(), &received, sizeof received);
    on_signal();
  });
}

StopSignalWaiter::~StopSignalWaiter() {
  const std::uint64_t one = 1;
  (void)::write(wake_.get(), &one, sizeof one);
  thread_.join();
}

}  // namespace marrowin
