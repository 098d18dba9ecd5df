// The follow-up commands: the list of open applications with what is due,
// logging and deleting touches, their history, snoozing a job, switching its
// reminders off, and saving the follow-up settings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/followup.h"
#include "core/records/followup_settings.h"

namespace marrowin {

CommandResult<FollowUpBoard> followups(CommandContext& ctx);
CommandResult<std::vector<FollowUpTouch>> followup_history(CommandContext& ctx,
                                                           std::int64_t job_id);
CommandResult<std::int64_t> followup_log(CommandContext& ctx, std::int64_t job_id, std::string kind,
                                         std::string channel, std::string note);
CommandResult<Done> followup_delete(CommandContext& ctx, std::int64_t id);
// No days clears the snooze; otherwise it lasts 1 to 90 days from today.
CommandResult<Done> followup_snooze(CommandContext& ctx, std::int64_t job_id,
                                    std::optional<std::int64_t> days);
CommandResult<Done> followup_set_off(CommandContext& ctx, std::int64_t job_id, bool off);
CommandResult<Done> save_followup_settings(CommandContext& ctx, FollowUpSettings settings);

// The follow-up commands' rows of the command table.
std::span<const Command> followup_command_rows();

}  // namespace marrowin
