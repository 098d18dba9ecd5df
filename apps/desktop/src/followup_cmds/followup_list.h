// The follow-up list that the `followups` command shows and the reminder
// announces from: every open application with its follow-up state, most
// pressing first.
//
//   FollowUpSettings settings = load_followup_settings(pool);
//   auto entries = TRY(due_followups(pool, settings, calendar));
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/local_calendar.h"
#include "core/base/result.h"
#include "core/db/pool.h"
#include "core/records/followup.h"
#include "core/records/followup_settings.h"

namespace marrowin {

inline constexpr std::string_view kFollowUpSettingsKey = "follow_up_settings";

// The stored settings, or the defaults when none are stored, the store
// fails or the stored text does not read. The cadence is bounded on reading
// as on saving, so a value stored by hand can never push a due day off the
// calendar.
FollowUpSettings load_followup_settings(const DbPool& pool);

// The row of one job on `today`, or none when its status waits on no
// follow-up. `days_in_status` counts from the local day of the status time
// and is never negative; `snoozed` holds only while the snooze day is still
// ahead.
std::optional<FollowUpEntry> build_followup_entry(const TrackedJob& job, const Cadence& cadence,
                                                  Date today, const LocalCalendar& calendar);

// Every open application's entry, sorted by urgency and then due day; ties
// keep the older status first. A storage failure is its text.
Result<std::vector<FollowUpEntry>, std::string> due_followups(const DbPool& pool,
                                                              const FollowUpSettings& settings,
                                                              const LocalCalendar& calendar);

}  // namespace marrowin
