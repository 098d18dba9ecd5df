// Preloaded into a program, makes it see the times of every file in whole
// seconds, as on a file system that keeps no finer ones (ext3, or ext4 with
// small inodes): a write within the second of the last one leaves the time
// of change as it was. The program reads those times through fstat.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

extern "C" int fstat(int fd, struct stat* status) {
  static auto* const real =
      reinterpret_cast<int (*)(int, struct stat*)>(::dlsym(RTLD_NEXT, "fstat"));
  const int result = real(fd, status);
  if (result == 0)
    status->st_atim.tv_nsec = status->st_mtim.tv_nsec = status->st_ctim.tv_nsec = 0;
  return result;
}
