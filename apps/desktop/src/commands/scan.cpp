#include "apps/desktop/src/commands/scan.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "apps/desktop/src/bridge/command_errors.h"
#include "core/db/boards.h"
#include "core/db/job_upsert.h"
#include "core/db/scan_runs.h"
#include "core/dedup/keyed_posting.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

struct FinishedFetch {
  std::size_t board_index = 0;
  Result<std::vector<JobPosting>, SourceError> result;
};

// The fetches' mailbox. Shared with the fetch threads, so a scan that ends
// early may go while fetches it abandoned still finish into it.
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

void start_fetch(const std::shared_ptr<FinishedFetches>& mailbox, const BoardFetcher& fetch,
                 const BoardRow& board, std::size_t index) {
  std::thread([mailbox, fetch, board, index] {
    mailbox->put(FinishedFetch{index, fetch(board)});
  }).detach();
}

std::vector<KeyedPosting> keyed(std::vector<JobPosting> postings) {
  std::vector<KeyedPosting> out;
  out.reserve(postings.size());
  for (auto& posting : postings)
    out.push_back(keyed_posting(std::move(posting)));
  return out;
}

}  // namespace

Result<ScanSummary, std::string> scan_boards(const DbPool& pool, BoardFetcher fetch,
                                             EventSink& events) {
  const Timestamp started_at = now_utc();
  auto rows = TRY(answer_db(list_board_rows(pool)));
  std::vector<BoardRow> boards;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(boards),
               [](const BoardRow& row) { return row.enabled; });

  ScanSummary summary{.boards = boards.size()};
  auto mailbox = std::make_shared<FinishedFetches>();
  std::size_t started = 0;
  std::size_t in_flight = 0;
  const auto top_up = [&] {
    for (; in_flight < kFetchesInFlight && started < boards.size(); ++started, ++in_flight) {
      start_fetch(mailbox, fetch, boards[started], started);
    }
  };

  top_up();
  for (std::uint64_t done = 1; in_flight > 0; ++done) {
    FinishedFetch finished = mailbox->take();
    --in_flight;
    const BoardRow& board = boards[finished.board_index];
    ScanProgress progress{.done = done, .total = summary.boards, .company = board.company};
    if (finished.result) {
      auto postings = std::move(finished.result).release_value();
      const auto count = static_cast<std::int64_t>(postings.size());
      const auto stored = TRY(answer_db(upsert_job(pool, keyed(std::move(postings)))));
      summary.fetched += static_cast<std::uint64_t>(count);
      summary.new_jobs += stored.inserted;
      progress.found = stored.inserted;
      (void)record_board_run(pool, board.id, count, std::nullopt);  // bookkeeping only
    } else {
      ++summary.errors;
      progress.error = source_error_message(finished.result.error());
      (void)record_board_run(pool, board.id, std::nullopt, progress.error);
    }
    events.emit("scan://progress", to_json_text(progress));
    top_up();
  }

  const auto total = [](std::uint64_t n) { return static_cast<std::int64_t>(n); };
  (void)insert_scan_run(pool, started_at,
                        ScanRunTotals{total(summary.boards), total(summary.fetched),
                                      total(summary.new_jobs), total(summary.errors)});
  return summary;
}

}  // namespace marrowin
