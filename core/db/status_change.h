// Moving a job to a new status: the job's status, its status time and the
// status event are written together in one transaction, or not at all.
//
//   TRY(change_status(pool, job_id, Status::Saved, "added manually"));
//
// A change to the status the job already has (compared on the stored text)
// writes nothing and succeeds.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/records/job.h"

namespace marrowin {

DbResult<void> change_status(const DbPool& pool, std::int64_t id, Status status,
                             std::string_view note);

// The same change, made only while the job's current status (read as the
// status words are read) is one of `from`; the check and the change share one
// transaction, so a job that moved on meanwhile stays where it is. Answers
// whether the job moved.
DbResult<bool> change_status_from(const DbPool& pool, std::int64_t id, std::span<const Status> from,
                                  Status status, std::string_view note);

}  // namespace marrowin
