#include "core/base/result.h"

#include <cstdio>
#include <cstdlib>

namespace marrowin {

void fail_result_access(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace marrowin
