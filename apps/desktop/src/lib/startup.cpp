#include "apps/desktop/src/lib/startup.h"

#include "apps/desktop/src/lib/data_directory.h"
#include "core/db/open.h"

namespace marrowin {
namespace {

std::string setup_failure(const std::string& cause) {
  return "Failed to setup app: error encountered during setup hook: " + cause;
}

}  // namespace

Result<StartedApp, std::string> start_app(LogEcho echo) {
  auto data_dir = application_data_directory();
  if (!data_dir)
    return Err{setup_failure(data_dir.error())};
  // Opening the database creates the data folder, private to its owner, or
  // names the folder it could not create; the log goes there after it.
  auto pool = open_database(*data_dir / "marrowin.db");
  if (!pool)
    return Err{setup_failure(describe(pool.error()))};
  start_logging(*data_dir, echo);
  auto source_client = HttpClient::create(client_options_from_environment());
  if (!source_client)
    return Err{setup_failure(source_client.error())};
  // Built in place: its threads cannot move.
  std::unique_ptr<AppState> state(new AppState{.db = std::move(*pool),
                                               .credentials = make_secret_service_store(),
                                               .source_client = std::move(*source_client),
                                               .ai_client = ai_http_client({}),
                                               .data_dir = *data_dir});
  return StartedApp{*data_dir, std::move(state)};
}

}  // namespace marrowin
