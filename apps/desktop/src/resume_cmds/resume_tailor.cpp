// Tailoring the base resume to one job: the AI proposes a plan, which is
// applied to the newest base resume under the fact gate. Only the call's
// usage row is stored; saving the result is the editor's own command.
#include "ai/prompts/tailoring_prompt.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/commands/ai_step.h"
#include "apps/desktop/src/commands/description_backfill.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/resume_cmds/document_inputs.h"
#include "apps/desktop/src/resume_cmds/resume_commands.h"
#include "core/db/documents.h"
#include "core/db/profiles.h"
#include "core/records/tailor_plan.h"
#include "docs/resume.h"
#include "docs/tailor.h"

namespace marrowin {

CommandResult<TailorResult> resume_tailor(CommandContext& ctx, std::int64_t job_id) {
  AppState& state = ctx.state;
  const Profile profile = TRY(answer_db(latest_profile(state.db))).profile;
  if (profile.experience.empty()) {
    return Err{std::string(
        "Add your experience to your profile first. Tailoring only rearranges what's there.")};
  }
  const JobRecord job = TRY(load_job_with_description(state, job_id));
  if (!has_usable_description(job.description)) {
    return Err{std::string("This posting has no description to tailor against.")};
  }
  const Prompt prompt = tailoring_prompt(profile, job, evaluation_keywords(state.db, job_id));
  const JsonValue schema = tailoring_schema();
  const AiReply reply = TRY(run_ai_step(
      state, {"tailor", prompt, kTailoringSchemaName, schema, kTailoringMaxTokens}, job_id));
  const TailorPlan plan = TRY(read_reply<TailorPlan>(reply, "Unexpected tailoring shape: "));
  // Only the base resume is tailored, never a job's own version.
  const auto stored = TRY(answer_db(latest_resume_version(state.db, std::nullopt)));
  std::optional<ResumeDoc> base = stored ? read_stored_resume(stored->data) : std::nullopt;
  return tailor_resume(profile, plan, base ? std::move(*base) : base_resume(profile));
}

}  // namespace marrowin
