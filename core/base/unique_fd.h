// UniqueFd: owns one file descriptor and closes it when it goes, so that no
// path out of a function, early error returns included, leaks one.
//
//   UniqueFd epoll(::epoll_create1(EPOLL_CLOEXEC));
//   if (!epoll) return Err{system_error_text("epoll_create1")};
#pragma once

#include <unistd.h>

#include <utility>

namespace marrowin {

class UniqueFd {
 public:
  UniqueFd() = default;
  // Takes `fd`, which may be -1 for a failed call.
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other)
      reset(std::exchange(other.fd_, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Gives up ownership: the descriptor stays open, and is the caller's.
  int release() { return std::exchange(fd_, -1); }

  void reset(int fd = -1) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace marrowin
