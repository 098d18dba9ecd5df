// "Check for new jobs": every enabled board fetched, at most six at a time,
// each result stored, recorded and reported as soon as its fetch finishes,
// one at a time, in the order the fetches finish.
//
//   auto summary = TRY(scan_boards(pool, fetch_pool, fetch_one_board, events));
//
// A failing board is counted, recorded on the board with its message and
// reported; the scan goes on. A failure to store postings ends the scan with
// the database's text: fetches still in flight are abandoned, no further
// event is sent and no run row is written.
//
// The fetches run on the fetch pool as one group that the scan waits for
// however it ends (finished, a failure to store, an exception), so no fetch
// it started still runs when scan_boards returns: what a fetch uses may go
// with the command.
#pragma once

#include <functional>
#include <string>

#include "apps/desktop/src/bridge/command.h"
#include "core/db/pool.h"
#include "core/records/board.h"
#include "core/records/job_posting.h"
#include "core/run/thread_pool.h"
#include "sources/source_error.h"

namespace marrowin {

inline constexpr std::size_t kFetchesInFlight = 6;

// Fetches one board's postings; called on a thread of the fetch pool.
using BoardFetcher =
    std::function<Result<std::vector<JobPosting>, SourceError>(const BoardRow& board)>;

Result<ScanSummary, std::string> scan_boards(const DbPool& pool, ThreadPool& fetch_pool,
                                             const BoardFetcher& fetch, EventSink& events);

}  // namespace marrowin
