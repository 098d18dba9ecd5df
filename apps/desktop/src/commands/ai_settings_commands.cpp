#include "apps/desktop/src/commands/ai_settings_commands.h"

#include <algorithm>
#include <array>

#include "ai/lib/provider_address.h"
#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/lib/keychain.h"
#include "core/base/utf8.h"
#include "core/db/ai_usage.h"
#include "core/db/evaluations.h"
#include "core/db/settings.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

// The providers that take a key; a local server needs none.
constexpr std::array kKeyedProviders{Provider::Anthropic, Provider::OpenAi, Provider::OpenRouter};

// Every call of these providers carries the stored key (load_ai_config).
bool sends_key(Provider provider) {
  return std::find(kKeyedProviders.begin(), kKeyedProviders.end(), provider) !=
         kKeyedProviders.end();
}

}  // namespace

CommandResult<AiSettings> get_ai_settings(CommandContext& ctx) {
  const auto stored = TRY(answer_db(get_setting(ctx.state.db, kAiConfigSetting)));
  AiSettings settings;
  // Settings that no longer read count as none chosen.
  if (stored) {
    if (auto config = read_text<LlmConfig>(*stored))
      settings.config = std::move(*config);
  }
  settings.keys = stored_key_flags(*ctx.state.credentials, kKeyedProviders);
  return settings;
}

CommandResult<Done> save_ai_settings(CommandContext& ctx, LlmConfig config,
                                     std::optional<std::string> api_key) {
  // Every call with these settings would be refused for the same reason, so
  // they are refused before anything is stored.
  if (sends_key(config.provider)) {
    if (auto refusal = key_address_refusal(resolve_base_url(config)))
      return Err{std::move(*refusal)};
  }
  // A blank key leaves the stored one in place; removing it is its own command.
  if (api_key && !trim_white_space(*api_key).empty()) {
    auto stored = keychain_set_api_key(*ctx.state.credentials, config.provider, *api_key);
    if (!stored)
      return Err{"Couldn't save the key to the system keychain: " + stored.error()};
  }
  TRY(answer_db(put_setting(ctx.state.db, kAiConfigSetting, to_json_text(config))));
  return Done{};
}

CommandResult<std::vector<TokenUsage>> token_usage(CommandContext& ctx) {
  return answer_db(usage_by_model(ctx.state.db));
}

CommandResult<std::optional<StoredEvaluation>> latest_evaluation(CommandContext& ctx,
                                                                 std::int64_t job_id) {
  auto row = TRY(answer_db(latest_evaluation_row(ctx.state.db, job_id)));
  if (!row)
    return std::optional<StoredEvaluation>{};
  return std::optional{decode_stored_evaluation(std::move(*row))};
}

namespace {

const Command kRows[] = {
    {"get_ai_settings", RunsOn::TaskPool, &run_command<get_ai_settings>},
    {"save_ai_settings", RunsOn::TaskPool, &run_command<save_ai_settings>, {"config", "apiKey"}},
    {"token_usage", RunsOn::TaskPool, &run_command<token_usage>},
    {"latest_evaluation", RunsOn::TaskPool, &run_command<latest_evaluation>, {"jobId"}},
};

}  // namespace

std::span<const Command> ai_settings_command_rows() {
  return kRows;
}

}  // namespace marrowin
