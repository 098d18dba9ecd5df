// The process-wide state every command reaches: created once at start-up,
// never replaced, shared read-only. Its members synchronise themselves.
#pragma once

#include <memory>

#include "apps/desktop/src/credential_store.h"
#include "core/db/pool.h"

namespace marrowin {

struct AppState {
  DbPool db;
  std::unique_ptr<CredentialStore> credentials;
};

}  // namespace marrowin
