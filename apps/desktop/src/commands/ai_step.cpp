#include "apps/desktop/src/commands/ai_step.h"

#include "ai/lib/ai_complete.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/commands/ai_settings_commands.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/lib/keychain.h"
#include "core/db/ai_usage.h"
#include "core/db/settings.h"

namespace marrowin {

CommandResult<AiConfig> load_ai_config(const AppState& state) {
  const auto stored = TRY(answer_db(get_setting(state.db, kAiConfigSetting)));
  std::optional<LlmConfig> config;
  if (stored) {
    if (auto read = read_text<LlmConfig>(*stored))
      config = std::move(*read);
  }
  if (!config)
    return Err{std::string("Choose an AI provider in Settings first.")};
  AiConfig loaded{std::move(*config), std::nullopt};
  // A local server takes no key: the store is not even asked.
  if (loaded.config.provider != Provider::Ollama) {
    loaded.key = TRY(keychain_get_api_key(*state.credentials, loaded.config.provider));
  }
  return loaded;
}

CommandResult<AiReply> run_ai_step(const AppState& state, const AiStep& step,
                                   std::optional<std::int64_t> job_id) {
  const AiConfig ai = TRY(load_ai_config(state));
  const AiRequest request{.system = step.prompt.system,
                          .user = step.prompt.user,
                          .schema_name = step.schema_name,
                          .schema = step.schema,
                          .max_tokens = step.max_tokens};
  auto reply = ai_complete(*state.ai_client, ai.config, request, ai.key);
  if (!reply)
    return Err{ai_error_message(reply.error())};
  // The usage is worth less than the answer: a failure to record it is dropped.
  (void)insert_ai_call(state.db, step.kind, job_id, reply->model, reply->input_tokens,
                       reply->output_tokens);
  return std::move(reply).release_value();
}

}  // namespace marrowin
