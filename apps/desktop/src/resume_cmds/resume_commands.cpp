#include "apps/desktop/src/resume_cmds/resume_commands.h"

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/resume_cmds/document_inputs.h"
#include "apps/desktop/src/resume_cmds/document_rendering.h"
#include "core/db/documents.h"
#include "core/db/profiles.h"
#include "core/records/json_io.h"
#include "docs/ats.h"
#include "docs/profile_roles.h"
#include "docs/resume.h"

namespace marrowin {

CommandResult<SavedResume> resume_load(CommandContext& ctx, std::optional<std::int64_t> job_id) {
  const DbPool& db = ctx.state.db;
  auto row = TRY(answer_db(latest_resume_version(db, job_id)));
  if (!row && job_id)
    row = TRY(answer_db(latest_resume_version(db, std::nullopt)));
  const VersionedProfile profile = TRY(answer_db(latest_profile(db)));
  // A newest version that does not read goes straight to the profile: older
  // versions may hold what the user already replaced.
  if (row) {
    if (auto doc = read_stored_resume(row->data)) {
      // The editor changes only bullets, so a role's company, title, place
      // and dates are the profile's as it is now, also in a version saved
      // before the profile changed.
      SavedResume saved{with_profile_roles(std::move(*doc), profile.profile),
                        template_from_stored(row->template_name),
                        {},
                        {}};
      // A job that falls back on the base resume has saved nothing of its own.
      if (row->job_id == job_id) {
        saved.saved_at = format_time_offset(row->created_at);
        saved.exported_to = row->file_path;
      }
      return saved;
    }
  }
  return SavedResume{base_resume(profile.profile), Template::Clean, {}, {}};
}

CommandResult<std::int64_t> resume_save(CommandContext& ctx, std::optional<std::int64_t> job_id,
                                        ResumeDoc doc, Template design) {
  return answer_db(
      insert_resume_version(ctx.state.db, job_id, enum_name(design), to_json_value(doc), {}));
}

CommandResult<AtsReport> resume_ats(CommandContext& ctx, std::optional<std::int64_t> job_id,
                                    ResumeDoc doc, Template design) {
  const auto keywords = evaluation_keywords(ctx.state.db, job_id);
  const RenderedPdf pdf = TRY(resume_pdf(doc, design, ctx.state.stop.get_token()));
  return ats_check(pdf.bytes, pdf.pages, doc, keywords);
}

namespace {

const Command kRows[] = {
    {"resume_load", RunsOn::TaskPool, &run_command<resume_load>, {"jobId"}},
    {"resume_save", RunsOn::TaskPool, &run_command<resume_save>, {"jobId", "doc", "template"}},
    {"resume_render", RunsOn::WaitingPool, &run_command<resume_render>, {"doc", "template"}},
    {"resume_ats", RunsOn::WaitingPool, &run_command<resume_ats>, {"jobId", "doc", "template"}},
    {"resume_export", RunsOn::WaitingPool, &run_command<resume_export>, {"req"}},
    {"resume_tailor", RunsOn::WaitingPool, &run_command<resume_tailor>, {"jobId"}},
};

}  // namespace

std::span<const Command> resume_command_rows() {
  return kRows;
}

}  // namespace marrowin
