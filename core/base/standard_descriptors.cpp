#include "core/base/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

namespace marrowin {

void hold_standard_descriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1)
      continue;
    // open() answers the lowest free number, which is this one: the lower
    // ones are open by now. Inherited like the standard ones it stands for.
    (void)::open("/dev/null", O_RDONLY);
  }
}

}  // namespace marrowin
