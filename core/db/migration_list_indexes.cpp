#include "core/db/migration_list_indexes.h"

namespace marrowin {

// clang-format off
const std::string_view kListIndexesMigration =
    "-- Indexes for the job list, which walks them in its order instead of sorting every job:\r\n"
    "-- jobs newest first with their status, evaluations highest score first, and the status\r\n"
    "-- of each job by its id, for the jobs that those evaluations name.\r\n"
    "CREATE INDEX job_list_idx ON job (COALESCE(posted_at, first_seen_at) DESC, status);\r\n"
    "CREATE INDEX job_status_by_id_idx ON job (id, status);\r\n"
    "CREATE INDEX evaluation_score_idx ON evaluation (score DESC);\r\n";
// clang-format on

}  // namespace marrowin
