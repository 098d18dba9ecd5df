#include "apps/desktop/src/followup_cmds/followup_message_command.h"

#include <algorithm>
#include <chrono>

#include "ai/cover/followup_message.h"
#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/commands/ai_step.h"
#include "apps/desktop/src/commands/description_backfill.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/base/utf8.h"
#include "core/db/followups.h"
#include "core/db/profiles.h"

namespace marrowin {
namespace {

// The prompt shows only the most recent touches.
constexpr std::size_t kTouchLinesShown = 5;

std::int64_t whole_days_since(Timestamp since) {
  const auto elapsed = whole_seconds_between(since, now_utc());
  return std::max<std::int64_t>(0, elapsed.count() / 86'400);
}

}  // namespace

std::vector<std::string> format_touch_lines(const std::vector<FollowUpTouch>& touches,
                                            std::size_t limit) {
  std::vector<std::string> lines;
  for (const FollowUpTouch& touch : touches) {
    if (lines.size() == limit)
      break;
    std::string kind = touch.kind;
    std::replace(kind.begin(), kind.end(), '_', ' ');
    lines.push_back(kind + " (" + format_date(utc_date(touch.at)) + ") " + touch.note);
  }
  return lines;
}

CommandResult<Message> followup_draft(CommandContext& ctx, std::int64_t job_id, Action action,
                                      std::string notes) {
  AppState& state = ctx.state;
  const Profile profile = TRY(answer_db(latest_profile(state.db))).profile;
  if (trim_white_space(profile.name).empty()) {
    return Err{std::string("Add your profile first so the message can sound like you.")};
  }
  const JobRecord job = TRY(load_job_with_description(state, job_id));
  const auto touches = TRY(answer_db(list_followups(state.db, job_id)));
  const FollowUpMessageInput input{.profile = profile,
                                   .job = job,
                                   .action = action,
                                   .touches = format_touch_lines(touches, kTouchLinesShown),
                                   .notes = std::move(notes),
                                   .days_in_status = whole_days_since(job.status_at)};
  const Prompt prompt = followup_message_request(input);
  const JsonValue schema = followup_schema();
  const AiReply reply = TRY(run_ai_step(
      state, {"follow_up_draft", prompt, kFollowUpSchemaName, schema, kFollowUpMaxTokens}, job_id));
  return read_reply<Message>(reply, "Unexpected message shape: ");
}

namespace {

const Command kRows[] = {
    {"followup_draft", RunsOn::AiPool, &run_command<followup_draft>, {"jobId", "action", "notes"}},
};

}  // namespace

std::span<const Command> followup_message_command_rows() {
  return kRows;
}

}  // namespace marrowin
