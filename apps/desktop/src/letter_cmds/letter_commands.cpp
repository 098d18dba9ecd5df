#include "apps/desktop/src/letter_cmds/letter_commands.h"

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/resume_cmds/document_inputs.h"
#include "core/base/utf8.h"
#include "core/db/documents.h"
#include "core/db/job_queries.h"
#include "core/db/profiles.h"
#include "core/records/json_io.h"
#include "docs/letter.h"

namespace marrowin {
namespace {

const std::string kHiringTeam = "Hiring team";

std::optional<SavedLetter> saved_letter_from_row(const CoverLetterRow& row) {
  auto doc = read_value<LetterDoc>(row.data);
  if (!doc)
    return std::nullopt;
  SavedLetter saved{std::move(*doc), template_from_stored(row.template_name), {}, {}, {}, {}};
  if (row.notes) {
    if (auto notes = read_value<LetterNotes>(*row.notes))
      saved.notes = std::move(*notes);
  }
  saved.saved_at = format_time_offset(row.created_at);
  saved.exported_to = row.file_path;
  return saved;
}

}  // namespace

LetterDoc letter_for_job(const ResumeDoc& resume, const JobRecord& job) {
  LetterDoc letter = new_letter(resume, "en");
  letter.recipient.clear();
  for (const std::string* line : {&kHiringTeam, &job.company, &job.location}) {
    if (!trim_white_space(*line).empty())
      letter.recipient.push_back(*line);
  }
  letter.salutation = "Dear " + job.company + " hiring team,";
  letter.closing = std::string(kDefaultClosing);
  return letter;
}

std::optional<JsonValue> latest_letter_notes(const DbPool& pool, std::int64_t job_id) {
  auto row = latest_cover_letter(pool, job_id);
  if (!row || !*row)
    return std::nullopt;
  return std::move((*row)->notes);
}

CommandResult<SavedLetter> letter_load(CommandContext& ctx, std::int64_t job_id) {
  const DbPool& db = ctx.state.db;
  std::optional<std::string> warning = fit_warning(db, job_id);
  const auto row = TRY(answer_db(latest_cover_letter(db, job_id)));
  // A saved letter that no longer reads is treated as none.
  if (row) {
    if (auto saved = saved_letter_from_row(*row)) {
      saved->fit_warning = std::move(warning);
      return std::move(*saved);
    }
  }
  const VersionedProfile profile = TRY(answer_db(latest_profile(db)));
  const JobRecord job = TRY(answer_db(job_from_row(db, job_id)));
  ChosenResume resume = resume_for_job(db, job_id, profile.profile);
  return SavedLetter{
      letter_for_job(resume.doc, job), resume.design, {}, {}, {}, std::move(warning)};
}

CommandResult<std::int64_t> letter_save(CommandContext& ctx, std::int64_t job_id, LetterDoc doc,
                                        Template design) {
  const auto notes = latest_letter_notes(ctx.state.db, job_id);
  return answer_db(
      insert_cover_letter(ctx.state.db, job_id, enum_name(design), to_json_value(doc), notes, {}));
}

namespace {

const Command kRows[] = {
    {"letter_load", RunsOn::TaskPool, &run_command<letter_load>, {"jobId"}},
    {"letter_save", RunsOn::TaskPool, &run_command<letter_save>, {"jobId", "doc", "template"}},
    {"letter_render",
     RunsOn::WaitingPool,
     &run_command<letter_render>,
     {"jobId", "doc", "template"}},
    {"letter_export", RunsOn::WaitingPool, &run_command<letter_export>, {"req"}},
};

}  // namespace

std::span<const Command> letter_command_rows() {
  return kRows;
}

}  // namespace marrowin
