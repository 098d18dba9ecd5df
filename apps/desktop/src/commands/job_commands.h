// The job commands: the list, one job in full, the counts per status, and
// the edits of the detail pane (status, star, notes, a job added by hand).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/job.h"

namespace marrowin {

CommandResult<std::vector<JobSummary>> list_jobs(CommandContext& ctx, JobFilter filter);
CommandResult<JobRecord> get_job(CommandContext& ctx, std::int64_t id);
CommandResult<std::vector<StatusCount>> pipeline_counts(CommandContext& ctx);
CommandResult<Done> set_status(CommandContext& ctx, std::int64_t id, Status status,
                               std::optional<std::string> note);
CommandResult<Done> set_starred(CommandContext& ctx, std::int64_t id, bool starred);
CommandResult<Done> set_notes(CommandContext& ctx, std::int64_t id, std::string notes);
CommandResult<std::int64_t> add_job_manual(CommandContext& ctx, ManualJob job);

// The job commands' rows of the command table.
std::span<const Command> job_command_rows();

}  // namespace marrowin
