// The stored follow-ups: the touches the user logs (table `follow_up`) and
// the per-job reminder controls on the job row (a snooze day, an off switch,
// the last day a reminder named the job).
//
//   std::int64_t id = TRY(insert_followup(pool, job_id, "reply", "email", "", at_text));
//   std::vector<TrackedJob> open = TRY(due_followup_rows(pool));
//
// Stored text is read leniently: an instant that does not read is taken as
// the current time, a day that does not read as none.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/time.h"
#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/records/followup.h"

namespace marrowin {

// The jobs in applied, responded, assessment or interview, oldest status
// first, each with the times of all its touches. Two reads, not one
// snapshot: a touch logged between them counts only if its job was read.
DbResult<std::vector<TrackedJob>> due_followup_rows(const DbPool& pool);

// Logs a touch and ends the job's snooze, together or not at all; gives the
// new row's id. A job id that names no job is refused by the store.
DbResult<std::int64_t> insert_followup(const DbPool& pool, std::int64_t job_id,
                                       std::string_view kind, std::string_view channel,
                                       std::string_view note, std::string_view at);

// The job's touches, newest first; among equal times the later logged first.
DbResult<std::vector<FollowUpTouch>> list_followups(const DbPool& pool, std::int64_t job_id);

// The writes below change nothing, and report nothing, for an unknown id.
DbResult<void> delete_followup(const DbPool& pool, std::int64_t id);
// None clears the snooze.
DbResult<void> update_snooze(const DbPool& pool, std::optional<Date> until, std::int64_t job_id);
DbResult<void> update_followup_off(const DbPool& pool, bool off, std::int64_t job_id);
DbResult<void> mark_notified(const DbPool& pool, Date day, std::int64_t job_id);

}  // namespace marrowin
