// The scan's order of effects, its limit of fetches in flight and its
// failures, with the fetches played by a function.
#include "apps/desktop/src/commands/scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "apps/desktop/tests/command_harness.h"
#include "core/db/boards.h"
#include "core/db/execute.h"
#include "core/records/json_io.h"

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
  ASSERT_TRUE(record_board_run(pool_, 2, 7, std::nullopt));  // an earlier good fetch
  const BoardFetcher fetch =
      [](const BoardRow& board) -> Result<std::vector<JobPosting>, SourceError> {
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

TEST_F(ScanTest, AtMostSixInFlightAndTheSeventhStartsAfterAResultWasHandled) {
  for (int i = 1; i <= 7; ++i)
    add_board("b" + std::to_string(i));
  ASSERT_TRUE(update_board_enabled(pool_, add_board("disabled"), false));
  std::atomic<int> running{0}, most{0}, started{0}, arrived{0};
  std::atomic<std::size_t> events_before_seventh{99};
  const BoardFetcher fetch =
      [&](const BoardRow& board) -> Result<std::vector<JobPosting>, SourceError> {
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
      [&](const BoardRow& board) -> Result<std::vector<JobPosting>, SourceError> {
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

TEST_F(ScanTest, NoEnabledBoardIsAnEmptyScanWithItsRunRow) {
  auto summary = scan_boards(
      pool_, fetch_pool_,
      [](const BoardRow&) -> Result<std::vector<JobPosting>, SourceError> {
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
