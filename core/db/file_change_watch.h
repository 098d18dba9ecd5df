// Notices the writes that any process of this machine makes to one file.
//
// A file read as it stands, without locks, gives no sign of a write that
// another process made during the read: pages of the two states may fit
// together by chance. A watch made before the read tells afterwards whether
// a write to the file ended meanwhile. A write still under way when it is
// asked goes unseen, as do writes of other machines to a network file system.
//
//   FileChangeWatch watch{path};
//   ... read the file ...
//   if (watch.saw_a_write()) ...  // the read may mix two states
#pragma once

#include <filesystem>

namespace marrowin {

class FileChangeWatch {
 public:
  // Watches from now on; where the system cannot watch the file (no watch
  // left for this user, or no such file), the watch sees nothing.
  explicit FileChangeWatch(const std::filesystem::path& file);
  ~FileChangeWatch();
  FileChangeWatch(const FileChangeWatch&) = delete;
  FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  // Whether a write to the file ended since the watch was made.
  bool saw_a_write();

 private:
  int fd_ = -1;
  bool saw_a_write_ = false;
};

}  // namespace marrowin
