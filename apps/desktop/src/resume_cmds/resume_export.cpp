// The resume's preview and export: both check the document against the
// profile with the fact gate; the export refuses what the gate blocks.
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/resume_cmds/document_inputs.h"
#include "apps/desktop/src/resume_cmds/document_rendering.h"
#include "apps/desktop/src/resume_cmds/export_checks.h"
#include "apps/desktop/src/resume_cmds/pdf_file.h"
#include "apps/desktop/src/resume_cmds/resume_commands.h"
#include "core/db/documents.h"
#include "core/db/profiles.h"
#include "core/records/json_io.h"
#include "docs/ats.h"
#include "docs/factgate.h"

namespace marrowin {

CommandResult<ResumePreview> resume_render(CommandContext& ctx, ResumeDoc doc, Template design) {
  const Profile profile = TRY(answer_db(latest_profile(ctx.state.db))).profile;
  std::vector<GateFinding> issues = fact_gate(doc, profile);
  std::vector<std::string> pages = TRY(resume_pages(doc, design, ctx.state.stop.get_token()));
  return ResumePreview{std::move(pages), std::move(issues)};
}

CommandResult<ExportResult> resume_export(CommandContext& ctx, ResumeExportRequest req) {
  TRY(check_export_path(req.path, ctx.state.data_dir));
  const Profile profile = TRY(answer_db(latest_profile(ctx.state.db))).profile;
  TRY(refuse_blocking_findings(fact_gate(req.doc, profile)));
  const RenderedPdf pdf = TRY(resume_pdf(req.doc, req.template_, ctx.state.stop.get_token()));
  TRY(write_pdf_file(req.path, pdf.bytes));
  AtsReport report =
      ats_check(pdf.bytes, pdf.pages, req.doc, evaluation_keywords(ctx.state.db, req.job_id));
  // The file is written first: a version never names a PDF that is not there.
  TRY(answer_db(insert_resume_version(ctx.state.db, req.job_id, enum_name(req.template_),
                                      to_json_value(req.doc), req.path)));
  return ExportResult{std::move(req.path), std::move(report)};
}

}  // namespace marrowin
