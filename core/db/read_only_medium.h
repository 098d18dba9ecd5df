// Whether anything at all can change a file. A file system that is
// read-only as a whole refuses every write, through each of its mounts; a
// read-only mount of a writable one is only a view, and processes that
// reach the file through another mount still write it.
//
//   if (on_read_only_medium(path)) ...  // the file stays as it is
#pragma once

#include <filesystem>

namespace marrowin {

// True when the file system holding `file` is read-only as a whole, so that
// no process can change the file; false when it may be written or when that
// cannot be known.
bool on_read_only_medium(const std::filesystem::path& file);

}  // namespace marrowin
