// When an open application's next follow-up falls due, and what it asks for.
//
// The state is computed afresh from the stored rows on every call, for one
// local day. Only touches logged since the job entered its status count:
// earlier ones belong to an earlier stage. Stage and touch days are the UTC
// days of their instants; `today` is the caller's local day.
//
//   std::optional<FollowUpItem> item = followup_state(job, settings.cadence, calendar.today());
//   // none unless the job is applied, responded, assessment or interview
//
// The cadence is expected within the bounds `clamp_cadence` gives, which the
// settings always pass through before use.
#pragma once

#include <optional>

#include "core/base/time.h"
#include "core/records/followup.h"
#include "core/records/followup_settings.h"

namespace marrowin {

// Applied, responded, assessment and interview: the statuses that wait on
// a follow-up.
bool awaits_followup(Status status);

// Applied: a nudge `applied_first` days after applying, then one every
// `applied_subsequent` days after the last, until `applied_max` nudges make
// the application cold. Responded or assessment: an urgent reply, then
// nudges every `responded_subsequent` days. Interview: a thank-you note
// `interview_thankyou` days later, then nudges as after a response. The off
// switch then overrides everything (urgency off, no day); otherwise a snooze
// day replaces the due day, even of a cold or urgent application.
std::optional<FollowUpItem> followup_state(const TrackedJob& job, const Cadence& cadence,
                                           Date today);

// Every day count into 1..60 and `applied_max` into 1..5.
Cadence clamp_cadence(Cadence cadence);

}  // namespace marrowin
