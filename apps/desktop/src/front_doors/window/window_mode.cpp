#include "apps/desktop/src/front_doors/window/window_mode.h"

#include <cstdio>

#include "core/base/program_module.h"

namespace marrowin {

int run_window_mode(int argc, char** argv) {
  auto run = module_entry<int(int, char**)>(kWindowModule, kWindowEntry);
  if (!run) {
    std::fprintf(stderr, "Couldn't open the window: %s\n", run.error().c_str());
    return 1;
  }
  return (*run)(argc, argv);
}

}  // namespace marrowin
