#include "apps/desktop/src/resume_cmds/pdf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace marrowin {
namespace {

std::string system_text(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The mode of the file being replaced, or an ordinary file's.
mode_t mode_for(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0)
    return existing.st_mode & 07777;
  return 0644;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string write_failure_message(std::string_view path, std::string_view reason) {
  return "Couldn't write " + std::string(path) + ": " + std::string(reason);
}

CommandResult<Done> write_pdf_file(std::string_view path, std::string_view bytes) {
  const std::string target(path);
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0)
    return Err{write_failure_message(path, system_text(errno))};
  const bool written =
      ::fchmod(fd, mode_for(target)) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  const int write_errno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    return Err{write_failure_message(path, system_text(written ? errno : write_errno))};
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int rename_errno = errno;
    ::unlink(temporary.c_str());
    return Err{write_failure_message(path, system_text(rename_errno))};
  }
  return Done{};
}

}  // namespace marrowin
