// The desktop operations the page may call beside the application's
// commands, each under a name of its own ("shell:open_url", ...): opening a
// link, showing a file in its folder, the open and save dialogs, a desktop
// notification, and moving or maximising the window. Every other operation
// on the desktop is out of the page's reach.
//
//   ShellPlatform platform{*opener, *dialogs, *notifier, &window_controls};
//   run_shell_operation("shell:open_url", args, platform, reply);
#pragma once

#include <string_view>

#include "apps/desktop/src/bridge/dispatcher.h"
#include "apps/desktop/src/platform/file_dialogs.h"
#include "apps/desktop/src/platform/notifier.h"
#include "apps/desktop/src/platform/opener.h"
#include "apps/desktop/src/platform/window_controls.h"

namespace marrowin {

struct ShellPlatform {
  Opener& opener;
  FileDialogs& dialogs;
  Notifier& notifier;
  WindowControls* window;  // none when a browser shows the page
};

// Links open only for http and https; mailto, file and every other scheme
// are refused.
bool is_openable_url(std::string_view url);

bool is_shell_operation(std::string_view name);

// Answers through `reply` exactly once when it returns true; returns false
// for a name that is no shell operation.
bool run_shell_operation(std::string_view name, const JsonValue& args, ShellPlatform& platform,
                         const Reply& reply);

}  // namespace marrowin
