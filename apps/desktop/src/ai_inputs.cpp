#include "apps/desktop/src/ai_inputs.h"

#include <spdlog/spdlog.h>

#include "ai/lib/ai_complete.h"
#include "apps/desktop/src/ai_settings_commands.h"
#include "apps/desktop/src/app_state.h"
#include "apps/desktop/src/command_errors.h"
#include "apps/desktop/src/keychain.h"
#include "core/db/ai_usage.h"
#include "core/db/job_queries.h"
#include "core/db/settings.h"
#include "sources/description_fetch.h"

namespace marrowin {

CommandResult<AiConfig> load_ai_config(AppState& state) {
  const auto stored = TRY(answer_db(get_setting(state.db, kAiConfigSetting)));
  if (!stored)
    return Err{std::string(kNoAiProviderMessage)};
  auto config = read_text<LlmConfig>(*stored);
  if (!config)
    return Err{std::string(kNoAiProviderMessage)};
  AiConfig loaded{std::move(*config), std::nullopt};
  // A local server takes no key, so the credential store is not asked.
  if (loaded.config.provider == Provider::Ollama)
    return loaded;
  loaded.key = TRY(keychain_get_api_key(*state.credentials, loaded.config.provider));
  return loaded;
}

CommandResult<JobRecord> load_job_for_ai(AppState& state, std::int64_t job_id) {
  JobRecord job = TRY(answer_db(job_from_row(state.db, job_id)));
  if (!job.description.empty())
    return job;
  auto fetched =
      fetch_description(*state.source_client, job.source, job.board.value_or(""), job.url);
  if (!fetched) {
    spdlog::warn("couldn't fetch description for job {}: {}", job_id,
                 source_error_message(fetched.error()));
    return job;
  }
  if (!*fetched)
    return job;
  TRY(answer_db(fill_description(state.db, job_id, **fetched)));
  job.description = std::move(**fetched);
  return job;
}

CommandResult<AiReply> run_ai_step(AppState& state, const AiStep& step,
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
