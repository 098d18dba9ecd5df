#include "apps/desktop/src/letter_cmds/letter_write.h"

#include "ai/cover/letter_draft.h"
#include "ai/cover/letter_review.h"
#include "ai/cover/letter_revision.h"
#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/commands/ai_step.h"
#include "apps/desktop/src/commands/description_backfill.h"
#include "apps/desktop/src/letter_cmds/letter_commands.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/resume_cmds/document_inputs.h"
#include "core/base/utf8.h"
#include "core/db/documents.h"
#include "core/db/evaluations.h"
#include "core/db/profiles.h"
#include "core/records/json_io.h"
#include "docs/letter.h"

namespace marrowin {
namespace {

constexpr std::string_view kProgressEvent = "letter://progress";

void announce(CommandContext& ctx, std::int64_t job_id, LetterStage stage) {
  ctx.events.emit(kProgressEvent, to_json_text(StageEvent{job_id, stage}));
}

// The letter from the revision around the chosen resume.
LetterDoc letter_from_revision(const Draft& revision, const ResumeDoc& resume,
                               const JobRecord& job) {
  LetterDoc letter = new_letter(resume, revision.language);
  letter.recipient =
      revision.recipient.empty() ? letter_for_job(resume, job).recipient : revision.recipient;
  letter.subject = revision.subject;
  letter.salutation = revision.salutation;
  letter.opening = revision.opening;
  letter.highlights = revision.highlights;
  letter.body = revision.body;
  letter.closing =
      trim_white_space(revision.closing).empty() ? std::string(kDefaultClosing) : revision.closing;
  return letter;
}

LetterNotes notes_from_passes(const Draft& draft, Review review, Draft revision,
                              std::string model) {
  return LetterNotes{.requirements = revision.requirements.empty()
                                         ? draft.requirements
                                         : std::move(revision.requirements),
                     .review = std::move(review),
                     .changes = std::move(revision.changes),
                     .declined = std::move(revision.declined),
                     .written_at = format_time_offset(now_utc()),
                     .model = std::move(model)};
}

}  // namespace

CommandResult<SavedLetter> letter_write(CommandContext& ctx, std::int64_t job_id) {
  AppState& state = ctx.state;
  const Profile profile = TRY(answer_db(latest_profile(state.db))).profile;
  if (profile.experience.empty()) {
    return Err{std::string(
        "Add your experience to your profile first. The letter is built only from what's "
        "there.")};
  }
  const JobRecord job = TRY(load_job_with_description(state, job_id));
  if (!has_usable_description(job.description)) {
    return Err{std::string("This posting has no description to write a letter for.")};
  }
  std::optional<JsonValue> evaluation;
  if (auto row = TRY(answer_db(latest_evaluation_row(state.db, job_id)))) {
    evaluation = std::move(row->payload);
  }

  announce(ctx, job_id, LetterStage::Drafting);
  const Prompt draft_texts = draft_prompt(profile, job, evaluation);
  const JsonValue draft_shape = draft_schema();
  const AiReply draft_reply = TRY(run_ai_step(
      state, {"cover_draft", draft_texts, kDraftSchemaName, draft_shape, kDraftMaxTokens}, job_id));
  const Draft draft = TRY(read_reply<Draft>(draft_reply, "Unexpected draft shape: "));

  announce(ctx, job_id, LetterStage::Reviewing);
  const Prompt review_texts = review_prompt(profile, job, draft);
  const JsonValue review_shape = review_schema();
  const AiReply review_reply = TRY(run_ai_step(
      state, {"cover_review", review_texts, kReviewSchemaName, review_shape, kReviewMaxTokens},
      job_id));
  Review review = TRY(read_reply<Review>(review_reply, "Unexpected review shape: "));

  announce(ctx, job_id, LetterStage::Revising);
  const Prompt revision_texts = revise_prompt(profile, job, evaluation, draft, review);
  const JsonValue revision_shape = revision_schema();
  AiReply revision_reply = TRY(run_ai_step(
      state,
      {"cover_revise", revision_texts, kRevisionSchemaName, revision_shape, kRevisionMaxTokens},
      job_id));
  Draft revision = TRY(read_reply<Draft>(revision_reply, "Unexpected revision shape: "));

  const ChosenResume resume = resume_for_job(state.db, job_id, profile);
  Template design = resume.design;
  // The design of the job's previous letter wins over the resume's.
  if (auto previous = TRY(answer_db(latest_cover_letter(state.db, job_id)))) {
    design = template_from_stored(previous->template_name);
  }
  LetterDoc letter = letter_from_revision(revision, resume.doc, job);
  LetterNotes notes = notes_from_passes(draft, std::move(review), std::move(revision),
                                        std::move(revision_reply.model));
  TRY(answer_db(insert_cover_letter(state.db, job_id, enum_name(design), to_json_value(letter),
                                    to_json_value(notes), {})));
  return SavedLetter{std::move(letter),
                     design,
                     std::move(notes),
                     format_time_offset(now_utc()),
                     {},
                     fit_warning(state.db, job_id)};
}

namespace {

const Command kRows[] = {
    {"letter_write", RunsOn::AiPool, &run_command<letter_write>, {"jobId"}},
};

}  // namespace

std::span<const Command> letter_write_command_rows() {
  return kRows;
}

}  // namespace marrowin
