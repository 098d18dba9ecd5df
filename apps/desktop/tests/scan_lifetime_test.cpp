// A scan that fails while its other fetches are still running returns only
// after they have ended, so what they use may go with the command. Under
// AddressSanitizer (sanitize.address.app) a fetch that outlived the scan
// would be caught writing into freed memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "apps/desktop/src/commands/scan.h"
#include "apps/desktop/src/lib/app_threads.h"
#include "apps/desktop/tests/command_harness.h"
#include "core/db/boards.h"
#include "core/db/execute.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// What the fetches write into: owned by the command, freed when it ends.
struct FetchLog {
  std::mutex mutex;
  std::vector<std::string> finished;
};

TEST(ScanLifetime, NoFetchOutlivesAScanThatFailsToStore) {
  TempDatabase database;
  DbPool pool = database.open();
  for (const char* slug : {"fails", "slow1", "slow2", "slow3", "slow4", "slow5"})
    ASSERT_TRUE(upsert_board(pool, "greenhouse", slug, slug));
  testing::exec(pool,
                "CREATE TRIGGER refuse BEFORE INSERT ON job WHEN NEW.board = 'fails' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  ThreadPool fetch_pool(kFetchesInFlight);
  RecordingEvents events;
  auto log = std::make_unique<FetchLog>();
  std::atomic<int> running{0};

  // "fails" answers at once and its postings fail to store; the others are
  // still in flight then, and write into the log when they end.
  const BoardFetcher fetch =
      [&, log = log.get()](const BoardRow& board,
                           const std::stop_token&) -> Result<std::vector<JobPosting>, SourceError> {
    ++running;
    if (board.slug != "fails")
      std::this_thread::sleep_for(200ms);
    JobPosting posting{.source = "greenhouse",
                       .board = board.slug,
                       .url = "https://example.com/" + board.slug,
                       .company = board.company,
                       .title = "Engineer"};
    {
      std::lock_guard lock(log->mutex);
      log->finished.push_back(board.slug);
    }
    --running;
    return std::vector<JobPosting>{posting};
  };
  auto summary = scan_boards(pool, fetch_pool, fetch, events);
  const int still_running = running.load();
  log.reset();

  ASSERT_FALSE(summary);
  EXPECT_NE(summary.error().find("disk full"), std::string::npos) << summary.error();
  EXPECT_EQ(still_running, 0);
  EXPECT_TRUE(events.events().empty());
}

// A fetch that throws ends the scan with its exception, on the scan's own
// thread where the dispatcher answers it, after the other fetches ended.
TEST(ScanLifetime, AFetchThatThrowsEndsTheScanOnItsOwnThread) {
  TempDatabase database;
  DbPool pool = database.open();
  for (const char* slug : {"throws", "slow1", "slow2"})
    ASSERT_TRUE(upsert_board(pool, "greenhouse", slug, slug));
  ThreadPool fetch_pool(kFetchesInFlight);
  RecordingEvents events;
  std::atomic<int> running{0};
  const BoardFetcher fetch =
      [&](const BoardRow& board,
          const std::stop_token&) -> Result<std::vector<JobPosting>, SourceError> {
    if (board.slug == "throws")
      throw std::out_of_range("no such field");
    ++running;
    std::this_thread::sleep_for(100ms);
    --running;
    return std::vector<JobPosting>{};
  };
  EXPECT_THROW((void)scan_boards(pool, fetch_pool, fetch, events), std::out_of_range);
  EXPECT_EQ(running.load(), 0);
}

}  // namespace
}  // namespace marrowin
