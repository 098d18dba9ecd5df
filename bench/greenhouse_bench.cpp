// Reading and mapping a large Greenhouse board answer: 1,000 jobs with
// entity-escaped HTML descriptions, about 8 MB, the size of the largest
// boards that are followed.
//
//   build/bin/marrowin_bench --benchmark_filter=Greenhouse
#include <benchmark/benchmark.h>

#include <string>

#include "core/json/writer.h"
#include "sources/collect.h"
#include "sources/greenhouse.h"

namespace marrowin {
namespace {

// One description of about 8 KB, escaped as Greenhouse sends it.
std::string escaped_description(std::size_t job) {
  std::string html = "<h2>About the role " + std::to_string(job) + "</h2>";
  while (html.size() < 5700) {
    html +=
        "<p>You will design, build &amp; run services that handle millions of "
        "requests a day, with a team that values <strong>clear code</strong> and "
        "careful reviews.</p><ul><li>Go &amp; PostgreSQL</li><li>Kubernetes</li></ul>";
  }
  std::string escaped;
  for (char c : html) {
    if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '&')
      escaped += "&amp;";
    else
      escaped += c;
  }
  return escaped;
}

std::string board_answer(std::size_t jobs) {
  std::string body = R"({"jobs":[)";
  for (std::size_t i = 0; i < jobs; ++i) {
    if (i > 0)
      body += ',';
    const std::string id = std::to_string(4000000 + i);
    body += R"({"absolute_url":"https://boards.greenhouse.io/acme/jobs/)" + id +
            R"(","data_compliance":[{"type":"gdpr","requires_consent":false}],"id":)" + id +
            R"(,"internal_job_id":)" + id + R"(,"location":{"name":")" +
            (i % 3 ? "Berlin, Germany" : "Remote - Europe") +
            R"("},"metadata":null,"updated_at":"2024-06-01T09:00:00-04:00","requisition_id":"R-)" +
            id + R"(","title":"Senior Software Engineer )" + id +
            R"(","first_published":"2024-05-01T10:00:00-04:00","content":)";
    append_json_string(body, escaped_description(i));
    body += R"(,"departments":[{"id":1,"name":"Engineering","child_ids":[],"parent_id":null}],)"
            R"("offices":[{"id":9,"name":"Berlin","location":"Berlin"}]})";
  }
  body += R"(],"meta":{"total":)" + std::to_string(jobs) + "}}";
  return body;
}

enum class Stage { ReadOnly, ReadAndMap };

// Reading alone and reading with mapping, so that the cost of turning the
// descriptions into text shows apart from the JSON reading.
void run_board(benchmark::State& state, Stage stage) {
  const std::string body = board_answer(1000);
  for (auto _ : state) {
    auto board = read_greenhouse_board(body);
    if (!board) {
      state.SkipWithError("the answer did not read");
      return;
    }
    if (stage == Stage::ReadOnly) {
      benchmark::DoNotOptimize(board->jobs.data());
      continue;
    }
    auto postings = collect_postings(std::move(board->jobs), [](greenhouse::Job job) {
      return map_greenhouse_job(std::move(job), "acme", "Acme");
    });
    benchmark::DoNotOptimize(postings.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(body.size() * state.iterations()));
  state.counters["answer_MB"] = static_cast<double>(body.size()) / 1e6;
}

void BM_GreenhouseReadBoard(benchmark::State& state) {
  run_board(state, Stage::ReadOnly);
}
void BM_GreenhouseReadAndMapBoard(benchmark::State& state) {
  run_board(state, Stage::ReadAndMap);
}
BENCHMARK(BM_GreenhouseReadBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreenhouseReadAndMapBoard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marrowin
