// Opening a job: the stored job, with the description filled in that its
// board lists without. A SmartRecruiters or Workday job stored without its
// description gets it fetched once from the board's detail endpoint and
// stored; `get_job` and every AI command read jobs this way.
#pragma once

#include <cstdint>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/job.h"

namespace marrowin {

// A failed fetch is logged and the job comes back as stored.
CommandResult<JobRecord> load_job_with_description(const AppState& state, std::int64_t job_id);

}  // namespace marrowin
