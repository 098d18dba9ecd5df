// A large Greenhouse board: 1,000 postings with entity-escaped HTML
// descriptions of about 3 KB each, some 4 MB of JSON. Read alone, read and
// mapped, and processed the whole way a scan does once the answer is in:
// read, mapped, keyed, stored and recorded in a new user's database.
//
//   build/bin/marrowin_bench --benchmark_filter=Greenhouse
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/src/commands/scan.h"
#include "bench/bench_database.h"
#include "bench/in_turn.h"
#include "core/db/boards.h"
#include "core/run/thread_pool.h"
#include "sources/collect.h"
#include "sources/greenhouse.h"
#include "sources/testing/sample_postings.h"
#include "sources/text/html_text.h"

namespace marrowin {
namespace {

constexpr std::size_t kPostings = 1000;
constexpr std::size_t kDescriptionBytes = 2500;

const std::string& board_answer() {
  static const std::string body = testing::greenhouse_board_answer(kPostings, kDescriptionBytes);
  return body;
}

Postings read_and_map(std::string_view body) {
  auto board = read_greenhouse_board(body);
  if (!board)
    return {};
  return collect_postings(std::move(board->jobs), [](greenhouse::Job job) {
    return map_greenhouse_job(std::move(job), "acme", "Acme");
  });
}

void count_bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(board_answer().size() * state.iterations()));
  state.counters["answer_MB"] = static_cast<double>(board_answer().size()) / 1e6;
}

void BM_GreenhouseReadBoard(benchmark::State& state) {
  for (auto _ : state) {
    auto board = read_greenhouse_board(board_answer());
    if (!board)
      state.SkipWithError("the answer did not read");
    benchmark::DoNotOptimize(board);
  }
  count_bytes(state);
}
BENCHMARK(BM_GreenhouseReadBoard)->Unit(benchmark::kMillisecond);

void BM_GreenhouseReadAndMapBoard(benchmark::State& state) {
  for (auto _ : state) {
    Postings postings = read_and_map(board_answer());
    if (postings.size() != kPostings)
      state.SkipWithError("the answer did not map");
    benchmark::DoNotOptimize(postings.data());
  }
  count_bytes(state);
}
BENCHMARK(BM_GreenhouseReadAndMapBoard)->Unit(benchmark::kMillisecond);

class NoEvents final : public EventSink {
 public:
  void emit(std::string_view, std::string) override {}
};

// What a scan of this one board does after the answer has arrived, for a new
// user: every posting becomes a new job.
void BM_GreenhouseBoardProcessing(benchmark::State& state) {
  NoEvents events;
  ThreadPool fetch_pool(1);
  std::optional<bench::BenchDatabase> database;
  for (auto _ : state) {
    state.PauseTiming();
    database.reset();
    database.emplace();
    (void)upsert_board(database->pool(), "greenhouse", "acme", "Acme");
    state.ResumeTiming();
    auto summary = scan_boards(
        database->pool(), fetch_pool,
        [](const BoardRow&, const std::stop_token&) -> Result<Postings, SourceError> {
          return read_and_map(board_answer());
        },
        events);
    if (!summary || summary->new_jobs != kPostings)
      state.SkipWithError("the board was not stored");
  }
  database.reset();
  count_bytes(state);
}
// The answer is read and mapped on the scan's fetch thread: wall-clock time.
BENCHMARK(BM_GreenhouseBoardProcessing)->Unit(benchmark::kMillisecond)->UseRealTime();

// Turning the 1,000 descriptions into text against reading the whole answer
// with the project's JSON reader, in turn.
void BM_GreenhouseHtmlToTextAgainstJsonReader(benchmark::State& state) {
  auto board = read_greenhouse_board(board_answer());
  std::vector<std::string> descriptions;
  for (greenhouse::Job& job : board->jobs)
    descriptions.push_back(std::move(job.content).value_or(""));
  std::size_t html_bytes = 0;
  for (const std::string& html : descriptions)
    html_bytes += html.size();
  for (auto _ : state) {
    const bench::InTurn times = bench::time_in_turn(
        15,
        [&] {
          return bench::milliseconds_of([&] {
            for (const std::string& html : descriptions)
              benchmark::DoNotOptimize(html_to_text(html));
          });
        },
        [&] {
          return bench::milliseconds_of(
              [&] { benchmark::DoNotOptimize(read_greenhouse_board(board_answer())); });
        });
    bench::report_in_turn(state, times, "html_to_text", "json_reader");
  }
  state.counters["descriptions_MB"] = static_cast<double>(html_bytes) / 1e6;
  state.counters["answer_MB"] = static_cast<double>(board_answer().size()) / 1e6;
}
BENCHMARK(BM_GreenhouseHtmlToTextAgainstJsonReader)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace marrowin
