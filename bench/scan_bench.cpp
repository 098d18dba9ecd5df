// A scan of 30 boards on 30 hosts, each answering after a fixed delay,
// against the same boards fetched one at a time.
//
//   build/bin/marrowin_bench --benchmark_filter=Scan
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "apps/desktop/src/command_types/command.h"
#include "apps/desktop/src/commands/scan.h"
#include "apps/desktop/src/lib/app_threads.h"
#include "core/db/boards.h"
#include "core/db/open.h"
#include "sources/board_fetch.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

constexpr int kBoards = 30;
constexpr auto kAnswerDelay = std::chrono::milliseconds(200);

class NoEvents final : public EventSink {
 public:
  void emit(std::string_view, std::string) override {}
};

std::string company_host(int i) {
  return "company" + std::to_string(i) + ".recruitee.com";
}

void BM_ScanThirtyBoards(benchmark::State& state) {
  std::vector<std::string> hosts;
  for (int i = 0; i < kBoards; ++i)
    hosts.push_back(company_host(i));
  testing::FakeProvider fake(hosts);
  testing::CannedAnswer answer = testing::CannedAnswer::json(R"({"offers":[]})");
  answer.head_delay = kAnswerDelay;
  fake.answer("/api/offers/", answer);
  auto client = HttpClient::create(fake.client_options());

  const auto folder = std::filesystem::temp_directory_path() / "marrowin-scan-bench";
  std::filesystem::remove_all(folder);
  DbPool pool = open_database(folder / "marrowin.db").release_value();
  for (int i = 0; i < kBoards; ++i) {
    (void)upsert_board(pool, "recruitee", "company" + std::to_string(i),
                       "Company " + std::to_string(i));
  }
  const bool serial = state.range(0) == 1;
  NoEvents events;
  ThreadPool fetch_pool(kFetchesInFlight);
  for (auto _ : state) {
    const auto fetch = [&](const BoardRow& board, const std::stop_token&) {
      return fetch_board(*client, board.provider, board.slug, board.company, std::nullopt);
    };
    if (serial) {
      auto boards = list_board_rows(pool).release_value();
      for (const auto& board : boards)
        benchmark::DoNotOptimize(fetch(board, {}));
    } else {
      auto summary = scan_boards(pool, fetch_pool, fetch, events);
      if (!summary || summary->errors != 0)
        state.SkipWithError("scan failed");
    }
  }
  state.counters["boards"] = kBoards;
  state.counters["answer_delay_ms"] = static_cast<double>(kAnswerDelay.count());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScanThirtyBoards)
    ->Arg(6)
    ->Arg(1)
    ->ArgNames({"in_flight"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace marrowin
