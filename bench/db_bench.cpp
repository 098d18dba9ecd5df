// Throughput of the data store's two heavy paths: storing a board's postings
// in one batch, and the job list over a large store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/db/job_queries.h"
#include "core/db/job_upsert.h"
#include "core/db/open.h"

namespace marrowin {
namespace {

constexpr int kBatchSize = 1000;
constexpr int kStoredJobs = 50'000;

// A database in a fresh temporary folder, removed with the folder at the end.
class BenchDatabase {
 public:
  BenchDatabase() : folder_(make_folder()), pool_(*open_database(folder_ / "marrowin.db")) {}
  ~BenchDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const DbPool& pool() const { return pool_; }

 private:
  static std::filesystem::path make_folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marrowin-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }

  std::filesystem::path folder_;
  DbPool pool_;
};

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

// 50,000 stored jobs, a fifth of them with an evaluation.
const DbPool& large_store() {
  static const BenchDatabase database;
  static const bool filled = [] {
    for (int start = 0; start < kStoredJobs; start += kBatchSize) {
      (void)upsert_job(database.pool(), batch("j" + std::to_string(start) + "-", kBatchSize));
    }
    auto conn = database.pool().acquire();
    (void)(*conn)->execute_batch(
        "INSERT INTO evaluation (job_id, profile_version, score, band, payload, model, "
        "created_at) SELECT id, 1, (id * 37) % 100, 'Good Fit', '{}', 'm', "
        "'2024-05-01T00:00:00+00:00' FROM job WHERE id % 5 = 0");
    return true;
  }();
  (void)filled;
  return database.pool();
}

void list_with(benchmark::State& state, const JobFilter& filter) {
  const DbPool& pool = large_store();
  for (auto _ : state) {
    auto rows = list_jobs_query(pool, filter);
    if (!rows)
      state.SkipWithError("list failed");
    benchmark::DoNotOptimize(rows);
  }
}

void BM_ListDefault(benchmark::State& state) {
  list_with(state, JobFilter{});
}
BENCHMARK(BM_ListDefault)->Unit(benchmark::kMillisecond);

void BM_ListText(benchmark::State& state) {
  JobFilter filter;
  filter.query = "data";
  list_with(state, filter);
}
BENCHMARK(BM_ListText)->Unit(benchmark::kMillisecond);

void BM_ListStatusesRemoteMinScore(benchmark::State& state) {
  JobFilter filter;
  filter.statuses = std::vector{Status::New, Status::Saved};
  filter.remote_only = true;
  filter.min_score = 50;
  list_with(state, filter);
}
BENCHMARK(BM_ListStatusesRemoteMinScore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marrowin
