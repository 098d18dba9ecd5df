// Reading and saving the candidate profile. A save that changes nothing
// stores nothing and answers the current version.
#pragma once

#include <cstdint>

#include "apps/desktop/src/bridge/command.h"
#include "core/records/profile.h"

namespace marrowin {

CommandResult<Profile> get_profile(CommandContext& ctx);
CommandResult<std::int64_t> save_profile(CommandContext& ctx, Profile profile);

}  // namespace marrowin
