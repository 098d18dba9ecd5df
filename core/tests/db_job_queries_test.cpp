#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/db/job_list_query.h"
#include "core/db/job_queries.h"
#include "core/db/query_builder.h"
#include "core/db/row_readers.h"
#include "core/testing/plain_job_list_query.h"
#include "core/tests/db_test_support.h"

// Records are built with designated initializers naming only the fields a
// case sets; the others keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace marrowin {
namespace {

using testing::DbTest;
using testing::exec;
using testing::query_int;
using testing::query_text;

// One stored job of the fixture, with the score of its one evaluation.
struct StoredJob {
  std::string title;
  std::string company = "Acme";
  std::string location = "Berlin";
  std::string status = "new";
  bool remote = false;
  bool starred = false;
  std::optional<std::string> posted_at;
  std::string first_seen_at = "2024-01-01T00:00:00+00:00";
  std::optional<double> score;
  bool evaluated = false;
};

class JobQueries : public DbTest {
 protected:
  std::int64_t add(const StoredJob& job) {
    auto conn = pool().acquire();
    EXPECT_TRUE(conn);
    auto insert = (*conn)->prepare(
        "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, location, "
        "remote, starred, status, posted_at, first_seen_at, last_seen_at, status_at) VALUES "
        "(?, ?, ?, 'greenhouse', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
    EXPECT_TRUE(insert);
    const std::string key = job.company + "|" + job.title;
    EXPECT_TRUE(insert->bind_all(key, "https://x.test/" + key, "https://x.test/" + key, job.company,
                                 job.title, job.location, job.remote, job.starred, job.status,
                                 job.posted_at, job.first_seen_at, job.first_seen_at,
                                 job.first_seen_at));
    EXPECT_TRUE(*insert->step());
    const std::int64_t id = insert->row().int64("id");
    EXPECT_TRUE(insert->run());
    if (job.evaluated || job.score)
      evaluate(id, job.score, "2024-05-01T00:00:00+00:00");
    return id;
  }

  void evaluate(std::int64_t id, std::optional<double> score, const std::string& at) {
    auto conn = pool().acquire();
    EXPECT_TRUE(conn);
    auto insert = (*conn)->prepare(
        "INSERT INTO evaluation (job_id, profile_version, score, band, payload, model, "
        "created_at) VALUES (?, 1, ?, ?, '{}', 'm', ?)");
    EXPECT_TRUE(insert);
    EXPECT_TRUE(insert->bind_all(id, score, score ? "Good Fit" : "Ineligible", at));
    EXPECT_TRUE(insert->run());
  }

  std::vector<std::string> titles(const JobFilter& filter) {
    auto rows = list_jobs_query(pool(), filter);
    EXPECT_TRUE(rows) << rows.error().message;
    std::vector<std::string> out;
    if (rows) {
      for (const JobSummary& row : *rows)
        out.push_back(row.title);
    }
    return out;
  }
};

using Titles = std::vector<std::string>;

TEST_F(JobQueries, ListsScoredJobsFirstThenTheMostRecent) {
  add({.title = "unscored old", .posted_at = "2024-02-01T00:00:00+00:00"});
  add({.title = "unscored new", .first_seen_at = "2024-03-01T00:00:00+00:00"});
  add({.title = "ineligible", .first_seen_at = "2024-04-01T00:00:00+00:00", .evaluated = true});
  add({.title = "scored 60", .score = 60});
  add({.title = "scored 80", .score = 80});
  add({.title = "scored 60 newer", .posted_at = "2024-06-01T00:00:00+00:00", .score = 60});
  EXPECT_EQ(titles({}), (Titles{"scored 80", "scored 60 newer", "scored 60", "ineligible",
                                "unscored new", "unscored old"}));
}

TEST_F(JobQueries, TheListStopsAtFiveHundredUnlessTheFilterSaysOtherwise) {
  exec(pool(),
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 505) "
       "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, first_seen_at, "
       "last_seen_at, status_at) SELECT 'k' || i, 'u', 'u', 's', 'c', 't' || i, 'x', 'x', 'x' "
       "FROM n");
  struct Case {
    std::optional<std::int64_t> limit;
    std::size_t rows;
  };
  for (const Case c :
       {Case{std::nullopt, 500}, Case{0, 0}, Case{3, 3}, Case{-1, 505}, Case{1000, 505}}) {
    EXPECT_EQ(titles({.limit = c.limit}).size(), c.rows) << c.limit.value_or(-999);
  }
}

TEST_F(JobQueries, FiltersCombineAndEveryValueIsMatchedAsText) {
  add({.title = "Big Data Engineer", .status = "applied", .remote = true});
  add({.title = "50% travel", .company = "Beta", .status = "saved", .starred = true});
  add({.title = "500 openings", .location = "Rome", .status = "discarded", .score = 90});
  add({.title = "a_b role", .score = 70});
  add({.title = "axb role", .score = 69.9});
  add({.title = "back\\slash", .remote = true, .starred = true});
  add({.title = "Writer", .company = "O'Hara \" Sons", .location = "Data Town"});
  struct Case {
    const char* name;
    JobFilter filter;
    Titles expected;
  };
  const Case cases[] = {
      {"trimmed text, any ASCII case, title or location",
       {.query = "  data  "},
       {"Big Data Engineer", "Writer"}},
      {"only blanks add nothing", {.query = "   ", .limit = 2}, {"500 openings", "a_b role"}},
      {"percent is literal", {.query = "50%"}, {"50% travel"}},
      {"underscore is literal", {.query = "a_b"}, {"a_b role"}},
      {"backslash is literal", {.query = "k\\s"}, {"back\\slash"}},
      {"quotes are plain text", {.query = "O'Hara \" S"}, {"Writer"}},
      {"company", {.query = "beta"}, {"50% travel"}},
      {"empty status list", {.statuses = std::vector<Status>{}, .limit = 1}, {"500 openings"}},
      {"statuses, repeated",
       {.statuses = std::vector{Status::Applied, Status::Saved, Status::Applied}},
       {"Big Data Engineer", "50% travel"}},
      {"remote only", {.remote_only = true}, {"Big Data Engineer", "back\\slash"}},
      {"starred only", {.starred_only = true}, {"50% travel", "back\\slash"}},
      {"remote and starred", {.remote_only = true, .starred_only = true}, {"back\\slash"}},
      {"minimum score", {.min_score = 70}, {"500 openings", "a_b role"}},
      {"minimum score and status",
       {.statuses = std::vector{Status::New}, .min_score = 60},
       {"a_b role", "axb role"}},
  };
  for (const Case& c : cases) {
    Titles got = titles(c.filter);
    // Rows of equal rank come in the database's order.
    if (!c.filter.min_score && !c.filter.limit) {
      std::ranges::sort(got);
      Titles want = c.expected;
      std::ranges::sort(want);
      EXPECT_EQ(got, want) << c.name;
    } else {
      EXPECT_EQ(got, c.expected) << c.name;
    }
  }
}

TEST(LikePattern, EscapesTheBackslashFirst) {
  EXPECT_EQ(like_substring_pattern("plain"), "%plain%");
  EXPECT_EQ(like_substring_pattern("a\\%_"), "%a\\\\\\%\\_%");
}

TEST_F(JobQueries, TheNewestEvaluationGivesTheScoreTiesGoingToTheGreaterId) {
  const std::int64_t id = add({.title = "t"});
  evaluate(id, 90, "2024-05-02T00:00:00+00:00");
  evaluate(id, 40, "2024-05-03T00:00:00+00:00");
  evaluate(id, 55, "2024-05-03T00:00:00+00:00");
  evaluate(id, 99, "2024-05-01T00:00:00+00:00");
  auto job = job_from_row(pool(), id);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->score, 55);
  EXPECT_EQ(job->band, "Good Fit");
  auto rows = list_jobs_query(pool(), {});
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().score, 55);
}

TEST_F(JobQueries, AJobReadsInFullWithLenientTimesSalaryAndStatus) {
  exec(pool(),
       "INSERT INTO job (id, dedup_key, url, canonical_url, source, board, external_id, company, "
       "title, location, remote, employment_type, description, salary_max, salary_currency, "
       "posted_at, first_seen_at, last_seen_at, status, status_at, starred, notes) VALUES (7, "
       "'key', 'https://x.test/a?utm=1', 'https://x.test/a', 'lever', 'acme', 'ext-1', 'Acme', "
       "'Dev', 'Remote', 1, 'Full-time', 'Build', 90000, 'EUR', '2024-03-01T10:30:00+01:00', "
       "'2024-03-02T00:00:00.5+00:00', 'not a time', 'Aplicada', 'yesterday', 1, 'call back')");
  const Timestamp before = now_utc();
  auto job = job_from_row(pool(), 7);
  ASSERT_TRUE(job) << job.error().message;
  EXPECT_EQ(job->dedup_key, "key");
  EXPECT_EQ(job->url, "https://x.test/a?utm=1");
  EXPECT_EQ(job->board, "acme");
  EXPECT_EQ(job->employment_type, "Full-time");
  EXPECT_EQ(job->department, std::nullopt);
  EXPECT_TRUE(job->remote);
  EXPECT_TRUE(job->starred);
  EXPECT_EQ(job->notes, "call back");
  EXPECT_EQ(job->liveness, "active");
  EXPECT_EQ(job->status, Status::Applied);
  ASSERT_TRUE(job->salary);
  EXPECT_EQ(job->salary->min, std::nullopt);
  EXPECT_EQ(job->salary->max, 90000);
  EXPECT_EQ(job->salary->currency, "EUR");
  EXPECT_EQ(job->salary->period, std::nullopt);
  EXPECT_EQ(format_time_z(*job->posted_at), "2024-03-01T09:30:00Z");
  EXPECT_EQ(format_time_z(job->first_seen_at), "2024-03-02T00:00:00.500Z");
  EXPECT_GE(job->last_seen_at, before);  // unreadable: the time of reading
  EXPECT_GE(job->status_at, before);
  EXPECT_EQ(job->score, std::nullopt);
  EXPECT_EQ(job->band, std::nullopt);
}

TEST_F(JobQueries, SalaryNeedsAnAmountAndStatusFallsBackToNew) {
  exec(pool(),
       "INSERT INTO job (id, dedup_key, url, canonical_url, source, company, title, "
       "salary_currency, salary_period, posted_at, first_seen_at, last_seen_at, status, "
       "status_at) VALUES (3, 'k', 'u', 'u', 's', 'c', 't', 'EUR', 'year', '2024-13-01T00:00:00Z', "
       "'2024-01-01T00:00:00Z', 'x', 'archived', 'x')");
  auto rows = list_jobs_query(pool(), {});
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().salary.has_value(), false);
  EXPECT_EQ(rows->front().posted_at, std::nullopt);
  EXPECT_EQ(rows->front().status, Status::New);
}

TEST_F(JobQueries, AMissingJobIsReportedByItsId) {
  auto missing = job_from_row(pool(), 12345);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "job 12345 not found");
}

TEST_F(JobQueries, ARowThatCannotBeReadIsAnErrorNotADefault) {
  // The schema's NOT NULL keeps this out; a stored text in an integer column
  // is the remaining way a row can be unreadable.
  add({.title = "t"});
  exec(pool(), "UPDATE job SET starred = 'yes'");
  auto job = job_from_row(pool(), query_int(pool(), "SELECT id FROM job"));
  ASSERT_FALSE(job);
  EXPECT_EQ(job.error().message,
            "error occurred while decoding column `starred`: expected INTEGER, found TEXT");
}

TEST_F(JobQueries, SmallUpdatesChangeOnlyTheirColumn) {
  const std::int64_t id = add({.title = "t"});
  ASSERT_TRUE(update_starred(pool(), id, true));
  ASSERT_TRUE(update_notes(pool(), id, "  spaced  "));
  ASSERT_TRUE(fill_description(pool(), id, "first"));
  ASSERT_TRUE(fill_description(pool(), id, "second"));
  for (auto&& unknown : {update_starred(pool(), id + 1, true), update_notes(pool(), id + 1, "x"),
                         fill_description(pool(), id + 1, "x")}) {
    EXPECT_TRUE(unknown);
  }
  EXPECT_EQ(query_text(pool(), "SELECT starred || '|' || notes || '|' || description FROM job"),
            "1|  spaced  |first");
  ASSERT_TRUE(update_starred(pool(), id, false));
  EXPECT_EQ(query_int(pool(), "SELECT starred FROM job"), 0);
}

TEST_F(JobQueries, CountsOneRowPerStoredStatus) {
  for (const char* status : {"new", "new", "applied", "sent"}) {
    add({.title = std::string{"t"} + std::to_string(query_int(pool(), "SELECT COUNT(*) FROM job")),
         .status = status});
  }
  auto counts = count_by_status(pool());
  ASSERT_TRUE(counts);
  std::vector<std::pair<Status, std::int64_t>> got;
  for (const StatusCount& count : *counts)
    got.emplace_back(count.status, count.count);
  std::ranges::sort(got);
  EXPECT_EQ(got, (std::vector<std::pair<Status, std::int64_t>>{
                     {Status::New, 2}, {Status::Applied, 1}, {Status::Applied, 1}}));
}

TEST_F(JobQueries, TiesGoByIdOrWithStatusesByStatusThenId) {
  // Equal scores and equal times, stored in this order.
  for (const char* status : {"saved", "new", "saved", "new"}) {
    add({.title = std::string("scored ") + status +
                  std::to_string(query_int(pool(),
                                           "SELECT COUNT(*) "
                                           "FROM job")),
         .status = status,
         .score = 70});
    add({.title = std::string("unscored ") + status +
                  std::to_string(query_int(pool(), "SELECT COUNT(*) FROM job")),
         .status = status});
  }
  EXPECT_EQ(titles({}),
            (Titles{"scored saved0", "scored new2", "scored saved4", "scored new6",
                    "unscored saved1", "unscored new3", "unscored saved5", "unscored new7"}));
  EXPECT_EQ(titles({.statuses = std::vector{Status::Saved, Status::New}}),
            (Titles{"scored new2", "scored new6", "scored saved0", "scored saved4", "unscored new3",
                    "unscored new7", "unscored saved1", "unscored saved5"}));
  EXPECT_EQ(titles({.limit = 5}), (Titles{"scored saved0", "scored new2", "scored saved4",
                                          "scored new6", "unscored saved1"}));
}

// Many jobs that tie on score and on time, in every status, some evaluated
// twice or without a score; "data" names more of them than a text search
// sorts whole, "rare" a few, and "zzq" none.
constexpr std::string_view kJobsThatTie =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
    "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, location, remote, "
    "starred, status, posted_at, first_seen_at, last_seen_at, status_at) SELECT 'k' || i, 'u', "
    "'u', 's', CASE WHEN i % 7 = 0 THEN 'Data Co' ELSE 'Acme' END, CASE i % 4 WHEN 0 THEN "
    "'Data Engineer' WHEN 1 THEN 'Backend' WHEN 2 THEN 'data analyst' ELSE 'Writer' END || CASE "
    "WHEN i % 97 = 0 THEN ' rare' ELSE '' END, CASE WHEN i % 3 = 0 THEN 'Remote' ELSE 'Berlin' "
    "END, i % 3 = 0, i % 11 = 0, CASE i % 5 WHEN 0 THEN 'new' WHEN 1 THEN 'saved' WHEN 2 THEN "
    "'applied' WHEN 3 THEN 'new' ELSE 'skip' END, CASE WHEN i % 4 = 0 THEN NULL ELSE "
    "'2024-02-0' || (i % 6 + 1) || 'T00:00:00+00:00' END, '2024-02-0' || (i % 2 + 3) || "
    "'T00:00:00+00:00', 'x', 'x' FROM n;"
    "INSERT INTO evaluation (job_id, profile_version, score, band, payload, model, created_at) "
    "SELECT id, 1, CASE WHEN id % 21 = 0 THEN NULL ELSE (id % 4) * 10 + 40 END, 'b', '{}', 'm', "
    "'2024-05-01T00:00:00+00:00' FROM job WHERE id % 3 = 0;"
    "INSERT INTO evaluation (job_id, profile_version, score, band, payload, model, created_at) "
    "SELECT id, 1, (id % 5) * 10 + 40, 'b', '{}', 'm', '2024-05-01T00:00:00+00:00' FROM job "
    "WHERE id % 15 = 0;";

TEST_F(JobQueries, EveryFilterGivesThePlainStatementsRowsInItsOrder) {
  exec(pool(), std::string(kJobsThatTie));
  const auto shortlist = std::vector{Status::Saved, Status::New, Status::Saved};
  const JobFilter filters[] = {
      {},
      {.limit = 50},
      {.limit = 0},
      {.limit = -1},
      {.statuses = std::vector{Status::New}},
      {.statuses = shortlist, .limit = 70},
      {.query = "data"},
      {.query = " DATA ", .limit = 20},
      {.query = "rare"},
      {.query = "zzq"},
      {.query = "a", .limit = -1},
      {.statuses = shortlist, .query = "data", .limit = 40},
      {.statuses = shortlist, .query = "rare"},
      {.query = "Data", .remote_only = true},
      {.query = "rare", .starred_only = true},
      {.remote_only = true, .starred_only = true},
      {.min_score = 50},
      {.min_score = 50, .limit = 10},
      {.statuses = shortlist, .min_score = 60},
      {.query = "data", .min_score = 60},
      {.query = "rare", .min_score = 45.5},
      {.statuses = std::vector{Status::Applied}, .query = "data", .min_score = 40, .limit = 5},
  };
  for (const JobFilter& filter : filters) {
    auto plain = testing::plain_job_list_query(filter).fetch_all(pool(), decode_id);
    auto list = job_list_query(filter).fetch_all(pool(), decode_id);
    ASSERT_TRUE(plain && list);
    SCOPED_TRACE(job_list_query(filter).sql());
    EXPECT_EQ(*list, *plain);
  }
}

// The rows of EXPLAIN QUERY PLAN for a statement, one line each.
std::vector<std::string> plan_of(const DbPool& pool, const QueryBuilder& statement) {
  QueryBuilder explain{"EXPLAIN QUERY PLAN "};
  explain.push(statement);
  auto lines = explain.fetch_all(pool, [](Row& row) -> DbResult<std::string> {
    std::string detail = row.text("detail");
    TRY(row.check());
    return detail;
  });
  EXPECT_TRUE(lines) << lines.error().message;
  return lines ? *lines : std::vector<std::string>{};
}

bool has_line(const std::vector<std::string>& plan, std::string_view line) {
  return std::ranges::find(plan, line) != plan.end();
}

TEST_F(JobQueries, TheListWalksIndexesInItsOrderAndTheCountsReadOneIndex) {
  const JobFilter filters[] = {
      {.limit = 50},
      {.statuses = std::vector{Status::New}, .limit = 50},
      {.statuses = std::vector{Status::Saved, Status::Evaluated}},
      {.query = "data", .remote_only = true, .starred_only = true},
      {.min_score = 50},
      {.statuses = std::vector{Status::New}, .query = "zzq", .min_score = 50},
  };
  for (const JobFilter& filter : filters) {
    const std::vector<std::string> plan = plan_of(pool(), job_list_query(filter));
    std::string shown;
    for (const std::string& line : plan)
      shown += line + "\n";
    SCOPED_TRACE(shown);
    // Scored jobs from the highest score down, each job found by its id.
    EXPECT_TRUE(has_line(plan, "SEARCH ev USING INDEX evaluation_score_idx (score>?)"));
    EXPECT_TRUE(has_line(plan, filter.statuses ? "SEARCH j USING INDEX job_status_by_id_idx (id=?)"
                                               : "SEARCH j USING INTEGER PRIMARY KEY (rowid=?)"));
    // The others from the most recent down.
    EXPECT_EQ(has_line(plan, "SCAN j USING INDEX job_recency_idx"), !filter.min_score);
    // A search reads the small index of the texts first.
    EXPECT_EQ(has_line(plan, "SCAN j USING COVERING INDEX job_text_idx"), filter.query.has_value());
    // No table is read whole.
    for (const std::string& line : plan) {
      EXPECT_FALSE(line == "SCAN j" || line == "SCAN ev" || line == "SCAN e" ||
                   line.starts_with("SCAN evaluation") || line.starts_with("SCAN job"))
          << line;
    }
  }
  const std::vector<std::string> counts = plan_of(pool(), QueryBuilder{kStatusCountsSql});
  EXPECT_EQ(counts, (std::vector<std::string>{"SCAN job USING COVERING INDEX job_status_idx"}));
}

}  // namespace
}  // namespace marrowin
