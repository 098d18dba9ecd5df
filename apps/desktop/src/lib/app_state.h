// The process-wide state every command reaches: created once at start-up,
// never replaced, shared read-only. Its members synchronise themselves.
#pragma once

#include <filesystem>
#include <memory>

#include "ai/lib/ai_http_client.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "core/base/local_calendar.h"
#include "core/db/pool.h"
#include "sources/http_client.h"

namespace marrowin {

struct AppState {
  DbPool db;
  std::unique_ptr<CredentialStore> credentials;
  // The job sources' client, pacing requests to one host across all
  // commands.
  std::unique_ptr<HttpClient> source_client;
  // The clock and local zone behind every "today"; tests fix it.
  LocalCalendar calendar;
  // The client of every AI provider request.
  std::shared_ptr<AiHttpClient> ai_client;
  // Where the database and the log live; exports may not write here.
  std::filesystem::path data_dir;
};

}  // namespace marrowin
