// Scoring one job against the candidate's current profile with the AI.
#pragma once

#include <cstdint>
#include <span>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/evaluation.h"

namespace marrowin {

CommandResult<StoredEvaluation> evaluate_job(CommandContext& ctx, std::int64_t job_id);

// The row of the evaluation in the command table.
std::span<const Command> evaluate_command_rows();

}  // namespace marrowin
