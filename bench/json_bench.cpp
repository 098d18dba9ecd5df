// Throughput of the JSON writer and the pull reader on record-shaped data.
//
//   build/bin/marrowin_bench --benchmark_filter=Json
#include <benchmark/benchmark.h>

#include "core/json/parse.h"
#include "core/json/reader.h"
#include "core/records/evaluation.h"
#include "core/records/job.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

std::vector<JobSummary> sample_jobs(std::size_t count) {
  using namespace std::chrono;
  std::vector<JobSummary> jobs(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto& job = jobs[i];
    job.id = static_cast<std::int64_t>(i + 1);
    job.company = "Company " + std::to_string(i % 500);
    job.title = "Senior Software Engineer, Platform \"Core\" " + std::to_string(i);
    job.location = i % 3 ? "Berlin, Germany" : "Remote — Europe";
    job.remote = i % 3 == 0;
    job.source = "greenhouse";
    job.url = "https://boards.greenhouse.io/company/jobs/" + std::to_string(4000000 + i);
    if (i % 2)
      job.salary = Salary{.min = 85000, .max = 120000.5, .currency = "EUR", .period = "year"};
    job.posted_at = sys_days{2024y / March / 1} + seconds(i * 37);
    job.first_seen_at = sys_days{2024y / March / 2} + milliseconds(i * 1001);
    job.status = static_cast<Status>(i % 12);
    job.starred = i % 7 == 0;
    if (i % 4) {
      job.score = 40.0 + static_cast<double>(i % 600) / 10.0;
      job.band = "Good Fit";
    }
  }
  return jobs;
}

void BM_JsonWriteJobSummaries(benchmark::State& state) {
  const auto jobs = sample_jobs(10'000);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = to_json_text(jobs);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  state.counters["records"] = 10'000;
}
BENCHMARK(BM_JsonWriteJobSummaries)->Unit(benchmark::kMillisecond);

Evaluation sample_evaluation(std::size_t i) {
  const std::string n = std::to_string(i);
  Evaluation e;
  e.summary = "The candidate's background in distributed systems fits the role " + n + " well.";
  e.gates = {{Gate::Pass, "Citizen of the EU."},
             {Gate::Flag, "German at B1, role asks B2."},
             {Gate::Pass, "Remote within Europe."}};
  e.dimensions = {{72, "Rust, PostgreSQL and Kafka match the core stack."},
                  {80.5, "Led a platform team of six for three years."},
                  {65, "Prefers small teams; the posting mentions a startup pace."},
                  {70, "A step towards staff engineering."}};
  e.strengths = {"Ten years of backend work", "Owned on-call for payments",
                 "Open-source maintainer"};
  e.gaps = {"No Kubernetes in production", "No fintech domain experience"};
  e.red_flags = {"Salary not stated"};
  e.legitimacy = {"low", {"Named hiring manager", "Posted 3 days ago"}};
  e.keywords = {"Rust", "PostgreSQL", "Kafka", "gRPC", "Terraform", "AWS", "Kubernetes", "CI/CD"};
  return e;
}

// About 10 MB of evaluation records in one array.
const std::string& evaluation_array_text() {
  static const std::string text = [] {
    const std::size_t record_size = to_json_text(sample_evaluation(0)).size() + 1;
    std::vector<Evaluation> list;
    for (std::size_t i = 0; i < 10'000'000 / record_size + 1; ++i) {
      list.push_back(sample_evaluation(i));
    }
    return to_json_text(list);
  }();
  return text;
}

void BM_JsonReadRecordsThroughPullReader(benchmark::State& state) {
  const std::string& text = evaluation_array_text();
  for (auto _ : state) {
    auto records = read_text<std::vector<Evaluation>>(text);
    if (!records)
      state.SkipWithError(records.error().message.c_str());
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_JsonReadRecordsThroughPullReader)->Unit(benchmark::kMillisecond);

void BM_JsonSkipWholeArray(benchmark::State& state) {
  const std::string& text = evaluation_array_text();
  for (auto _ : state) {
    JsonReader reader(text);
    auto skipped = reader.skip_value();
    if (!skipped)
      state.SkipWithError(skipped.error().message.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_JsonSkipWholeArray)->Unit(benchmark::kMillisecond);

void BM_JsonParseToValue(benchmark::State& state) {
  const std::string& text = evaluation_array_text();
  for (auto _ : state) {
    auto value = parse_json(text);
    if (!value)
      state.SkipWithError(value.error().message.c_str());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_JsonParseToValue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marrowin
