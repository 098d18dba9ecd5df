// The scan's order of effects, its limit of fetches in flight and its
// failures, with the fetches played by a function.
#include "apps/desktop/src/commands/scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "apps/desktop/src/lib/app_threads.h"
#include "apps/desktop/tests/command_harness.h"
#include "core/db/boards.h"
#include "core/db/execute.h"
#include "core/records/json_io.h"
#include "core/run/stop.h"

namespace marrowin {
namespace {

class ScanTest : public ::testing::Test {
 protected:
  ScanTest() : pool_(database_.open()) {}

  std::int64_t add_board(const std::string& slug) {
    return *upsert_board(pool_, "greenhouse", slug, "Company " + slug);
  }

  static std::vector<JobPosting> postings_of(const BoardRow& board, int count) {
    std::vector<JobPosting> postings;
    for (int i = 0; i < count; ++i) {
      JobPosting p;
      p.source = "greenhouse";
      p.board = board.slug;
      p.company = board.company;
      p.title = "Engineer " + std::to_string(i);
      p.url = "https://example.com/" + board.slug + "/" + std::to_string(i);
      postings.push_back(p);
    }
    return postings;
  }

  std::string query(const std::string& sql) { return testing::query_text(pool_, sql); }

  TempDatabase database_;
  DbPool pool_;
  RecordingEvents events_;
  ThreadPool fetch_pool_{kFetchesInFlight};
};

TEST_F(ScanTest, AFailingBoardIsCountedRecordedAndReportedWhileTheScanGoesOn) {
  for (int i = 1; i <= 10; ++i)
    add_board("b" + std::to_string(i));
  const BoardRun earlier_good_fetch{.fetch_started_at = now_utc() - std::chrono::hours(1),
                                    .count = 7};
  ASSERT_TRUE(record_board_run(pool_, 2, earlier_good_fetch));
  const BoardFetcher fetch =
      [](const BoardRow& board,
         const std::stop_token&) -> Result<std::vector<JobPosting>, SourceError> {
    if (board.slug == "b2")
      return Err{SourceError::http(500, "Internal Server Error")};
    return postings_of(board, 3);
  };
  auto summary = scan_boards(pool_, fetch_pool_, fetch, events_);
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(to_json_text(*summary), R"({"boards":10,"fetched":27,"new_jobs":27,"errors":1})");

  const auto events = events_.events();
  ASSERT_EQ(events.size(), 10u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_NE(events[i].find("\"done\":" + std::to_string(i + 1) + ",\"total\":10,"),
              std::string::npos)
        << events[i];
  }
  const auto failed = std::find_if(events.begin(), events.end(), [](const std::string& e) {
    return e.find("Company b2") != std::string::npos;
  });
  ASSERT_NE(failed, events.end());
  EXPECT_NE(
      failed->find(R"("company":"Company b2","found":0,"error":"HTTP 500 Internal Server Error"})"),
      std::string::npos)
      << *failed;
  EXPECT_EQ(query("SELECT last_count || '|' || last_error FROM board WHERE slug = 'b2'"),
            "7|HTTP 500 Internal Server Error");
  EXPECT_EQ(
      query("SELECT last_count || '|' || COALESCE(last_error, '-') FROM board WHERE slug = 'b1'"),
      "3|-");
  EXPECT_EQ(
      query("SELECT boards || ',' || fetched || ',' || new_jobs || ',' || errors FROM scan_run"),
      "10,27,27,1");

  // At once again: the same postings are refreshed, not inserted.
  auto again = scan_boards(pool_, fetch_pool_, fetch, events_);
  ASSERT_TRUE(again);
  EXPECT_EQ(to_json_text(*again), R"({"boards":10,"fetched":27,"new_jobs":0,"errors":1})");
}

// Two scans of one board overlap, each through a pool of its own as two
// processes would: the fetch that began first finishes only once the later
// one's answer is stored, and must not bring the earlier answer back.
TEST_F(ScanTest, AFetchBegunEarlierNeverReplacesTheAnswerOfALaterOne) {
  add_board("acme");
  const auto answer = [](const BoardRow& board, int count, const std::string& location) {
    auto postings = postings_of(board, count);
    for (JobPosting& posting : postings)
      posting.location = location;
    return postings;
  };
  std::promise<void> earlier_began;
  std::promise<void> later_stored;
  const BoardFetcher earlier =
      [&, stored = later_stored.get_future().share()](
          const BoardRow& board,
          const std::stop_token&) -> Result<std::vector<JobPosting>, SourceError> {
    earlier_began.set_value();
    stored.wait();
    return answer(board, 2, "Old town");
  };
  const BoardFetcher later = [&](const BoardRow& board, const std::stop_token&)
      -> Result<std::vector<JobPosting>, SourceError> { return answer(board, 1, "New town"); };
  const DbPool other_process = database_.open();
  RecordingEvents earlier_events;
  auto earlier_scan = std::async(std::launch::async, [&] {
    return scan_boards(other_process, fetch_pool_, earlier, earlier_events);
  });
  earlier_began.get_future().wait();
  const auto later_summary = scan_boards(pool_, fetch_pool_, later, events_);
  later_stored.set_value();
  const auto earlier_summary = earlier_scan.get();

  ASSERT_TRUE(later_summary) << later_summary.error();
  ASSERT_TRUE(earlier_summary) << earlier_summary.error();
  EXPECT_EQ(query("SELECT group_concat(title || ' in ' || location, ', ') FROM job"),
            "Engineer 0 in New town");
  EXPECT_EQ(query("SELECT last_count || '|' || COALESCE(last_error, '-') FROM board"), "1|-");
  // The earlier scan checked the board and found nothing new.
  EXPECT_EQ(to_json_text(*earlier_summary), R"({"boards":1,"fetched":2,"new_jobs":0,"errors":0})");
  ASSERT_EQ(earlier_events.events().size(), 1u);
  EXPECT_NE(earlier_events.events()[0].find(R"("company":"Company acme","found":0,"error":null})"),
            std::string::npos)
      << earlier_events.events()[0];
}

TEST_F(ScanTest, AtMostSixInFlightAndTheSeventhStartsAfterAResultWasHandled) {
  for (int i = 1; i <= 7; ++i)
    add_board("b" + std::to_string(i));
  ASSERT_TRUE(update_board_enabled(pool_, add_board("disabled"), false));
  std::atomic<int> running{0}, most{0}, started{0}, arrived{0};
  std::atomic<std::size_t> events_before_seventh{99};
  const BoardFetcher fetch =
      [&](const BoardRow& board,
          const std::stop_token&) -> Result<std::vector<JobPosting>, SourceError> {
    const int order = ++started;
    if (order == 7)
      events_before_seventh = events_.events().size();
    const int now_running = ++running;
    for (int seen = most.load(); seen < now_running;) {
      if (most.compare_exchange_weak(seen, now_running))
        break;
    }
    // The first six wait until all six are running, so they are in flight
    // together however the threads are scheduled.
    ++arrived;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (order <= 6 && arrived < 6 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    --running;
    return postings_of(board, 1);
  };
  auto summary = scan_boards(pool_, fetch_pool_, fetch, events_);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->boards, 7u);
  EXPECT_EQ(most.load(), 6);
  EXPECT_GE(events_before_seventh.load(), 1u);
  EXPECT_EQ(query("SELECT COALESCE(last_run_at, 'never') FROM board WHERE slug = 'disabled'"),
            "never");
}

TEST_F(ScanTest, AStoreFailureEndsTheScanKeepingEarlierBoards) {
  for (const char* slug : {"a", "b", "c"})
    add_board(slug);
  testing::exec(pool_,
                "CREATE TRIGGER refuse BEFORE INSERT ON job WHEN NEW.board = 'c' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  // The failing board finishes only after the other two were handled.
  const BoardFetcher fetch =
      [&](const BoardRow& board,
          const std::stop_token&) -> Result<std::vector<JobPosting>, SourceError> {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (board.slug == "c" && events_.events().size() < 2 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return postings_of(board, 2);
  };
  auto summary = scan_boards(pool_, fetch_pool_, fetch, events_);
  ASSERT_FALSE(summary);
  EXPECT_NE(summary.error().find("disk full"), std::string::npos) << summary.error();
  EXPECT_EQ(events_.events().size(), 2u);
  EXPECT_EQ(query("SELECT COUNT(*) FROM job"), "4");
  EXPECT_EQ(query("SELECT COUNT(*) FROM scan_run"), "0");
}

// A fetch that waits on a slow board until it is stopped.
Result<std::vector<JobPosting>, SourceError> wait_for_stop(const std::stop_token& stop) {
  if (sleep_unless_stopped(std::chrono::seconds(30), stop))
    ADD_FAILURE() << "the fetch was never stopped";
  return Err{SourceError::stopped()};
}

// The application closes during a scan: the board fetched whole is stored,
// recorded and reported; the boards stopped half-way and those never
// started are left as they were; no run row claims a complete scan.
TEST_F(ScanTest, AStopKeepsTheFinishedBoardsAndLeavesTheRestAsTheyWere) {
  for (int i = 1; i <= 8; ++i)
    add_board("b" + std::to_string(i));
  std::stop_source app;
  const BoardFetcher fetch =
      [&](const BoardRow& board,
          const std::stop_token& stop) -> Result<std::vector<JobPosting>, SourceError> {
    if (board.slug == "b1")
      return postings_of(board, 2);
    return wait_for_stop(stop);
  };
  std::jthread closer([&] {
    while (events_.events().empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app.request_stop();
  });
  const auto started = std::chrono::steady_clock::now();
  auto summary = scan_boards(pool_, fetch_pool_, fetch, events_, app.get_token());

  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_FALSE(summary);
  EXPECT_EQ(summary.error(), kScanStopped);
  EXPECT_EQ(events_.events().size(), 1u);
  EXPECT_EQ(query("SELECT COUNT(*) FROM job"), "2");
  EXPECT_EQ(query("SELECT group_concat(slug) FROM board WHERE last_run_at IS NOT NULL"), "b1");
  EXPECT_EQ(query("SELECT COUNT(*) FROM scan_run"), "0");
}

// A board whose postings fail to store ends the scan at once: the fetches
// still in flight are stopped rather than waited for.
TEST_F(ScanTest, AStoreFailureStopsTheFetchesStillInFlight) {
  for (const char* slug : {"fails", "slow1", "slow2", "slow3"})
    add_board(slug);
  testing::exec(pool_,
                "CREATE TRIGGER refuse BEFORE INSERT ON job WHEN NEW.board = 'fails' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  const BoardFetcher fetch =
      [&](const BoardRow& board,
          const std::stop_token& stop) -> Result<std::vector<JobPosting>, SourceError> {
    if (board.slug == "fails")
      return postings_of(board, 1);
    return wait_for_stop(stop);
  };
  const auto started = std::chrono::steady_clock::now();
  auto summary = scan_boards(pool_, fetch_pool_, fetch, events_);

  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_FALSE(summary);
  EXPECT_NE(summary.error().find("disk full"), std::string::npos) << summary.error();
  EXPECT_EQ(query("SELECT COUNT(*) FROM board WHERE last_run_at IS NOT NULL"), "0");
}

TEST_F(ScanTest, NoEnabledBoardIsAnEmptyScanWithItsRunRow) {
  auto summary = scan_boards(
      pool_, fetch_pool_,
      [](const BoardRow&, const std::stop_token&) -> Result<std::vector<JobPosting>, SourceError> {
        ADD_FAILURE() << "nothing to fetch";
        return std::vector<JobPosting>{};
      },
      events_);
  ASSERT_TRUE(summary);
  EXPECT_EQ(to_json_text(*summary), R"({"boards":0,"fetched":0,"new_jobs":0,"errors":0})");
  EXPECT_TRUE(events_.events().empty());
  EXPECT_EQ(query("SELECT COUNT(*) FROM scan_run"), "1");
}

}  // namespace
}  // namespace marrowin
