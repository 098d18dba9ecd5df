#include "core/base/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace marrowin {
namespace {

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;

std::error_code last_error() {
  return {errno, std::generic_category()};
}

// Takes every right of others on the file or folder and none of its owner's:
// a file or folder that its owner made read-only stays so.
std::error_code take_rights_of_others(const std::filesystem::path& path, mode_t owner_only) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return last_error();
  const mode_t tightened = info.st_mode & owner_only;
  if ((info.st_mode & 07777) == tightened || ::chmod(path.c_str(), tightened) == 0)
    return {};
  return last_error();
}

}  // namespace

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::error_code make_private_folder(const std::filesystem::path& folder) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure)
    return failure;
  // Tightening a folder of another owner fails; it is then used as it is,
  // as before, rather than refused.
  (void)take_rights_of_others(folder, kOwnerOnlyFolder);
  return {};
}

int open_private_file_to_append(const std::filesystem::path& file) {
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
             kOwnerOnlyFile);
  if (fd < 0)
    return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  (void)::fchmod(fd, kOwnerOnlyFile);
  return fd;
}

std::error_code restrict_to_owner(const std::filesystem::path& file) {
  const std::error_code failure = take_rights_of_others(file, kOwnerOnlyFile);
  return failure == std::errc::no_such_file_or_directory ? std::error_code{} : failure;
}

void give_owner_the_right_to_write(const std::filesystem::path& file) {
  // A descriptor that only names the file is the one kind whose closing
  // keeps the process's locks on it, and the rights are changed through it,
  // on exactly the file that was checked: no link or file swapped in since.
  const int fd = ::open(file.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      (info.st_mode & S_IWUSR) == 0) {
    const std::string by_descriptor = "/proc/self/fd/" + std::to_string(fd);
    (void)::chmod(by_descriptor.c_str(), (info.st_mode & 07777) | S_IWUSR);
  }
  ::close(fd);
}

Result<void, std::string> write_private_file(const std::filesystem::path& file,
                                             std::string_view bytes) {
  auto temporary = file;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                        kOwnerOnlyFile);
  if (fd < 0)
    return Err{"Couldn't write " + temporary.string() + ": " + last_error().message()};
  // A temporary file left by an earlier run keeps its rights through
  // O_TRUNC; these are set again.
  const bool written = ::fchmod(fd, kOwnerOnlyFile) == 0 && write_all(fd, bytes);
  const std::error_code failure = written ? std::error_code{} : last_error();
  ::close(fd);
  if (failure) {
    ::unlink(temporary.c_str());
    return Err{"Couldn't write " + temporary.string() + ": " + failure.message()};
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, file, renamed);
  if (renamed)
    return Err{"Couldn't write " + file.string() + ": " + renamed.message()};
  return {};
}

}  // namespace marrowin
