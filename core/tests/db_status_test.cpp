/*
 * Checks how status words are read and written, and how changing a job's status updates the job
 * and its event history together. The StatusWords tests need no database. The StatusChange tests
 * start from one stored job with known times, call change_status, and then compare the job's
 * columns and the whole history, condensed into one line of text, with what is expected. That also
 * shows when nothing was written.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/db/status_change.h"
#include "core/db/status_words.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::DbTest;
using testing::exec;
using testing::posting;
using testing::query_int;
using testing::query_text;
using testing::store;

TEST(StatusWords, EveryStatusIsStoredUnderItsOwnWordAndReadsBack) {
  // The index is cast straight to a status, which relies on the values running from 0 without
  // gaps. Two statuses sharing one word would fail here, since the word can read back as only one
  // of them.
  for (std::size_t i = 0; i < EnumOf<Status>::names.size(); ++i) {
    const auto status = static_cast<Status>(i);
    EXPECT_EQ(parse_status_word(status_word(status)), status) << status_word(status);
  }
  EXPECT_EQ(status_word(Status::Skip), "skip");
}

// Case and outer blanks, the no-break space included, do not matter, and an underscore may stand
// for a blank. Otherwise the whole text has to match, so "applied!" reads as nothing.
TEST(StatusWords, SynonymsAreReadLeniently) {
  struct Case {
    std::string_view text;
    std::optional<Status> status;
  };
  // The last case is split into two literals because a hex escape takes every hex digit that
  // follows, and the "a" of "applied" is one.
  const Case cases[] = {
      {"  Aplicada  ", Status::Applied},
      {"APPLIED", Status::Applied},
      {"sent", Status::Applied},
      {"Online Assessment", Status::Assessment},
      {"ONLINE_ASSESSMENT", Status::Assessment},
      {"no aplicar", Status::Skip},
      {"Geo_Blocker", Status::Skip},
      {"\u00a0inbox\t", Status::New},
      {"Shortlisted", Status::Saved},
      {"condicional", Status::Evaluated},
      {"Contratada", Status::Hired},
      {"withdrawn", Status::Discarded},
      {"archived", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"applied!", std::nullopt},
      {"online  assessment", std::nullopt},  // inner blanks are not collapsed
      {"\xff"
       "applied",
       std::nullopt},  // not UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_status_word(c.text), c.status) << "\"" << c.text << "\"";
  }
}

TEST(StatusWords, LowerCasingUsesTheFullUnicodeMapping) {
  // U+0130 (capital I with dot) lower-cases to "i" and a combining dot, so it
  // does not become the plain word; Kelvin sign K lower-cases to "k".
  EXPECT_EQ(parse_status_word("\u0130nbox"), std::nullopt);
  // Lower-casing only the ASCII letters would leave the Kelvin sign in place and miss "skip".
  EXPECT_EQ(parse_status_word("S\u212aIP"), Status::Skip);
}

// Each test begins with one job whose status time lies in the past and whose snooze is set, so
// that both a change and the lack of one can be seen in those columns.
class StatusChange : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(store(pool(), {posting("Engineer", "https://x.test/1")}).inserted, 1u);
    id_ = query_int(pool(), "SELECT id FROM job");
    exec(pool(),
         "UPDATE job SET status_at = '2020-01-01T00:00:00+00:00', follow_up_snooze = "
         "'2030-01-01'");
  }
  // Joins the events in id order as from>to:note, with "-" for a missing origin. The event written
  // when the job was stored has no origin and no note, so it reads "->new:". The inner query sets
  // the order in which the rows are joined.
  std::string events() {
    return query_text(pool(),
                      "SELECT group_concat(COALESCE(from_status, '-') || '>' || "
                      "to_status || ':' || note, ';') FROM (SELECT * FROM status_event "
                      "ORDER BY id)");
  }
  std::int64_t id_ = 0;
};

TEST_F(StatusChange, WritesTheEventMovesTheTimeAndClearsTheSnooze) {
  ASSERT_TRUE(change_status(pool(), id_, Status::Saved, "added manually"));
  EXPECT_EQ(events(), "->new:;new>saved:added manually");
  EXPECT_EQ(query_text(pool(), "SELECT status FROM job"), "saved");
  EXPECT_EQ(query_text(pool(), "SELECT follow_up_snooze FROM job"), "NULL");
  const std::string status_at = query_text(pool(), "SELECT status_at FROM job");
  EXPECT_NE(status_at, "2020-01-01T00:00:00+00:00");
  EXPECT_TRUE(status_at.ends_with("+00:00"));
  // The event carries exactly the job's new status time, so the two records can be matched by
  // their text.
  EXPECT_EQ(query_text(pool(), "SELECT at FROM status_event ORDER BY id DESC LIMIT 1"), status_at);
}

TEST_F(StatusChange, ToTheSameStatusWritesNothing) {
  ASSERT_TRUE(change_status(pool(), id_, Status::New, "again"));
  EXPECT_EQ(events(), "->new:");
  // Both columns still hold the values from SetUp: asking for the current status neither renews
  // the time nor clears the snooze.
  EXPECT_EQ(query_text(pool(), "SELECT status_at || ' ' || follow_up_snooze FROM job"),
            "2020-01-01T00:00:00+00:00 2030-01-01");
}

// The stored word already means Applied, yet the change is not skipped: what counts is the stored
// text, "aplicada" against "applied". The event keeps the old word as it stood.
TEST_F(StatusChange, AStoredSynonymIsReplacedAndKeptAsTheEventsOrigin) {
  exec(pool(), "UPDATE job SET status = 'aplicada'");
  ASSERT_TRUE(change_status(pool(), id_, Status::Applied, ""));
  EXPECT_EQ(events(), "->new:;aplicada>applied:");
}

TEST_F(StatusChange, AnUnknownJobIsReportedAndNothingIsWritten) {
  // Only one job exists, so an id 41 higher matches no row. The history must still hold just the
  // event from SetUp.
  auto missing = change_status(pool(), id_ + 41, Status::Applied, "");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "job " + std::to_string(id_ + 41) + " not found");
  EXPECT_EQ(events(), "->new:");
}

// Many users moving one job to the same status at once: exactly one change is
// recorded, and its origin is the status the job really had.
TEST_F(StatusChange, ConcurrentChangesToOneStatusAreRecordedOnce) {
  constexpr int kThreads = 8;
  std::atomic<int> failures = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // The first thread to get its turn records new>applied; the other seven find the job already
      // applied, and that counts as success without an event. If the old status were read before
      // the write lock was held, several threads could see "new" and each record a change.
      if (!change_status(pool(), id_, Status::Applied, ""))
        ++failures;
    });
  }
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(events(), "->new:;new>applied:");
}

}  // namespace
}  // namespace marrowin
