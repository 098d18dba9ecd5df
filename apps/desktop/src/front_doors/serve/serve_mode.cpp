#include "apps/desktop/src/front_doors/serve/serve_mode.h"

#include <cstdio>

#include "apps/desktop/src/front_doors/serve/stop_signals.h"
#include "core/base/program_module.h"

namespace marrowin {

int run_serve_mode(std::span<const std::string_view> args) {
  // Before the server and the commands start their threads, which inherit
  // the mask: the signals then stop the program only the orderly way.
  block_stop_signals();
  auto serve = module_entry<int(std::span<const std::string_view>)>(kServeModule, kServeEntry);
  if (!serve) {
    std::fprintf(stderr, "Couldn't start serving: %s\n", serve.error().c_str());
    return 1;
  }
  return (*serve)(args);
}

}  // namespace marrowin
