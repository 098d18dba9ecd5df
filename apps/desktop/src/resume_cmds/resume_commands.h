// The resume editor's commands: the document to start from (the newest
// version for a job or the base resume, else one made from the profile),
// saving a version, the live preview with the fact gate's findings, the
// readability report, the export to PDF, and tailoring the base resume to a
// job with the AI.
//
// Every save and every export adds a version; none is ever changed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/document_results.h"
#include "core/records/export_request.h"

namespace marrowin {

CommandResult<SavedResume> resume_load(CommandContext& ctx, std::optional<std::int64_t> job_id);
CommandResult<std::int64_t> resume_save(CommandContext& ctx, std::optional<std::int64_t> job_id,
                                        ResumeDoc doc, Template design);
CommandResult<ResumePreview> resume_render(CommandContext& ctx, ResumeDoc doc, Template design);
CommandResult<AtsReport> resume_ats(CommandContext& ctx, std::optional<std::int64_t> job_id,
                                    ResumeDoc doc, Template design);
CommandResult<ExportResult> resume_export(CommandContext& ctx, ResumeExportRequest req);
CommandResult<TailorResult> resume_tailor(CommandContext& ctx, std::int64_t job_id);

// The resume commands' rows of the command table.
std::span<const Command> resume_command_rows();

}  // namespace marrowin
