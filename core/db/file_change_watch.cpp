#include "core/db/file_change_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <climits>
#include <mutex>
#include <unordered_map>

namespace marrowin {
namespace {

// The system's notices of writes, for every watch of the process. Closing a
// notice channel waits for the system to forget its watches, which takes
// milliseconds, so the process opens one and keeps it.
class WriteNotices {
 public:
  static WriteNotices& of_this_process() {
    static WriteNotices notices;
    return notices;
  }

  // The number of the watch on the file that the path names now, or -1
  // where it cannot be watched.
  int watch(const std::filesystem::path& file) {
    if (!channel_)
      return -1;
    return ::inotify_add_watch(channel_.get(), file.c_str(), IN_MODIFY);
  }

  // How many notices of writes to the watched file have come so far.
  std::uint64_t writes_to(int watch) {
    std::lock_guard lock{mutex_};
    take_pending();
    const auto found = writes_.find(watch);
    return lost_ + (found == writes_.end() ? 0 : found->second);
  }

 private:
  WriteNotices() : channel_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

  void take_pending() {
    alignas(inotify_event) char events[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
      const ssize_t got = ::read(channel_.get(), events, sizeof events);
      if (got <= 0)
        return;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        // Notices that overflowed the system's queue are lost, so each
        // watched file may have been written.
        if (event->mask & IN_Q_OVERFLOW)
          ++lost_;
        else
          ++writes_[event->wd];
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  UniqueFd channel_;
  std::mutex mutex_;
  std::unordered_map<int, std::uint64_t> writes_;
  std::uint64_t lost_ = 0;
};

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FileChangeWatch::FileChangeWatch(const std::filesystem::path& file)
    : file_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
  // The notices are counted first: a write under way, whose time of change
  // was set before it is read below, ends after that, and shows.
  WriteNotices& notices = WriteNotices::of_this_process();
  watch_ = notices.watch(file);
  if (watch_ >= 0)
    writes_before_ = notices.writes_to(watch_);
  struct stat status {};
  if (file_ && ::fstat(file_.get(), &status) == 0)
    changed_at_ = status.st_mtim;
}

void FileChangeWatch::wait_for_a_write_under_way() const {
  if (file_)
    (void)::lseek(file_.get(), 0, SEEK_DATA);
}

bool FileChangeWatch::write_noticed() const {
  return watch_ >= 0 && WriteNotices::of_this_process().writes_to(watch_) != writes_before_;
}

bool FileChangeWatch::time_of_change_moved() const {
  struct stat status {};
  return file_ && ::fstat(file_.get(), &status) == 0 && !same_time(status.st_mtim, changed_at_);
}

bool FileChangeWatch::saw_a_write(const std::function<bool()>& reads_differ) {
  if (saw_a_write_)
    return true;
  wait_for_a_write_under_way();
  saw_a_write_ = reads_differ() || write_noticed() || time_of_change_moved();
  return saw_a_write_;
}

}  // namespace marrowin
