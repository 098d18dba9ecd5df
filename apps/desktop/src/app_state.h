// The process-wide state every command reaches: created once at start-up,
// never replaced, shared read-only. Its members synchronise themselves.
#pragma once

namespace marrowin {

struct AppState {};

}  // namespace marrowin
