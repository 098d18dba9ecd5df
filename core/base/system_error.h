// The text of a failed system call for an error value: the call's name and
// the system's sentence for errno, as in "epoll_create1: Too many open files".
// Read errno before anything else can change it: call this first.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace marrowin {

inline std::string system_error_text(std::string_view call) {
  const int error = errno;
  std::string text(call);
  text += ": ";
  text += std::strerror(error);
  return text;
}

}  // namespace marrowin
