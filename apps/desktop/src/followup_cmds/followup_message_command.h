// Drafting one follow-up message for a job with the AI: a nudge about the
// application, a reply to the employer or a thank-you note. Nothing is
// stored but the call's usage row; logging a sent message is its own command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/followup.h"
#include "core/records/followup_message.h"

namespace marrowin {

CommandResult<Message> followup_draft(CommandContext& ctx, std::int64_t job_id, Action action,
                                      std::string notes);

// "{kind with spaces} ({UTC date}) {note}" for the first `limit` touches.
std::vector<std::string> format_touch_lines(const std::vector<FollowUpTouch>& touches,
                                            std::size_t limit);

// The row of the follow-up message in the command table.
std::span<const Command> followup_message_command_rows();

}  // namespace marrowin
