#include "apps/desktop/src/commands/evaluate_command.h"

#include <array>

#include "ai/lib/ai_complete.h"
#include "ai/prompts/evaluation_prompt.h"
#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/commands/ai_step.h"
#include "apps/desktop/src/commands/description_backfill.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/base/utf8.h"
#include "core/db/evaluations.h"
#include "core/db/profiles.h"
#include "core/db/status_change.h"
#include "core/json/writer.h"
#include "core/records/json_io.h"
#include "core/rules/fit_score.h"

namespace marrowin {
namespace {

// A description shorter than this, trimmed, gives the model nothing to judge.
constexpr std::size_t kMinDescriptionBytes = 80;

}  // namespace

CommandResult<StoredEvaluation> evaluate_job(CommandContext& ctx, std::int64_t job_id) {
  const AppState& state = ctx.state;
  const auto [version, profile] = TRY(answer_db(latest_profile(state.db)));
  if (profile_is_empty(profile)) {
    return Err{std::string(
        "Add your profile first: Marrowin only scores jobs against facts you've given it.")};
  }
  const JobRecord job = TRY(load_job_with_description(state, job_id));
  if (trim_white_space(job.description).size() < kMinDescriptionBytes) {
    return Err{std::string(
        "This posting has no description to evaluate. Paste the job text into its notes or "
        "re-add it with the description.")};
  }
  const AiConfig ai = TRY(load_ai_config(state));

  const JsonValue schema = evaluation_schema();
  const Prompt prompt = evaluation_prompt(profile, job);
  const AiRequest request{.system = prompt.system,
                          .user = prompt.user,
                          .schema_name = "job_evaluation",
                          .schema = schema,
                          .max_tokens = 16000};
  auto reply = ai_complete(*state.ai_client, ai.config, request, ai.key);
  if (!reply)
    return Err{ai_error_message(reply.error())};

  auto evaluation = read_value<Evaluation>(reply->value);
  if (!evaluation)
    return Err{"Unexpected evaluation shape: " + evaluation.error().message};
  const FitResult fit = fit_score(*evaluation);
  const std::string band(enum_name(fit.band));
  const std::string payload = json_text(reply->value);
  const auto id =
      TRY(answer_db(insert_evaluation(state.db, {.job_id = job_id,
                                                 .profile_version = version,
                                                 .score = fit.score,
                                                 .band = band,
                                                 .payload = payload,
                                                 .model = reply->model,
                                                 .input_tokens = reply->input_tokens,
                                                 .output_tokens = reply->output_tokens})));

  // Only a job still at the start of the pipeline moves on; the check and
  // the move share one transaction, so a job moved meanwhile stays put.
  static constexpr std::array kNotYetEvaluated{Status::New, Status::Saved};
  TRY(answer_db(change_status_from(state.db, job_id, kNotYetEvaluated, Status::Evaluated, "")));

  // The answer is the row this call stored, even when another evaluation of
  // the same job was stored meanwhile.
  auto row = TRY(answer_db(evaluation_row(state.db, id)));
  if (!row)
    return Err{std::string("evaluation not saved")};
  return decode_stored_evaluation(std::move(*row));
}

namespace {

const Command kRows[] = {
    {"evaluate_job", RunsOn::AiPool, &run_command<evaluate_job>, {"jobId"}},
};

}  // namespace

std::span<const Command> evaluate_command_rows() {
  return kRows;
}

}  // namespace marrowin
