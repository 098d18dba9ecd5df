/*
 * Stores a scan's totals as one row, taking the finish time during the call, so call it once the
 * scan ends.
 */
#include "core/db/scan_runs.h"

#include "core/db/execute.h"

namespace marrowin {

DbResult<void> insert_scan_run(const DbPool& pool, Timestamp started_at,
                               const ScanRunTotals& totals) {
  // The values fill the placeholders by position, so their order must match the column list.
  return execute(pool,
                 "INSERT INTO scan_run (started_at, finished_at, boards, fetched, new_jobs, "
                 "errors) VALUES (?, ?, ?, ?, ?, ?)",
                 format_time_offset(started_at), format_time_offset(now_utc()), totals.boards,
                 totals.fetched, totals.new_jobs, totals.errors);
}

}  // namespace marrowin
