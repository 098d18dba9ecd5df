// Storing what one fetch of a board found: its postings and the board's
// record of the fetch, in one transaction. Of two fetches of a board that
// overlapped (the window's scan and a timer's, say) and both answered, the
// one that began later holds the board whichever finishes last, so the jobs
// never go back to the earlier answer; a failed fetch, whenever it began,
// never causes an answer to be dropped.
//
//   auto counts = TRY(store_board_postings(pool, board.id, fetch_started_at, keyed));
//   if (!counts) { /* a fetch of the board begun since is stored already */ }
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/time.h"
#include "core/db/db_error.h"
#include "core/db/job_upsert.h"
#include "core/db/pool.h"

namespace marrowin {

// Stores the postings and records the board's run with their count; none,
// and nothing stored, when the board holds a successful run whose fetch
// began no earlier (see record_board_run).
DbResult<std::optional<UpsertCounts>> store_board_postings(
    const DbPool& pool, std::int64_t board_id, Timestamp fetch_started_at,
    const std::vector<KeyedPosting>& postings);

}  // namespace marrowin
