#include "apps/desktop/src/commands/scan.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/lib/app_threads.h"
#include "core/db/board_results.h"
#include "core/db/boards.h"
#include "core/db/scan_runs.h"
#include "core/dedup/keyed_posting.h"
#include "core/records/json_io.h"
#include "core/run/stop.h"
#include "core/run/task_group.h"

namespace marrowin {
namespace {

struct FinishedFetch {
  std::size_t board_index = 0;
  // Orders this fetch against overlapping fetches of the same board.
  Timestamp started_at;
  // None when the fetch threw instead: the scan throws that again on its own
  // thread, where the dispatcher answers it.
  std::optional<Result<std::vector<JobPosting>, SourceError>> result;
  std::exception_ptr thrown;
};

// The fetches' mailbox, handed over in the order the fetches finish.
class FinishedFetches {
 public:
  void put(FinishedFetch fetch) {
    {
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(fetch));
    }
    ready_.notify_one();
  }
  FinishedFetch take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !finished_.empty(); });
    FinishedFetch fetch = std::move(finished_.front());
    finished_.pop_front();
    return fetch;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<FinishedFetch> finished_;
};

FinishedFetch run_fetch(const BoardFetcher& fetch, const BoardRow& board, std::size_t index,
                        const std::stop_token& stop) {
  const Timestamp started_at = now_utc();
  try {
    return FinishedFetch{index, started_at, fetch(board, stop), nullptr};
  } catch (...) {
    return FinishedFetch{index, started_at, std::nullopt, std::current_exception()};
  }
}

// Stops the fetches however the scan ends (finished, failed, thrown), ahead
// of the group's wait for them.
class StopWhenLeaving {
 public:
  explicit StopWhenLeaving(LinkedStopSource& source) : source_(source) {}
  ~StopWhenLeaving() { source_.request_stop(); }
  StopWhenLeaving(const StopWhenLeaving&) = delete;
  StopWhenLeaving& operator=(const StopWhenLeaving&) = delete;

 private:
  LinkedStopSource& source_;
};

// The stored sentence says what failed; the log also says why, which is
// where a user behind a company's TLS proxy, say, finds the reason.
void log_board_failure(const BoardRow& board, const SourceError& error) {
  spdlog::warn("the {} board {} ({}) was not checked: {}", board.provider, board.slug,
               board.company, source_error_for_log(error));
}

std::vector<KeyedPosting> keyed(std::vector<JobPosting> postings) {
  std::vector<KeyedPosting> out;
  out.reserve(postings.size());
  for (auto& posting : postings)
    out.push_back(keyed_posting(std::move(posting)));
  return out;
}

}  // namespace

Result<ScanSummary, std::string> scan_boards(const DbPool& pool, ThreadPool& fetch_pool,
                                             const BoardFetcher& fetch, EventSink& events,
                                             const std::stop_token& stop) {
  const Timestamp started_at = now_utc();
  auto rows = TRY(answer_db(list_board_rows(pool)));
  std::vector<BoardRow> boards;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(boards),
               [](const BoardRow& row) { return row.enabled; });

  ScanSummary summary{.boards = boards.size()};
  FinishedFetches mailbox;
  // Stops with the application, or alone when the scan ends early.
  LinkedStopSource fetch_stop(stop);
  // Declared after everything its fetches use, so that leaving the scope
  // waits for them first.
  TaskGroup fetches(fetch_pool);
  const StopWhenLeaving stop_fetches_first(fetch_stop);
  std::size_t started = 0;
  std::size_t in_flight = 0;
  std::size_t stopped = 0;
  const auto top_up = [&] {
    for (; in_flight < kFetchesInFlight && started < boards.size() && !fetch_stop.stop_requested();
         ++started, ++in_flight) {
      fetches.post(
          [&mailbox, &fetch, &board = boards[started], index = started,
           token = fetch_stop.get_token()] { mailbox.put(run_fetch(fetch, board, index, token)); });
    }
  };

  top_up();
  for (std::uint64_t done = 0; in_flight > 0; top_up()) {
    FinishedFetch finished = mailbox.take();
    --in_flight;
    if (!finished.result)
      std::rethrow_exception(finished.thrown);
    auto& result = *finished.result;
    // A board stopped half-way is left as it was: neither stored nor
    // recorded as failing.
    if (!result && result.error().kind == SourceErrorKind::Stopped) {
      ++stopped;
      continue;
    }
    const BoardRow& board = boards[finished.board_index];
    ScanProgress progress{.done = ++done, .total = summary.boards, .company = board.company};
    if (result) {
      const auto postings = keyed(result.release_value());
      const auto stored =
          TRY(answer_db(store_board_postings(pool, board.id, finished.started_at, postings)));
      summary.fetched += postings.size();
      // None when an overlapping scan (the window's and a timer's) stored a
      // fetch of this board begun later: that answer is the newer one and
      // its scan reported its new jobs, so this board counts as checked
      // with nothing new rather than as failing.
      if (stored) {
        summary.new_jobs += stored->inserted;
        progress.found = stored->inserted;
      }
    } else {
      ++summary.errors;
      log_board_failure(board, result.error());
      progress.error = source_error_message(result.error());
      const BoardRun run{.fetch_started_at = finished.started_at, .error = progress.error};
      (void)record_board_run(pool, board.id, run);  // bookkeeping only
    }
    events.emit("scan://progress", to_json_text(progress));
  }
  if (started < boards.size() || stopped > 0)
    return Err{std::string(kScanStopped)};

  const auto total = [](std::uint64_t n) { return static_cast<std::int64_t>(n); };
  (void)insert_scan_run(pool, started_at,
                        ScanRunTotals{total(summary.boards), total(summary.fetched),
                                      total(summary.new_jobs), total(summary.errors)});
  return summary;
}

}  // namespace marrowin
