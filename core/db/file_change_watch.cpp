#include "core/db/file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>

namespace marrowin {

FileChangeWatch::FileChangeWatch(const std::filesystem::path& file)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0 && ::inotify_add_watch(fd_, file.c_str(), IN_MODIFY) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FileChangeWatch::~FileChangeWatch() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool FileChangeWatch::saw_a_write() {
  if (saw_a_write_ || fd_ < 0)
    return saw_a_write_;
  // The one watch reports nothing but writes, so any event is one; the
  // events themselves are not needed. Room for one event with the longest
  // name is enough for a read to return at least one.
  alignas(inotify_event) char events[sizeof(inotify_event) + NAME_MAX + 1];
  saw_a_write_ = ::read(fd_, events, sizeof events) > 0;
  return saw_a_write_;
}

}  // namespace marrowin
