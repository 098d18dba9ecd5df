// A small file system of the test's own, which the test can fill to the last
// byte, empty again, or make read-only, and a read-only view of a folder. Making one needs the
// right to mount (root in a sandbox that allows it); without it the tests that need one are
// skipped.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/tests/db_test_support.h"

namespace marrowin::testing {

class ScratchDisk {
 public:
  ScratchDisk() { mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, "size=2m") == 0; }
  ~ScratchDisk() {
    if (mounted_)
      ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

  bool mounted() const { return mounted_; }
  std::filesystem::path path(const char* name) const { return folder_.path() / name; }
  std::filesystem::path folder() const { return folder_.path(); }

  // Writes until the file system refuses another byte.
  void fill() const {
    std::ofstream filler(path("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size()))
      filler.flush();
    std::ofstream(path("last"), std::ios::binary) << std::string(512, 'f');
  }

  // Takes back what `fill` wrote.
  void free_space() const {
    std::filesystem::remove(path("filler"));
    std::filesystem::remove(path("last"));
  }

  // From now on nothing on it can be written, by the superuser neither. No
  // file on it may be open for writing.
  bool make_read_only() const {
    return ::mount(nullptr, folder_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  TempFolder folder_;
  bool mounted_ = false;
};

// A view of a folder mounted elsewhere to be read only: nothing is written
// through it, while the folder itself stays writable. Making one needs the
// right to mount, as a ScratchDisk does.
class ReadOnlyView {
 public:
  explicit ReadOnlyView(const std::filesystem::path& folder) {
    bound_ = ::mount(folder.c_str(), folder_.path().c_str(), nullptr, MS_BIND, nullptr) == 0;
    read_only_ = bound_ && ::mount(nullptr, folder_.path().c_str(), nullptr,
                                   MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  ~ReadOnlyView() {
    if (bound_)
      ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  ReadOnlyView(const ReadOnlyView&) = delete;
  ReadOnlyView& operator=(const ReadOnlyView&) = delete;

  bool mounted() const { return read_only_; }
  std::filesystem::path folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
  bool bound_ = false;
  bool read_only_ = false;
};

}  // namespace marrowin::testing
