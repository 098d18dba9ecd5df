// The text utilities on ordinary descriptions and on hostile ones: the time
// per byte should stay flat as the input grows (no quadratic passes).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sources/testing/sample_postings.h"
#include "sources/text/html_text.h"
#include "sources/text/xml_text.h"

namespace marrowin {
namespace {

// Runs `convert` on `unit` repeated range(0) times.
template <class Convert>
void run_on_repeated(benchmark::State& state, std::string_view unit, Convert convert) {
  std::string text;
  for (std::int64_t i = 0; i < state.range(0); ++i)
    text += unit;
  for (auto _ : state)
    benchmark::DoNotOptimize(convert(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void HtmlToText(benchmark::State& state, std::string_view unit) {
  run_on_repeated(state, unit, [](const std::string& html) { return html_to_text(html); });
}

void XmlTagText(benchmark::State& state, std::string_view unit) {
  run_on_repeated(state, unit,
                  [](const std::string& xml) { return xml_tag_text(xml, "position"); });
}

BENCHMARK_CAPTURE(HtmlToText, description,
                  "<p>We are <b>hiring</b> &amp; growing&nbsp;fast</p><ul><li>One</li></ul>\n")
    ->Range(16, 4096);
// Script tags that never end: a backtracking search would rescan the rest of
// the text from each one.
BENCHMARK_CAPTURE(HtmlToText, unclosed_scripts, "<script>x ")->Range(16, 16384);
// Ill-formed bytes between tags: no match may recheck the rest of the text.
BENCHMARK_CAPTURE(HtmlToText, ill_formed_bytes, "\xff<p>x")->Range(16, 16384);
enum class Form { Html, Escaped, Rough };

// 200 real-looking descriptions of about 3 KB.
void HtmlToTextPostings(benchmark::State& state, Form form) {
  std::vector<std::string> postings;
  std::size_t bytes = 0;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    std::string html = form == Form::Rough ? testing::rough_posting_html(seed, 3000)
                                           : testing::sample_posting_html(seed, 3000);
    postings.push_back(form == Form::Escaped ? testing::escape_html(html) : std::move(html));
    bytes += postings.back().size();
  }
  for (auto _ : state) {
    for (const std::string& html : postings)
      benchmark::DoNotOptimize(html_to_text(html));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(HtmlToTextPostings, html, Form::Html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HtmlToTextPostings, escaped, Form::Escaped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HtmlToTextPostings, rough, Form::Rough)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(XmlTagText, unclosed_elements, "<position>x ")->Range(16, 16384);

}  // namespace
}  // namespace marrowin
