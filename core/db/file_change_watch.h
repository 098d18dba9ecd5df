// Notices the writes that any process of this machine makes to one file.
//
// A file read as it stands, without locks, gives no sign of a write that
// another process made during the read: pages of the two states may fit
// together by chance. A watch made before the read tells afterwards whether
// a write met it. No one sign shows every such write, so the watch takes
// three:
//
// - the system's notice of a write that ended, which comes a moment after
//   the write's bytes are in place;
// - the file's time of last change, which a write sets as it begins: to the
//   nanosecond where the system keeps it so once the time was read (Linux
//   since 6.13), elsewhere only when the clock ticked since the last write;
// - on a file system whose search for a file's data waits for a write under
//   way (ext4 and tmpfs take the lock that a write holds), the watch waits
//   so when it is asked, so that a write under way then, begun within the
//   same tick of a coarse clock, has its bytes in place and its notice on
//   the way.
//
// Writes of other machines to a network file system go unseen.
//
//   FileChangeWatch watch{path};
//   ... read the file ...
//   if (watch.saw_a_write()) ...  // the read may mix two states
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>

#include "core/base/unique_fd.h"

namespace marrowin {

class FileChangeWatch {
 public:
  // Watches from now on; where the system cannot watch the file (no watch
  // left for this user, or no such file), the watch sees nothing.
  explicit FileChangeWatch(const std::filesystem::path& file);
  FileChangeWatch(const FileChangeWatch&) = delete;
  FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  // Whether a write to the file met the time since the watch was made.
  bool saw_a_write();

 private:
  // Returns once a write to the file that is under way has its bytes in
  // place, where the file system lets a reader wait for that.
  void wait_for_a_write_under_way() const;
  bool write_noticed() const;
  bool time_of_change_moved() const;

  UniqueFd file_;
  int watch_ = -1;
  std::uint64_t writes_before_ = 0;
  timespec changed_at_{};
  bool saw_a_write_ = false;
};

}  // namespace marrowin
