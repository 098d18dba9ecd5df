#include "core/records/followup.h"

#include <algorithm>

namespace marrowin {

namespace {

bool comes_before(const FollowUpEntry& a, const FollowUpEntry& b) {
  if (a.item.urgency != b.item.urgency)
    return a.item.urgency < b.item.urgency;
  // An absent day orders before every present one.
  return a.item.next_on < b.item.next_on;
}

}  // namespace

void sort_followup_entries(std::vector<FollowUpEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), comes_before);
}

NotifiedDays index_due_followups(const std::vector<TrackedJob>& jobs) {
  NotifiedDays days;
  days.reserve(jobs.size());
  for (const TrackedJob& job : jobs)
    days.insert_or_assign(job.id, job.last_notified_on);
  return days;
}

}  // namespace marrowin
