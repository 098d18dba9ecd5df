#include "core/rules/followup_timing.h"

#include <algorithm>

namespace marrowin {
namespace {

constexpr std::int64_t kMinDays = 1;
constexpr std::int64_t kMaxDays = 60;
constexpr std::uint64_t kMinTouches = 1;
constexpr std::uint64_t kMaxTouches = 5;

// The touches logged at or after the moment the job entered its status.
void count_stage_touches(const TrackedJob& job, FollowUpItem& item) {
  for (const Timestamp touch : job.touch_times) {
    if (touch < job.status_at)
      continue;
    ++item.touches;
    if (!item.last_touch || touch > *item.last_touch)
      item.last_touch = touch;
  }
}

// Due on `day`: waiting before it, due from it on.
void due_on(FollowUpItem& item, Date day, Date today) {
  item.next_on = day;
  item.urgency = today < day ? Urgency::Waiting : Urgency::Due;
}

void set_base_state(const TrackedJob& job, const Cadence& cadence, Date today, FollowUpItem& item) {
  const Date stage_day = utc_date(job.status_at);
  const auto after_last_touch = [&](std::int64_t days) {
    item.action = Action::FollowUp;
    due_on(item, add_days(utc_date(*item.last_touch), days), today);
  };
  switch (job.status) {
    case Status::Applied:
      item.action = Action::FollowUp;
      if (item.touches >= cadence.applied_max) {
        item.urgency = Urgency::Cold;
      } else if (item.touches == 0) {
        due_on(item, add_days(stage_day, cadence.applied_first), today);
      } else {
        after_last_touch(cadence.applied_subsequent);
      }
      return;
    case Status::Responded:
    case Status::Assessment:
      if (item.touches > 0)
        return after_last_touch(cadence.responded_subsequent);
      // A company's answer calls for a reply whatever the date.
      item.action = Action::Reply;
      item.next_on = add_days(stage_day, cadence.responded_initial);
      item.urgency = Urgency::Urgent;
      return;
    case Status::Interview:
      if (item.touches > 0)
        return after_last_touch(cadence.responded_subsequent);
      item.action = Action::ThankYou;
      due_on(item, add_days(stage_day, cadence.interview_thankyou), today);
      return;
    default:
      return;
  }
}

}  // namespace

bool awaits_followup(Status status) {
  return status == Status::Applied || status == Status::Responded || status == Status::Assessment ||
         status == Status::Interview;
}

std::optional<FollowUpItem> followup_state(const TrackedJob& job, const Cadence& cadence,
                                           Date today) {
  if (!awaits_followup(job.status))
    return std::nullopt;
  FollowUpItem item;
  count_stage_touches(job, item);
  set_base_state(job, cadence, today, item);
  if (job.followups_off) {
    item.urgency = Urgency::Off;
    item.next_on.reset();
  } else if (job.snoozed_until) {
    due_on(item, *job.snoozed_until, today);
  }
  return item;
}

Cadence clamp_cadence(Cadence cadence) {
  for (std::int64_t* days :
       {&cadence.applied_first, &cadence.applied_subsequent, &cadence.responded_initial,
        &cadence.responded_subsequent, &cadence.interview_thankyou}) {
    *days = std::clamp(*days, kMinDays, kMaxDays);
  }
  cadence.applied_max.value = std::clamp(cadence.applied_max.value, kMinTouches, kMaxTouches);
  return cadence;
}

}  // namespace marrowin
