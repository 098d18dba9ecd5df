// "Check for new jobs": every enabled board fetched, at most six at a time,
// each result stored, recorded and reported as soon as its fetch finishes,
// one at a time, in the order the fetches finish.
//
//   auto summary = TRY(scan_boards(pool, fetch_pool, fetch_one_board, events, app_stop));
//
// A failing board is counted, recorded on the board with its message and
// reported; the scan goes on. A failure to store postings ends the scan with
// the database's text: the fetches still in flight are stopped, no further
// event is sent and no run row is written.
//
// Scans may overlap, in this process or another (the window's and a
// timer's): of two fetches of one board, the answer of the one that began
// later is kept whichever finishes last. The earlier one, finishing last,
// counts as fetched with nothing new.
//
// When `stop` is requested (the application is closing) no further fetch
// starts and those in flight are stopped; each board that was fetched whole
// is still stored, recorded and reported, while a stopped board is left as
// it was. Such a scan answers kScanStopped and writes no run row, unless
// every board had been handled.
//
// The fetches run on the fetch pool as one group that the scan waits for
// however it ends (finished, a failure to store, an exception, a stop), so
// no fetch it started still runs when scan_boards returns: what a fetch
// uses may go with the command. Ending early stops the fetches first, so
// that wait is short.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "apps/desktop/src/command_types/command.h"
#include "core/db/pool.h"
#include "core/records/board.h"
#include "core/records/job_posting.h"
#include "core/run/thread_pool.h"
#include "sources/source_error.h"

namespace marrowin {

inline constexpr std::string_view kScanStopped =
    "Marrowin stopped before every board was checked. The boards it finished are saved.";

// Fetches one board's postings; called on a thread of the fetch pool. Once
// `stop` is requested it should end soon, with the stopped error when the
// board was not read whole.
using BoardFetcher = std::function<Result<std::vector<JobPosting>, SourceError>(
    const BoardRow& board, const std::stop_token& stop)>;

Result<ScanSummary, std::string> scan_boards(const DbPool& pool, ThreadPool& fetch_pool,
                                             const BoardFetcher& fetch, EventSink& events,
                                             const std::stop_token& stop = {});

}  // namespace marrowin
