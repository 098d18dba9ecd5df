// Preloaded into a program, makes it see the times of every file in whole
// seconds, as on a file system that keeps no finer ones (ext3, or ext4 with
// small inodes): a write within the second of the last one leaves the time
// of change as it was.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <initializer_list>

namespace {

template <class Function>
Function* next_definition(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fstat(int fd, struct stat* status) {
  static auto* const real = next_definition<int(int, struct stat*)>("fstat");
  const int result = real(fd, status);
  if (result == 0)
    status->st_atim.tv_nsec = status->st_mtim.tv_nsec = status->st_ctim.tv_nsec = 0;
  return result;
}

extern "C" int statx(int dir, const char* path, int flags, unsigned mask, struct statx* status) {
  static auto* const real =
      next_definition<int(int, const char*, int, unsigned, struct statx*)>("statx");
  const int result = real(dir, path, flags, mask, status);
  if (result == 0) {
    for (statx_timestamp* time :
         {&status->stx_atime, &status->stx_btime, &status->stx_ctime, &status->stx_mtime})
      time->tv_nsec = 0;
  }
  return result;
}
