// The log of scans (table `scan_run`): written once per scan, never read by
// the program.
#pragma once

#include <cstdint>

#include "core/base/time.h"
#include "core/db/db_error.h"
#include "core/db/pool.h"

namespace marrowin {

struct ScanRunTotals {
  std::int64_t boards = 0;
  std::int64_t fetched = 0;
  std::int64_t new_jobs = 0;
  std::int64_t errors = 0;
};

// Records a scan that began at `started_at` and finishes now.
DbResult<void> insert_scan_run(const DbPool& pool, Timestamp started_at,
                               const ScanRunTotals& totals);

}  // namespace marrowin
