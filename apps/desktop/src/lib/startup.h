// Start-up shared by every front door: the data directory, the log, and the
// application state that commands reach.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/lib/logging.h"
#include "core/base/result.h"

namespace marrowin {

struct StartedApp {
  std::filesystem::path data_dir;
  std::unique_ptr<AppState> state;
};

// Resolves the data directory, opens the database there (creating both),
// starts the log, and builds the state. A failure is the sentence the program stops with:
// "Failed to setup app: error encountered during setup hook: {cause}".
Result<StartedApp, std::string> start_app(LogEcho echo);

}  // namespace marrowin
