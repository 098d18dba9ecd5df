#include "apps/desktop/src/followup_cmds/followup_list.h"

#include <algorithm>

#include "apps/desktop/src/command_types/command_errors.h"
#include "core/db/followups.h"
#include "core/db/settings.h"
#include "core/records/json_io.h"
#include "core/rules/followup_timing.h"

namespace marrowin {
namespace {

std::int64_t days_between(Date from, Date to) {
  return (std::chrono::sys_days{to} - std::chrono::sys_days{from}).count();
}

}  // namespace

FollowUpSettings load_followup_settings(const DbPool& pool) {
  const auto stored = get_setting(pool, kFollowUpSettingsKey);
  // Neither a failing store nor unreadable text may stop the list or the
  // reminder: both fall back to the defaults and leave the row as it is.
  if (!stored || !*stored)
    return FollowUpSettings{};
  auto settings = read_text<FollowUpSettings>(**stored);
  if (!settings)
    return FollowUpSettings{};
  settings->cadence = clamp_cadence(settings->cadence);
  return *settings;
}

std::optional<FollowUpEntry> build_followup_entry(const TrackedJob& job, const Cadence& cadence,
                                                  Date today, const LocalCalendar& calendar) {
  auto item = followup_state(job, cadence, today);
  if (!item)
    return std::nullopt;
  return FollowUpEntry{
      .job_id = job.id,
      .company = job.company,
      .title = job.title,
      .location = job.location,
      .url = job.url,
      .status = job.status,
      .status_at = format_time_offset(job.status_at),
      .days_in_status =
          std::max<std::int64_t>(0, days_between(calendar.date_of(job.status_at), today)),
      .snoozed = job.snoozed_until && today < *job.snoozed_until,
      .item = *item,
  };
}

Result<std::vector<FollowUpEntry>, std::string> due_followups(const DbPool& pool,
                                                              const FollowUpSettings& settings,
                                                              const LocalCalendar& calendar) {
  const auto jobs = TRY(answer_db(due_followup_rows(pool)));
  const Date today = calendar.today();
  std::vector<FollowUpEntry> entries;
  entries.reserve(jobs.size());
  for (const TrackedJob& job : jobs) {
    if (auto entry = build_followup_entry(job, settings.cadence, today, calendar))
      entries.push_back(std::move(*entry));
  }
  sort_followup_entries(entries);
  return entries;
}

}  // namespace marrowin
