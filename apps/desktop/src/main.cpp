// The entry point: `marrowin` opens the desktop window, `marrowin serve`
// serves the same page to a browser on loopback, and `marrowin call` runs one
// command for scripts.
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/desktop/src/front_doors/call/call_mode.h"
#include "apps/desktop/src/front_doors/serve/serve_mode.h"
#include "apps/desktop/src/front_doors/window/window_host.h"
#include "apps/desktop/src/front_doors/window/window_mode.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "apps/desktop/src/platform/notifier.h"
#include "apps/desktop/src/platform/opener.h"
#include "core/base/standard_descriptors.h"
#include "core/http/http_transport.h"
#include "docs/pdf_text.h"

namespace {

// Every module among the program's files, checked from their files before
// any front door starts: a module that is missing or of another build is
// one sentence now, rather than a failure in the middle of a command.
marrowin::Result<void, std::string> check_program_modules() {
  for (const std::string_view file :
       {marrowin::kWindowModule.file, marrowin::kCurlModule.file, marrowin::kKeyringModule.file,
        marrowin::kNotifierModule.file, marrowin::kOpenerModule.file,
        marrowin::kPdfTextModule.file}) {
    TRY(marrowin::check_module_file(file));
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  marrowin::hold_standard_descriptors();
  if (auto checked = check_program_modules(); !checked) {
    std::fprintf(stderr, "%s\n", checked.error().c_str());
    return 1;
  }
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
