#include "apps/desktop/src/followup_cmds/followup_commands.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/followup_cmds/followup_list.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/base/utf8.h"
#include "core/db/followups.h"
#include "core/db/settings.h"
#include "core/records/json_io.h"
#include "core/rules/followup_timing.h"

namespace marrowin {
namespace {

constexpr std::array<std::string_view, 4> kChannels{"email", "phone", "linkedin", "other"};
constexpr std::int64_t kMinSnoozeDays = 1;
constexpr std::int64_t kMaxSnoozeDays = 90;

bool is_touch_kind(std::string_view kind) {
  const auto& kinds = EnumOf<Action>::names;
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Any channel outside the list, in whatever letter case, is stored as
// "other".
std::string_view stored_channel(std::string_view channel) {
  const bool known = std::find(kChannels.begin(), kChannels.end(), channel) != kChannels.end();
  return known ? channel : "other";
}

}  // namespace

CommandResult<FollowUpBoard> followups(CommandContext& ctx) {
  FollowUpSettings settings = load_followup_settings(ctx.state.db);
  auto items = TRY(due_followups(ctx.state.db, settings, ctx.state.calendar));
  return FollowUpBoard{.items = std::move(items),
                       .settings = std::move(settings),
                       .today = ctx.state.calendar.today()};
}

CommandResult<std::vector<FollowUpTouch>> followup_history(CommandContext& ctx,
                                                           std::int64_t job_id) {
  return answer_db(list_followups(ctx.state.db, job_id));
}

CommandResult<std::int64_t> followup_log(CommandContext& ctx, std::int64_t job_id, std::string kind,
                                         std::string channel, std::string note) {
  if (!is_touch_kind(kind))
    return Err{"Unknown follow-up type " + kind};
  return answer_db(insert_followup(ctx.state.db, job_id, kind, stored_channel(channel),
                                   trim_white_space(note),
                                   format_time_offset(ctx.state.calendar.now())));
}

CommandResult<Done> followup_delete(CommandContext& ctx, std::int64_t id) {
  TRY(answer_db(delete_followup(ctx.state.db, id)));
  return Done{};
}

CommandResult<Done> followup_snooze(CommandContext& ctx, std::int64_t job_id,
                                    std::optional<std::int64_t> days) {
  std::optional<Date> until;
  if (days) {
    until = add_days(ctx.state.calendar.today(), std::clamp(*days, kMinSnoozeDays, kMaxSnoozeDays));
  }
  TRY(answer_db(update_snooze(ctx.state.db, until, job_id)));
  return Done{};
}

CommandResult<Done> followup_set_off(CommandContext& ctx, std::int64_t job_id, bool off) {
  TRY(answer_db(update_followup_off(ctx.state.db, off, job_id)));
  return Done{};
}

CommandResult<Done> save_followup_settings(CommandContext& ctx, FollowUpSettings settings) {
  settings.cadence = clamp_cadence(settings.cadence);
  TRY(answer_db(put_setting(ctx.state.db, kFollowUpSettingsKey, to_json_text(settings))));
  return Done{};
}

namespace {

const Command kRows[] = {
    {"followups", RunsOn::TaskPool, &run_command<followups>},
    {"followup_history", RunsOn::TaskPool, &run_command<followup_history>, {"jobId"}},
    {"followup_log",
     RunsOn::TaskPool,
     &run_command<followup_log>,
     {"jobId", "kind", "channel", "note"}},
    {"followup_delete", RunsOn::TaskPool, &run_command<followup_delete>, {"id"}},
    {"followup_snooze", RunsOn::TaskPool, &run_command<followup_snooze>, {"jobId", "days"}},
    {"followup_set_off", RunsOn::TaskPool, &run_command<followup_set_off>, {"jobId", "off"}},
    {"save_followup_settings",
     RunsOn::TaskPool,
     &run_command<save_followup_settings>,
     {"settings"}},
};

}  // namespace

std::span<const Command> followup_command_rows() {
  return kRows;
}

}  // namespace marrowin
