#include "apps/desktop/src/front_doors/window/window_mode.h"

#include <cstdio>

#include "apps/desktop/src/lib/app_configuration.h"
#include "core/base/program_module.h"

namespace marrowin {

int report_run_failure(std::string_view cause) {
  std::fprintf(stderr, "error while running %.*s: %.*s\n",
               static_cast<int>(kAppIdentity.product_name.size()), kAppIdentity.product_name.data(),
               static_cast<int>(cause.size()), cause.data());
  return 101;
}

int run_window_mode(int argc, char** argv) {
  auto run = module_entry<int(int, char**)>(kWindowModule, kWindowEntry);
  if (!run)
    return report_run_failure(run.error());
  return (*run)(argc, argv);
}

}  // namespace marrowin
