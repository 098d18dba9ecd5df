#include "apps/desktop/src/ai_inputs.h"

#include <spdlog/spdlog.h>

#include "apps/desktop/src/ai_settings_commands.h"
#include "apps/desktop/src/app_state.h"
#include "apps/desktop/src/command_errors.h"
#include "apps/desktop/src/keychain.h"
#include "core/base/utf8.h"
#include "core/db/job_queries.h"
#include "core/db/settings.h"
#include "core/records/json_io.h"
#include "sources/description_fetch.h"
#include "sources/provider_ids.h"

namespace marrowin {
namespace {

bool lists_without_description(const JobRecord& job) {
  return is_blank(job.description) && fetches_description(job.source) && job.board.has_value();
}

}  // namespace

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

CommandResult<JobRecord> load_job_for_ai(const AppState& state, std::int64_t job_id) {
  auto job = TRY(answer_db(job_from_row(state.db, job_id)));
  if (!lists_without_description(job))
    return job;
  auto fetched = fetch_description(*state.source_client, job.source, *job.board, job.url);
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

}  // namespace marrowin
