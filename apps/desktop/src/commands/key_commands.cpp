#include "apps/desktop/src/commands/key_commands.h"

#include <algorithm>

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/lib/keychain.h"
#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "core/records/json_io.h"
#include "sources/provider_ids.h"

namespace marrowin {
namespace {

// Adzuna's app id and key are 1 to 64 ASCII letters and digits.
bool is_adzuna_credential(std::string_view text) {
  return !text.empty() && text.size() <= 64 &&
         std::all_of(text.begin(), text.end(), is_ascii_alphanumeric);
}

}  // namespace

CommandResult<SourceKeyStatus> source_key_status(CommandContext& ctx) {
  return SourceKeyStatus{load_adzuna_secret(*ctx.state.credentials).has_value()};
}

CommandResult<Done> save_adzuna_key(CommandContext& ctx, std::string app_id, std::string app_key) {
  const AdzunaSecret secret{std::string(trim_white_space(app_id)),
                            std::string(trim_white_space(app_key))};
  if (!is_adzuna_credential(secret.app_id) || !is_adzuna_credential(secret.app_key)) {
    return Err{std::string(
        "The app ID and key are the letters and numbers from your Adzuna developer dashboard.")};
  }
  auto stored = keychain_set_source_key(*ctx.state.credentials, provider_id(SourceProvider::Adzuna),
                                        to_json_text(secret));
  if (!stored)
    return Err{"Couldn't save the key to the system keychain: " + stored.error()};
  return Done{};
}

CommandResult<Done> delete_adzuna_key(CommandContext& ctx) {
  TRY(keychain_delete_source_key(*ctx.state.credentials, provider_id(SourceProvider::Adzuna)));
  return Done{};
}

CommandResult<Done> delete_api_key(CommandContext& ctx, Provider provider) {
  TRY(keychain_delete_api_key(*ctx.state.credentials, provider));
  return Done{};
}

namespace {

const Command kRows[] = {
    {"source_key_status", RunsOn::MainThread, &run_command<source_key_status>},
    {"save_adzuna_key", RunsOn::MainThread, &run_command<save_adzuna_key>, {"appId", "appKey"}},
    {"delete_adzuna_key", RunsOn::MainThread, &run_command<delete_adzuna_key>},
    {"delete_api_key", RunsOn::MainThread, &run_command<delete_api_key>, {"provider"}},
};

}  // namespace

std::span<const Command> key_command_rows() {
  return kRows;
}

}  // namespace marrowin
