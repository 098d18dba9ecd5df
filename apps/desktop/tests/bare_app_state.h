// An application state with an in-memory database and neither credential
// store nor HTTP clients: enough for the dispatcher's threads, for tests of
// the shell layer around it. Made in a file of its own, since the state's
// HTTP client and the loopback server each name an HttpVersion of their own.
#pragma once

#include <memory>

#include "apps/desktop/src/lib/app_state.h"

namespace marrowin {

std::unique_ptr<AppState> make_bare_app_state();

}  // namespace marrowin
