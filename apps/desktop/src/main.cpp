// The entry point: `marrowin` opens the desktop window, `marrowin serve`
// serves the same page to a browser on loopback, and `marrowin call` runs one
// command for scripts.
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/desktop/src/call_mode.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "call") {
    return marrowin::run_call_mode(std::span(args).subspan(1));
  }
  std::fprintf(stderr, "usage: marrowin call COMMAND [ARGS_JSON]\n");
  return 2;
}
