#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/job_upsert.h"
#include "core/db/status_change.h"
#include "core/tests/db_test_support.h"

// Records are built with designated initializers naming only the fields a
// case sets; the others keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace marrowin {
namespace {

using testing::DbTest;
using testing::exec;
using testing::posting;
using testing::query_int;
using testing::query_text;
using testing::store;

using JobUpsert = DbTest;

std::vector<KeyedPosting> three_postings() {
  return {posting("One", "https://x.test/1"), posting("Two", "https://x.test/2"),
          posting("Three", "https://x.test/3")};
}

TEST_F(JobUpsert, NewPostingsBecomeNewJobsWithTheirFirstEvent) {
  auto first = three_postings();
  first[0].posting.salary = Salary{.min = 50000, .currency = "EUR"};
  first[0].posting.posted_at = *parse_rfc3339("2024-03-01T10:00:00Z");
  first[0].posting.url = " https://x.test/1 ";  // stored exactly as it came
  EXPECT_EQ(store(pool(), std::move(first)), (UpsertCounts{3, 0}));

  const std::string now = query_text(pool(), "SELECT first_seen_at FROM job WHERE title = 'One'");
  EXPECT_TRUE(now.ends_with("+00:00"));
  EXPECT_EQ(query_int(pool(),
                      "SELECT COUNT(*) FROM job WHERE status = 'new' AND liveness = "
                      "'active' AND starred = 0 AND notes = '' AND follow_up_off = 0 AND "
                      "first_seen_at = last_seen_at AND last_seen_at = status_at"),
            3);
  EXPECT_EQ(query_text(pool(), "SELECT group_concat(DISTINCT first_seen_at) FROM job"), now);
  EXPECT_EQ(query_int(pool(),
                      "SELECT COUNT(*) FROM status_event WHERE from_status IS NULL AND "
                      "to_status = 'new' AND note = '' AND at = '" +
                          now + "'"),
            3);
  EXPECT_EQ(query_text(pool(),
                       "SELECT url || '|' || salary_min || '|' || salary_currency || '|' "
                       "|| posted_at || '|' || board || '|' || dedup_key FROM job WHERE "
                       "title = 'One'"),
            " https://x.test/1 |50000.0|EUR|2024-03-01T10:00:00+00:00|acme|Acme|One");
}

TEST_F(JobUpsert, TheSameBatchAgainRefreshesAndKeepsFirstSeenAndStatusTimes) {
  store(pool(), three_postings());
  exec(pool(), "UPDATE job SET first_seen_at = 'first', last_seen_at = 'last', status_at = 'st'");
  EXPECT_EQ(store(pool(), three_postings()), (UpsertCounts{0, 3}));
  EXPECT_EQ(query_int(pool(),
                      "SELECT COUNT(*) FROM job WHERE first_seen_at = 'first' AND "
                      "status_at = 'st' AND last_seen_at LIKE '%+00:00'"),
            3);
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM status_event"), 3);
}

TEST_F(JobUpsert, AJobIsFoundByItsKeyOrByItsCanonicalUrl) {
  store(pool(), {posting("Engineer", "https://x.test/a")});
  auto retitled = posting("Senior Engineer", "https://x.test/a?utm_source=feed");
  retitled.canonical_url = "https://x.test/a";
  auto moved = posting("Engineer", "https://x.test/new-address");
  EXPECT_EQ(store(pool(), {retitled, moved}), (UpsertCounts{0, 2}));
  EXPECT_EQ(query_text(pool(), "SELECT title || ' ' || url FROM job"), "Engineer https://x.test/a");
}

TEST_F(JobUpsert, ARefreshFillsOnlyWhatThePostingKnows) {
  auto original = posting("Dev", "https://x.test/d");
  original.posting.description = "Full text";
  original.posting.salary = Salary{.min = 1, .max = 2, .currency = "USD", .period = "year"};
  original.posting.posted_at = *parse_rfc3339("2024-01-01T00:00:00Z");
  original.posting.remote = true;
  original.posting.employment_type = "Full-time";
  store(pool(), {original});
  exec(pool(), "UPDATE job SET liveness = 'expired', notes = 'mine', starred = 1");

  auto again = posting("Dev", "https://x.test/d");
  again.posting.location = "";
  again.posting.salary = Salary{.currency = "EUR"};
  again.posting.posted_at = *parse_rfc3339("2025-01-01T00:00:00Z");
  again.posting.employment_type = "Part-time";
  store(pool(), {again});
  EXPECT_EQ(query_text(pool(),
                       "SELECT description || '|' || salary_min || '|' || salary_max || "
                       "'|' || salary_currency || '|' || salary_period || '|' || "
                       "posted_at || '|' || location || '|' || remote || '|' || "
                       "liveness || '|' || notes || '|' || starred || '|' || "
                       "employment_type FROM job"),
            "Full text|1.0|2.0|EUR|year|2024-01-01T00:00:00+00:00||0|active|mine|1|Full-time");

  auto spaces = posting("Dev", "https://x.test/d");
  spaces.posting.description = "  ";
  store(pool(), {spaces});
  EXPECT_EQ(query_text(pool(), "SELECT description FROM job"), "  ");
}

TEST_F(JobUpsert, AMovedOnJobKeepsItsStatusWithoutANewEvent) {
  store(pool(), {posting("Dev", "https://x.test/d")});
  ASSERT_TRUE(
      change_status(pool(), query_int(pool(), "SELECT id FROM job"), Status::Discarded, ""));
  store(pool(), {posting("Dev", "https://x.test/d")});
  EXPECT_EQ(query_text(pool(), "SELECT status FROM job"), "discarded");
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM status_event"), 2);
}

TEST_F(JobUpsert, BlankUrlsAndTitlesAreSkippedAndCountedNowhere) {
  EXPECT_EQ(store(pool(), {posting("Dev", ""), posting("Dev", " \t"), posting("", "https://x/1"),
                           posting("\u00a0", "https://x/2"), posting("Ok", "https://x/3")}),
            (UpsertCounts{1, 0}));
}

TEST_F(JobUpsert, LaterPostingsOfABatchFindEarlierOnes) {
  EXPECT_EQ(store(pool(), {posting("Dev", "https://x/1"), posting("Dev", "https://x/2"),
                           posting("Other", "https://x/1")}),
            (UpsertCounts{1, 2}));
  EXPECT_EQ(store(pool(), {}), (UpsertCounts{0, 0}));
}

TEST_F(JobUpsert, EveryJobOfAMixedBatchGetsItsOwnDescriptionAndFirstEvent) {
  store(pool(), {posting("Known", "https://x/known")});
  std::vector<KeyedPosting> batch;
  for (const char* title : {"One", "Known", "Two", "Three"}) {
    batch.push_back(posting(title, std::string{"https://x/"} + title));
    batch.back().posting.description = std::string{"About "} + title;
  }
  EXPECT_EQ(store(pool(), std::move(batch)), (UpsertCounts{3, 1}));
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM job WHERE description = 'About ' || title"), 4);
  EXPECT_EQ(query_text(pool(),
                       "SELECT group_concat(title, ',') FROM (SELECT j.title FROM status_event e "
                       "JOIN job j ON j.id = e.job_id ORDER BY e.id)"),
            "Known,One,Two,Three");
}

TEST_F(JobUpsert, AFailureStoresNothingOfTheBatch) {
  exec(pool(),
       "CREATE TRIGGER refuse BEFORE INSERT ON job WHEN NEW.title = 'Five' "
       "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END");
  std::vector<KeyedPosting> batch;
  for (const char* title : {"One", "Two", "Three", "Four", "Five", "Six"}) {
    batch.push_back(posting(title, std::string{"https://x/"} + title));
  }
  auto failed = upsert_job(pool(), std::move(batch));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message,
            "error returned from database: (code: 1811) refused for the test");
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM job"), 0);
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM status_event"), 0);
}

}  // namespace
}  // namespace marrowin
