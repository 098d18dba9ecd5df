#include "apps/desktop/src/commands/ai_step.h"

#include "ai/lib/ai_complete.h"
#include "apps/desktop/src/commands/description_backfill.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/db/ai_usage.h"

namespace marrowin {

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
