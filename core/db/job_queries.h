// The read side of the job table and the small writes of the job commands.
//
// Every read of a job carries the score and band of its newest evaluation:
// the one with the greatest `created_at` text, ties broken by the greater id.
//
//   JobRecord job = TRY(job_from_row(pool, 7));
//   auto rows = TRY(list_jobs_query(pool, JobFilter{.query = "data"}));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/records/job.h"

namespace marrowin {

// "job {id} not found".
DbError job_not_found(std::int64_t id);

DbResult<JobRecord> job_from_row(const DbPool& pool, std::int64_t id);

// Scored jobs first, highest score first; then the most recent first.
DbResult<std::vector<JobSummary>> list_jobs_query(const DbPool& pool, const JobFilter& filter);

// One row per stored status text; rows whose texts read as the same status
// are not merged.
DbResult<std::vector<StatusCount>> count_by_status(const DbPool& pool);
// Its statement, for the tests of its query plan.
extern const std::string_view kStatusCountsSql;

// The three updates change nothing, and report nothing, for an unknown id.
DbResult<void> update_starred(const DbPool& pool, std::int64_t id, bool starred);
DbResult<void> update_notes(const DbPool& pool, std::int64_t id, std::string_view notes);
// Fills the description only while it is empty; a stored text is never replaced.
DbResult<void> fill_description(const DbPool& pool, std::int64_t id, std::string_view description);

}  // namespace marrowin
