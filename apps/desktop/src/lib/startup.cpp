#include "apps/desktop/src/lib/startup.h"

#include "apps/desktop/src/lib/data_directory.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "core/db/open.h"
#include "sources/http_client.h"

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
  // Made first: the keyring watches it too.
  std::stop_source stop;
  auto state = make_app_state(std::move(*pool), make_secret_service_store(stop.get_token()),
                              client_options_from_environment(), *data_dir, stop);
  return StartedApp{*data_dir, std::move(state)};
}

}  // namespace marrowin
