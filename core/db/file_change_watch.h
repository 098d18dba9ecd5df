// Notices the writes that any process of this machine makes to one file.
//
// A file read as it stands, without locks, gives no sign of a write that
// another process made during the read: pages of the two states may fit
// together by chance. A watch made before the read tells afterwards whether
// a write met it. No one sign shows every such write, so the watch takes
// four:
//
// - on a file system whose search for a file's data waits for a write under
//   way (ext4 and tmpfs take the lock that a write holds), the watch first
//   waits so, so that a write under way has its bytes in place;
// - what the reads found, which the caller compares with what the file
//   holds then: a write whose bytes are in place shows at once, while the
//   system tells of it only once the write has let go of the file, and a
//   writer that waits for each write to reach the disk, only after that;
// - the system's notice of a write that ended;
// - the file's time of last change, which a write sets as it begins: to the
//   nanosecond where the system keeps it so once the time was read (Linux
//   since 6.13), elsewhere only when the clock ticked, or the second
//   changed, since the last write.
//
// Writes of other machines to a network file system go unseen.
//
//   FileChangeWatch watch{path};
//   ... read the file ...
//   if (watch.saw_a_write(reads_differ)) ...  // the read may mix two states
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>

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
  // `reads_differ` tells whether the file holds other bytes now than the
  // reads since then found. It is asked once a write under way has its bytes
  // in place and before the notices are counted, so that a write which ended
  // unnoticed and was then undone by another shows by its notice.
  bool saw_a_write(const std::function<bool()>& reads_differ);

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
