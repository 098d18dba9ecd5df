// The process-wide state every command reaches: created once at start-up,
// never replaced, shared read-only. Its members synchronise themselves.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <thread>

#include "ai/lib/ai_http_client.h"
#include "apps/desktop/src/commands/scan.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "core/base/local_calendar.h"
#include "core/base/result.h"
#include "core/db/pool.h"
#include "core/run/thread_pool.h"
#include "sources/http_client.h"

namespace marrowin {

// More commands than a person starts at once, each waiting on its own thread.
inline constexpr std::size_t kMostWaitingCommands = 64;

// The threads that commands run on, each pool starting its threads as work
// arrives. Beside them the typesetting world keeps one thread for its
// worker (docs/render/doc_world.h) and the follow-up reminder one for its
// loop (followup_reminder.h).
struct AppThreads {
  // The board fetches of scans. Declared before the commands that post to
  // it, so that it is joined after them.
  ThreadPool fetches{kFetchesInFlight};
  // Commands that spend their time waiting, on the network (an AI call may
  // take minutes, a scan many fetches) or on the one typesetting worker
  // (RunsOn::WaitingPool). A waiting command holds its thread, so these get
  // threads of their own, as many as wait at once: however many wait, the
  // quick commands keep theirs.
  ThreadPool waiting{kMostWaitingCommands};
  // The quick commands (RunsOn::TaskPool), which use only the processor,
  // the database and the keychain: as many threads as the machine runs at
  // once.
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
  // Requested when the application closes. Both HTTP clients watch it, so
  // every pacing wait and transfer ends within about a second, and with
  // them the commands that wait on the network.
  std::stop_source stop;
  // Last, so that every task has ended before the members it used go.
  AppThreads threads;

  // Whatever still runs is stopped before the threads are joined.
  ~AppState() { stop.request_stop(); }
};

// The state of one run, with both HTTP clients watching its stop; the job
// sources' client built from `sources`. Fails with why when that client
// cannot work (its root certificates cannot be read).
Result<std::unique_ptr<AppState>, std::string> make_app_state(
    DbPool db, std::unique_ptr<CredentialStore> credentials, HttpClientOptions sources,
    std::filesystem::path data_dir);

}  // namespace marrowin
