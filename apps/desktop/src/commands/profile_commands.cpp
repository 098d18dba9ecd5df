#include "apps/desktop/src/commands/profile_commands.h"

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/db/profiles.h"

namespace marrowin {

CommandResult<Profile> get_profile(CommandContext& ctx) {
  auto latest = TRY(answer_db(latest_profile(ctx.state.db)));
  return std::move(latest.profile);
}

CommandResult<std::int64_t> save_profile(CommandContext& ctx, Profile profile) {
  const auto latest = TRY(answer_db(latest_profile(ctx.state.db)));
  // Before the first save there is nothing to compare with: even an empty
  // profile becomes version 1.
  if (latest.version > 0 && profiles_equal(profile, latest.profile))
    return latest.version;
  TRY(answer_db(insert_profile(ctx.state.db, latest.version + 1, profile)));
  return latest.version + 1;
}

namespace {

const Command kRows[] = {
    {"get_profile", RunsOn::TaskPool, &run_command<get_profile>},
    {"save_profile", RunsOn::TaskPool, &run_command<save_profile>, {"profile"}},
};

}  // namespace

std::span<const Command> profile_command_rows() {
  return kRows;
}

}  // namespace marrowin
