// Reading and saving the candidate profile. A save that changes nothing
// stores nothing and answers the current version.
#pragma once

#include <cstdint>
#include <span>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/profile.h"

namespace marrowin {

CommandResult<Profile> get_profile(CommandContext& ctx);
CommandResult<std::int64_t> save_profile(CommandContext& ctx, Profile profile);

// The profile commands' rows of the command table.
std::span<const Command> profile_command_rows();

}  // namespace marrowin
