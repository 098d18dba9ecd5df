// The letter's preview and export: both run the letter review against the
// profile and the job's posting; the export refuses what the review blocks.
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/letter_cmds/letter_commands.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/resume_cmds/document_rendering.h"
#include "apps/desktop/src/resume_cmds/export_checks.h"
#include "apps/desktop/src/resume_cmds/pdf_file.h"
#include "core/db/documents.h"
#include "core/db/job_queries.h"
#include "core/db/profiles.h"
#include "core/records/json_io.h"
#include "docs/letter_checks.h"

namespace marrowin {
namespace {

// The posting as the review reads it: title, company, location and
// description on their own lines, empty ones kept.
std::string posting_text(const JobRecord& job) {
  return job.title + "\n" + job.company + "\n" + job.location + "\n" + job.description;
}

CommandResult<std::vector<GateFinding>> letter_checks_for_job(const DbPool& db, std::int64_t job_id,
                                                              const LetterDoc& doc) {
  const Profile profile = TRY(answer_db(latest_profile(db))).profile;
  const JobRecord job = TRY(answer_db(job_from_row(db, job_id)));
  return review_letter(doc, profile, posting_text(job), job.company);
}

GateFinding page_count_finding(std::size_t pages) {
  return GateFinding{
      Severity::Warn, "length",
      "It runs to " + std::to_string(pages) + " pages. A cover letter should fit on one."};
}

}  // namespace

CommandResult<LetterPreview> letter_render(CommandContext& ctx, std::int64_t job_id, LetterDoc doc,
                                           Template design) {
  std::vector<GateFinding> issues = TRY(letter_checks_for_job(ctx.state.db, job_id, doc));
  const std::uint64_t words = letter_word_count(doc);
  std::vector<std::string> pages = TRY(letter_pages(doc, design, ctx.state.stop.get_token()));
  if (pages.size() >= 2)
    issues.push_back(page_count_finding(pages.size()));
  return LetterPreview{std::move(pages), std::move(issues), words};
}

CommandResult<std::string> letter_export(CommandContext& ctx, LetterExportRequest req) {
  TRY(check_export_path(req.path, ctx.state.data_dir));
  TRY(refuse_blocking_findings(TRY(letter_checks_for_job(ctx.state.db, req.job_id, req.doc))));
  const RenderedPdf pdf = TRY(letter_pdf(req.doc, req.template_, ctx.state.stop.get_token()));
  TRY(write_pdf_file(req.path, pdf.bytes));
  const auto notes = latest_letter_notes(ctx.state.db, req.job_id);
  TRY(answer_db(insert_cover_letter(ctx.state.db, req.job_id, enum_name(req.template_),
                                    to_json_value(req.doc), notes, req.path)));
  return std::move(req.path);
}

}  // namespace marrowin
