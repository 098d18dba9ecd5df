// Rendering through the typesetting worker: the first render of a fresh
// worker (what starting a Node process per render would cost every time)
// against re-renders by the long-lived worker, for a one-page resume and a
// letter, as PDF and as SVG pages. Times are wall-clock: the work happens in
// the worker process, not in this one.

#include <benchmark/benchmark.h>

#include <string>

#include "docs/letter.h"
#include "docs/render/doc_world.h"
#include "docs/render/render.h"
#include "docs/render/templates.h"
#include "docs/resume.h"
#include "docs/tests/sample_documents.h"

namespace marrowin {
namespace {

struct Input {
  std::string_view template_text;
  std::string data;
};

Input resume_input() {
  return {template_source(DocumentKind::Resume, Template::Clean),
          resume_doc_json(test::sample_resume())};
}

Input letter_input() {
  return {template_source(DocumentKind::Letter, Template::Modern),
          letter_json(test::sample_letter())};
}

void expect_rendered(benchmark::State& state,
                     const Result<CompiledOutput, std::vector<std::string>>& output) {
  if (!output)
    state.SkipWithError(output.error().empty() ? "render failed" : output.error()[0].c_str());
}

// A new worker process for every render: start-up, font hand-over and a
// compile with empty caches.
void BM_FreshWorkerPerRender(benchmark::State& state, Input (*make)()) {
  const Input input = make();
  for (auto _ : state) {
    DocWorld world(DocWorldOptions{.worker_dir = default_worker_dir()});
    expect_rendered(state, world.compile(input.template_text, input.data, OutputKind::Pdf));
  }
}

// The long-lived worker rendering the same document again.
void BM_WarmRerender(benchmark::State& state, Input (*make)(), OutputKind kind) {
  const Input input = make();
  DocWorld world(DocWorldOptions{.worker_dir = default_worker_dir()});
  expect_rendered(state, world.compile(input.template_text, input.data, kind));
  for (auto _ : state)
    expect_rendered(state, world.compile(input.template_text, input.data, kind));
}

// The long-lived worker rendering after every edit, as a live preview does.
void BM_WarmRerenderAfterEdit(benchmark::State& state) {
  ResumeDoc doc = test::sample_resume();
  DocWorld world(DocWorldOptions{.worker_dir = default_worker_dir()});
  const std::string_view source = template_source(DocumentKind::Resume, Template::Clean);
  expect_rendered(state, world.compile(source, resume_doc_json(doc), OutputKind::Pdf));
  int edit = 0;
  for (auto _ : state) {
    doc.summary = "Engineer, edit " + std::to_string(++edit);
    expect_rendered(state, world.compile(source, resume_doc_json(doc), OutputKind::Pdf));
  }
}

BENCHMARK_CAPTURE(BM_FreshWorkerPerRender, resume_pdf, resume_input)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_FreshWorkerPerRender, letter_pdf, letter_input)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_WarmRerender, resume_pdf, resume_input, OutputKind::Pdf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WarmRerender, letter_pdf, letter_input, OutputKind::Pdf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WarmRerender, resume_svg, resume_input, OutputKind::SvgPages)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WarmRerender, letter_svg, letter_input, OutputKind::SvgPages)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WarmRerenderAfterEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace marrowin
