#include "apps/desktop/src/front_doors/serve/serve_mode.h"

#include <cstdio>

#include "core/base/program_module.h"

namespace marrowin {

int run_serve_mode(std::span<const std::string_view> args) {
  auto serve = module_entry<int(std::span<const std::string_view>)>(kServeModule, kServeEntry);
  if (!serve) {
    std::fprintf(stderr, "Couldn't start serving: %s\n", serve.error().c_str());
    return 1;
  }
  return (*serve)(args);
}

}  // namespace marrowin
