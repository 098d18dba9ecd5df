#include "apps/desktop/tests/bare_app_state.h"

#include "apps/desktop/src/platform/credential_store.h"
#include "sources/http_client.h"

namespace marrowin {

std::unique_ptr<AppState> make_bare_app_state() {
  return std::unique_ptr<AppState>(new AppState{DbPool(""), nullptr});
}

}  // namespace marrowin
