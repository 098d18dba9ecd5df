#include "apps/desktop/src/lib/app_state.h"

#include <utility>

#include "ai/lib/ai_http_client.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "sources/http_client.h"

namespace marrowin {

AppState::~AppState() {
  stop.request_stop();
}

std::unique_ptr<AppState> make_app_state(DbPool db, std::unique_ptr<CredentialStore> credentials,
                                         HttpClientOptions sources, std::filesystem::path data_dir,
                                         std::stop_source stop) {
  sources.stop = stop.get_token();
  auto ai_client = ai_http_client(stop.get_token(), sources.ca_bundle);
  auto source_client = HttpClient::create(std::move(sources));
  // Built in place: its threads cannot move.
  return std::unique_ptr<AppState>(new AppState{.db = std::move(db),
                                                .credentials = std::move(credentials),
                                                .source_client = std::move(source_client),
                                                .ai_client = std::move(ai_client),
                                                .data_dir = std::move(data_dir),
                                                .stop = std::move(stop)});
}

}  // namespace marrowin
