#include "core/base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/base/unique_fd.h"

namespace marrowin {
namespace {

FileReadError system_error() {
  return {FileReadError::Kind::System, {errno, std::generic_category()}};
}

}  // namespace

Result<std::string, FileReadError> read_regular_file(const std::filesystem::path& path,
                                                     std::size_t max_bytes) {
  // Non-blocking, so that opening a pipe does not wait for a writer; the
  // kind of file is then checked on what was opened, not on the name.
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file)
    return Err{system_error()};
  struct stat info {};
  if (::fstat(file.get(), &info) != 0)
    return Err{system_error()};
  if (!S_ISREG(info.st_mode))
    return Err{FileReadError{FileReadError::Kind::NotARegularFile, {}}};
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    return Err{FileReadError{FileReadError::Kind::TooLarge, {}}};

  // The size may change while the file is read; the cap holds regardless.
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > max_bytes)
        return Err{FileReadError{FileReadError::Kind::TooLarge, {}}};
      bytes.resize(std::min(max_bytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
    }
    const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return Err{system_error()};
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace marrowin
