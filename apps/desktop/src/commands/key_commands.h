// The commands that manage job-source keys and AI keys in the credential
// store. All four run on the main thread.
#pragma once

#include <span>
#include <string>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/ai_settings.h"
#include "core/records/board.h"

namespace marrowin {

CommandResult<SourceKeyStatus> source_key_status(CommandContext& ctx);
CommandResult<Done> save_adzuna_key(CommandContext& ctx, std::string app_id, std::string app_key);
CommandResult<Done> delete_adzuna_key(CommandContext& ctx);
CommandResult<Done> delete_api_key(CommandContext& ctx, Provider provider);

// The key commands' rows of the command table.
std::span<const Command> key_command_rows();

}  // namespace marrowin
