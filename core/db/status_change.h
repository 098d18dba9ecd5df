// Moving a job to a new status: the job's status, its status time and the
// status event are written together in one transaction, or not at all.
//
//   TRY(change_status(pool, job_id, Status::Saved, "added manually"));
//
// A change to the status the job already has (compared on the stored text)
// writes nothing and succeeds.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/records/job.h"

namespace marrowin {

DbResult<void> change_status(const DbPool& pool, std::int64_t id, Status status,
                             std::string_view note);

}  // namespace marrowin
