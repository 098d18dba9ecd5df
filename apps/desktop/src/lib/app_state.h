// The process-wide state every command reaches: created once at start-up,
// never replaced, shared read-only. Its members synchronise themselves.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include "ai/lib/ai_http_client.h"
#include "apps/desktop/src/commands/scan.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "core/base/local_calendar.h"
#include "core/db/pool.h"
#include "core/run/thread_pool.h"
#include "sources/http_client.h"

namespace marrowin {

// The threads that commands run on, each pool starting its threads as work
// arrives. Beside them the typesetting world keeps one thread for its
// worker (docs/render/doc_world.h) and the follow-up reminder one for its
// loop (followup_reminder.h).
struct AppThreads {
  // The board fetches of scans. Declared before the commands that post to
  // it, so that it is joined after them.
  ThreadPool fetches{kFetchesInFlight};
  // One task per command call (dispatcher.h).
  ThreadPool commands{std::max(2u, std::thread::hardware_concurrency())};
};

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
  // Last, so that every task has ended before the members it used go.
  AppThreads threads;
};

}  // namespace marrowin
