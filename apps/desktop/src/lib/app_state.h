// The process-wide state every command reaches: created once at start-up,
// never replaced, shared read-only. Its members synchronise themselves.
#pragma once

#include <filesystem>
#include <memory>
#include <stop_token>

#include "apps/desktop/src/lib/app_threads.h"
#include "core/base/local_calendar.h"
#include "core/db/pool.h"

namespace marrowin {

class AiHttpClient;
class CredentialStore;
class HttpClient;
struct HttpClientOptions;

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
  ~AppState();
};

// The state of one run, with both HTTP clients watching `stop`, which
// becomes its stop; the job sources' client built from `sources`, the AI
// client trusting the same root certificates.
std::unique_ptr<AppState> make_app_state(DbPool db, std::unique_ptr<CredentialStore> credentials,
                                         HttpClientOptions sources, std::filesystem::path data_dir,
                                         std::stop_source stop = {});

}  // namespace marrowin
