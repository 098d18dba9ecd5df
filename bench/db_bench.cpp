// The data store's two heavy paths: storing a board's postings in one batch,
// and the job list over a large store, in the process and against the
// sqlite3 shell, as a whole process, running the same statement or the
// plain statement that sorts every job.
//
//   build/bench/marrowin_bench --benchmark_filter='Upsert|List'
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "bench/bench_database.h"
#include "bench/in_turn.h"
#include "core/db/job_list_query.h"
#include "core/db/job_queries.h"
#include "core/db/job_upsert.h"
#include "core/testing/plain_job_list_query.h"

namespace marrowin {
namespace {

using bench::BenchDatabase;

constexpr int kBatchSize = 1000;
constexpr int kStoredJobs = 50'000;
constexpr std::int64_t kPageLimit = 50;  // what the page asks for

std::vector<KeyedPosting> batch(const std::string& prefix, int count) {
  std::vector<KeyedPosting> postings;
  postings.reserve(count);
  for (int i = 0; i < count; ++i) {
    const std::string name = prefix + std::to_string(i);
    KeyedPosting keyed;
    keyed.posting.source = "greenhouse";
    keyed.posting.board = "acme";
    keyed.posting.url = "https://boards.example/acme/jobs/" + name;
    keyed.posting.company = i % 7 == 0 ? "Data Systems" : "Acme";
    keyed.posting.title = (i % 5 == 0 ? "Senior Data Engineer " : "Backend Developer ") + name;
    keyed.posting.location = i % 3 == 0 ? "Remote" : "Berlin";
    keyed.posting.remote = i % 3 == 0;
    keyed.posting.description = std::string(2000, 'x');
    keyed.posting.salary = Salary{60000.0 + i, 90000.0 + i, "EUR", "year"};
    keyed.dedup_key = keyed.posting.company + "|" + keyed.posting.title;
    keyed.canonical_url = keyed.posting.url;
    postings.push_back(std::move(keyed));
  }
  return postings;
}

void BM_UpsertNewBatch(benchmark::State& state) {
  const BenchDatabase database;
  const DbPool& pool = database.pool();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto postings = batch("r" + std::to_string(round++) + "-", kBatchSize);
    state.ResumeTiming();
    auto counts = upsert_job(pool, std::move(postings));
    if (!counts || counts->inserted != kBatchSize)
      state.SkipWithError("upsert failed");
  }
  state.SetItemsProcessed(state.iterations() * kBatchSize);
}
BENCHMARK(BM_UpsertNewBatch)->Unit(benchmark::kMillisecond);

void BM_UpsertRefreshBatch(benchmark::State& state) {
  const BenchDatabase database;
  const DbPool& pool = database.pool();
  (void)upsert_job(pool, batch("same-", kBatchSize));
  for (auto _ : state) {
    state.PauseTiming();
    auto postings = batch("same-", kBatchSize);
    state.ResumeTiming();
    auto counts = upsert_job(pool, std::move(postings));
    if (!counts || counts->refreshed != kBatchSize)
      state.SkipWithError("upsert failed");
  }
  state.SetItemsProcessed(state.iterations() * kBatchSize);
}
BENCHMARK(BM_UpsertRefreshBatch)->Unit(benchmark::kMillisecond);

// 50,000 stored jobs as a long-time user has them: most still new, some
// moved along the pipeline, three in four with a posting time (the others
// share their scan's first-seen time), a fifth evaluated and a few of those
// evaluated twice or without a score.
const BenchDatabase& large_store() {
  static const BenchDatabase database;
  static const bool filled = [] {
    for (int start = 0; start < kStoredJobs; start += kBatchSize) {
      auto postings = batch("j" + std::to_string(start) + "-", kBatchSize);
      for (int i = 0; i < kBatchSize; ++i) {
        const int n = start + i;
        if (n % 4 != 0) {
          postings[i].posting.posted_at =
              Timestamp{} + std::chrono::hours(473'000 + n % 9000) + std::chrono::minutes(n % 60);
        }
      }
      (void)upsert_job(database.pool(), std::move(postings));
    }
    auto conn = database.pool().acquire();
    (void)(*conn)->execute_batch(
        "UPDATE job SET status = CASE id % 20 WHEN 1 THEN 'saved' WHEN 2 THEN 'saved' "
        "WHEN 3 THEN 'evaluated' WHEN 4 THEN 'applied' WHEN 5 THEN 'discarded' "
        "WHEN 6 THEN 'skip' WHEN 7 THEN 'interview' ELSE 'new' END;"
        "INSERT INTO evaluation (job_id, profile_version, score, band, payload, model, "
        "created_at) SELECT id, 1, CASE WHEN id % 45 = 0 THEN NULL ELSE (id * 37) % 100 END, "
        "'Good Fit', '{}', 'm', '2024-05-01T00:00:00+00:00' FROM job WHERE id % 5 = 0;"
        "INSERT INTO evaluation (job_id, profile_version, score, band, payload, model, "
        "created_at) SELECT id, 1, (id * 53) % 100, 'Good Fit', '{}', 'm', "
        "'2024-06-01T00:00:00+00:00' FROM job WHERE id % 50 = 0;"
        "PRAGMA wal_checkpoint(TRUNCATE);");
    return true;
  }();
  (void)filled;
  return database;
}

const JobFilter kAllJobs{.limit = kPageLimit};
const JobFilter kNewJobs{.statuses = std::vector{Status::New}, .limit = kPageLimit};
const JobFilter kShortlist{.statuses = std::vector{Status::Saved, Status::Evaluated},
                           .limit = kPageLimit};
const JobFilter kText{.query = "data", .limit = kPageLimit};
const JobFilter kTextMatchingNothing{.query = "zqx", .limit = kPageLimit};
const JobFilter kRemoteScored{.remote_only = true, .min_score = 50, .limit = kPageLimit};

void BM_ListJobs(benchmark::State& state, const JobFilter* filter) {
  const DbPool& pool = large_store().pool();
  for (auto _ : state) {
    auto rows = list_jobs_query(pool, *filter);
    if (!rows)
      state.SkipWithError("list failed");
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK_CAPTURE(BM_ListJobs, all, &kAllJobs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListJobs, new, &kNewJobs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListJobs, shortlist, &kShortlist)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListJobs, text, &kText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListJobs, text_matching_nothing, &kTextMatchingNothing)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListJobs, remote_scored, &kRemoteScored)->Unit(benchmark::kMillisecond);

// The statement with its parameters written in as SQL literals.
std::string with_literals(const QueryBuilder& query) {
  std::string sql;
  std::size_t next = 0;
  for (const char c : query.sql()) {
    if (c != '?') {
      sql += c;
      continue;
    }
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            sql += '\'';
            for (const char v : value)
              sql += v == '\'' ? std::string("''") : std::string(1, v);
            sql += '\'';
          } else if constexpr (std::is_same_v<T, double>) {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", value);
            sql += text;
          } else {
            sql += std::to_string(value);
          }
        },
        query.values()[next++]);
  }
  return sql;
}

// The list in the process against the sqlite3 shell opening the same file,
// running a statement and printing its rows, as a whole process.
void list_against_shell(benchmark::State& state, const JobFilter& filter,
                        const QueryBuilder& shell_statement) {
  const BenchDatabase& database = large_store();
  const std::vector<std::string> shell{"sqlite3", "-batch", database.path().string(),
                                       with_literals(shell_statement)};
  if (bench::process_milliseconds(shell) < 0) {
    state.SkipWithError("the sqlite3 shell is missing or failed (Debian package sqlite3)");
    return;
  }
  for (auto _ : state) {
    const bench::InTurn times = bench::time_in_turn(
        15,
        [&] {
          return bench::milliseconds_of(
              [&] { benchmark::DoNotOptimize(list_jobs_query(database.pool(), filter)); });
        },
        [&] { return bench::process_milliseconds(shell); });
    bench::report_in_turn(state, times, "in_process", "sqlite3_shell");
  }
}

// The shell runs the list's own statement.
void BM_ListJobsAgainstShell(benchmark::State& state, const JobFilter* filter) {
  list_against_shell(state, *filter, job_list_query(*filter));
}
BENCHMARK_CAPTURE(BM_ListJobsAgainstShell, all, &kAllJobs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ListJobsAgainstShell, new, &kNewJobs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The shell runs the plain statement that sorts every job: what the list
// would cost without its own statement.
void BM_ListJobsAgainstPlainShell(benchmark::State& state, const JobFilter* filter) {
  list_against_shell(state, *filter, testing::plain_job_list_query(*filter));
}
BENCHMARK_CAPTURE(BM_ListJobsAgainstPlainShell, all, &kAllJobs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ListJobsAgainstPlainShell, text, &kText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ListJobsAgainstPlainShell, text_matching_nothing, &kTextMatchingNothing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_CountByStatus(benchmark::State& state) {
  const DbPool& pool = large_store().pool();
  for (auto _ : state)
    benchmark::DoNotOptimize(count_by_status(pool));
}
BENCHMARK(BM_CountByStatus)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marrowin
