// The letter pipeline: a draft, an independent review of it and a revision
// that answers the review, each one AI call announced by "letter://progress".
// The letter is stored with its notes as the last write, so a failed run
// leaves only the usage rows of the passes that were answered.
#pragma once

#include <cstdint>
#include <span>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/document_results.h"

namespace marrowin {

CommandResult<SavedLetter> letter_write(CommandContext& ctx, std::int64_t job_id);

// The row of the letter writing in the command table.
std::span<const Command> letter_write_command_rows();

}  // namespace marrowin
