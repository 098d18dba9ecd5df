#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/db/boards.h"
#include "core/db/scan_runs.h"
#include "core/db/settings.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::DbTest;
using testing::exec;
using testing::query_int;
using testing::query_text;

using Boards = DbTest;

TEST_F(Boards, AddingTheSameBoardAgainRenamesAndReenablesTheOneRow) {
  auto first = upsert_board(pool(), "greenhouse", "acme", "Acme");
  ASSERT_TRUE(first) << first.error().message;
  ASSERT_TRUE(record_board_run(pool(), *first, {.fetch_started_at = now_utc(), .count = 12}));
  ASSERT_TRUE(update_board_enabled(pool(), *first, false));
  auto second = upsert_board(pool(), "greenhouse", "acme", "Acme Corp");
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, *first);
  auto rows = list_board_rows(pool());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().company, "Acme Corp");
  EXPECT_TRUE(rows->front().enabled);
  EXPECT_EQ(rows->front().last_count, 12);

  auto other_case = upsert_board(pool(), "greenhouse", "Acme", "Acme");
  ASSERT_TRUE(other_case);
  EXPECT_NE(*other_case, *first);
}

TEST_F(Boards, AreListedByCompanyWithoutRegardToCase) {
  for (const char* company : {"beta", "alpha2", "Alpha"}) {
    ASSERT_TRUE(upsert_board(pool(), "lever", company, company));
  }
  exec(pool(), "UPDATE board SET last_run_at = 'not a time'");
  auto rows = list_board_rows(pool());
  ASSERT_TRUE(rows) << rows.error().message;
  std::vector<std::string> companies;
  for (const BoardRow& row : *rows) {
    companies.push_back(row.company);
    EXPECT_EQ(row.last_run_at, std::nullopt);
  }
  EXPECT_EQ(companies, (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
}

TEST_F(Boards, ARunKeepsTheLastCountAndAlwaysOverwritesTheError) {
  const std::int64_t id = *upsert_board(pool(), "greenhouse", "acme", "Acme");
  struct Step {
    std::optional<std::int64_t> count;
    std::optional<std::string> error;
    const char* stored;  // last_count|last_error
  };
  const Step steps[] = {
      {12, std::nullopt, "12|NULL"},
      {std::nullopt, "HTTP 500 Internal Server Error", "12|HTTP 500 Internal Server Error"},
      {0, std::nullopt, "0|NULL"},
  };
  Timestamp fetch_started_at = now_utc() - std::chrono::hours(1);
  for (const Step& step : steps) {
    fetch_started_at = fetch_started_at + std::chrono::minutes(1);
    ASSERT_TRUE(record_board_run(pool(), id, {fetch_started_at, step.count, step.error}));
    EXPECT_EQ(query_text(pool(),
                         "SELECT COALESCE(last_count, 'NULL') || '|' || "
                         "COALESCE(last_error, 'NULL') FROM board"),
              step.stored);
    auto rows = list_board_rows(pool());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->front().last_run_at, fetch_started_at);
  }
}

TEST_F(Boards, ChangesToAnUnknownIdSucceedAndChangeNothing) {
  const std::int64_t id = *upsert_board(pool(), "greenhouse", "acme", "Acme");
  EXPECT_TRUE(update_board_enabled(pool(), id + 1, false));
  EXPECT_TRUE(record_board_run(pool(), id + 1, {now_utc(), 3, "x"}));
  EXPECT_TRUE(delete_board(pool(), id + 1));
  EXPECT_EQ(query_text(pool(), "SELECT enabled || COALESCE(last_run_at, '-') FROM board"), "1-");
  EXPECT_TRUE(delete_board(pool(), id));
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM board"), 0);
}

// Fetches of one board that overlapped finish in any order; the board keeps
// the run whose fetch began last, unless its time lies ahead of the clock.
TEST_F(Boards, ARunBegunNoLaterThanTheRecordedOneIsSuperseded) {
  const Timestamp now = now_utc();
  const std::string minute_ago = format_time_offset(now - std::chrono::minutes(1));
  const struct {
    const char* recorded;
    std::optional<std::string> recorded_at;
    Timestamp fetch_started_at;
    RunRecord outcome;
  } cases[] = {
      {"nothing", std::nullopt, now, RunRecord::Recorded},
      {"an earlier fetch", minute_ago, now, RunRecord::Recorded},
      {"a later fetch", minute_ago, now - std::chrono::minutes(2), RunRecord::Superseded},
      {"the same instant", minute_ago, now - std::chrono::minutes(1), RunRecord::Superseded},
      {"a time ahead of the clock", format_time_offset(now + std::chrono::hours(1)), now,
       RunRecord::Recorded},
      {"unreadable text", "not a time", now, RunRecord::Recorded},
  };
  const std::int64_t id = *upsert_board(pool(), "greenhouse", "acme", "Acme");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recorded);
    exec(pool(), "UPDATE board SET last_count = 1, last_run_at = " +
                     (c.recorded_at ? "'" + *c.recorded_at + "'" : std::string("NULL")));
    const auto outcome = record_board_run(pool(), id, {c.fetch_started_at, 2, std::nullopt});
    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_EQ(*outcome, c.outcome);
    EXPECT_EQ(query_int(pool(), "SELECT last_count FROM board"),
              c.outcome == RunRecord::Recorded ? 2 : 1);
  }
}

// A failed fetch has no answer to keep, so it never holds off a success,
// whichever began first; it is ordered like any run against a recorded
// success and against another failure.
TEST_F(Boards, ARecordedFailureNeverSupersedesASuccess) {
  const Timestamp minute_ago = now_utc() - std::chrono::minutes(1);
  const std::optional<std::string> failure = "HTTP 404 Not Found";
  const struct {
    const char* recorded;
    std::optional<std::string> recorded_error;
    const char* incoming;
    std::optional<std::int64_t> count;
    std::optional<std::string> error;
    RunRecord outcome;
    const char* stored;  // last_count|last_error|last_run_at is the incoming start
  } cases[] = {
      {"a later failure", failure, "an earlier success", 5, std::nullopt, RunRecord::Recorded,
       "5|NULL|1"},
      {"a later failure", failure, "an earlier failure", std::nullopt, "HTTP 500",
       RunRecord::Superseded, "1|HTTP 404 Not Found|0"},
      {"a later success", std::nullopt, "an earlier failure", std::nullopt, "HTTP 500",
       RunRecord::Superseded, "1|NULL|0"},
      {"a later success", std::nullopt, "an earlier success", 5, std::nullopt,
       RunRecord::Superseded, "1|NULL|0"},
  };
  const std::int64_t id = *upsert_board(pool(), "greenhouse", "acme", "Acme");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.incoming) + " after " + c.recorded);
    exec(pool(), "UPDATE board SET last_count = 1, last_run_at = '" +
                     format_time_offset(minute_ago) + "', last_error = " +
                     (c.recorded_error ? "'" + *c.recorded_error + "'" : std::string("NULL")));
    const Timestamp incoming_start = minute_ago - std::chrono::seconds(30);
    const auto outcome = record_board_run(pool(), id, {incoming_start, c.count, c.error});
    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_EQ(*outcome, c.outcome);
    EXPECT_EQ(query_text(pool(),
                         "SELECT COALESCE(last_count, 'NULL') || '|' || "
                         "COALESCE(last_error, 'NULL') || '|' || (last_run_at = '" +
                             format_time_offset(incoming_start) + "') FROM board"),
              c.stored);
  }
}

using ScanLog = DbTest;

TEST_F(ScanLog, RunsAreLoggedWithTheirFinishTime) {
  const Timestamp started = *parse_rfc3339("2024-05-01T08:00:00Z");
  ASSERT_TRUE(
      insert_scan_run(pool(), started, {.boards = 3, .fetched = 40, .new_jobs = 5, .errors = 1}));
  EXPECT_EQ(query_text(pool(),
                       "SELECT started_at || ' ' || boards || ' ' || fetched || ' ' || "
                       "new_jobs || ' ' || errors FROM scan_run"),
            "2024-05-01T08:00:00+00:00 3 40 5 1");
  EXPECT_TRUE(parse_rfc3339(query_text(pool(), "SELECT finished_at FROM scan_run")).has_value());
}

using Settings = DbTest;

TEST_F(Settings, KeepOneRowPerKeyAndTheLatestValue) {
  auto missing = get_setting(pool(), "ai_config");
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, std::nullopt);
  ASSERT_TRUE(put_setting(pool(), "ai_config", R"({"provider":"a"})"));
  ASSERT_TRUE(put_setting(pool(), "ai_config", R"({"provider":"b"})"));
  auto stored = get_setting(pool(), "ai_config");
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, R"({"provider":"b"})");
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM setting"), 1);
}

}  // namespace
}  // namespace marrowin
