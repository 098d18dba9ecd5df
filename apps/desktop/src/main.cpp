// The entry point: `marrowin` opens the desktop window, `marrowin serve`
// serves the same page to a browser on loopback, and `marrowin call` runs one
// command for scripts.
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/desktop/src/front_doors/call/call_mode.h"
#include "apps/desktop/src/front_doors/serve/serve_mode.h"
#include "apps/desktop/src/front_doors/window/window_mode.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty())
    return marrowin::run_window_mode(argc, argv);
  const auto rest = std::span(args).subspan(1);
  if (args[0] == "call")
    return marrowin::run_call_mode(rest);
  if (args[0] == "serve")
    return marrowin::run_serve_mode(rest);
  std::fprintf(stderr,
               "usage: marrowin\n"
               "       marrowin serve [--port N]\n"
               "       marrowin call COMMAND [ARGS_JSON | -]\n");
  return 2;
}
